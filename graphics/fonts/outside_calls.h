// Calls of the fonts into the core services, declared here until the headers of their families are in
// the tree: string matching and the debug trace (exported), and the font resources of the resource file.
#pragma once

#include <cstdarg>

#include "zem/base.h"

extern "C" {
// Compares a and b byte by byte, a-z taken as A-Z: negative, 0 or positive, as the first differing
// bytes (read as signed characters) compare.
ZEM_API int32_t zemv_str_compare_ignoring_case(const char* a, const char* b);

// Appends one line to the debug trace file when it exists.
ZEM_API void zemv_debug_printf_va(const char* format, ...) ZEM_PRINTF(1, 2);
}

// One new font for every font resource with a native descriptor, in index order, ending with NULL;
// NULL when there is none or memory runs out. The caller owns the array and the fonts.
ZEM_FONT** res_get_font_list();
