/* Text helpers of the platform. */
#ifndef PM_TEXT_H
#define PM_TEXT_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* Formats into out as the standard formatted print does, cut to size - 1 characters and a NUL (size 0
 * writes nothing). The size letter "F" inside a conversion ("%Fs", "%5.2Ff") is dropped. Gives the
 * number of characters the whole text has (so a result of size or more means it was cut), -1 for a
 * format that does not read. */
PM_API LONG pm_sprintf(PSZ out, ULONG size, PCSZ format, ...) __attribute__((format(printf, 3, 4)));

PM_EXTERN_C_END

#endif
