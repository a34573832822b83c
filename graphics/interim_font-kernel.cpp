// Stand-ins for print windows and the kernel's error hook, until they arrive.

#include "graphics/interim_font-kernel.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "pm/win.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/vobj.h"

// TODO: interim: the print record kept in a print window's record.
PRINT_RECORD* pm_print_win_record(WINDOW print_window) {
  if (!pm_obj_has_kind(print_window, WK_PRINT)) return nullptr;
  return &static_cast<PrintWindowRecord*>(print_window)->print_record;
}

// TODO: interim: does nothing on this platform, as the real one will.
void pm_error_hook() {}
