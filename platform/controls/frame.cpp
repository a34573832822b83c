// Frames (WC_FRAME): the border, title bar, system menu, buttons, menu bar and scroll bars around a
// client; their layout, the system commands, and moving and sizing with the mouse.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/frame_painter.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"
#include "pm/resources.h"

namespace pm::controls {
namespace {

// Runs a frame window from its messages: frame_proc takes them in, keeps a FrameState in a window
// word from WM_CREATE to WM_DESTROY, and hands the work to the helpers. Whether a frame is
// minimised or maximised is read from its style bits, not from FrameState, so the order of style
// changes and layout matters. A move or size runs from frame_track through track_to to end_track,
// unless a window manager takes it over. lay_out gets the client's place from
// pm_client_rect_for_frame, which must stay the inverse of pm_frame_rect_for_client. Coordinates
// count y upward from the bottom.
struct FrameState {
  ULONG fcf = 0;
  // Set by WM_ACTIVATE and believed just for frames on the desktop; frame_is_active judges a
  // document frame by the focus instead.
  bool active = false;
  // Anything but kNone means that the frame itself is following the pointer and has taken the
  // capture. It stays kNone while a window manager does the moving.
  Track track = Track::kNone;
  // Desktop point that counts as no movement. Arrow keys shift it, so it need not be where the
  // press was.
  POINTL track_from = {};
  // Place and size when the track began. Steps are worked out from here, not from the last step,
  // so a size held at the minimum leaves no error behind, and Esc can go back to it.
  SWP track_start = {};
  // Destroyed together with the frame in WM_DESTROY.
  HPOINTER icon = 0;
  // A press on the icon of a minimised frame: a move begins once the pointer leaves it, so that a
  // click and a double click (which restores) stay the frame's own even where a window manager moves it.
  bool icon_pressed = false;
  POINTL icon_press = {};
  int forwarding = 0;  // a notice is with the client, whose default passes it back up
};

// A null result doubles as the test for "not a frame": sibling loops, frame_of and the exported
// functions rely on it.
FrameState* state_of(HWND frame) {
  return static_cast<FrameState*>(WinQueryWindowPtr(frame, kFrameStateWord));
}

// Widened to pointer size first, so a negative value keeps its sign in the result.
MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

// The first style that matches wins, so a frame with both FS_SIZEBORDER and FS_BORDER gets the
// sizing width.
LONG border_of(HWND frame) {
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if (style & FS_SIZEBORDER) return theme::size_border();
  if (style & FS_DLGBORDER) return theme::dialog_border();
  if (style & FS_BORDER) return theme::border();
  return 0;
}

bool has(HWND frame, USHORT id) { return WinWindowFromID(frame, id) != 0; }

// One of the three controls is enough to reserve the whole title row, as they share it side by
// side.
LONG title_of(HWND frame) {
  return has(frame, FID_TITLEBAR) || has(frame, FID_SYSMENU) || has(frame, FID_MINMAX) ? theme::title_height()
                                                                                       : 0;
}

LONG vscroll_of(HWND frame) { return has(frame, FID_VERTSCROLL) ? theme::scroll_thickness() : 0; }
LONG hscroll_of(HWND frame) { return has(frame, FID_HORZSCROLL) ? theme::scroll_thickness() : 0; }

// The height is asked for a given width, so callers must pass the width between the borders;
// another width could give the layout and the rectangle functions different heights.
LONG menu_of(HWND frame, LONG width) {
  const HWND menu = WinWindowFromID(frame, FID_MENU);
  return menu ? menu_bar_height(menu, width) : 0;
}

bool minimized(HWND frame) { return WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED; }
bool maximized(HWND frame) { return WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED; }

// A missing control is skipped and a negative extent becomes 0, so lay_out can do its sums without
// checking for a frame too small to hold its parts.
void place(HWND control, LONG x, LONG y, LONG cx, LONG cy) {
  if (control)
    WinSetWindowPos(control, 0, x, y, std::max<LONG>(0, cx), std::max<LONG>(0, cy), SWP_MOVE | SWP_SIZE);
}

// The frame controls and the client, set out by the inverse of pm_frame_rect_for_client.
void lay_out(HWND frame) {
  // An icon has its controls hidden; they are set out again when maximize or restore brings the
  // frame back.
  if (minimized(frame)) return;
  RECTL rect;
  WinQueryWindowRect(frame, &rect);
  const LONG b = border_of(frame);
  const LONG title = title_of(frame);
  const LONG top = rect.yTop - b;
  // These close in from both sides and the title bar gets what remains. With a width of 300, a
  // border of 4, buttons of 20 and two items in FID_MINMAX, the system menu takes 4 to 24, the
  // buttons 256 to 296 and the title bar 24 to 256.
  LONG left = b, right = rect.xRight - b;
  if (const HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU)) {
    place(sysmenu, left, top - title, theme::button_width(), title);
    left += theme::button_width();
  }
  if (const HWND minmax = WinWindowFromID(frame, FID_MINMAX)) {
    const LONG buttons = LONGFROMMR(WinSendMsg(minmax, MM_QUERYITEMCOUNT, nullptr, nullptr));
    const LONG width = buttons * theme::button_width();
    place(minmax, right - width, top - title, width, title);
    right -= width;
  }
  place(WinWindowFromID(frame, FID_TITLEBAR), left, top - title, right - left, title);
  // The same width that pm_client_rect_for_frame gives to menu_of, so the menu bar ends exactly
  // where the client begins.
  const LONG inner = rect.xRight - 2 * b;
  const LONG menu = menu_of(frame, inner);
  place(WinWindowFromID(frame, FID_MENU), b, top - title - menu, inner, menu);
  RECTL client = rect;
  pm_client_rect_for_frame(frame, &client);
  place(WinWindowFromID(frame, FID_CLIENT), client.xLeft, client.yBottom, client.xRight - client.xLeft,
        client.yTop - client.yBottom);
  // The client rectangle already leaves out the scroll bars: the vertical one starts at its right
  // edge, the horizontal one lies directly below it.
  place(WinWindowFromID(frame, FID_VERTSCROLL), client.xRight, client.yBottom, vscroll_of(frame),
        client.yTop - client.yBottom);
  place(WinWindowFromID(frame, FID_HORZSCROLL), client.xLeft, client.yBottom - hscroll_of(frame),
        client.xRight - client.xLeft, hscroll_of(frame));
  WinInvalidateRect(frame, nullptr, FALSE);
}

void show_controls(HWND frame, bool show) {
  for (USHORT id :
       {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_VERTSCROLL, FID_HORZSCROLL, FID_CLIENT}) {
    if (const HWND control = WinWindowFromID(frame, id)) WinShowWindow(control, show);
  }
}

// TRUE takes in the child windows too, so the title bar and buttons are redrawn along with the
// border.
void repaint_all(HWND frame) { WinInvalidateRect(frame, nullptr, TRUE); }

// The pointer on the desktop, y upward.
POINTL desktop_pointer() {
  Display* shown_on = win::display();
  if (!shown_on) return {};
  const Point at = shown_on->pointer_position();
  // The display counts y downward from the top row. On a screen 768 high, row 0 becomes 767 and
  // row 767 becomes 0.
  return {at.x, shown_on->screen_size().height - 1 - at.y};
}

// The system pointer that shows a way of moving or sizing; the arrow for none.
LONG pointer_of(Track track) {
  switch (track) {
    case Track::kMove:
      return SPTR_MOVE;
    case Track::kLeft:
    case Track::kRight:
      return SPTR_SIZEWE;
    case Track::kBottom:
    case Track::kTop:
      return SPTR_SIZENS;
    case Track::kBottomRight:
    case Track::kTopLeft:
      return SPTR_SIZENWSE;
    case Track::kBottomLeft:
    case Track::kTopRight:
      return SPTR_SIZENESW;
    case Track::kNone:
      break;
  }
  return SPTR_ARROW;
}

// kNone would also come out as a move, but frame_track turns it away before asking.
MoveResize move_resize_of(Track track) {
  switch (track) {
    case Track::kLeft:
      return MoveResize::kSizeW;
    case Track::kRight:
      return MoveResize::kSizeE;
    case Track::kBottom:
      return MoveResize::kSizeS;
    case Track::kTop:
      return MoveResize::kSizeN;
    case Track::kBottomLeft:
      return MoveResize::kSizeSW;
    case Track::kBottomRight:
      return MoveResize::kSizeSE;
    case Track::kTopLeft:
      return MoveResize::kSizeNW;
    case Track::kTopRight:
      return MoveResize::kSizeNE;
    default:
      return MoveResize::kMove;
  }
}

void show_pointer(Track track) {
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, pointer_of(track), FALSE));
}

// Which part of the sizing border a point of the frame is on.
Track zone_at(HWND frame, POINTL point) {
  // A minimised or maximised frame has no sizing zones even if its style has the sizing border.
  if (!(WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER) || minimized(frame) || maximized(frame)) {
    return Track::kNone;
  }
  RECTL rect;
  WinQueryWindowRect(frame, &rect);
  // Corners stretch along the edges by reach, beyond the border's own thickness. With a border of
  // 4 and a reach of 16, the point (2, 10) is the bottom left corner, while (2, 40) in a tall
  // frame is just the left edge.
  const LONG b = border_of(frame), reach = theme::corner_reach();
  const bool left = point.x < b, right = point.x >= rect.xRight - b;
  const bool bottom = point.y < b, top = point.y >= rect.yTop - b;
  const bool near_left = point.x < reach, near_right = point.x >= rect.xRight - reach;
  const bool near_bottom = point.y < reach, near_top = point.y >= rect.yTop - reach;
  // Corners go before edges, since a point in a corner zone also lies on an edge and would
  // otherwise size in one direction alone.
  if ((left && near_bottom) || (bottom && near_left)) return Track::kBottomLeft;
  if ((right && near_bottom) || (bottom && near_right)) return Track::kBottomRight;
  if ((left && near_top) || (top && near_left)) return Track::kTopLeft;
  if ((right && near_top) || (top && near_right)) return Track::kTopRight;
  if (left) return Track::kLeft;
  if (right) return Track::kRight;
  if (bottom) return Track::kBottom;
  if (top) return Track::kTop;
  return Track::kNone;
}

// Leaves room for four buttons across, and for the title row and one menu row between the borders.
SIZEL smallest(HWND frame) {
  const LONG b = border_of(frame);
  return {2 * b + 4 * theme::button_width(), 2 * b + title_of(frame) + theme::menu_row()};
}

void track_to(HWND frame, FrameState& state, POINTL now) {
  const LONG dx = now.x - state.track_from.x, dy = now.y - state.track_from.y;
  SWP to = state.track_start;
  if (state.track == Track::kMove) {
    // Without SWP_SIZE the two zeros are ignored and the frame keeps its size.
    WinSetWindowPos(frame, 0, to.x + dx, to.y + dy, 0, 0, SWP_MOVE);
    return;
  }
  const SIZEL least = smallest(frame);
  // Only the dragged edges change, and each stops where the least size is reached, so the opposite
  // edge never gets pushed along. With x 100, cx 200 and a least width of 120, dragging the left
  // edge by 150 gives min(250, 180) = 180: the right edge stays at 300.
  LONG left = to.x, bottom = to.y, right = to.x + to.cx, top = to.y + to.cy;
  const Track t = state.track;
  if (t == Track::kLeft || t == Track::kTopLeft || t == Track::kBottomLeft)
    left = std::min(left + dx, right - least.cx);
  if (t == Track::kRight || t == Track::kTopRight || t == Track::kBottomRight)
    right = std::max(right + dx, left + least.cx);
  if (t == Track::kBottom || t == Track::kBottomLeft || t == Track::kBottomRight)
    bottom = std::min(bottom + dy, top - least.cy);
  if (t == Track::kTop || t == Track::kTopLeft || t == Track::kTopRight)
    top = std::max(top + dy, bottom + least.cy);
  WinSetWindowPos(frame, 0, left, bottom, right - left, top - bottom, SWP_MOVE | SWP_SIZE);
}

// Ends a move or size of frame. The frame may be gone by now, as its owner may destroy it when it is
// moved or sized: the capture and the pointer are given back all the same.
void end_track(HWND frame) {
  if (FrameState* state = state_of(frame)) {
    // Nothing of this frame's is in progress, so a capture taken for another purpose, such as an
    // icon press, is left alone.
    if (state->track == Track::kNone) return;
    // Cleared before the capture is released, so a call that comes back here during the release
    // finds nothing more to end.
    state->track = Track::kNone;
  }
  WinSetCapture(HWND_DESKTOP, 0);
  show_pointer(Track::kNone);
}

void save_restore(HWND frame) {
  // Just the normal place is worth saving. A frame that is maximised and then minimised keeps the
  // rectangle from before both, and restore uses that one.
  if (minimized(frame) || maximized(frame)) return;
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  WinSetWindowUShort(frame, QWS_XRESTORE, static_cast<USHORT>(swp.x));
  WinSetWindowUShort(frame, QWS_YRESTORE, static_cast<USHORT>(swp.y));
  WinSetWindowUShort(frame, QWS_CXRESTORE, static_cast<USHORT>(swp.cx));
  WinSetWindowUShort(frame, QWS_CYRESTORE, static_cast<USHORT>(swp.cy));
}

// The system menu offers only what the frame can do in its state.
void update_system_menu(HWND frame) {
  const HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
  if (!sysmenu) return;
  const bool min = minimized(frame), max = maximized(frame);
  const bool sizing = WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER;
  const HWND minmax = WinWindowFromID(frame, FID_MINMAX);
  // False as well when the frame has no FID_MINMAX control, which leaves minimise and maximise
  // disabled.
  const auto has_button = [&](USHORT id) {
    return minmax &&
           LONGFROMMR(WinSendMsg(minmax, MM_ITEMPOSITIONFROMID, MPFROMSHORT(id), nullptr)) != MIT_NONE;
  };
  // Maximise accepts either button id because update_buttons calls this before it swaps the
  // button: just after a restore the control still holds SC_RESTORE, though the frame can be
  // maximised again.
  const struct {
    USHORT command;
    bool enabled;
  } items[] = {{SC_RESTORE, min || max},
               {SC_MOVE, !min && !max},
               {SC_SIZE, !min && !max && sizing},
               {SC_MINIMIZE, !min && has_button(SC_MINIMIZE)},
               {SC_MAXIMIZE, !max && (has_button(SC_MAXIMIZE) || has_button(SC_RESTORE))}};
  for (const auto& item : items) {
    // MIA_DISABLED is the mask and the second half its new value, so the other attributes of the
    // item stay as they are.
    WinSendMsg(sysmenu, MM_SETITEMATTR, MPFROM2SHORT(item.command, TRUE),
               MPFROM2SHORT(MIA_DISABLED, item.enabled ? 0 : MIA_DISABLED));
  }
}

// The maximise button shows restore while the frame is maximised, and the other way round.
void update_buttons(HWND frame) {
  update_system_menu(frame);
  const HWND minmax = WinWindowFromID(frame, FID_MINMAX);
  if (!minmax) return;
  const bool max = maximized(frame);
  MENUITEM item = {};
  const USHORT from = max ? SC_MAXIMIZE : SC_RESTORE;
  // Fails when the button is already the right one or was never there; either way there is nothing
  // to swap.
  if (!WinSendMsg(minmax, MM_QUERYITEM, MPFROM2SHORT(from, FALSE), &item)) return;
  // The rest of the item, its position included, carries over from the query, so the new button
  // takes the old one's slot.
  item.id = max ? SC_RESTORE : SC_MAXIMIZE;
  item.hItem = static_cast<uintptr_t>(max ? Glyph::kRestore : Glyph::kMaximize);
  // Removed before the insertion, so that the position held in item means the same slot again.
  WinSendMsg(minmax, MM_DELETEITEM, MPFROM2SHORT(from, FALSE), nullptr);
  WinSendMsg(minmax, MM_INSERTITEM, &item, nullptr);
}

RECTL parent_area(HWND frame) {
  RECTL area;
  WinQueryWindowRect(WinQueryWindow(frame, QW_PARENT), &area);
  return area;
}

void minimize(HWND frame) {
  if (minimized(frame)) return;
  // Must come before SWP_MINIMIZE: once the style says minimised, save_restore does nothing and
  // the normal place would be lost.
  save_restore(frame);
  show_controls(frame, false);
  // Icons line up along the bottom of the parent, left to right.
  int slot = 0;
  const HWND parent = WinQueryWindow(frame, QW_PARENT);
  const HENUM henum = WinBeginEnumWindows(parent);
  // Counts the frames that are icons already; state_of keeps out siblings that are not frames.
  // With two of them, a gap of 4 and tiles 70 wide, x is 4 + 2 * 74 = 152.
  for (HWND sibling = WinGetNextWindow(henum); sibling; sibling = WinGetNextWindow(henum)) {
    if (sibling != frame && state_of(sibling) && minimized(sibling)) ++slot;
  }
  WinEndEnumWindows(henum);
  const LONG gap = theme::popup_padding();
  const LONG x = gap + slot * (theme::icon_tile_width() + gap);
  WinSetWindowPos(frame, 0, x, gap, theme::icon_tile_width(), theme::icon_tile_height(),
                  SWP_MOVE | SWP_SIZE | SWP_MINIMIZE);
  update_buttons(frame);
  repaint_all(frame);
}

void maximize(HWND frame) {
  if (maximized(frame)) return;
  save_restore(frame);
  // Read before the call below changes the style, as the controls have to be shown again only if
  // the frame was an icon.
  const bool was_minimized = minimized(frame);
  const RECTL area = parent_area(frame);
  WinSetWindowPos(frame, 0, area.xLeft, area.yBottom, area.xRight - area.xLeft, area.yTop - area.yBottom,
                  SWP_MOVE | SWP_SIZE | SWP_MAXIMIZE);
  if (was_minimized) show_controls(frame, true);
  // Has to follow the style change, because lay_out returns at once for a minimised frame.
  lay_out(frame);
  update_buttons(frame);
}

void restore(HWND frame) {
  if (!minimized(frame) && !maximized(frame)) return;
  const bool was_minimized = minimized(frame);
  // The words hold 16 bits without a sign. Going through SHORT brings back places left of or below
  // the parent's origin: -20 is stored as 65516 and read as -20. Sizes are not negative and need
  // no cast.
  const LONG x = static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_XRESTORE));
  const LONG y = static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_YRESTORE));
  const LONG cx = WinQueryWindowUShort(frame, QWS_CXRESTORE), cy = WinQueryWindowUShort(frame, QWS_CYRESTORE);
  WinSetWindowPos(frame, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_RESTORE);
  if (was_minimized) show_controls(frame, true);
  lay_out(frame);
  update_buttons(frame);
}

bool is_top(HWND frame) { return WinQueryWindow(frame, QW_PARENT) == WinQueryDesktopWindow(0, 0); }

// A click on the frame brings it forward: the active frame on the desktop, or the document frame
// holding the focus inside its parent.
void bring_forward(HWND frame) {
  // Activation does the work on the desktop; the rest of the method is for document frames, which
  // go by z-order and focus.
  if (is_top(frame)) {
    if (WinQueryActiveWindow(HWND_DESKTOP) != frame) WinSetActiveWindow(HWND_DESKTOP, frame);
    return;
  }
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  bool inside = false;
  // Climbs from the focus window through its parents. If the focus is already somewhere in this
  // frame it is left there, so a click on the border does not take it from an entry field.
  for (HWND at = focus; at && !inside; at = WinQueryWindow(at, QW_PARENT)) inside = at == frame;
  if (!inside) WinSetFocus(HWND_DESKTOP, client ? client : frame);
  // The other document frames of the parent now show as inactive.
  const HENUM henum = WinBeginEnumWindows(WinQueryWindow(frame, QW_PARENT));
  for (HWND sibling = WinGetNextWindow(henum); sibling; sibling = WinGetNextWindow(henum)) {
    // A document frame works out its active look from the focus when it paints, so a change of
    // focus shows only after a repaint.
    if (state_of(sibling)) repaint_all(sibling);
  }
  WinEndEnumWindows(henum);
}

void next_frame(HWND frame) {
  // The lowest sibling frame comes to the top, this one goes to the bottom.
  HWND lowest = 0;
  // QW_NEXT walks down the z-order, so the last match is the lowest. If no visible frame lies
  // below this one, nothing happens.
  for (HWND at = WinQueryWindow(frame, QW_NEXT); at; at = WinQueryWindow(at, QW_NEXT)) {
    if (state_of(at) && WinIsWindowVisible(at)) lowest = at;
  }
  if (!lowest) return;
  WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  bring_forward(lowest);
}

void system_command(HWND frame, USHORT command) {
  switch (command) {
    case SC_MINIMIZE:
      minimize(frame);
      return;
    case SC_MAXIMIZE:
      maximize(frame);
      return;
    case SC_RESTORE:
      restore(frame);
      return;
    case SC_CLOSE: {
      const HWND client = WinWindowFromID(frame, FID_CLIENT);
      // Posted, not sent, so closing happens after this command has returned. The client gets it
      // first and can decide what closing means; a frame without a client gets it itself.
      WinPostMsg(client ? client : frame, WM_CLOSE, nullptr, nullptr);
      return;
    }
    case SC_MOVE:
      if (!minimized(frame) && !maximized(frame)) frame_track(frame, Track::kMove, desktop_pointer());
      return;
    case SC_SIZE:
      // A size begun from the menu has no edge under the pointer, so it takes the bottom right
      // corner and leaves the top left one in place.
      if (!minimized(frame) && !maximized(frame)) frame_track(frame, Track::kBottomRight, desktop_pointer());
      return;
    case SC_SYSMENU:
      if (const HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU)) menu_start(sysmenu, true);
      return;
    case SC_APPMENU:
      // An icon's menu bar is hidden, so a minimised frame opens the system menu, as does a frame
      // with no menu bar.
      if (const HWND menu = WinWindowFromID(frame, FID_MENU); menu && !minimized(frame)) {
        menu_start(menu, false);
      } else if (const HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU)) {
        menu_start(sysmenu, true);
      }
      return;
    case SC_NEXT:
    case SC_NEXTFRAME:
      next_frame(frame);
      return;
    default:
      return;
  }
}

void paint(HWND frame) {
  RECTL update;
  const HPS hps = WinBeginPaint(frame, 0, &update);
  if (!hps) return;
  FrameLook look;
  WinQueryWindowRect(frame, &look.rect);
  look.border = border_of(frame);
  look.sizing = WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER;
  look.active = frame_is_active(frame);
  look.minimized = minimized(frame);
  // A longer title is cut to fit, with the last byte kept for the terminator.
  char title[256] = {};
  WinQueryWindowText(frame, sizeof title, title);
  look.title = title;
  paint_frame(hps, look);
  WinEndPaint(hps);
}

// Notices from controls and menus that are the client's business; frame_proc passes them on from
// its default branch.
bool forwarded(ULONG msg) {
  return msg == WM_COMMAND || msg == WM_CONTROL || msg == WM_HSCROLL || msg == WM_VSCROLL || msg == WM_HELP;
}

}  // namespace

// Looks at the immediate parent alone: a control nested deeper gets 0.
HWND frame_of(HWND control) {
  const HWND parent = WinQueryWindow(control, QW_PARENT);
  return parent && state_of(parent) ? parent : 0;
}

bool frame_is_active(HWND frame) {
  FrameState* state = state_of(frame);
  if (!state) return false;
  if (is_top(frame)) return state->active;
  // A document frame counts as active while the focus is on it or on a window anywhere inside it.
  for (HWND at = WinQueryFocus(HWND_DESKTOP); at; at = WinQueryWindow(at, QW_PARENT)) {
    if (at == frame) return true;
  }
  return false;
}

bool frame_tracking(HWND frame) {
  FrameState* state = state_of(frame);
  return state && state->track != Track::kNone;
}

// The starting point must be in desktop coordinates, since track_to compares it with
// desktop_pointer.
void frame_track(HWND frame, Track what, POINTL from) {
  FrameState* state = state_of(frame);
  if (!state || what == Track::kNone) return;
  // On the desktop a window manager, where there is one, moves and sizes the frame itself.
  win::Window* window = win::window_of(frame);
  if (is_top(frame) && window && window->surface && win::display()) {
    // Let go before the request, so that a window manager taking over the pointer finds it free.
    // If the request is refused, the frame's own tracking below takes the capture back.
    WinSetCapture(HWND_DESKTOP, 0);
    const Point at = win::display()->pointer_position();
    // On success track stays kNone, which is how callers can tell that there is nothing for them
    // to follow.
    if (win::display()->begin_move_resize(window->surface, move_resize_of(what), at.x, at.y, 1)) return;
  }
  state->track = what;
  // The press as its message tells it; later the pointer itself, which is the newest news.
  state->track_from = from;
  WinQueryWindowPos(frame, &state->track_start);
  show_pointer(what);
  WinSetCapture(HWND_DESKTOP, frame);
}

MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Null until WM_CREATE has stored it and again after WM_DESTROY, hence the checks below. After a
  // call that may destroy the frame this copy is stale and state_of must be asked again.
  FrameState* state = state_of(hwnd);
  switch (msg) {
    case WM_CREATE: {
      auto* made = new (std::nothrow) FrameState;
      // TRUE in answer to WM_CREATE stops the creation of the window.
      if (!made) return answer(TRUE);
      if (mp1) made->fcf = *static_cast<const ULONG*>(mp1);
      WinSetWindowPtr(hwnd, kFrameStateWord, made);
      return answer(FALSE);
    }
    case WM_DESTROY:
      // Cleared before the state is freed, so code that runs from here on sees no frame rather
      // than freed memory.
      WinSetWindowPtr(hwnd, kFrameStateWord, nullptr);
      if (state && state->icon) WinDestroyPointer(state->icon);
      delete state;
      return nullptr;
    case WM_SIZE:
      lay_out(hwnd);
      return nullptr;
    case WM_UPDATEFRAME:
      lay_out(hwnd);
      update_system_menu(hwnd);
      return nullptr;
    case WM_SHOW:
      if (SHORT1FROMMP(mp1)) {
        if (const HWND client = WinWindowFromID(hwnd, FID_CLIENT); client && !minimized(hwnd)) {
          WinShowWindow(client, TRUE);
        }
      }
      return nullptr;
    case WM_ACTIVATE:
      if (state) {
        state->active = SHORT1FROMMP(mp1) != 0;
        repaint_all(hwnd);
      }
      return nullptr;
    case WM_PAINT:
      if (state) paint(hwnd);
      return nullptr;
    case WM_SYSCOMMAND:
      if (state) system_command(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      // The default goes first and stores the text; the title bar gets its copy only when that
      // worked and the text was among the things set.
      MRESULT done = WinDefWindowProc(hwnd, msg, mp1, mp2);
      const auto* params = static_cast<const WNDPARAMS*>(mp1);
      if (done && params && (params->fsStatus & WPM_TEXT)) {
        if (const HWND title = WinWindowFromID(hwnd, FID_TITLEBAR)) WinSetWindowText(title, params->pszText);
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return done;
    }
    case WM_QUERYICON:
      return reinterpret_cast<MRESULT>(state ? state->icon : 0);
    case WM_SETICON:
      if (state) {
        state->icon = reinterpret_cast<HPOINTER>(mp1);
        repaint_all(hwnd);
      }
      return answer(TRUE);
    case WM_QUERYFOCUSCHAIN: {
      win::Window* window = win::window_of(hwnd);
      // The remembered focus window is used only if it still exists; otherwise the focus goes to
      // the client.
      if (window && win::window_of(window->focus_memory))
        return reinterpret_cast<MRESULT>(window->focus_memory);
      return reinterpret_cast<MRESULT>(WinWindowFromID(hwnd, FID_CLIENT));
    }
    case WM_CHAR: {
      const USHORT flags = SHORT1FROMMP(mp1);
      const char ch = static_cast<char>(SHORT1FROMMP(mp2));
      // Keys typed ahead of menu mode reach the client first; the menu in menu mode takes them.
      for (USHORT id : {FID_MENU, FID_SYSMENU, FID_MINMAX}) {
        const HWND menu = WinWindowFromID(hwnd, id);
        if (menu && menu_in_mode(menu)) return WinSendMsg(menu, msg, mp1, mp2);
      }
      // Alt pressed and let go alone opens the menu bar, as F10 does.
      if ((flags & (KC_KEYUP | KC_LONEKEY)) == (KC_KEYUP | KC_LONEKEY) && SHORT2FROMMP(mp2) == VK_ALT) {
        system_command(hwnd, SC_APPMENU);
        return answer(TRUE);
      }
      // A plain character pressed with Alt is tried as a menu mnemonic. Ctrl, key releases and
      // virtual keys are left out, and a character the menu does not know goes on to the code
      // below.
      if ((flags & KC_ALT) && !(flags & (KC_KEYUP | KC_CTRL)) && ch && !(flags & KC_VIRTUALKEY)) {
        const HWND menu = WinWindowFromID(hwnd, FID_MENU);
        if (menu && !minimized(hwnd) && menu_mnemonic(menu, ch)) return answer(TRUE);
      }
      // While a track runs, key presses stay with the frame. Those that are neither an arrow nor
      // Esc end it and keep the result, as Enter does.
      if (state && state->track != Track::kNone && !(flags & KC_KEYUP)) {
        const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
        // The arrows move (or size) by steps, as the mouse would; Enter keeps, Esc undoes.
        const LONG step = theme::border() * 8;
        const LONG dx = vk == VK_LEFT ? -step : vk == VK_RIGHT ? step : 0;
        const LONG dy = vk == VK_DOWN ? -step : vk == VK_UP ? step : 0;
        if (dx || dy) {
          POINTL to = desktop_pointer();
          // The origin moves the opposite way in place of the pointer. With both at x 100, a step
          // of 8 to the right puts the origin at 92, so track_to sees dx = 8, and the shift still
          // counts when the mouse moves later.
          state->track_from.x -= dx;
          state->track_from.y -= dy;
          track_to(hwnd, *state, to);
          return answer(TRUE);
        }
        if (vk == VK_ESC) {
          const SWP& from = state->track_start;
          WinSetWindowPos(hwnd, 0, from.x, from.y, from.cx, from.cy, SWP_MOVE | SWP_SIZE);
        }
        // Looks the state up anew, as moving the frame back may have destroyed it.
        end_track(hwnd);
        return answer(TRUE);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_MOUSEMOVE: {
      if (!state) return nullptr;
      if (state->track != Track::kNone) {
        track_to(hwnd, *state, desktop_pointer());
        return answer(TRUE);
      }
      if (state->icon_pressed) {
        const POINTL now = desktop_pointer();
        const LONG slack = theme::border() * 2;
        // More than the slack in either direction makes it a drag; exactly the slack is still a
        // click.
        if (std::abs(now.x - state->icon_press.x) > slack || std::abs(now.y - state->icon_press.y) > slack) {
          state->icon_pressed = false;
          frame_track(hwnd, Track::kMove, state->icon_press);
          // Catches up with the distance already covered, unless a window manager took the move
          // over and left track at kNone.
          if (state->track != Track::kNone) track_to(hwnd, *state, now);
        }
        return answer(TRUE);
      }
      const Track zone = zone_at(hwnd, {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
      show_pointer(zone);
      return answer(TRUE);
    }
    case WM_BUTTON1DOWN: {
      if (!state) return nullptr;
      if (state->track != Track::kNone) {
        end_track(hwnd);  // a move or size begun from the keyboard ends with a click
        return answer(TRUE);
      }
      bring_forward(hwnd);
      POINTL from = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
      // The message gives the point relative to the frame; the track and the icon press need it on
      // the desktop.
      WinMapWindowPoints(hwnd, HWND_DESKTOP, &from, 1);
      if (minimized(hwnd)) {
        state->icon_pressed = true;
        state->icon_press = from;
        // With the capture, the drag is noticed even when the pointer has left the small tile, and
        // the release arrives here too.
        WinSetCapture(HWND_DESKTOP, hwnd);
        return answer(TRUE);
      }
      const Track zone = zone_at(hwnd, {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
      if (zone != Track::kNone) frame_track(hwnd, zone, from);
      return answer(TRUE);
    }
    case WM_BUTTON1UP:
      if (state && state->icon_pressed) {
        state->icon_pressed = false;
        WinSetCapture(HWND_DESKTOP, 0);
        state = state_of(hwnd);  // letting the mouse go may have ended the frame
      }
      if (state && state->track != Track::kNone) {
        // Takes the last position of the pointer before ending, so that the frame stops where the
        // button was let go.
        track_to(hwnd, *state, desktop_pointer());
        end_track(hwnd);
      }
      return answer(TRUE);
    case WM_BUTTON1DBLCLK:
      if (state && minimized(hwnd)) {
        // Remembered because end_track returns early when no track runs and would leave the
        // capture of the icon press in place.
        const bool icon_pressed = state->icon_pressed;
        state->icon_pressed = false;
        end_track(hwnd);
        if (icon_pressed) WinSetCapture(HWND_DESKTOP, 0);
        // Releasing the capture may have ended the frame, so it is restored only if its state is
        // still there.
        if (state_of(hwnd)) restore(hwnd);
      }
      return answer(TRUE);
    default:
      if (msg == WM_HELP) {
        // Help asked for while a menu is open is help for its selected item.
        for (USHORT id : {FID_MENU, FID_SYSMENU}) {
          const HWND menu = WinWindowFromID(hwnd, id);
          if (menu && menu_in_mode(menu)) {
            menu_help(menu);
            return nullptr;
          }
        }
      }
      // The client's default hands such a message back to the frame. The count sends that second
      // arrival to the default procedure; without it the two would pass the message to and fro
      // endlessly.
      if (state && forwarded(msg) && !state->forwarding) {
        if (const HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
          ++state->forwarding;
          MRESULT result = WinSendMsg(client, msg, mp1, mp2);
          // The client may have destroyed the frame while handling the message, so the count is
          // lowered through a fresh lookup.
          if (FrameState* still = state_of(hwnd)) --still->forwarding;
          return result;
        }
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls

using namespace pm::controls;

extern "C" {

PM_API BOOL pm_frame_rect_for_client(HWND frame, RECTL* rect) {
  if (!rect || !state_of(frame)) return FALSE;
  const LONG b = border_of(frame), vs = vscroll_of(frame), hs = hscroll_of(frame);
  // Client plus vertical scroll bar is the width between the borders. A client 200 wide with a bar
  // of 16 and borders of 4 asks for 216 and makes a frame of 224; the inverse asks for 224 - 8 =
  // 216, the same.
  const LONG menu = menu_of(frame, rect->xRight - rect->xLeft + vs);
  rect->xLeft -= b;
  rect->xRight += vs + b;
  rect->yBottom -= hs + b;
  rect->yTop += menu + title_of(frame) + b;
  return TRUE;
}

PM_API BOOL pm_client_rect_for_frame(HWND frame, RECTL* rect) {
  if (!rect || !state_of(frame)) return FALSE;
  const LONG b = border_of(frame), vs = vscroll_of(frame), hs = hscroll_of(frame);
  // Worked out before the edges move, as it needs the full frame width.
  const LONG menu = menu_of(frame, rect->xRight - rect->xLeft - 2 * b);
  rect->xLeft += b;
  rect->xRight -= vs + b;
  rect->yBottom += hs + b;
  rect->yTop -= menu + title_of(frame) + b;
  // A frame too small for its parts gives an empty client, not one turned inside out; in that case
  // the inverse no longer leads back to the same frame.
  rect->xRight = std::max(rect->xRight, rect->xLeft);
  rect->yTop = std::max(rect->yTop, rect->yBottom);
  return TRUE;
}

}  // extern "C"
