// Resources of the application's module: binary data, strings, and the texts that the library shows
// itself, each one the application's string resource when it has one, else a built-in default.
#pragma once

#include <cstddef>

#include "zem/base.h"

namespace zem {

// The ids of the library's own texts.
enum StringId : int32_t {
  STR_OK = 30001,
  STR_CANCEL = 30002,
  STR_NO_ABOUT_BOX = 30004,
  STR_CANCELLING = 30005,
  STR_INITIALIZING = 30006,
  STR_UNTITLED = 30007,
  STR_STARTING_DOC = 30008,
  STR_STARTED_DOC = 30009,
  STR_ENDING_DOC = 30010,
  STR_PRINTING_PAGE = 30012,
  STR_FINISHING_PAGE = 30013,
  STR_SYSTEM_ERROR = 30019,
  STR_PICT_LOCKED = 30021,
  STR_CANNOT_PRINT = 30022,
  STR_OPENING_PRINTER = 30023,
  STR_PRINTING_ERROR = 30033,
  STR_NO_PRINT_THREAD = 30035,
  STR_ESCAPE_FAILED = 30040,
  STR_ALT = 30041,
  STR_CTRL = 30042,
  STR_NEXT_WINDOW = 30043,
  STR_FILE_OPEN_BUTTON = 30044,
  STR_FILE_SAVE_BUTTON = 30045,
  STR_FACE_PREFIX = 30046,
  STR_FACE_COURIER = 30047,
  STR_FACE_FIXED = 30048,
  STR_FACE_HELVETICA = 30049,
  STR_FACE_SYSTEM = 30050,
  STR_FACE_TIMES = 30051,
};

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
