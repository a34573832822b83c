// Stand-ins for the window system's resource access until its own code arrives.
#include <algorithm>
#include <cstring>

#include "core/base/report.h"
#include "core/upcalls.h"
#include "pm/resources.h"

namespace {

constexpr zem::Unit kUnit{"pres"};                                               // TODO: interim
constexpr zem::Report kStringMissing = kUnit.error(zem::kResourceNotFound, 58);  // TODO: interim

}  // namespace

// TODO: interim
BOOLEAN pm_res_load_rcdata(int32_t id, void* buffer, int32_t capacity) {
  PVOID data = nullptr;
  ULONG size = 0;
  if (id < 0 || capacity < 0) return FALSE;
  if (DosGetResource(0, RT_RCDATA, static_cast<ULONG>(id), &data) != NO_ERROR) return FALSE;
  if (DosQueryResourceSize(0, RT_RCDATA, static_cast<ULONG>(id), &size) != NO_ERROR) {
    DosFreeResource(data);
    return FALSE;
  }
  std::memcpy(buffer, data, std::min<ULONG>(size, static_cast<ULONG>(capacity)));
  DosFreeResource(data);
  return TRUE;
}

// TODO: interim
char* pm_res_load_string(int32_t id, char* buffer, int32_t size) {
  if (WinLoadString(0, 0, static_cast<ULONG>(id), size - 1, buffer) == 0) return zem::fail(kStringMissing);
  return buffer;
}

// TODO: interim: no string lists until the list family arrives.
SLIST* pm_res_load_string_list(int32_t, int32_t) { return nullptr; }

// TODO: interim
void menu_tree_free_hook(MENU_ITEM*) {}
