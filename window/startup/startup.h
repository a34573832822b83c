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
