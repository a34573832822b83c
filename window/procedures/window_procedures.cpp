// The library's PM window classes and their procedures: each routes a message group to the
// translation of messages into events, or leaves it to PM.
#include "window/procedures/window_procedures.h"

#include <cstring>

#include "core/base/report.h"
#include "pm/frame.h"
#include "pm/sync.h"
#include "window/dialogs/fatal_exit.h"
#include "window/dialogs/modal.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/help/help.h"
#include "window/keyboard/keyboard.h"
#include "window/menus/menus.h"
#include "window/painting/caret.h"
#include "window/painting/painting.h"
#include "window/pointer/pointer.h"
#include "window/records/window_record.h"
#include "window/startup/startup.h"
#include "window/translation/translation.h"
#include "zem/app.h"
#include "zem/mem.h"
#include "zem/scr.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"putil"};
constexpr Report kRegisterFailed = kUnit.fatal(0x3476F3, 144);
constexpr Report kNoClass = kUnit.fatal(0x3476F4, 212);
constexpr Report kFocusNotWindow = kUnit.fatal(0x3476F7, 334);
constexpr Report kFocusEventNotWindow = kUnit.fatal(0x3476F8, 393);

struct ClassRow {
  WIN_KIND kind;
  // Appended to the application's name to form the class name: "edit" and "doc" give "editdoc".
  const char* suffix;
  PFNWP proc;
  bool registered;
};

// In the order of registration; the dialog class is only looked up.
constexpr ClassRow kClassTable[] = {
    {WK_DOC, "doc", doc_window_proc, true},
    {WK_DETDOC, "detdoc", detdoc_window_proc, true},
    {WK_CHILD, "child", child_window_proc, true},
    {WK_DIALOG, "dialog", dialog_window_proc, false},
    {WK_TASK, "task", task_window_proc, true},
    {WK_DRAWTASK, "drawtask", drawtask_window_proc, true},
    {WK_UTILITY, "utility", utility_window_proc, true},
    {WK_CONTROL, "control", control_window_proc, true},
};

constexpr ULONG kClassStyle = CS_MOVENOTIFY | CS_HITTEST;

// Null until pm_frame_proc_store gets a procedure; pm_frame_proc_call falls back to
// WinDefWindowProc until then.
PFNWP g_frame_proc = nullptr;  // pm_frame_proc_slot

HWND desktop_window() { return WinQueryDesktopWindow(0, 0); }

// The desktop shows up in three forms: 0 at the end of a chain, the constant, and the real handle
// that window queries return. The upward walks must stop at each of them.
bool is_desktop(HWND w) { return w == 0 || w == HWND_DESKTOP || w == desktop_window(); }

// One step of the walks up the owner chain: the owner, else (none, or the desktop) the parent.
HWND step_up(HWND w) {
  const HWND owner = WinQueryWindow(w, QW_OWNER);
  return is_desktop(owner) ? WinQueryWindow(w, QW_PARENT) : owner;
}

HWND utility_hwnd() { return static_cast<HWND>(zempi_get_utility_hwnd()); }

WINDOW task_object() {
  return reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));
}  // NOLINT

// PM sets the top bit of the key state while the key is down, which makes the value negative.
bool key_down(LONG vk) { return WinGetKeyState(HWND_DESKTOP, vk) < 0; }

// The window of a record for a focus change: a control stands for its window or dialog.
WINDOW holder(WINDOW record) { return record && record->kind == WK_CONTROL ? record->parent : record; }

// Routes a message to a handler: its answer, or PM's default when it does not take the message.
MRESULT route(PmTranslator handler, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  // Starts as null, so a handler that takes the message without setting an answer returns 0 to PM.
  MRESULT result = nullptr;
  if (handler && handler(hwnd, message, mp1, mp2, &result)) return result;
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}

// The common head: while a fatal exit runs (the task classes still take WM_DESTROY), or when the
// application's native hook keeps a message from the library, PM alone handles it.
// A window that PM is destroying has given up its record with its WM_DESTROY: what it gets after that
// (the focus leaving it, say) is PM's alone.
bool default_only(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, bool task_class) {
  if (pm_fatal_exit_in_progress() && !(task_class && message == WM_DESTROY)) return true;
  if (message != WM_DESTROY && !WinIsWindow(0, hwnd)) return true;
  // The hook is asked last, so it sees neither messages held back by a fatal exit nor those of a
  // window on its way out. FALSE from it keeps the message from the library.
  return !pm_native_msg_hook(hwnd, message, mp1, mp2, 0);
}

// Relies on PM numbering the mouse messages in one run from the move to the last double click;
// button releases fall inside it too.
bool is_mouse_message(ULONG message) { return message >= WM_MOUSEMOVE && message <= WM_BUTTON3DBLCLK; }

bool is_button_press(ULONG message) {
  switch (message) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
      return true;
    default:
      return false;
  }
}

// The messages that every document class and the drawable task window translate alike.
bool translated_by_all(ULONG message) {
  switch (message) {
    case WM_HELP:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_CONTROL:
    case WM_FOCUSCHANGE:
    case WM_QUERYFOCUSCHAIN:
    case WM_REALIZEPALETTE:
    case WM_CHAR:
    case WM_QSIZE:
    case WM_QCONTROL:
      return true;
    default:
      return false;
  }
}

// Null means that the library has no interest in the message, and route then hands it to PM's
// default.
PmTranslator doc_route(WIN_KIND kind, ULONG message) {
  if (is_mouse_message(message)) return pm_msg_mouse;
  if (translated_by_all(message)) return pm_translate_message;
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_QCREATE:
    case WM_QSETFOCUS:
      return pm_translate_message;
    case WM_ACTIVATE:
    case WM_QACTIVATE:
      // Activation is translated for WK_DETDOC alone; for the other document classes PM's default
      // deals with it.
      return kind == WK_DETDOC ? pm_translate_message : nullptr;
    case WM_COMMAND:
    case WM_QCOMMAND:
      return kind == WK_CHILD ? pm_translate_message : pm_msg_command;
    case WM_TIMER:
      return pm_msg_timer;
    case WM_VSCROLL:
    case WM_HSCROLL:
      return pm_msg_scroll;
    default:
      return nullptr;
  }
}

// Passes false for task_class, so during a fatal exit even WM_DESTROY of a document window goes
// straight to PM.
MRESULT doc_class_proc(WIN_KIND kind, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (default_only(hwnd, message, mp1, mp2, false)) return WinDefWindowProc(hwnd, message, mp1, mp2);
  return route(doc_route(kind, message), hwnd, message, mp1, mp2);
}

// Null here means "not a common message" and sends the caller on to its own cases, not to PM's
// default.
PmTranslator task_route_common(ULONG message) {
  switch (message) {
    case WM_CREATE:
    case WM_QCREATE:
      return pm_msg_task_create;
    case WM_DESTROY:
      return pm_msg_task_destroy;
    case WM_SIZE:
      return pm_msg_task_size;
    case WM_COMMAND:
    case WM_QCOMMAND:
      return pm_msg_command;
    default:
      return nullptr;
  }
}

// Asked when a posted WM_QSETFOCUS arrives, because the focus may have moved again between the
// post and its delivery.
bool has_focus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

BOOLEAN gaining_of(MPARAM mp2) { return SHORT1FROMMP(mp2) ? TRUE : FALSE; }

// A click into the task window's empty area, or the focus reaching it: the focus goes on to its first
// enabled document window; without one the task window keeps it.
MRESULT task_pass_focus(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  // While a modal dialog is up, the message is swallowed: no focus change, and PM's default is not
  // called either.
  if (pm_modal_active()) return nullptr;
  const HWND first = pm_first_enabled_child(hwnd);
  const auto other = reinterpret_cast<HWND>(mp1);
  if (first == 0) {
    pm_focus_change(gaining_of(mp2), hwnd, other);
    return nullptr;
  }
  if (first != hwnd) {
    // The child found is a frame, while the record belongs to its client window. If there is no
    // such record, the focus stays where it is and only PM's default runs.
    WINDOW target = pm_obj_from_hwnd(WinWindowFromID(first, FID_CLIENT));
    if (target) zemk_scr_set_focus_vobj(target);
  } else if (message == WM_QSETFOCUS) {
    pm_focus_change(gaining_of(mp2), hwnd, other);
  }
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}

// The modal dialog's window while one is up, for PM's choice of the window to activate.
bool modal_focus_chain(ULONG message, MPARAM mp1, MRESULT* result) {
  // Other focus chain queries keep PM's normal answer; just the choice of the window to activate
  // is diverted to the modal dialog.
  if (message != WM_QUERYFOCUSCHAIN || SHORT1FROMMP(mp1) != QFC_SELECTACTIVE) return false;
  const HWND modal = pm_modal_get();
  if (!modal) return false;
  *result = reinterpret_cast<MRESULT>(modal);
  return true;
}

// 0 when there is no live task window; callers must test for it before they send messages or look
// up its menus.
HWND task_frame() {
  WINDOW task = task_object();
  return zemk_vobj_is_valid(task) ? pm_obj_get_frame_hwnd(task) : 0;
}

}  // namespace

// A window that PM is destroying still counts: its last messages, WM_DESTROY among them, need its
// record.
BOOLEAN pm_hwnd_is_own(HWND hwnd) {
  PID pid = 0;
  TID tid = 0;
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return FALSE;
  return WinQueryWindowProcess(hwnd, &pid, &tid) && pid == pm_process_id() ? TRUE : FALSE;
}

void pm_register_classes(const char* app_name) {
  const HAB hab = static_cast<HAB>(zemk_vobj_get_attr(nullptr, ATTR_PM_HAB));
  for (const ClassRow& row : kClassTable) {
    if (!row.registered) continue;
    // The first lookup has no buffer and only measures the name; the second one fills it. The
    // extra byte is for the terminator.
    const int32_t length = pm_class_lookup(row.kind, nullptr, 0, app_name, nullptr);
    auto* name = static_cast<char*>(zemv_mem_alloc(length + 1));
    if (!name) return zem::report(kRegisterFailed);
    pm_class_lookup(row.kind, name, length + 1, app_name, nullptr);
    // The last argument reserves one pointer of window data in each window of the class.
    const BOOL ok = WinRegisterClass(hab, name, row.proc, kClassStyle, sizeof(void*));
    // Freed before the result is tested, so a failed registration leaves no memory behind. A
    // failure also ends the loop, and the classes further down the table are not registered.
    zemv_mem_free(name);
    if (!ok) return zem::report(kRegisterFailed);
  }
}

// Returns the full length of the name without its terminator, even if the buffer was too small, so
// a caller can measure first or detect truncation. For an unknown kind it reports, returns -1 and
// leaves buffer and proc untouched.
int32_t pm_class_lookup(uint16_t kind, char* buffer, int32_t size, const char* app_name, PFNWP* proc) {
  for (const ClassRow& row : kClassTable) {
    if (row.kind != kind) continue;
    const char* name = app_name ? app_name : "";
    const size_t name_len = std::strlen(name);
    const size_t suffix_len = std::strlen(row.suffix);
    if (buffer && size > 0) {
      // One byte is kept for the terminator. With "edit" and "child" in a buffer of 8, room is 7,
      // head 4 and tail 3: the buffer gets "editchi", and the result is still 9.
      const auto room = static_cast<size_t>(size - 1);
      const size_t head = name_len < room ? name_len : room;
      std::memcpy(buffer, name, head);
      const size_t tail = suffix_len < room - head ? suffix_len : room - head;
      std::memcpy(buffer + head, row.suffix, tail);
      buffer[head + tail] = '\0';
    }
    if (proc) *proc = row.proc;
    return static_cast<int32_t>(name_len + suffix_len);
  }
  zem::report(kNoClass);
  return -1;
}

BOOLEAN pm_native_msg_hook(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, int32_t dialog_id) {
  const auto hook =
      reinterpret_cast<NATIVE_MSG_HOOK>(zemk_vobj_get_attr(nullptr, ATTR_NATIVE_MSG_HOOK));  // NOLINT
  // TRUE means that the library goes on with the message, which is the normal case without a hook.
  if (!hook) return TRUE;
  return hook(dialog_id, pm_obj_from_hwnd(hwnd), hwnd, message, reinterpret_cast<uintptr_t>(mp1),
              reinterpret_cast<uintptr_t>(mp2));
}

// Moves the caret, and on a gain the menu, along with the focus. FALSE means that nothing changed:
// the window has no record, the focus stayed within one window, or the record is of the wrong
// kind.
BOOLEAN pm_focus_change(BOOLEAN gaining, HWND window, HWND other) {
  WINDOW p = pm_obj_from_hwnd(window);
  if (!p) return FALSE;
  // Read before p is replaced by its holder, so it is the top of the record that the focus really
  // reached.
  WINDOW top = p->top;
  // A move between two controls of one window, or between a control and its window, is no change
  // for that window; without this test its caret would be destroyed and made again.
  if (WINDOW r = other ? pm_obj_from_hwnd(other) : nullptr; r && holder(p) == holder(r)) return FALSE;
  p = holder(p);
  if (!pm_obj_has_kind(p, WK_MASK_WINDOW_DIALOG)) {
    zem::report(kFocusNotWindow);
    return FALSE;
  }
  // A dialog counts as changed, but the caret and menu steps below are for windows alone.
  if (!(p->kind & WK_MASK_WINDOW)) return TRUE;
  if (gaining) {
    pm_caret_focus_gained(p);
    if (zemk_vobj_is_valid(top)) pm_menu_focus_swap(top, FALSE);
  } else {
    pm_caret_focus_lost(p);
  }
  return TRUE;
}

// Sends E_FOCUS to the holder of the window and returns the handler's answer, or -1 if there is no
// window or dialog to send it to. The other window is ignored, so unlike pm_focus_change this does
// not filter out moves inside one window.
int32_t pm_focus_event(BOOLEAN gaining, HWND window, HWND) {
  WINDOW p = holder(pm_obj_from_hwnd(window));
  if (!pm_obj_has_kind(p, WK_MASK_WINDOW_DIALOG)) {
    zem::report(kFocusEventNotWindow);
    return -1;
  }
  EVENT event{};
  event.type = E_FOCUS;
  event.data.focus.gained = gaining;
  return zemk_win_dispatch_event(p, &event);
}

// The y conversions of painting and caret rest on this value. For window kinds it is measured once
// and kept, with -1 meaning "not measured"; other kinds are measured at each call.
int32_t pm_win_height(WINDOW record) {
  ZEM_RECT rect{};
  if (record->kind & WK_MASK_WINDOW) {
    // The cast holds only for kinds in WK_MASK_WINDOW, hence the test before it.
    auto* window = static_cast<WindowRecord*>(record);
    if (window->client_height == -1) {
      zemk_vobj_get_client_rect(record, &rect);
      window->client_height = rect.bottom - rect.top;
    }
    return window->client_height;
  }
  zemk_vobj_get_client_rect(record, &rect);
  return rect.bottom - rect.top;
}

// Needed when the client area changes its height: an old value would shift converted y coordinates
// by the difference. Nothing is measured here; the next pm_win_height does that.
void pm_win_reset_height(WINDOW record) {
  if (record->kind & WK_MASK_WINDOW) static_cast<WindowRecord*>(record)->client_height = -1;
}

uint32_t pm_process_id() {
  // The process id can't change, so one query serves for the whole run; a failed query is kept as
  // 0. The thread id below is asked for each time, as it depends on the caller.
  static const uint32_t own = [] {
    PIB* process = nullptr;
    return DosGetInfoBlocks(nullptr, &process) == NO_ERROR && process ? static_cast<uint32_t>(process->pid)
                                                                      : 0u;
  }();
  return own;
}

uint32_t pm_thread_id() {
  TIB* thread = nullptr;
  return DosGetInfoBlocks(&thread, nullptr) == NO_ERROR && thread ? static_cast<uint32_t>(thread->tid) : 0u;
}

// A window counts as its own ancestor: the walk starts at b itself. The desktop ends the walk
// before it is compared, so it is never reported as an ancestor.
BOOLEAN pm_hwnd_is_ancestor(HWND a, HWND b) {
  for (HWND w = b; !is_desktop(w); w = step_up(w)) {
    if (w == a) return TRUE;
  }
  return FALSE;
}

// Finds the window in w's chain that sits directly under the utility window. If the utility window
// owns frame F and F is the parent of w, the result is F. The utility window itself, and a chain
// that never meets it, both give the utility window.
HWND pm_hwnd_below_utility(HWND w) {
  const HWND utility = utility_hwnd();
  if (w == utility) return w;
  for (HWND at = w; !is_desktop(at); at = step_up(at)) {
    const HWND up = step_up(at);
    if (up == utility) return at;
  }
  return utility;
}

// Picks the window that PM should activate: the first visible, enabled window of this process
// directly under the desktop, then a fallback that may be null.
WINDOW pm_select_active_target() {
  const HENUM list = WinBeginEnumWindows(HWND_DESKTOP);
  WINDOW found = nullptr;
  // The loop stops through its condition and not by a return, so the enumeration is closed below
  // on every path.
  for (HWND w = WinGetNextWindow(list); w && !found; w = WinGetNextWindow(list)) {
    PID pid = 0;
    TID tid = 0;
    if (!WinQueryWindowProcess(w, &pid, &tid) || pid != pm_process_id()) continue;
    const HWND client = WinWindowFromID(w, FID_CLIENT);
    // A frame's record is found through its client window; a window without a client is looked up
    // by its own handle.
    WINDOW record = pm_obj_from_hwnd(client ? client : w);
    // The utility window is passed over, as it is never a target for activation.
    if (!record || record->kind == WK_UTILITY) continue;
    const ULONG style = WinQueryWindowULong(w, QWL_STYLE);
    if ((style & WS_VISIBLE) && !(style & WS_DISABLED)) found = record;
  }
  WinEndEnumWindows(list);
  if (found) return found;
  // Without a task window the first WK_DETDOC record has to do, whether visible or not; the caller
  // must expect null if there is none.
  if (zemk_vobj_get_attr(nullptr, ATTR_PM_NO_TASK_WIN)) {
    ObjCursor cursor;
    pm_obj_iter_first(&cursor);
    return pm_obj_iter_next(&cursor, pm_obj_filter_kind, WK_DETDOC);
  }
  return task_object();
}

// Centers the outer rectangle, frame included, although the move is given as a client rectangle.
// The position is worked out in screen coordinates and then translated to those of the parent.
void pm_obj_center_on_screen(WINDOW record) {
  WINDOW screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));  // NOLINT
  WINDOW parent = record->parent ? record->parent : screen;
  ZEM_RECT client{}, outer{}, area{};
  zemk_vobj_get_client_rect(record, &client);
  zemk_vobj_get_outer_rect(record, &outer);
  zemk_vobj_get_client_rect(screen, &area);
  ZEM_POINT origin{};
  zemk_vobj_translate_points(record, parent, &origin, 1);
  ZEM_POINT at{};
  // The last term is the width of the frame on the left. With a screen 1000 wide, an outer
  // rectangle from 200 to 500 and the client starting at 205, the result is 500 - 150 + 5 = 355,
  // which puts the outer edge at 350.
  at.h = static_cast<int16_t>(area.right / 2 - (outer.right - outer.left) / 2 + (origin.h - outer.left));
  at.v = static_cast<int16_t>(area.bottom / 2 - (outer.bottom - outer.top) / 2 + (origin.v - outer.top));
  zemk_vobj_translate_points(screen, parent, &at, 1);
  zemv_rect_offset(&client, at.h, at.v);
  zemk_vobj_move(record, &client);
}

void pm_hwnd_center_on_desktop(HWND w) {
  if (!w) return;
  RECTL desktop{}, own{};
  WinQueryWindowRect(desktop_window(), &desktop);
  WinQueryWindowRect(w, &own);
  const LONG cx = own.xRight - own.xLeft;
  const LONG cy = own.yTop - own.yBottom;
  // SWP_MOVE alone makes PM ignore the zero size and the order argument. A window wider than the
  // desktop gets a negative x, so it sticks out equally on both sides: 800 and 1000 give -100.
  WinSetWindowPos(w, 0, (desktop.xRight - cx) / 2, (desktop.yTop - cy) / 2, 0, 0, SWP_MOVE);
}

// Changes the rectangle in place and returns the same pointer. Each edge moves by the full amount:
// top 10 and bottom 20 with dv 2 become 8 and 22. Negative amounts shrink it.
ZEM_RECT* pm_rect_inflate(ZEM_RECT* rect, int16_t dh, int16_t dv) {
  rect->top = static_cast<int16_t>(rect->top - dv);
  rect->bottom = static_cast<int16_t>(rect->bottom + dv);
  rect->left = static_cast<int16_t>(rect->left - dh);
  rect->right = static_cast<int16_t>(rect->right + dh);
  return rect;
}

void pm_frame_proc_store(PFNWP proc) {
  // A null is ignored, so a procedure stored earlier is not lost.
  if (proc) g_frame_proc = proc;
}

MRESULT pm_frame_proc_call(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return g_frame_proc ? g_frame_proc(hwnd, message, mp1, mp2) : WinDefWindowProc(hwnd, message, mp1, mp2);
}

// --- Class procedures ---------------------------------------------------------------------------------

MRESULT doc_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return doc_class_proc(WK_DOC, hwnd, message, mp1, mp2);
}

MRESULT detdoc_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return doc_class_proc(WK_DETDOC, hwnd, message, mp1, mp2);
}

MRESULT child_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  return doc_class_proc(WK_CHILD, hwnd, message, mp1, mp2);
}

MRESULT drawtask_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (default_only(hwnd, message, mp1, mp2, true)) return WinDefWindowProc(hwnd, message, mp1, mp2);
  if (PmTranslator common = task_route_common(message)) return route(common, hwnd, message, mp1, mp2);
  if (is_mouse_message(message)) return route(pm_msg_mouse, hwnd, message, mp1, mp2);
  if (translated_by_all(message)) return route(pm_translate_message, hwnd, message, mp1, mp2);
  switch (message) {
    case WM_SETFOCUS:
      // Posted and not handled at once, so that the work on the focus starts after PM has finished
      // its own change. Both parameters travel along unchanged.
      WinPostMsg(hwnd, WM_QSETFOCUS, mp1, mp2);
      break;
    case WM_QSETFOCUS:
      // If the focus has moved on since the post, the message is out of date and goes to PM's
      // default without an event.
      if (!has_focus(hwnd)) break;
      pm_focus_change(gaining_of(mp2), hwnd, reinterpret_cast<HWND>(mp1));
      return route(pm_translate_message, hwnd, message, mp1, mp2);
    case WM_TIMER:
      return route(pm_msg_timer, hwnd, message, mp1, mp2);
    case WM_VSCROLL:
    case WM_HSCROLL:
      return route(pm_msg_scroll, hwnd, message, mp1, mp2);
    default:
      break;
  }
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}

MRESULT task_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (default_only(hwnd, message, mp1, mp2, true)) return WinDefWindowProc(hwnd, message, mp1, mp2);
  if (PmTranslator common = task_route_common(message)) return route(common, hwnd, message, mp1, mp2);
  // Just the presses pass the focus on; button releases fall through to PM's default.
  if (is_button_press(message)) return task_pass_focus(hwnd, message, mp1, mp2);
  switch (message) {
    case WM_SETFOCUS:
      // The caret and menu are brought up to date at once, while passing the focus to a document
      // window waits for the posted message.
      pm_focus_change(gaining_of(mp2), hwnd, reinterpret_cast<HWND>(mp1));
      WinPostMsg(hwnd, WM_QSETFOCUS, mp1, mp2);
      break;
    case WM_QSETFOCUS:
      if (has_focus(hwnd)) return task_pass_focus(hwnd, message, mp1, mp2);
      break;
    case WM_HELP:
    case WM_TIMER:
    case WM_CLOSE:
    case WM_FOCUSCHANGE:
    case WM_QUERYFOCUSCHAIN:
    case WM_REALIZEPALETTE:
    case WM_QSIZE:
      return route(pm_translate_message, hwnd, message, mp1, mp2);
    case WM_PAINT:
      // The plain task window has no E_UPDATE: its area is filled with the background color here.
      if (WINDOW record = pm_obj_from_hwnd(hwnd)) pm_task_paint(record);
      return nullptr;
    case WM_PRESPARAMCHANGED:
      // The background color may be what changed, so the whole window is repainted and
      // pm_task_paint looks the color up again.
      WinInvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_MOUSEMOVE:
      return route(pm_msg_mouse_pointer, hwnd, message, mp1, mp2);
    default:
      break;
  }
  return WinDefWindowProc(hwnd, message, mp1, mp2);
}

// Does not go through default_only, so neither the native hook nor a fatal exit keeps messages
// from it. What it does not answer goes to the stored frame procedure and not to WinDefWindowProc.
MRESULT utility_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == WINDOW_TIMER_ID) {
        WINDOW task = task_object();
        EVENT event{};
        event.type = E_TIMER;
        // The event names the task window as its timer, and the task window is also the one that
        // receives it.
        event.data.timer.timer = reinterpret_cast<intptr_t>(task);
        zemk_win_dispatch_event(task, &event);
        return nullptr;
      }
      break;
    case WM_QUIT:
      pm_app_quit_query();
      break;
    case WM_QUERYFOCUSCHAIN:
      if (SHORT1FROMMP(mp1) == QFC_SELECTACTIVE) {
        // A modal dialog comes before any other candidate, or the window behind it could be
        // activated.
        if (const HWND modal = pm_modal_get()) return reinterpret_cast<MRESULT>(modal);
        WINDOW target = pm_select_active_target();
        return reinterpret_cast<MRESULT>(target ? pm_obj_get_frame_hwnd(target) : 0);
      }
      break;
    // Posted by zemk_scr_set_busy_cursor, so the busy pointer lasts until the application gets
    // back to its message loop.
    case WM_BUSY_END:
      pm_pointer_restore_busy();
      break;
    case WM_QGUI_REQUEST:
      pm_serve_gui_request(mp1);
      return nullptr;
    default:
      break;
  }
  return pm_frame_proc_call(hwnd, message, mp1, mp2);
}

// --- Frame subclass procedures --------------------------------------------------------------------------

MRESULT pm_frame_top_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  MRESULT result = nullptr;
  switch (message) {
    case WM_ADJUSTWINDOWPOS: {
      auto* swp = static_cast<SWP*>(mp1);
      const HWND modal = pm_modal_get();
      // Only a change of order while a modal dialog is up is of interest; other moves and sizes go
      // on to the frame procedure.
      if (!modal || !swp || !(swp->fl & SWP_ZORDER)) break;
      const HWND below = pm_hwnd_below_utility(modal);
      // The window that carries the modal dialog may still come to the top, and a request for a
      // place other than the top is left as it is.
      if (below == hwnd || swp->hwndInsertBehind != HWND_TOP) break;
      // A window that wants the top is put right behind the one carrying the modal dialog, so the
      // dialog stays in front.
      swp->hwndInsertBehind = below;
      return reinterpret_cast<MRESULT>(1);
    }
    case WM_HELP:
      return pm_help_message(hwnd, message, mp1, mp2);
    default:
      if (modal_focus_chain(message, mp1, &result)) return result;
      break;
  }
  return pm_frame_proc_call(hwnd, message, mp1, mp2);
}

MRESULT pm_frame_doc_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  MRESULT result = nullptr;
  switch (message) {
    case WM_SYSCOMMAND: {
      // Tells a command raised by an accelerator with Alt held from one chosen with the mouse or
      // in a menu.
      const bool from_alt_key = SHORT1FROMMP(mp2) == CMDSRC_ACCELERATOR && key_down(VK_ALT);
      const HWND task = task_frame();
      // Such commands, and requests for the application menu, belong to the task window's menu and
      // are sent to its frame. Without a task window the document's own frame handles them.
      if (task && (from_alt_key || static_cast<USHORT>(SHORT1FROMMP(mp1)) == SC_APPMENU))
        return WinSendMsg(task, message, mp1, mp2);
      break;
    }
    case WM_HELP:
      // The answer is not used and the message still reaches the frame procedure, whereas
      // pm_frame_top_proc returns the answer at once.
      pm_help_message(hwnd, message, mp1, mp2);
      break;
    case WM_TRANSLATEACCEL:
      // The document's own accelerators come first; the parent gets the key only if they do not
      // take it.
      if (pm_frame_proc_call(hwnd, message, mp1, mp2)) return reinterpret_cast<MRESULT>(1);
      return WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), message, mp1, mp2);
    case WM_NEXTMENU: {
      const HWND task = task_frame();
      const auto from = reinterpret_cast<HWND>(mp1);
      // Moving sideways out of one of the task frame's two menus leads to the other, so the
      // keyboard can go round between the system menu and the menu bar.
      if (task && from == WinWindowFromID(task, FID_SYSMENU))
        return reinterpret_cast<MRESULT>(WinWindowFromID(task, FID_MENU));
      if (task && from == WinWindowFromID(task, FID_MENU))
        return reinterpret_cast<MRESULT>(WinWindowFromID(task, FID_SYSMENU));
      break;
    }
    default:
      if (modal_focus_chain(message, mp1, &result)) return result;
      break;
  }
  return pm_frame_proc_call(hwnd, message, mp1, mp2);
}
