// The application's binary data and string resources, and the library's texts with their defaults.
#include "window/strings/resource_strings.h"
#include "window/attributes/attributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "pm/resources.h"
#include "window/strings/library_texts.h"
#include "zem/slist.h"
#include "zem/vobj.h"

namespace zem {

namespace {

// Loads binary data and strings from the application's module through PM and falls back on the
// built-in table for the library's own texts. pm_res_get_text looks up the default and passes it
// to pm_res_get_str_default, which tries pm_res_load_string first. Calls without a buffer share
// one static buffer, so their result must be used or copied before the next such call.
constexpr Unit kUnit{"pres"};
constexpr Report kStringMissing = kUnit.error(kResourceNotFound, 58);
constexpr Report kNoMemoryForList = kUnit.error(kNoHeapMemory, 91);
constexpr Report kListStringMissing = kUnit.error(kResourceNotFound, 106);

constexpr HMODULE kApplication = 0;
constexpr LONG kListStringLength = 255;
constexpr int32_t kSharedRoom = 100;

char shared_text[kSharedRoom];

}  // namespace

const char* pm_res_builtin_text(int32_t id) {
  for (const LibraryText& t : kLibraryTexts) {
    if (t.id == id) return t.text;
  }
  return nullptr;
}

char* pm_res_get_str_default(int32_t id, char* buffer, int32_t size, const char* fallback) {
  if (!buffer) {
    buffer = shared_text;
    size = kSharedRoom;
  }
  if (pm_res_load_string(id, buffer, size)) return buffer;
  // A buffer of 1 byte is refused by the loader but still gets here, and receives the fallback cut
  // to an empty text.
  if (!fallback || size < 1) return nullptr;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", fallback);
  return buffer;
}

char* pm_res_get_text(int32_t id, char* buffer, int32_t size) {
  return pm_res_get_str_default(id, buffer, size, pm_res_builtin_text(id));
}

}  // namespace zem

// The module's resources, as core services reach them.
using namespace zem;

BOOLEAN pm_res_load_rcdata(int32_t id, void* buffer, int32_t capacity) {
  // A negative capacity would turn into a huge unsigned one in the copy below.
  if (capacity < 0) return FALSE;
  PVOID data = nullptr;
  ULONG size = 0;
  const ULONG rid = static_cast<ULONG>(id);
  if (DosQueryResourceSize(kApplication, RT_RCDATA, rid, &size) != NO_ERROR) return FALSE;
  if (DosGetResource(kApplication, RT_RCDATA, rid, &data) != NO_ERROR) return FALSE;
  // A shorter resource leaves the rest of the buffer as it was, and TRUE does not tell how many
  // bytes were copied.
  std::memcpy(buffer, data, std::min<ULONG>(size, static_cast<ULONG>(capacity)));
  DosFreeResource(data);
  return TRUE;
}

char* pm_res_load_string(int32_t id, char* buffer, int32_t size) {
  // A length of 0 counts as missing, so an empty string resource is reported like an absent one.
  if (!buffer || size < 2 ||
      WinLoadString(pm_anchor_block(), kApplication, static_cast<ULONG>(id), size - 1, buffer) == 0) {
    return fail(kStringMissing);
  }
  return buffer;
}

SLIST* pm_res_load_string_list(int32_t first, int32_t last) {
  Owned<char> text(static_cast<char*>(zemv_mem_alloc(kListStringLength + 1)));
  if (!text) return fail(kNoMemoryForList);
  SLIST* list = zemv_slist_create();
  if (!list) return nullptr;
  // The bounds may come in either order: 12 and 10 load 10, 11 and 12. One failure destroys the
  // whole list, so a caller never gets part of it.
  for (int32_t id = std::min(first, last); id <= std::max(first, last); ++id) {
    const bool loaded = WinLoadString(pm_anchor_block(), kApplication, static_cast<ULONG>(id),
                                      kListStringLength, text.get()) != 0;
    if (!loaded) report(kListStringMissing);
    if (!loaded || !zemv_slist_add_at_elt(list, nullptr, text.get(), 0)) {
      zemv_slist_destroy(list);
      return nullptr;
    }
    // Leaves before ++id would overflow when the range ends at the largest id.
    if (id == INT32_MAX) break;
  }
  return list;
}
