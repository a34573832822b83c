// Stand-ins for what the dialogs give the heart of the window system, until their own code arrives.
// Each does the least that keeps its callers honest.
#include "pm/win.h"
#include "window/dialogs/modal.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"

// TODO: interim: no dialog can be up.
HWND pm_modal_active() { return 0; }
// TODO: interim
void pm_dlg_end(WINDOW dialog) { WinDestroyWindow(dialog->client); }
// TODO: interim
MRESULT dialog_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}
