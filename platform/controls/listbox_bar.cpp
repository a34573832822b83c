// The scroll bar that a list draws inside itself: two arrow buttons, the track and a thumb sized by
// the proportion shown.
#include <algorithm>

#include "platform/controls/drawing.h"
#include "platform/controls/listbox.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"

namespace pm::controls {
namespace {

// The position goes in the low half and the SB_ code in the high half. The cast keeps only the low
// 16 bits of the position.
MPARAM scroll_mp2(LONG position, USHORT code) { return MPFROM2SHORT(static_cast<USHORT>(position), code); }

constexpr ULONG kFirstRepeatMs = 400, kRepeatMs = 50;

// Gives 0 on a thread that has no message queue.
HAB current_hab() {
  win::Queue* queue = win::current_queue();
  return queue ? win::hab_of(queue->tid) : 0;
}

// The thumb and kNone have no code of their own and give 0, which bar_press takes as nothing to
// scroll or repeat.
USHORT code_of(BarPart part) {
  switch (part) {
    case BarPart::kUp:
      return SB_LINEUP;
    case BarPart::kDown:
      return SB_LINEDOWN;
    case BarPart::kPageUp:
      return SB_PAGEUP;
    case BarPart::kPageDown:
      return SB_PAGEDOWN;
    default:
      return 0;
  }
}

// Sent rather than posted, so the list has handled the scroll before the caller goes on. The id in
// mp1 is the list's own, since the bar has no window.
void send_scroll(HWND list, LONG position, USHORT code) {
  WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(WinQueryWindowUShort(list, QWS_ID)), scroll_mp2(position, code));
}

// The left and bottom edges belong to the rectangle and the right and top do not, so parts that
// touch never claim the same pixel.
bool inside(const RECTL& rect, POINTL point) {
  return point.x >= rect.xLeft && point.x < rect.xRight && point.y >= rect.yBottom && point.y < rect.yTop;
}

// A small triangle pointing up or down, centred in rect.
void arrow(HPS hps, const RECTL& rect, bool up, LONG rgb) {
  // The low bit makes the width odd, so that the tip is a single pixel: a rectangle 16 wide gives
  // 8, then 9, and 5 rows whose half widths run from 0 to 4.
  const LONG width = std::max<LONG>(3, (rect.xRight - rect.xLeft) / 2) | 1;
  const LONG cx = (rect.xLeft + rect.xRight) / 2, cy = (rect.yBottom + rect.yTop) / 2;
  const LONG rows = width / 2 + 1;
  for (LONG i = 0; i < rows; ++i) {
    const LONG half = up ? i : rows - 1 - i;
    const LONG y = cy + rows / 2 - i;
    fill(hps, {cx - half, y - 1, cx + half + 1, y}, rgb);
  }
}

}  // namespace

BarLayout bar_layout(const ListBar& bar) {
  BarLayout layout;
  const RECTL& r = bar.rect;
  const LONG width = r.xRight - r.xLeft;
  // The buttons are square until the bar is shorter than two of them. Then each takes half the
  // height, so that they meet but never overlap.
  const LONG button = std::min(width, (r.yTop - r.yBottom) / 2);
  layout.up = {r.xLeft, r.yTop - button, r.xRight, r.yTop};
  layout.down = {r.xLeft, r.yBottom, r.xRight, r.yBottom + button};
  layout.track = {r.xLeft, layout.down.yTop, r.xRight, layout.up.yBottom};
  layout.thumb = {};
  const LONG length = layout.track.yTop - layout.track.yBottom;
  if (bar.last <= 0 || bar.total <= 0 || length <= 0) return layout;
  // The thumb is to the track as visible is to total, but never too small to take hold of. With a
  // width of 16 and a track of 100, 10 of 40 gives 25, while 10 of 200 gives 5 and is raised to
  // 12. The inner min keeps the lower bound from passing the upper one on a very short track.
  const LONG thumb =
      std::clamp<LONG>(static_cast<LONG>(static_cast<long long>(length) * bar.visible / bar.total),
                       std::min<LONG>(length, width / 2 + 4), length);
  const LONG travel = length - thumb;
  // Position 0 puts the thumb at the top, and last puts it at the bottom. With a travel of 75,
  // position 10 of 30 gives an offset of 25, taken off the track's top because y runs upward.
  const LONG offset = static_cast<LONG>(static_cast<long long>(travel) * bar.position / bar.last);
  layout.thumb = {r.xLeft + 1, layout.track.yTop - offset - thumb, r.xRight - 1, layout.track.yTop - offset};
  return layout;
}

BarPart bar_hit(const ListBar& bar, POINTL point) {
  const BarLayout layout = bar_layout(bar);
  if (inside(layout.up, point)) return BarPart::kUp;
  if (inside(layout.down, point)) return BarPart::kDown;
  if (!inside(layout.track, point) || bar.last <= 0) return BarPart::kNone;
  if (point.y >= layout.thumb.yTop) return BarPart::kPageUp;
  if (point.y < layout.thumb.yBottom) return BarPart::kPageDown;
  return BarPart::kThumb;
}

void paint_list_bar(HPS hps, const ListBar& bar, bool enabled) {
  const BarLayout layout = bar_layout(bar);
  fill(hps, bar.rect, theme::kTrack);
  const bool scrolls = enabled && bar.last > 0;
  const LONG glyph = scrolls ? theme::kFaceText : theme::kDisabledText;
  arrow(hps, layout.up, true, glyph);
  arrow(hps, layout.down, false, glyph);
  if (scrolls) fill(hps, layout.thumb, theme::kThumb);
}

void bar_press(HWND list, ListBar& bar, POINTL point) {
  const BarPart part = bar_hit(bar, point);
  if (part == BarPart::kThumb) {
    // Taking the thumb sends nothing yet. The start values are kept so that bar_drag can work out
    // each position from them.
    bar.dragging_from = point.y;
    bar.drag_start_position = bar.position;
    return;
  }
  const USHORT code = code_of(part);
  if (!code) return;
  send_scroll(list, 0, code);
  bar.held = part;
  bar.held_at = point;
  WinStartTimer(current_hab(), list, kBarRepeatTimer, kFirstRepeatMs);
}

// Tests the held point against the present layout, as each scroll may have moved the thumb. When
// it stops, held stays set, so that bar_release still sends SB_ENDSCROLL.
void bar_repeat(HWND list, ListBar& bar) {
  // The track repeats until the thumb comes to the pointer.
  if (bar.held == BarPart::kNone || bar_hit(bar, bar.held_at) != bar.held) {
    WinStopTimer(current_hab(), list, kBarRepeatTimer);
    return;
  }
  send_scroll(list, 0, code_of(bar.held));
  // Starting the same timer again replaces the longer first delay with the short one.
  WinStartTimer(current_hab(), list, kBarRepeatTimer, kRepeatMs);
}

namespace {

LONG dragged_position(const ListBar& bar, POINTL point) {
  const BarLayout layout = bar_layout(bar);
  const LONG travel = (layout.track.yTop - layout.track.yBottom) - (layout.thumb.yTop - layout.thumb.yBottom);
  // A thumb that fills the track cannot move, and the division below needs a travel above zero.
  if (travel <= 0) return bar.position;
  const LONG moved = bar.dragging_from - point.y;
  // Reckoned from where the drag began, so rounding does not build up. With a travel of 75, last
  // 30 and a start at 10, moving down 25 pixels gives 10 + 25 * 30 / 75 = 20.
  const long long position = bar.drag_start_position + static_cast<long long>(moved) * bar.last / travel;
  return static_cast<LONG>(std::clamp<long long>(position, 0, bar.last));
}

}  // namespace

void bar_drag(HWND list, ListBar& bar, POINTL point) {
  // Kept up to date for a held arrow or track too, because bar_repeat tests this point.
  bar.held_at = point;
  if (bar.dragging_from < 0) return;
  send_scroll(list, dragged_position(bar, point), SB_SLIDERTRACK);
}

void bar_release(HWND list, ListBar& bar, POINTL point) {
  if (bar.held != BarPart::kNone) {
    bar.held = BarPart::kNone;
    WinStopTimer(current_hab(), list, kBarRepeatTimer);
    send_scroll(list, 0, SB_ENDSCROLL);
  }
  if (bar.dragging_from < 0) return;
  const LONG position = dragged_position(bar, point);
  // Cleared only now, since dragged_position reads it.
  bar.dragging_from = -1;
  send_scroll(list, position, SB_SLIDERPOSITION);
  send_scroll(list, 0, SB_ENDSCROLL);
}

}  // namespace pm::controls
