// Stand-ins for the standard boxes until the window system's own are in place: each prints its kind
// and text to stderr. The fatal exit ends the application.
#include <cstdarg>
#include <cstdio>

#include "window/dialogs/fatal_exit.h"
#include "window/startup/startup.h"
#include "zem/dm.h"
#include "zem/vobj.h"

namespace {

BOOLEAN g_fatal_exit = FALSE;  // TODO: interim

// TODO: interim
void show(const char* kind, const char* format, va_list args) {
  std::fprintf(stderr, "[%s] ", kind);
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): the caller's started list
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

}  // namespace

// TODO: interim
BOOLEAN pm_fatal_exit_in_progress() { return g_fatal_exit; }

extern "C" {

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

// TODO: interim: the text goes to stderr; the application ends by the destruction of its task object
// (exit code 0), or, with none to destroy or during a fatal exit, at once with exit code 1.
ZEM_API void zemv_dm_post_fatal_exit_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("fatal", format, args);
  va_end(args);
  std::fflush(stderr);
  if (g_fatal_exit) pm_shutdown_exit(1);
  g_fatal_exit = TRUE;
  auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
  if (zemk_vobj_is_valid(task)) zemk_vobj_destroy(task);
  pm_shutdown_exit(1);
}

}  // extern "C"

// The about box, until the standard dialogs arrive: it counts its runs.
#include "window/dialogs/standard_dialogs.h"

namespace {
int g_about_boxes = 0;  // TODO: interim
}  // namespace

// TODO: interim
void pm_about_box() { ++g_about_boxes; }

// TODO: interim
int interim_about_boxes() { return g_about_boxes; }
