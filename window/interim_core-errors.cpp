// Stand-ins for the window system's attributes, standard boxes and application calls until the window
// system is in place. The test controls at the end let tests of core services drive them.
#include <cstdarg>
#include <cstdio>

#include "core/trace/debug_trace.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/vobj.h"

namespace {

struct InterimAttribute {  // TODO: interim
  int32_t id;
  intptr_t value;
};

InterimAttribute interim_attributes[] = {
    // TODO: interim
    {ATTR_MEM_FAIL_HOOK, 0},
    {ATTR_ERRMSG_NO_DEFER, 0},
    {ATTR_ERRMSG_HOOK, 0},
    {ATTR_COLOR_CLASS, 5},  // a display of more than 256 colours
    {ATTR_FONT_MAPPER, 0},
    {ATTR_FONT_CACHE_SIZE, 0},
};

InterimAttribute* find_attribute(int32_t id) {  // TODO: interim
  for (InterimAttribute& a : interim_attributes) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

int app_destroy_calls = 0;           // TODO: interim
BOOLEAN update_in_progress = FALSE;  // TODO: interim

// TODO: interim
void show(const char* kind, const char* format, va_list args) {
  std::fprintf(stderr, "[%s] ", kind);
  std::vfprintf(stderr, format,
                args);  // NOLINT(clang-analyzer-valist.Uninitialized): a va_list of the caller
  std::fputc('\n', stderr);
}

}  // namespace

extern "C" {

// TODO: interim
ZEM_API intptr_t zemk_vobj_get_attr(WINDOW, int32_t id) {
  if (id == ATTR_DEBUG_FILE) return reinterpret_cast<intptr_t>(zem::debug_get_file_name());
  const InterimAttribute* a = find_attribute(id);
  return a ? a->value : 0;
}

// TODO: interim
ZEM_API void zemk_vobj_set_attr(WINDOW, int32_t id, intptr_t value) {
  if (id == ATTR_DEBUG_FILE) {
    zem::debug_set_file_name(reinterpret_cast<const char*>(value));  // NOLINT(performance-no-int-to-ptr)
    return;
  }
  if (InterimAttribute* a = find_attribute(id)) a->value = value;
}

// TODO: interim
ZEM_API void zemv_dm_post_warning_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("warning", format, args);
  va_end(args);
}

// TODO: interim
ZEM_API void zemv_dm_post_error_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("error", format, args);
  va_end(args);
}

// TODO: interim
ZEM_API void zemv_dm_post_fatal_exit_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("fatal", format, args);
  va_end(args);
}

// TODO: interim
ZEM_API void zemv_app_destroy(void) { ++app_destroy_calls; }

// TODO: interim
ZEM_API BOOLEAN zemv_app_is_update_in_progress(void) { return update_in_progress; }

// TODO: interim
ZEM_API BOOLEAN zemv_app_proc_update(void) {
  return update_in_progress && (zemk_vobj_get_attr(nullptr, ATTR_ERRMSG_NO_DEFER) & 0xFFFF) == 0;
}

}  // extern "C"

// Test controls.
// TODO: interim
int interim_app_destroy_calls() { return app_destroy_calls; }
// TODO: interim
void interim_set_update_in_progress(BOOLEAN on) { update_in_progress = on; }
