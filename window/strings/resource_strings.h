// Resources of the application's module: binary data, strings, and the texts that the library shows
// itself (the STR_ ids of zem/app.h), each one the application's string resource when it has one, else
// a built-in default.
#pragma once

#include <cstddef>

#include "zem/app.h"
#include "zem/base.h"

namespace zem {

// The built-in default of one of the library's texts; NULL for an id that has none.
const char* pm_res_builtin_text(int32_t id);

// Copies binary data resource id (at most capacity bytes) into buffer; FALSE, without a report, when
// there is none.
BOOLEAN pm_res_load_rcdata(int32_t id, void* buffer, size_t capacity);

// String resource id into buffer (size bytes, its NUL included); NULL, with "Failed to find
// resource" reported, when it is missing or empty.
char* pm_res_load_string(int32_t id, char* buffer, int32_t size);

// A new list of the strings from the smaller to the larger id, in order, refcon 0; NULL, reported,
// when one is missing or memory runs out. The caller destroys it.
SLIST* pm_res_load_string_list(int32_t first, int32_t last);

// String resource id into buffer (size bytes), else fallback cut to size (the missing resource is
// reported either way); NULL when neither exists. Without a buffer, a shared one of 100 bytes that the
// next such call overwrites.
char* pm_res_get_str_default(int32_t id, char* buffer, int32_t size, const char* fallback);

// One of the library's texts: pm_res_get_str_default with the built-in default of id.
char* pm_res_get_text(int32_t id, char* buffer, int32_t size);

}  // namespace zem
