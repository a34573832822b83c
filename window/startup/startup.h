// Start-up, the message loop and the end of the process.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// The dispatch step of the message loop: takes and dispatches every waiting message in [first, last]
// for filter (0: any window). 0 when no matching message is left; nonzero while a fatal exit is in
// progress, at once.
int16_t pm_process_messages(ULONG first, ULONG last, HWND filter);

// The common end of the process: tears the application down where it stands and exits with code.
[[noreturn]] void pm_shutdown_exit(int32_t code);

// The way out of the main loop, taken from wherever the application ends (a confirmed quit, the task
// window's WM_DESTROY, the destruction of the pseudo task object): frees what the start-up made and
// ends the process with exit code 0. Nothing between here and the loop is unwound.
[[noreturn]] void pm_app_leave_loop();

// The quit query of a WM_QUIT that reached the utility window: E_QUIT with query TRUE to the task
// object; when its handler allowed the quit, E_QUIT with query FALSE and the end of the application.
// Returns only when the quit was refused, after cancelling the system's shut-down.
void pm_app_quit_query();

// The utility window's switch-list entry; 0 unless the application runs without a PM task window.
HSWITCH pm_utility_switch_handle();
