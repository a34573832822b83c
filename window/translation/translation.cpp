// The translation of PM messages into events. Messages that arrive while a window is being made, focus
// changes and control notices come back as the library's own messages before they become events, so
// that no handler runs inside PM's own processing of them.
#include "window/translation/translation.h"

#include "core/base/report.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/frame.h"
#include "window/attributes/attributes.h"
#include "window/controls/control_notices.h"
#include "window/controls/scroll_bars.h"
#include "window/creation/creation.h"
#include "window/help/help.h"
#include "window/keyboard/keyboard.h"
#include "window/menus/menus.h"
#include "window/painting/painting.h"
#include "window/pointer/pointer.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/startup/startup.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pevent00"};
// Each of these is reported at the point of failure, and the code after it still returns FALSE, so
// the message falls through to default processing if the report comes back.
constexpr Report kNotMouse = kUnit.fatal(0x3475F8, 188);
constexpr Report kNoCreatingRecord = kUnit.fatal(0x3475F9, 226);
constexpr Report kNoRecord = kUnit.fatal(0x3475FA, 238);
constexpr Report kNoScrollBar = kUnit.fatal(0x3475FB, 266);

// One row ties a PM mouse message to the event type and button number it becomes. Buttons count
// from 0, so WM_BUTTON2DOWN gives E_MOUSE_DOWN with button 1; a plain move carries button 0.
struct MouseRow {
  ULONG message;
  EVENT_TYPE type;
  int16_t button;
};

constexpr MouseRow kMouseTable[] = {
    {WM_BUTTON1DOWN, E_MOUSE_DOWN, 0},  {WM_BUTTON2DOWN, E_MOUSE_DOWN, 1},
    {WM_BUTTON3DOWN, E_MOUSE_DOWN, 2},  {WM_BUTTON1UP, E_MOUSE_UP, 0},
    {WM_BUTTON2UP, E_MOUSE_UP, 1},      {WM_BUTTON3UP, E_MOUSE_UP, 2},
    {WM_BUTTON1DBLCLK, E_MOUSE_DBL, 0}, {WM_BUTTON2DBLCLK, E_MOUSE_DBL, 1},
    {WM_BUTTON3DBLCLK, E_MOUSE_DBL, 2}, {WM_MOUSEMOVE, E_MOUSE_MOVE, 0},
};

// GUI thread.
struct TranslationState {
  // The record whose PM window is being made. pm_set_creating_obj fills it before the window
  // exists, and WM_CREATE consumes it, because until then nothing links the new handle to a
  // record.
  WINDOW creating;
  // The control whose notices are dropped, kQuietAll for every control, or null for none.
  WINDOW quiet;
  // The last mouse event delivered, kept whole so that the trap timer can repeat its position,
  // button and modifier keys as a move.
  EVENT last_mouse;
};

TranslationState g_state;

// Runs when a record is removed, so that neither slot keeps a pointer to it. kQuietAll is a marker
// and not a record, so it is kept away from the slot clearing and outlasts any single record.
void forget_record(WINDOW record) {
  pm_obj_clear_slot(&g_state.creating, record);
  if (g_state.quiet != kQuietAll) pm_obj_clear_slot(&g_state.quiet, record);
}
// The comma expression registers the hook while static objects are initialized and then yields
// true; the variable exists only to make that call happen.
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_record), true);

// Both halves come back unsigned. Ids and codes are used that way, while callers that want
// coordinates or sizes cast to int16_t, so 0xFFFE becomes -2.
USHORT low(MPARAM m) { return static_cast<USHORT>(SHORT1FROMMP(m)); }
USHORT high(MPARAM m) { return static_cast<USHORT>(SHORT2FROMMP(m)); }

// The high bit of the key state means down, which makes the SHORT negative; the toggle bit does
// not count.
BOOLEAN key_down(LONG vk) { return WinGetKeyState(HWND_DESKTOP, vk) < 0 ? TRUE : FALSE; }

int32_t deliver(WINDOW record, EVENT* event) { return zemk_win_dispatch_event(record, event); }

int32_t deliver_plain(WINDOW record, EVENT_TYPE type) {
  EVENT event{};
  event.type = type;
  return deliver(record, &event);
}

// Only a size of 0 by 0 is dropped. A window of 0 by 20 still gets its E_SIZE.
void deliver_size(WINDOW record, MPARAM mp2) {
  if (low(mp2) == 0 && high(mp2) == 0) return;
  EVENT event{};
  event.type = E_SIZE;
  event.data.size.width = static_cast<int16_t>(low(mp2));
  event.data.size.height = static_cast<int16_t>(high(mp2));
  deliver(record, &event);
}

// The quiet record is validated before its client handle is read, since the mark may outlast the
// control it names.
bool quiet_for(HWND control) {
  if (g_state.quiet == kQuietAll) return true;
  return g_state.quiet && zemk_vobj_is_valid(g_state.quiet) && g_state.quiet->client == control;
}

// The filter runs here only to learn whether the notice would become an event; its result is
// thrown away and the message is posted back under the library's own number. Quietness must be
// tested now, on arrival: by the time the posted message is handled, a QuietMark scope has usually
// ended.
BOOLEAN control_notice(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  const HWND control = WinWindowFromID(hwnd, low(mp1));
  if (quiet_for(control)) return FALSE;
  EVENT event{};
  if (!pm_ctl_notice_filter(control, message, mp1, mp2, &event)) return FALSE;
  WinPostMsg(hwnd, message == WM_CONTROL ? WM_QCONTROL : WM_QCOMMAND, mp1, mp2);
  return TRUE;
}

// Second half of control_notice. Time has passed since the notice was posted, so the control is
// looked up afresh by id and both its window and its record are checked again before an event
// names them.
BOOLEAN deferred_control_notice(WINDOW record, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  EVENT event{};
  event.type = E_CONTROL;
  event.data.control.id = static_cast<int16_t>(low(mp1));
  const HWND control = WinWindowFromID(hwnd, low(mp1));
  if (!control) return FALSE;
  // The filter knows PM's own message numbers, so the queued number is turned back before the
  // filter fills in the event.
  const ULONG original = message == WM_QCONTROL ? WM_CONTROL : WM_COMMAND;
  if (!pm_ctl_notice_filter(control, original, mp1, mp2, &event)) return FALSE;
  WINDOW ctl = pm_obj_from_hwnd(control);
  if (!zemk_vobj_is_valid(ctl)) return FALSE;
  event.data.control.ctlwin = ctl;
  event.data.control.type = ctl->type;
  deliver(record, &event);
  return TRUE;
}

// Handles scroll bars that are controls; the frame's own bars are taken earlier by pm_msg_scroll.
// Unlike other control notices, this one is delivered at once and not posted.
BOOLEAN scroll_control(WINDOW record, HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  const HWND control = WinWindowFromID(hwnd, low(mp1));
  if (!control) {
    zem::report(kNoScrollBar);
    return FALSE;
  }
  WINDOW ctl = pm_obj_from_hwnd(control);
  if (!ctl) return FALSE;
  EVENT event{};
  event.type = E_CONTROL;
  event.data.control.id = static_cast<int16_t>(low(mp1));
  event.data.control.ctlwin = ctl;
  event.data.control.type = message == WM_HSCROLL ? WC_HSCROLL : WC_VSCROLL;
  // SC_NONE is set beforehand and tested after the conversion: a scroll code that yields no action
  // produces no event, and the message goes on to PM.
  SCROLL_TYPE what = SC_NONE;
  int16_t pos = 0;
  pm_scroll_code_convert(ctl, SBAR_CONTROL, high(mp2), static_cast<int16_t>(low(mp2)), &what, &pos);
  if (what == SC_NONE) return FALSE;
  event.data.control.detail.scroll.what = what;
  event.data.control.detail.scroll.pos = pos;
  deliver(record, &event);
  return TRUE;
}

BOOLEAN pm_msg_mouse_event(HWND hwnd, ULONG message, MPARAM mp1) {
  WINDOW record = pm_obj_from_hwnd(hwnd);
  EVENT event{};
  // PM counts y upward from the bottom edge and events count downward from the top. With a height
  // of 200, PM's y of 199 becomes 0 and y of 0 becomes 199. The signed casts keep positions left
  // of or below the window negative.
  event.data.mouse.where.h = static_cast<int16_t>(low(mp1));
  event.data.mouse.where.v =
      static_cast<int16_t>(pm_win_height(record) - static_cast<int16_t>(high(mp1)) - 1);
  event.data.mouse.shift = key_down(VK_SHIFT);
  event.data.mouse.control = key_down(VK_CTRL);
  const MouseRow* row = nullptr;
  for (const MouseRow& r : kMouseTable) {
    if (r.message == message) row = &r;
  }
  if (!row) {
    zem::report(kNotMouse);
    return FALSE;
  }
  event.type = row->type;
  event.data.mouse.button = row->button;
  // Saved before delivery, so the trap timer already sees this event if the handler runs a message
  // loop of its own.
  g_state.last_mouse = event;
  deliver(record, &event);
  return TRUE;
}

// A document shows its menu in the task window's bar, which its own frame lacks: the keys that open a
// menu bar (Alt with a letter, Alt alone) go on to the nearest frame above that holds a bar.
bool menu_key_to_bar(HWND client, ULONG flags, MPARAM mp1, MPARAM mp2) {
  // The upper half of mp2 is the virtual key; the lower half is the character.
  const auto vk = static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2)) >> 16;
  // Alt with a key counts on the way down and without Ctrl. Alt alone counts only on release, and
  // only when KC_LONEKEY says no other key was pressed in between.
  const bool alt_key = (flags & KC_ALT) && !(flags & (KC_KEYUP | KC_CTRL));
  const bool lone_alt = (flags & (KC_KEYUP | KC_LONEKEY)) == (KC_KEYUP | KC_LONEKEY) && vk == VK_ALT;
  if (!client || (!alt_key && !lone_alt)) return false;
  const HWND own_frame = WinQueryWindow(client, QW_PARENT);
  if (WinWindowFromID(own_frame, FID_MENU)) return false;  // its own bar takes the key the usual way
  for (HWND at = WinQueryWindow(own_frame, QW_PARENT); at && at != HWND_DESKTOP;
       at = WinQueryWindow(at, QW_PARENT)) {
    if (WinWindowFromID(at, FID_MENU)) {
      WinSendMsg(at, WM_CHAR, mp1, mp2);
      return true;
    }
  }
  return false;
}

// Each repeat is delivered only while the window lives: a handler may close it between two.
BOOLEAN key_message(WINDOW record, MPARAM mp1, MPARAM mp2) {
  uint16_t code = 0;
  const auto flags = static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp1));
  // The character hook sees Alt and key-up strokes first; those it leaves may open the task's menu.
  if (!pm_key_translate(flags, static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2)), &code))
    return menu_key_to_bar(record->client, flags & 0xFFFF, mp1, mp2) ? TRUE : FALSE;
  EVENT key{};
  key.type = E_CHAR;
  key.data.key.ch = static_cast<int16_t>(code);
  key.data.key.shift = (flags & KC_SHIFT) ? TRUE : FALSE;
  key.data.key.control = (flags & KC_CTRL) ? TRUE : FALSE;
  // The repeat count is the third byte of mp1; the mask leaves out the scan code above it. An
  // upper half of 0x1E03 gives 3 repeats. A count of 0 delivers nothing, yet the key still counts
  // as handled.
  const int repeats = static_cast<int>((flags >> 16) & 0xFF);
  const ObjRef ref = pm_obj_ref(record);
  for (int i = 0; i < repeats && pm_obj_ref_is_live(ref); ++i) {
    EVENT copy = key;  // a handler may write over the event it got
    deliver(record, &copy);
  }
  return TRUE;
}

// Focus moving between a window and the active frame's own controls, such as its menu or scroll
// bars, is not a change the application hears of. For other changes the event waits for the posted
// WM_QSETFOCUS, so no handler runs while PM is still moving the focus.
void focus_message(WINDOW record, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const auto other = reinterpret_cast<HWND>(mp1);
  if (pm_is_frame_control(other, WinQueryActiveWindow(HWND_DESKTOP))) return;
  const BOOLEAN gaining = low(mp2) ? TRUE : FALSE;
  if (gaining) pm_focus_remember_doc(record);
  if (pm_focus_change(gaining, hwnd, other)) WinPostMsg(hwnd, WM_QSETFOCUS, mp1, mp2);
}

// WM_CREATE binds the record that is being made to its client window.
bool bind_creating(HWND hwnd) {
  // The slot is emptied once it is used, so each WM_CREATE needs its own pm_set_creating_obj call
  // first. Without one, the window stays without a record and the failure is reported.
  WINDOW record = g_state.creating;
  if (!record) {
    zem::report(kNoCreatingRecord);
    return false;
  }
  record->client = hwnd;
  WinSetWindowPtr(hwnd, QWP_USER, record);
  g_state.creating = nullptr;
  return true;
}

}  // namespace

BOOLEAN pm_translate_message(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  // Binding must come before the lookup below, which would otherwise find no record for a window
  // this new.
  if (message == WM_CREATE && !bind_creating(hwnd)) return FALSE;
  WINDOW record = pm_obj_from_hwnd(hwnd);
  if (!record) {
    zem::report(kNoRecord);
    return FALSE;
  }
  EVENT event{};
  switch (message) {
    case WM_CREATE:
      // E_CREATE is delivered from the queue, so the handler first runs after PM has finished
      // making the window.
      WinPostMsg(hwnd, WM_QCREATE, mp1, mp2);
      return FALSE;
    case WM_QCREATE:
      deliver_plain(record, E_CREATE);
      return TRUE;
    case WM_DESTROY: {
      pm_focus_forget_doc(record);
      // The E_DESTROY handler may itself remove the record. The reference taken beforehand tells
      // whether it still lives, so that it is not destroyed twice.
      const ObjRef ref = pm_obj_ref(record);
      deliver_plain(record, E_DESTROY);
      if (pm_obj_ref_is_live(ref)) pm_win_destroy_record(record);
      return FALSE;
    }
    case WM_SIZE:
      // The height is reset on arrival even when the size event has to wait, because mouse
      // positions are flipped against it.
      pm_win_reset_height(record);
      if (pm_obj_defer_message(record, WM_SIZE)) {
        WinPostMsg(hwnd, WM_QSIZE, mp1, mp2);
        return FALSE;
      }
      deliver_size(record, mp2);
      return FALSE;
    case WM_QSIZE:
      deliver_size(record, mp2);
      return FALSE;
    case WM_SETFOCUS:
      focus_message(record, hwnd, mp1, mp2);
      return FALSE;
    case WM_QSETFOCUS:
      pm_focus_event(low(mp2) ? TRUE : FALSE, hwnd, reinterpret_cast<HWND>(mp1));
      return FALSE;
    case WM_COMMAND:
    case WM_CONTROL:
      return control_notice(hwnd, message, mp1, mp2);
    case WM_QCOMMAND:
    case WM_QCONTROL:
      return deferred_control_notice(record, hwnd, message, mp1, mp2);
    // The one case here that sets *result itself; the others leave it as the caller prepared it.
    case WM_HELP:
      *result = pm_help_message(hwnd, message, mp1, mp2);
      return TRUE;
    case WM_PAINT:
      pm_paint_update(record);
      return TRUE;
    case WM_TIMER:
      // Other timer ids are left to PM. The trap timer's id is taken by pm_msg_timer before it
      // gets here.
      if (low(mp1) != WINDOW_TIMER_ID) return FALSE;
      event.type = E_TIMER;
      event.data.timer.timer = reinterpret_cast<intptr_t>(record);
      deliver(record, &event);
      return TRUE;
    case WM_CLOSE:
      deliver_plain(record, E_CLOSE);
      return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
      return scroll_control(record, hwnd, message, mp1, mp2);
    case WM_REALIZEPALETTE:
      pm_ps_release(record, TRUE);
      return TRUE;
    case WM_CHAR:
      return key_message(record, mp1, mp2);
    default:
      if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return pm_msg_mouse_event(hwnd, message, mp1);
      return FALSE;
  }
}

// Menu choices and accelerator keys become menu commands directly. Any other source, such as a
// push button, goes through the translator and is treated as a control notice.
BOOLEAN pm_msg_command(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  const USHORT source = low(mp2);
  if (source != CMDSRC_MENU && source != CMDSRC_ACCELERATOR)
    return pm_translate_message(hwnd, message, mp1, mp2, result);
  pm_menu_dispatch_command(hwnd, static_cast<int16_t>(low(mp1)), key_down(VK_SHIFT), key_down(VK_CTRL));
  return TRUE;
}

// Only the frame's own two bars are handled here, and their event goes to the window itself as
// E_VSCROLL or E_HSCROLL. Any other id belongs to a scroll bar control and ends in scroll_control
// as E_CONTROL.
BOOLEAN pm_msg_scroll(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  const USHORT id = low(mp1);
  if (id != FID_VERTSCROLL && id != FID_HORZSCROLL)
    return pm_translate_message(hwnd, message, mp1, mp2, result);
  WINDOW record = pm_obj_from_hwnd(hwnd);
  if (!record) return FALSE;
  SCROLL_TYPE what = SC_NONE;
  int16_t pos = 0;
  const int32_t selector = message == WM_HSCROLL ? SBAR_HORIZONTAL : SBAR_VERTICAL;
  pm_scroll_code_convert(record, selector, high(mp2), static_cast<int16_t>(low(mp2)), &what, &pos);
  if (what == SC_NONE) return FALSE;
  EVENT event{};
  event.type = message == WM_VSCROLL ? E_VSCROLL : E_HSCROLL;
  event.data.scroll.what = what;
  event.data.scroll.pos = pos;
  deliver(record, &event);
  return TRUE;
}

// Each tick of the trap timer repeats the last mouse event as a move, so a handler keeps getting
// moves while the mouse rests. The position is the stored one; it is not read again.
BOOLEAN pm_msg_timer(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  if (low(mp1) != TRAP_TIMER_ID) return pm_translate_message(hwnd, message, mp1, mp2, result);
  WINDOW record = pm_obj_from_hwnd(hwnd);
  if (!record) return TRUE;
  EVENT event = g_state.last_mouse;
  event.type = E_MOUSE_MOVE;
  deliver(record, &event);
  return TRUE;
}

// Returns FALSE even after applying the pointer, so the message still goes on.
BOOLEAN pm_msg_mouse_pointer(HWND hwnd, ULONG, MPARAM, MPARAM, MRESULT*) {
  if (WINDOW record = pm_obj_from_hwnd(hwnd)) pm_pointer_apply(record, FALSE);
  return FALSE;
}

BOOLEAN pm_msg_mouse(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  switch (message) {
    case WM_MOUSEMOVE:
      pm_msg_mouse_pointer(hwnd, message, mp1, mp2, result);
      break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
      // A press moves the focus before its event is delivered, so the handler finds its window
      // already focused. A window that has the focus is left alone, which avoids needless focus
      // messages.
      if (WinIsWindowEnabled(hwnd) && WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
      break;
    default:
      break;
  }
  // Setting the focus sends messages at once, and what they set off may destroy this window. TRUE
  // then ends the handling, so that nothing more touches the dead handle.
  if (!WinIsWindow(0, hwnd)) return TRUE;
  return pm_translate_message(hwnd, message, mp1, mp2, result);
}

BOOLEAN pm_msg_task_create(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  // Translation comes first because it binds the record on WM_CREATE; only then can the lookup
  // below find the record to store as the task window. If binding failed, the lookup gives null
  // and the attribute is not set.
  const BOOLEAN handled = pm_translate_message(hwnd, message, mp1, mp2, result);
  if (message == WM_CREATE) {
    if (WINDOW record = pm_obj_from_hwnd(hwnd))
      pm_attr_init(nullptr, ATTR_TASK_WIN, reinterpret_cast<intptr_t>(record));
  }
  return handled;
}

BOOLEAN pm_msg_task_destroy(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  pm_translate_message(hwnd, message, mp1, mp2, result);
  pm_app_leave_loop();
}

BOOLEAN pm_msg_task_size(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  pm_translate_message(hwnd, message, mp1, mp2, result);
  if (!WinIsWindow(0, hwnd)) return FALSE;  // its handler may have ended it
  const LONG cx = low(mp2);
  const LONG cy = high(mp2);
  const LONG border_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  const LONG border_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
  // mp1 holds the old size and mp2 the new one. Going from a height of 400 to 500 gives 100, and a
  // child at y 50 moves to 150, which leaves its distance from the top as it was. Shrinking gives
  // a negative number.
  const auto grown = static_cast<SHORT>(cy - static_cast<LONG>(high(mp1)));
  const HENUM children = WinBeginEnumWindows(hwnd);
  for (HWND child = WinGetNextWindow(children); child; child = WinGetNextWindow(children)) {
    const ULONG style = WinQueryWindowULong(child, QWL_STYLE);
    if (!(style & WS_MAXIMIZED)) {
      // PM keeps a child at its distance from the parent's bottom; documents keep theirs from the
      // top, where the application placed them. Icons stay along the bottom.
      SWP at{};
      if (grown != 0 && !(style & WS_MINIMIZED) && WinQueryWindowPos(child, &at))
        WinSetWindowPos(child, 0, at.x, at.y + grown, 0, 0, SWP_MOVE);
      continue;
    }
    // A maximized child is made larger than the parent by one border on every side, which hides
    // its sizing border. With a width of 640 and a border of 4 it starts at -4 and is 648 wide.
    WinSetWindowPos(child, 0, -border_x, -border_y, cx + 2 * border_x, cy + 2 * border_y,
                    SWP_MOVE | SWP_SIZE);
    // The restore position is shifted as well, so that the child returns to the same distance from
    // the top when it is restored. It is read as signed: -20 with a growth of 100 becomes 80.
    const auto restore = static_cast<SHORT>(WinQueryWindowUShort(child, QWS_CYRESTORE));
    WinSetWindowUShort(child, QWS_CYRESTORE, static_cast<USHORT>(restore + grown));
  }
  WinEndEnumWindows(children);
  return FALSE;
}

void pm_set_creating_obj(WINDOW record) { g_state.creating = record; }

void pm_set_quiet_ctl(WINDOW record) { g_state.quiet = record; }

WINDOW pm_quiet_ctl() { return g_state.quiet; }

// While a record is being created, only its create, size and focus messages wait. Once it is alive
// nothing waits, and in any other state everything does. A record that is neither a window nor a
// dialog never defers.
BOOLEAN pm_obj_defer_message(WINDOW record, ULONG message) {
  if (!pm_obj_require_kind(record, WK_MASK_WINDOW_DIALOG)) return FALSE;
  if (record->state == WIN_STATE_CREATING)
    return message == WM_CREATE || message == WM_SIZE || message == WM_SETFOCUS ? TRUE : FALSE;
  return record->state == WIN_STATE_ALIVE ? FALSE : TRUE;
}

// The id range covers the system menu through the horizontal scroll bar. The client window's id
// lies just past it, so the client does not count, though it has the same parent.
BOOLEAN pm_is_frame_control(HWND w, HWND frame) {
  if (WinQueryWindow(w, QW_PARENT) != frame) return FALSE;
  const USHORT id = WinQueryWindowUShort(w, QWS_ID);
  return id >= FID_SYSMENU && id <= FID_HORZSCROLL ? TRUE : FALSE;
}
