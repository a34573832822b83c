// The fatal exit: a last message, then the end of the application. The message goes to the debug
// trace and to stderr, and into a "System Error" box raised without the critical section, the hook or
// any disabling, as nothing else of the application can be relied on by then. Destroying the task
// object then ends the application through the normal shut-down. A fatal error during a fatal exit
// ends the process at once with exit code 1.
#include <cstdio>

#include "core/base/scope.h"
#include "pm/dialogs.h"
#include "window/dialogs/box_text.h"
#include "window/dialogs/fatal_exit.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/startup/startup.h"
#include "window/strings/resource_strings.h"
#include "zem/debug.h"
#include "zem/dm.h"
#include "zem/scr.h"

namespace {

using zem::BoxText;

constexpr ULONG kFatalStyle = MB_OK | MB_ICONHAND;
constexpr int kRecursiveBeeps = 6;
constexpr int32_t kCaptionSize = 50;

// Set by the first fatal exit, never cleared.
BOOLEAN g_fatal_exit = FALSE;

void log_line(const char* label, const char* text) {
  zemv_debug_printf_va("%s%s", label, text);
  zemv_debug_printf_va("%s", "");
  std::fprintf(stderr, "%s%s\n", label, text);
  std::fflush(stderr);
}

void call_fatal_hook() {
  const auto hook = reinterpret_cast<FATAL_HOOK>(  // NOLINT(performance-no-int-to-ptr)
      zemk_vobj_get_attr(nullptr, ATTR_FATAL_HOOK));
  if (hook) hook();
}

[[noreturn]] void end_at_once(const char* text) {
  log_line("RECURSIVE FATAL: ", text);
  for (int i = 0; i < kRecursiveBeeps; ++i) zemk_scr_beep();
  pm_shutdown_exit(1);
}

void show_fatal_box(const char* text) {
  char caption[kCaptionSize];
  {
    // A report now would be a fatal error during the fatal exit: an application without the string
    // gets the built-in caption and nothing more.
    zem::ErrorFrame quiet;
    quiet.push(zem::swallow_report);
    zem::pm_res_get_text(STR_SYSTEM_ERROR, caption, kCaptionSize);
  }
  WinMessageBox(HWND_DESKTOP, WinQueryFocus(HWND_DESKTOP), text, caption, 0, kFatalStyle);
  WinShowPointer(HWND_DESKTOP, TRUE);
}

}  // namespace

BOOLEAN pm_fatal_exit_in_progress() { return g_fatal_exit; }

void pm_fatal_exit(const char* format, va_list args) {
  call_fatal_hook();
  const BoxText text(format, args);
  if (g_fatal_exit) end_at_once(text.get());
  log_line("FATAL: ", text.get());
  g_fatal_exit = TRUE;
  show_fatal_box(text.get());
  auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
  // Before the task object exists, or when it could not be made, nothing is left to end but the
  // process.
  if (!zemk_vobj_is_valid(task)) pm_shutdown_exit(1);
  zemk_vobj_destroy(task);
}

extern "C" {

ZEM_API void zemv_dm_post_fatal_exit(const char* format, va_list args) {
  zem::show_on_gui_thread(HELP_ID_FATAL_EXIT, pm_fatal_exit, format, args);
}

ZEM_API void zemv_dm_post_fatal_exit_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_dm_post_fatal_exit(format, args);
  va_end(args);
}

}  // extern "C"
