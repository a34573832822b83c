/* ZEM debug trace: lines appended to a trace file that exists only when the developer created it. */
#ifndef ZEM_DEBUG_H
#define ZEM_DEBUG_H

#include <stdarg.h>

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Appends one line formatted from format and args to the trace file, when that file exists in the
 * start-up directory; otherwise nothing. Any thread. */
ZEM_API void zemv_debug_printf(const char* format, va_list args);

/* As zemv_debug_printf, with the arguments themselves. */
ZEM_API void zemv_debug_printf_va(const char* format, ...) ZEM_PRINTF(1, 2);

ZEM_EXTERN_C_END

#endif
