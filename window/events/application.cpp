// The application unit: the number of E_UPDATE handlers running, the default drawing tools and the
// end of the application.
#include "core/statics/statics.h"
#include "window/events/delivery.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/vobj.h"

namespace {

struct UpdateCounter {
  int32_t depth;
};

void app_update_counter_init(void* instance) { static_cast<UpdateCounter*>(instance)->depth = 0; }

UpdateCounter g_counter_storage;
ZEM_STATIC g_counter_static = {
    nullptr, nullptr, app_update_counter_init, nullptr, nullptr, &g_counter_storage, 0, 0};

UpdateCounter* counter() { return static_cast<UpdateCounter*>(zem::static_instance(&g_counter_static)); }

constexpr DRAW_CTOOLS kDefaultTools = {
    {1, PAT_SOLID, LINE_SOLID, ZEM_BLACK},
    {PAT_SOLID, ZEM_WHITE},
    MODE_OVERPAINT,
    ZEM_BLACK,
    ZEM_WHITE,
    FALSE,
};

}  // namespace

void app_update_depth_adjust(BOOLEAN enter) {
  if ((enter & 0xFFFF) != 0) {
    ++counter()->depth;
  } else {
    --counter()->depth;
  }
}

extern "C" {

ZEM_API DRAW_CTOOLS* zemv_app_get_default_ctools(DRAW_CTOOLS* tools) {
  *tools = kDefaultTools;
  return tools;
}

ZEM_API BOOLEAN zemv_app_is_update_in_progress(void) { return counter()->depth > 0 ? TRUE : FALSE; }

ZEM_API BOOLEAN zemv_app_proc_update(void) {
  return zemv_app_is_update_in_progress() && (zemk_vobj_get_attr(nullptr, ATTR_ERRMSG_NO_DEFER) & 0xFFFF) == 0
             ? TRUE
             : FALSE;
}

// Before the task object exists (or once it is gone) there is nothing to end: destroying a handle
// that is no object would only be a second fatal report.
ZEM_API void zemv_app_destroy(void) {
  auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
  if (zemk_vobj_is_valid(task)) zemk_vobj_destroy(task);
}

}  // extern "C"
