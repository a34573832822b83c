/* ZEM debug trace: a line-oriented file for diagnostics.
 *
 * Lines go to the file named by the attribute ATTR_DEBUG_FILE (default "debug") in the start-up
 * directory, and only when that file already exists: creating an empty file switches tracing on. The
 * first line of a run replaces what the file held; each later line is appended. */
#ifndef ZEM_DEBUG_H
#define ZEM_DEBUG_H

#include <stdarg.h>

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Writes one line formatted from format and the argument list, followed by a newline. Nothing when
 * there is no trace file. When the file exists but cannot be written, the failure is reported and the
 * process ends at once with exit code 1. Any thread; the lines of two threads never mix, and the
 * current directory is not changed. */
ZEM_API void zemv_debug_printf(const char* format, va_list args) ZEM_PRINTF(1, 0);

/* As zemv_debug_printf, with the arguments themselves. */
ZEM_API void zemv_debug_printf_va(const char* format, ...) ZEM_PRINTF(1, 2);

ZEM_EXTERN_C_END

#endif
