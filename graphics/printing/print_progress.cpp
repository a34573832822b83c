// Starting a print job: the GUI thread runs the modal progress dialog, which starts the print thread as
// it opens, shows the thread's status texts, and sets the cancel flag when the user presses Cancel. The
// call returns once the print thread has ended, so that the print function never outlives the data
// its caller gave it.
#include <cstring>

#include "core/base/report.h"
#include "graphics/printing/print_dialogs.h"
#include "graphics/printing/print_job.h"
#include "pm/dialogs.h"
#include "pm/sync.h"
#include "window/dialogs/modal.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/procedures/window_procedures.h"
#include "window/strings/resource_strings.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/print.h"
#include "zem/slist.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"pprint"};
constexpr Report kAlreadyPrinting = kUnit.fatal(0x34781F, 858);

constexpr ULONG kPrintStack = 0x8000;
constexpr ULONG kCancelButton = 2;
constexpr ULONG kTitleText = 4;
constexpr ULONG kStatusText = 5;
constexpr size_t kTextSize = 100;

// The job as the GUI thread runs it. GUI thread.
struct Progress {
  bool printing = false;
  PRINT_FUNCTION function = nullptr;
  intptr_t argument = 0;
  SLIST* disabled = nullptr;  // the windows that the dialog disables
  TID thread = 0;             // the print thread, 0 when none was started
};
Progress g_progress;

void print_thread_entry(void*) { print_thread_main(g_progress.function, g_progress.argument); }

void set_text(HWND dialog, ULONG id, int32_t text_id) {
  char text[kTextSize];
  WinSetDlgItemText(dialog, id, pm_res_get_text(text_id, text, sizeof text));
}

// The text that a message of the print thread carries, as it stands now.
void set_posted_text(HWND dialog, ULONG id, MPARAM posted) {
  char text[kTextSize];
  print_read_status(posted, text, sizeof text);
  WinSetDlgItemText(dialog, id, text);
}

// The application's name without its directories.
const char* app_base_name() {
  const auto* config =
      reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));  // NOLINT
  const char* name = config && config->app_name ? config->app_name : "";
  for (const char* at = name; *at; ++at) {
    if (*at == '/' || *at == '\\' || *at == ':') name = at + 1;
  }
  return name;
}

MRESULT open_dialog(HWND dialog) {
  pm_hwnd_center_on_desktop(dialog);
  WinSetWindowText(dialog, app_base_name());
  set_text(dialog, kStatusText, STR_INITIALIZING);
  print_job().dialog = dialog;
  if (DosCreateThread(&g_progress.thread, print_thread_entry, nullptr, 0, kPrintStack) != NO_ERROR) {
    g_progress.thread = 0;
    WinDismissDlg(dialog, 0);
    print_job().dialog = 0;
    char text[kTextSize];
    zemv_dm_post_error_va("%s", pm_res_get_text(STR_NO_PRINT_THREAD, text, sizeof text));
    return MRFROMLONG(FALSE);
  }
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kCancelButton));
  pm_modal_set(dialog);
  pm_enable_list(g_progress.disabled, FALSE);
  return MRFROMLONG(TRUE);
}

// The first error of the job is shown and closes the dialog; later ones find no dialog.
void show_error(MPARAM posted) {
  const HWND dialog = print_job().dialog.exchange(0);
  if (!dialog) return;
  char text[kTextSize], caption[kTextSize];
  print_read_status(posted, text, sizeof text);
  WinMessageBox(HWND_DESKTOP, dialog, text, pm_res_get_text(STR_PRINTING_ERROR, caption, sizeof caption), 0,
                MB_OK | MB_ICONEXCLAMATION);
  WinDismissDlg(dialog, 0);
}

}  // namespace

MRESULT print_progress_dialog_proc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG:
      return open_dialog(dialog);
    case WM_COMMAND:
      // The dialog stays until the print thread has seen the flag and ended.
      set_text(dialog, kStatusText, STR_CANCELLING);
      print_job().cancel = true;
      return MRFROMLONG(TRUE);
    case WM_PRINT_DONE:
      if (const HWND shown = print_job().dialog.exchange(0)) WinDismissDlg(shown, 0);
      return nullptr;
    case WM_PRINT_ERROR:
      show_error(mp1);
      return nullptr;
    case WM_PRINT_STATUS:
      set_posted_text(dialog, kStatusText, mp1);
      return MRFROMLONG(TRUE);
    case WM_PRINT_TITLE:
      if (const HWND shown = print_job().dialog) set_posted_text(shown, kTitleText, mp1);
      return MRFROMLONG(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

extern "C" {

ZEM_API BOOLEAN zemk_print_start_thread(PRINT_FUNCTION function, intptr_t argument) {
  if (g_progress.printing) return fail(kAlreadyPrinting);
  g_progress.printing = true;
  g_progress.function = function;
  g_progress.argument = argument;
  g_progress.thread = 0;
  print_job().cancel = false;
  HWND owner = 0;
  pm_dlg_find_owner(WD_MODAL, nullptr, &owner);
  const HWND modal = pm_modal_get();
  g_progress.disabled = pm_list_enabled_tops(owner);
  WinDlgBox(HWND_DESKTOP, owner, print_progress_dialog_proc, 0, RID_PRINT_PROGRESS_DLG, nullptr);
  print_job().dialog = 0;  // however it ended, the dialog is gone
  // After an error box the dialog has gone while the print function may still run on the caller's
  // data: the call ends with the thread.
  const TID thread = g_progress.thread;
  if (thread) pm_wait_for_thread(thread);
  pm_modal_set(modal);
  pm_enable_list(g_progress.disabled, TRUE);
  zemv_slist_destroy(g_progress.disabled);
  g_progress.disabled = nullptr;
  g_progress.printing = false;
  return thread ? TRUE : FALSE;
}

}  // extern "C"
