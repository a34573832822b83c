// Dialogs: the record of each dialog window, its start (WM_INITDLG, showing, the first focus), the
// modal loop that disables the owner, dismissal, and the calls on a dialog's items.
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/display/memory/memory_display.h"
#include "platform/windows/window_system.h"
#include "pm/testing.h"

namespace pm::dialogs {
namespace {

std::mutex g_dialogs_lock;  // guards g_dialogs; each record belongs to its dialog's thread
std::unordered_map<HWND, Dialog> g_dialogs;
// The dialogs whose modal loops the thread runs, the innermost last.
thread_local std::vector<HWND> t_modal_loops;

// Every message of a dialog passes here first, so that its record lives exactly as long as it.
MRESULT dialog_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Dialog* dialog = dialog_of(hwnd);
  if (!dialog) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  const MRESULT result = dialog->proc(hwnd, msg, mp1, mp2);
  if (msg == WM_DESTROY) {
    std::lock_guard lock(g_dialogs_lock);
    g_dialogs.erase(hwnd);
  }
  return result;
}

bool frame_control(USHORT id) { return id >= FID_SYSMENU && id <= FID_CLIENT; }

HWND top_of(HWND hwnd) {
  const HWND desktop = WinQueryDesktopWindow(0, 0);
  for (HWND at = hwnd; at; at = WinQueryWindow(at, QW_PARENT)) {
    if (WinQueryWindow(at, QW_PARENT) == desktop) return at;
  }
  return 0;
}

// Without a script on the memory display nobody will ever answer a modal dialog.
bool nobody_answers() {
  MemoryDisplay* memory = memory_display();
  return memory && !memory->scripted();
}

}  // namespace

Dialog* dialog_of(HWND hwnd) {
  std::lock_guard lock(g_dialogs_lock);
  auto found = g_dialogs.find(hwnd);
  return found == g_dialogs.end() ? nullptr : &found->second;
}

bool is_dialog_item(HWND hwnd) { return !frame_control(WinQueryWindowUShort(hwnd, QWS_ID)); }

HWND first_tab_stop(HWND dialog) {
  HWND first_enabled = 0;
  const HENUM henum = WinBeginEnumWindows(dialog);
  for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
    if (!is_dialog_item(child) || !WinIsWindowVisible(child) || !WinIsWindowEnabled(child)) continue;
    if (WinQueryWindowULong(child, QWL_STYLE) & WS_TABSTOP) {
      WinEndEnumWindows(henum);
      return child;
    }
    if (!first_enabled) first_enabled = child;
  }
  WinEndEnumWindows(henum);
  return first_enabled;
}

HWND dialog_holding(HWND hwnd) {
  for (HWND at = hwnd; at; at = WinQueryWindow(at, QW_PARENT)) {
    if (dialog_of(at)) return at;
  }
  return 0;
}

HWND start_dialog(HWND frame, PFNWP proc, PVOID createParams, HWND focus, bool visible) {
  {
    std::lock_guard lock(g_dialogs_lock);
    g_dialogs[frame] = Dialog{proc ? proc : WinDefDlgProc, DID_ERROR, false};
  }
  WinSubclassWindow(frame, dialog_frame_proc);
  if (!focus) focus = first_tab_stop(frame);
  const bool placed = WinSendMsg(frame, WM_INITDLG, MPFROMHWND(focus), createParams) != nullptr;
  if (!WinIsWindow(0, frame)) return 0;
  if (visible) WinShowWindow(frame, TRUE);
  if (!placed && focus && WinIsWindow(0, focus)) {
    WinSetFocus(HWND_DESKTOP, focus);
  } else if (visible && WinQueryActiveWindow(HWND_DESKTOP) != top_of(frame)) {
    WinSetActiveWindow(HWND_DESKTOP, frame);
  }
  return frame;
}

}  // namespace pm::dialogs

using namespace pm;
using namespace pm::dialogs;

extern "C" {

PM_API ULONG WinProcessDlg(HWND hwnd) {
  win::Queue* queue = win::current_queue();
  if (!dialog_of(hwnd) || !queue) return DID_ERROR;
  const HWND owner = top_of(WinQueryWindow(hwnd, QW_OWNER));
  const HWND was_active = WinQueryActiveWindow(HWND_DESKTOP);
  const bool disable_owner = owner && owner != top_of(hwnd) && WinIsWindowEnabled(owner);
  if (disable_owner) WinEnableWindow(owner, FALSE);
  if (!WinIsWindowVisible(hwnd)) {
    WinShowWindow(hwnd, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
  }
  const HAB hab = win::hab_of(queue->tid);
  QMSG message;
  t_modal_loops.push_back(hwnd);
  for (Dialog* dialog = dialog_of(hwnd); dialog && !dialog->dismissed; dialog = dialog_of(hwnd)) {
    if (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) {
      if (message.msg == WM_QUIT) {
        // The loop of the program ends it: the dialog gives way and the quit goes on.
        WinPostMsg(message.hwnd, WM_QUIT, message.mp1, message.mp2);
        WinDismissDlg(hwnd, DID_CANCEL);
        break;
      }
      WinDispatchMsg(hab, &message);
    } else if (nobody_answers()) {
      WinDismissDlg(hwnd, DID_CANCEL);
    } else {
      WinWaitMsg(hab, 0, 0);
    }
  }
  t_modal_loops.pop_back();
  const Dialog* dialog = dialog_of(hwnd);
  const ULONG result = dialog ? dialog->result : DID_ERROR;
  if (dialog) {
    std::lock_guard lock(g_dialogs_lock);
    g_dialogs[hwnd].dismissed = false;  // it may be run again
  }
  if (disable_owner && WinIsWindow(0, owner)) WinEnableWindow(owner, TRUE);
  // The window that was active before the dialog is again, its owner if it had one.
  const HWND back = owner && WinIsWindow(0, owner) ? owner : was_active;
  if (back && back != top_of(hwnd) && WinIsWindow(0, back)) WinSetActiveWindow(HWND_DESKTOP, back);
  return result;
}

PM_API BOOL WinDismissDlg(HWND hwnd, ULONG result) {
  Dialog* dialog = dialog_of(hwnd);
  if (!dialog) return FALSE;
  dialog->result = result;
  dialog->dismissed = true;
  WinShowWindow(hwnd, FALSE);
  return TRUE;
}

PM_API ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID createParams) {
  const HWND dialog = WinLoadDlg(parent, owner, proc, module, id, createParams);
  if (!dialog) return DID_ERROR;
  const ULONG result = WinProcessDlg(dialog);
  WinDestroyWindow(dialog);
  return result;
}

PM_API HWND WinEnumDlgItem(HWND dialog, HWND item, ULONG code) {
  if (!dialog_of(dialog)) return 0;
  return enum_dlg_item(dialog, item, code);
}

PM_API LONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG cch, PSZ buffer) {
  if (buffer && cch > 0) buffer[0] = 0;
  const HWND item = WinWindowFromID(dialog, id);
  return item ? WinQueryWindowText(item, cch, buffer) : 0;
}

PM_API HWND pm_test_modal_dialog(void) {
  if (!memory_display() || t_modal_loops.empty()) return 0;
  return t_modal_loops.back();
}

PM_API BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text) {
  const HWND item = WinWindowFromID(dialog, id);
  return item && WinSetWindowText(item, text);
}

PM_API MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND item = WinWindowFromID(dialog, id);
  return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

}  // extern "C"
