// Scroll bars (WC_SCROLLBAR), alone or as the frame's FID_VERTSCROLL and FID_HORZSCROLL. A bar only
// tells its owner what the user asks; its slider moves when the owner sets the position. While the
// slider is dragged it follows the pointer, and the bar reports each position it passes.
#include <algorithm>

#include "platform/controls/control_painter.h"
#include "platform/controls/controls.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"

namespace pm::controls {
namespace {

// The first repeat of a held arrow or shaft comes after kRepeatDelay, the others every kRepeatRate.
constexpr ULONG kRepeatTimer = 1;
constexpr ULONG kRepeatDelay = 400;
constexpr ULONG kRepeatRate = 60;

struct ScrollState {
  SHORT pos, first, last;
  USHORT visible, total;
  ScrollPart pressed;
  SHORT track_pos;  // where the dragged slider stands
  LONG grab;        // the pointer's distance from the slider's low edge when it took it
  POINTL pointer;   // where the pointer was last, while a part is held
  bool key_held;    // a key has scrolled and its release ends the action
};
static_assert(sizeof(ScrollState) <= kScrollWords - kScrollStateWord);

ScrollState* state_of(HWND hwnd) {
  win::Window* window = win::window_of(hwnd);
  if (!window || window->words.size() < kScrollWords) return nullptr;
  return reinterpret_cast<ScrollState*>(window->words.data() + kScrollStateWord);
}

MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

bool vertical(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT; }

// Where the parts of a bar lie, and how far the slider can travel.
struct Layout {
  RECTL rect, less, more, thumb;
  LONG shaft_start, shaft_length, thumb_length;  // along the bar, from its low end
};

bool scrollable(const ScrollState& s) { return s.last > s.first; }

LONG thumb_length(const ScrollState& s, LONG shaft) {
  if (!scrollable(s)) return 0;
  LONG length = theme::thumb_minimum();
  if (s.total > 0 && s.visible > 0)
    length = static_cast<LONG>(static_cast<int64_t>(shaft) * s.visible / s.total);
  length = std::clamp<LONG>(length, theme::thumb_minimum(), shaft);
  return shaft < theme::thumb_minimum() ? 0 : length;
}

// The slider's distance from the low end of the shaft for a position.
LONG thumb_offset(const ScrollState& s, const Layout& l, SHORT pos) {
  const LONG travel = l.shaft_length - l.thumb_length;
  if (!scrollable(s) || travel <= 0) return 0;
  return static_cast<LONG>(static_cast<int64_t>(travel) * (pos - s.first) / (s.last - s.first));
}

Layout layout_of(HWND hwnd, const ScrollState& s) {
  Layout l = {};
  WinQueryWindowRect(hwnd, &l.rect);
  const RECTL& r = l.rect;
  const bool down = vertical(hwnd);
  const LONG along = down ? r.yTop - r.yBottom : r.xRight - r.xLeft;
  const LONG across = down ? r.xRight - r.xLeft : r.yTop - r.yBottom;
  const LONG arrow = std::min(across, along / 2);
  l.shaft_start = arrow;
  l.shaft_length = std::max<LONG>(0, along - 2 * arrow);
  l.thumb_length = thumb_length(s, l.shaft_length);
  const SHORT shown = s.pressed == ScrollPart::kThumb ? s.track_pos : s.pos;
  const LONG from = l.shaft_start + thumb_offset(s, l, shown), to = from + l.thumb_length;
  if (down) {
    // The low end of a vertical bar is its top.
    l.less = {r.xLeft, r.yTop - arrow, r.xRight, r.yTop};
    l.more = {r.xLeft, r.yBottom, r.xRight, r.yBottom + arrow};
    if (l.thumb_length) l.thumb = {r.xLeft, r.yTop - to, r.xRight, r.yTop - from};
  } else {
    l.less = {r.xLeft, r.yBottom, r.xLeft + arrow, r.yTop};
    l.more = {r.xRight - arrow, r.yBottom, r.xRight, r.yTop};
    if (l.thumb_length) l.thumb = {r.xLeft + from, r.yBottom, r.xLeft + to, r.yTop};
  }
  return l;
}

bool contains(const RECTL& r, POINTL p) {
  return p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop;
}

// The distance of a point from the low end of the bar.
LONG along_of(HWND hwnd, const Layout& l, POINTL p) { return vertical(hwnd) ? l.rect.yTop - 1 - p.y : p.x; }

ScrollPart part_at(HWND hwnd, const ScrollState& s, POINTL p) {
  const Layout l = layout_of(hwnd, s);
  if (!contains(l.rect, p)) return ScrollPart::kNone;
  if (contains(l.less, p)) return ScrollPart::kLessArrow;
  if (contains(l.more, p)) return ScrollPart::kMoreArrow;
  if (!l.thumb_length) return ScrollPart::kNone;
  if (contains(l.thumb, p)) return ScrollPart::kThumb;
  const LONG at = along_of(hwnd, l, p);
  return at < l.shaft_start + thumb_offset(s, l, s.pos) ? ScrollPart::kLessPage : ScrollPart::kMorePage;
}

USHORT code_of(ScrollPart part) {
  switch (part) {
    case ScrollPart::kLessArrow:
      return SB_LINEUP;
    case ScrollPart::kMoreArrow:
      return SB_LINEDOWN;
    case ScrollPart::kLessPage:
      return SB_PAGEUP;
    case ScrollPart::kMorePage:
      return SB_PAGEDOWN;
    default:
      return 0;
  }
}

// Tells the owner; FALSE when the bar did not outlive the notice.
bool notify(HWND hwnd, USHORT code, SHORT pos = 0) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return true;
  WinSendMsg(owner, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
             MPFROM2SHORT(pos, code));
  return WinIsWindow(0, hwnd) && state_of(hwnd);
}

void redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

void paint_bar(HWND hwnd, const ScrollState& s) {
  const ControlPaint paint(hwnd);
  if (!paint) return;
  const Layout l = layout_of(hwnd, s);
  ScrollLook look;
  look.rect = l.rect;
  look.vertical = vertical(hwnd);
  look.less_arrow = l.less;
  look.more_arrow = l.more;
  look.thumb = l.thumb;
  // A held arrow or shaft shows pressed while the pointer is on it; a dragged slider always.
  look.pressed = s.pressed == ScrollPart::kThumb || part_at(hwnd, s, s.pointer) == s.pressed
                     ? s.pressed
                     : ScrollPart::kNone;
  look.focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
  look.disabled = (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) || !scrollable(s);
  paint_scroll_bar(paint.hps(), look);
}

// A held arrow or shaft acts again, unless the slider has come under the pointer.
void repeat(HWND hwnd, ScrollState& s) {
  const ScrollPart held = s.pressed;
  if (held == ScrollPart::kNone || held == ScrollPart::kThumb) return;
  if (part_at(hwnd, s, s.pointer) == held) notify(hwnd, code_of(held));
}

void press(HWND hwnd, ScrollState& s, POINTL p) {
  const ScrollPart part = part_at(hwnd, s, p);
  if (part == ScrollPart::kNone) return;
  s.pressed = part;
  s.pointer = p;
  WinSetCapture(HWND_DESKTOP, hwnd);
  redraw(hwnd);
  if (part == ScrollPart::kThumb) {
    const Layout l = layout_of(hwnd, s);
    s.track_pos = s.pos;
    s.grab = along_of(hwnd, l, p) - (l.shaft_start + thumb_offset(s, l, s.pos));
    return;
  }
  if (!notify(hwnd, code_of(part))) return;
  WinStartTimer(anchor_of(hwnd), hwnd, kRepeatTimer, kRepeatDelay);
}

void drag(HWND hwnd, ScrollState& s, POINTL p) {
  if (s.pressed != ScrollPart::kThumb) {
    if ((part_at(hwnd, s, p) == s.pressed) != (part_at(hwnd, s, s.pointer) == s.pressed)) redraw(hwnd);
    s.pointer = p;
    return;
  }
  s.pointer = p;
  const Layout l = layout_of(hwnd, s);
  const LONG travel = l.shaft_length - l.thumb_length;
  if (travel <= 0) return;
  const LONG offset = std::clamp<LONG>(along_of(hwnd, l, p) - s.grab - l.shaft_start, 0, travel);
  const LONG span = s.last - s.first;
  const auto pos = static_cast<SHORT>(s.first + (static_cast<int64_t>(offset) * span + travel / 2) / travel);
  if (pos == s.track_pos) return;
  s.track_pos = pos;
  redraw(hwnd);
  notify(hwnd, SB_SLIDERTRACK, pos);
}

void release(HWND hwnd, ScrollState& s) {
  if (s.pressed == ScrollPart::kNone) return;
  const ScrollPart was = s.pressed;
  s.pressed = ScrollPart::kNone;
  WinStopTimer(anchor_of(hwnd), hwnd, kRepeatTimer);
  WinSetCapture(HWND_DESKTOP, 0);
  redraw(hwnd);
  if (was == ScrollPart::kThumb && !notify(hwnd, SB_SLIDERPOSITION, s.track_pos)) return;
  notify(hwnd, SB_ENDSCROLL);
}

MRESULT key(HWND hwnd, ScrollState& s, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (!(flags & KC_VIRTUALKEY) || (flags & (KC_ALT | KC_CTRL)))
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  USHORT code = 0;
  SHORT pos = 0;
  switch (SHORT2FROMMP(mp2)) {
    case VK_UP:
    case VK_LEFT:
      code = SB_LINEUP;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      code = SB_LINEDOWN;
      break;
    case VK_PAGEUP:
      code = SB_PAGEUP;
      break;
    case VK_PAGEDOWN:
      code = SB_PAGEDOWN;
      break;
    case VK_HOME:
      code = SB_SLIDERPOSITION, pos = s.first;
      break;
    case VK_END:
      code = SB_SLIDERPOSITION, pos = s.last;
      break;
    default:
      return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  }
  if (flags & KC_KEYUP) {
    if (s.key_held) {
      s.key_held = false;
      notify(hwnd, SB_ENDSCROLL);
    }
    return answer(TRUE);
  }
  s.key_held = true;
  notify(hwnd, code, pos);
  return answer(TRUE);
}

void set_position(HWND hwnd, ScrollState& s, LONG pos) {
  const auto clamped = static_cast<SHORT>(std::clamp<LONG>(pos, s.first, s.last));
  if (clamped == s.pos) return;
  s.pos = clamped;
  redraw(hwnd);
}

}  // namespace

HAB anchor_of(HWND hwnd) {
  const win::Window* window = win::window_of(hwnd);
  return window ? win::hab_of(window->tid) : 0;
}

MRESULT scroll_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ScrollState* s = state_of(hwnd);
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const POINTL point = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
  switch (msg) {
    case WM_PAINT:
      paint_bar(hwnd, *s);
      return nullptr;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFOCUS:
      redraw(hwnd);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      press(hwnd, *s, point);
      return answer(TRUE);
    case WM_MOUSEMOVE:
      if (s->pressed != ScrollPart::kNone) drag(hwnd, *s, point);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      release(hwnd, *s);
      return answer(TRUE);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) != kRepeatTimer) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinStartTimer(anchor_of(hwnd), hwnd, kRepeatTimer, kRepeatRate);
      repeat(hwnd, *s);
      return nullptr;
    case WM_CHAR:
      return key(hwnd, *s, mp1, mp2);
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The wheel over the bar: the bar asks its owner as if its arrows were pressed.
      notify(hwnd, static_cast<USHORT>(SHORT2FROMMP(mp2)));
      return nullptr;
    case SBM_SETSCROLLBAR:
      s->first = SHORT1FROMMP(mp2);
      s->last = std::max<SHORT>(s->first, SHORT2FROMMP(mp2));
      s->pos = static_cast<SHORT>(std::clamp<LONG>(SHORT1FROMMP(mp1), s->first, s->last));
      redraw(hwnd);
      return answer(TRUE);
    case SBM_SETPOS:
      set_position(hwnd, *s, SHORT1FROMMP(mp1));
      return answer(TRUE);
    case SBM_QUERYPOS:
      return answer(s->pos);
    case SBM_QUERYRANGE:
      return reinterpret_cast<MRESULT>(MPFROM2SHORT(s->first, s->last));
    case SBM_SETTHUMBSIZE:
      s->visible = static_cast<USHORT>(SHORT1FROMMP(mp1));
      s->total = static_cast<USHORT>(SHORT2FROMMP(mp1));
      redraw(hwnd);
      return answer(TRUE);
    case WM_QUERYDLGCODE:
      return answer(DLGC_SCROLLBAR);
    case WM_DESTROY:
      WinStopTimer(anchor_of(hwnd), hwnd, kRepeatTimer);
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
