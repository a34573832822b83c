// Resources of the application's module: binary data, strings, and the texts that the library shows
// itself (the STR_ ids of zem/app.h), each one the application's string resource when it has one, else
// a built-in default.
#pragma once

#include <cstddef>

#include "core/upcalls.h"  // pm_res_load_rcdata, pm_res_load_string, pm_res_load_string_list
#include "zem/app.h"
#include "zem/base.h"

namespace zem {

// The built-in default of one of the library's texts; NULL for an id that has none.
const char* pm_res_builtin_text(int32_t id);

// String resource id into buffer (size bytes), else fallback cut to size (the missing resource is
// reported either way); NULL when neither exists. Without a buffer, a shared one of 100 bytes that the
// next such call overwrites.
char* pm_res_get_str_default(int32_t id, char* buffer, int32_t size, const char* fallback);

// One of the library's texts: pm_res_get_str_default with the built-in default of id.
char* pm_res_get_text(int32_t id, char* buffer, int32_t size);

}  // namespace zem
