// Combo boxes (WC_COMBOBOX): a field with a button, and a list that drops down below it as a window of
// its own on the desktop (CBID_LIST, holding the list box CBID_LISTITEMS), like a menu. CBS_DROPDOWNLIST
// shows the chosen item in a read-only field that the combo draws; CBS_DROPDOWN (and CBS_SIMPLE) hold
// an entry field (CBID_EDIT) of the entry-field class. LM_ messages go to the list, EM_ messages to the
// field; the combo tells its owner CBN_ notices.
#include <algorithm>
#include <new>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/listbox.h"
#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

constexpr LONG kComboStateWord = 8;
constexpr const char* kDropClass = "PM combo drop-down";

struct ComboState {
  HWND drop = 0;           // CBID_LIST, on the desktop, hidden until dropped
  HWND list = 0;           // CBID_LISTITEMS inside it
  HWND edit = 0;           // CBID_EDIT, for CBS_DROPDOWN
  LONG list_height = 0;    // what the combo was made with below its field
  LONG before = LIT_NONE;  // the selection when the list dropped, which Esc puts back
  bool focused = false;
  bool dropped = false;
};

ComboState* state_of(HWND hwnd) { return static_cast<ComboState*>(WinQueryWindowPtr(hwnd, kComboStateWord)); }
bool read_only(HWND hwnd) {
  return (WinQueryWindowULong(hwnd, QWL_STYLE) & CBS_KIND_MASK) == CBS_DROPDOWNLIST;
}

void notify(HWND hwnd, USHORT code) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner)
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

LONG field_height() {
  const TextMetrics metrics = measure_metrics();
  return metrics.ascender + metrics.descender + 6;
}

RECTL button_rect(HWND hwnd) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  return {std::max(rect.xLeft, rect.xRight - theme::scroll_thickness() - theme::border()), rect.yBottom,
          rect.xRight, rect.yTop};
}

// ---- The field's text ----------------------------------------------------------------------------------

std::string field_text(HWND hwnd, const ComboState& s) {
  char text[512] = {};
  const HWND holder = s.edit ? s.edit : hwnd;
  if (holder == hwnd) {
    WNDPARAMS params = {};
    params.fsStatus = WPM_TEXT;
    params.cchText = sizeof text;
    params.pszText = text;
    WinDefWindowProc(hwnd, WM_QUERYWINDOWPARAMS, &params, nullptr);
  } else {
    WinQueryWindowText(holder, sizeof text, text);
  }
  return text;
}

void set_field_text(HWND hwnd, ComboState& s, const std::string& text) {
  if (field_text(hwnd, s) == text) return;
  if (s.edit) {
    WinSetWindowText(s.edit, text.c_str());
  } else {
    WNDPARAMS params = {};
    params.fsStatus = WPM_TEXT;
    params.cchText = static_cast<ULONG>(text.size());
    params.pszText = const_cast<char*>(text.c_str());
    WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &params, nullptr);
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
  notify(hwnd, CBN_EFCHANGE);
}

// The field shows the selected item.
void show_selection(HWND hwnd, ComboState& s) {
  const LONG selected = LONGFROMMR(WinSendMsg(s.list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
  if (selected < 0) return;
  char text[512] = {};
  WinSendMsg(s.list, LM_QUERYITEMTEXT, MPFROM2SHORT(selected, sizeof text), text);
  set_field_text(hwnd, s, text);
}

// ---- The drop-down -------------------------------------------------------------------------------------

void place_drop(HWND hwnd, ComboState& s) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  POINTL corner = {0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &corner, 1);
  const LONG count = LONGFROMMR(WinSendMsg(s.list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  const LONG rows = std::clamp<LONG>(count, 1, std::max<LONG>(3, s.list_height / list_row_height()));
  const LONG height = rows * list_row_height() + 2 * theme::border();
  // Below the field where there is room, else above it.
  LONG y = corner.y - height;
  if (y < 0) y = corner.y + swp.cy;
  WinSetWindowPos(s.drop, HWND_TOP, corner.x, y, swp.cx, height, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
  WinSetWindowPos(s.list, 0, 0, 0, swp.cx, height, SWP_MOVE | SWP_SIZE);
}

void show_list(HWND hwnd, ComboState& s, bool show) {
  if (s.dropped == show) return;
  s.dropped = show;
  if (show) {
    place_drop(hwnd, s);
    const LONG selected = LONGFROMMR(WinSendMsg(s.list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
    s.before = selected;
    if (selected >= 0) WinSendMsg(s.list, LM_SETTOPINDEX, MPFROMLONG(selected), nullptr);
    WinShowWindow(s.drop, TRUE);
    WinSetCapture(HWND_DESKTOP, hwnd);
    notify(hwnd, CBN_SHOWLIST);
  } else {
    WinShowWindow(s.drop, FALSE);
    WinSetCapture(HWND_DESKTOP, 0);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The item at the pointer is chosen: selected, shown in the field, and entered.
void choose(HWND hwnd, ComboState& s, LONG item) {
  show_list(hwnd, s, false);
  if (item < 0) return;
  WinSendMsg(s.list, LM_SELECTITEM, MPFROMLONG(item), MPFROMSHORT(TRUE));
  if (s.before != item) notify(hwnd, CBN_LBSELECT);
  show_selection(hwnd, s);
  notify(hwnd, CBN_ENTER);
}

// The list goes up without a choice: what the pointer passed over is forgotten.
void cancel(HWND hwnd, ComboState& s) {
  show_list(hwnd, s, false);
  if (s.before >= 0) {
    WinSendMsg(s.list, LM_SELECTITEM, MPFROMLONG(s.before), MPFROMSHORT(TRUE));
  } else {
    WinSendMsg(s.list, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  }
  show_selection(hwnd, s);
}

POINTL in_list(HWND hwnd, const ComboState& s, MPARAM mp1) {
  POINTL point = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
  WinMapWindowPoints(hwnd, s.list, &point, 1);
  return point;
}

bool inside(HWND hwnd, POINTL point) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  return point.x >= 0 && point.y >= 0 && point.x < rect.xRight && point.y < rect.yTop;
}

void press(HWND hwnd, ComboState& s, MPARAM mp1) {
  const POINTL own = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
  if (s.dropped) {
    const POINTL point = in_list(hwnd, s, mp1);
    if (inside(s.list, point)) {
      if (!list_bar_click(s.list, point)) choose(hwnd, s, list_item_at(s.list, point));
      return;
    }
    cancel(hwnd, s);
    return;
  }
  if (!inside(hwnd, own)) return;
  if (WinQueryFocus(HWND_DESKTOP) != hwnd && WinQueryFocus(HWND_DESKTOP) != s.edit) {
    WinSetFocus(HWND_DESKTOP, s.edit ? s.edit : hwnd);
  }
  const RECTL button = button_rect(hwnd);
  if (read_only(hwnd) || own.x >= button.xLeft) show_list(hwnd, s, true);
}

// While the list is down, the pointer over it moves the list's cursor, as over a menu.
void hover(HWND hwnd, ComboState& s, MPARAM mp1) {
  if (!s.dropped) return;
  const POINTL point = in_list(hwnd, s, mp1);
  const LONG item = inside(s.list, point) ? list_item_at(s.list, point) : LIT_NONE;
  if (item < 0) return;
  const bool already =
      LONGFROMMR(WinSendMsg(s.list, LM_QUERYSELECTION, MPFROMLONG(item - 1), nullptr)) == item;
  if (!already) WinSendMsg(s.list, LM_SELECTITEM, MPFROMLONG(item), MPFROMSHORT(TRUE));
}

// ---- Keys ----------------------------------------------------------------------------------------------

bool key(HWND hwnd, ComboState& s, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return false;
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  const USHORT ch = (flags & KC_CHAR) ? USHORT1FROMMP(mp2) : 0;
  if ((vk == VK_DOWN && (flags & KC_ALT)) || vk == VK_F4) {
    show_list(hwnd, s, !s.dropped);
    return true;
  }
  if (s.dropped && (vk == VK_ESC || ch == 27)) {
    cancel(hwnd, s);
    return true;
  }
  if (s.dropped && (vk == VK_NEWLINE || vk == VK_ENTER || ch == '\r')) {
    choose(hwnd, s, LONGFROMMR(WinSendMsg(s.list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)));
    return true;
  }
  if (vk == VK_TAB || vk == VK_BACKTAB || vk == VK_ESC || vk == VK_NEWLINE || vk == VK_ENTER || ch == '\t' ||
      ch == 27 || ch == '\r' || vk == VK_LEFT || vk == VK_RIGHT) {
    return false;
  }
  // Moving keys and typed letters work the list, which tells the combo what it chose.
  const bool moves =
      vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PAGEUP || vk == VK_PAGEDOWN;
  if (moves || (read_only(hwnd) && ch >= ' ' && ch < 0xE0 && !(flags & (KC_CTRL | KC_ALT)))) {
    WinSendMsg(s.list, WM_CHAR, mp1, mp2);
    return true;
  }
  return false;
}

// ---- Painting ------------------------------------------------------------------------------------------

void paint(HWND hwnd, ComboState& s) {
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  if (!hps) return;
  use_theme_font(hps);
  WinQueryWindowRect(hwnd, &rect);
  const bool enabled = WinIsWindowEnabled(hwnd);
  const RECTL button = button_rect(hwnd);
  const RECTL field = {rect.xLeft, rect.yBottom, button.xLeft, rect.yTop};
  fill(hps, field, theme::kFieldBackground);
  if (!s.edit) {
    const bool lit = s.focused && !s.dropped;
    const RECTL inside = {field.xLeft + 2, field.yBottom + 2, field.xRight - 1, field.yTop - 2};
    if (lit) fill(hps, inside, theme::kAccent);
    const std::string text = field_text(hwnd, s);
    if (!text.empty()) {
      GpiSetColor(hps, !enabled ? theme::kDisabledText : lit ? theme::kAccentText : theme::kFaceText);
      GpiSetBackMix(hps, BM_LEAVEALONE);
      const POINTL at = {field.xLeft + theme::list_margin() + 1, centred_baseline(hps, field)};
      GpiCharStringAt(hps, &at, static_cast<LONG>(text.size()), text.c_str());
    }
  }
  fill(hps, button, s.dropped ? theme::kSeparator : theme::kTrack);
  draw_glyph(hps, button, Glyph::kDropDown, enabled ? theme::kFaceText : theme::kDisabledText);
  outline(hps, rect, s.focused ? theme::kAccent : theme::kControlLine);
  WinEndPaint(hps);
}

// The entry field fills the field beside the button; its text starts where a read-only combo's does,
// and where the list's items do.
void place_edit(const ComboState& s, LONG cx, LONG cy) {
  if (!s.edit) return;
  const LONG left = theme::list_margin();
  const LONG width = std::max<LONG>(1, cx - theme::scroll_thickness() - theme::border() - 1 - left);
  WinSetWindowPos(s.edit, 0, left, 1, width, std::max<LONG>(1, cy - 2), SWP_MOVE | SWP_SIZE);
}

// ---- Making it -----------------------------------------------------------------------------------------

MRESULT drop_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool create(HWND hwnd, const CREATESTRUCT* made) {
  static const bool registered = WinRegisterClass(0, kDropClass, drop_proc, 0, 8);
  auto* s = new (std::nothrow) ComboState;
  if (!s || !registered || !made) {
    delete s;
    return false;
  }
  WinSetWindowPtr(hwnd, kComboStateWord, s);
  s->list_height = std::max<LONG>(0, made->cy - field_height());
  s->drop = WinCreateWindow(HWND_DESKTOP, kDropClass, "", WS_SAVEBITS, 0, 0, 1, 1, hwnd, HWND_TOP, CBID_LIST,
                            nullptr, nullptr);
  s->list = s->drop ? WinCreateWindow(s->drop, WC_LISTBOX, "", WS_VISIBLE | LS_NOADJUSTPOS, 0, 0, 1, 1, hwnd,
                                      HWND_TOP, CBID_LISTITEMS, nullptr, nullptr)
                    : 0;
  if (!s->list) return false;
  if (!read_only(hwnd)) {
    s->edit =
        WinCreateWindow(hwnd, WC_ENTRYFIELD, made->pszText ? made->pszText : "", WS_VISIBLE | ES_AUTOSCROLL,
                        0, 0, 1, 1, hwnd, HWND_TOP, CBID_EDIT, nullptr, nullptr);
    place_edit(*s, made->cx, field_height());
  }
  return true;
}

// A combo box is as high as its field; the height it is given beyond that is for its list.
void keep_field_height(ComboState& s, SWP* swp, const SWP& now) {
  if (!swp || !(swp->fl & SWP_SIZE)) return;
  const LONG field = field_height();
  if (swp->cy == field) return;
  const LONG top = ((swp->fl & SWP_MOVE) ? swp->y : now.y) + swp->cy;
  s.list_height = std::max<LONG>(0, swp->cy - field);
  swp->cy = field;
  swp->y = top - field;
  swp->fl |= SWP_MOVE;
}

MRESULT text_message(HWND hwnd, ComboState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (s.edit) return WinSendMsg(s.edit, msg, mp1, mp2);
  const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg == WM_SETWINDOWPARAMS && result) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, CBN_EFCHANGE);
  }
  return result;
}

MRESULT field_message(HWND hwnd, ComboState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (s.edit) return WinSendMsg(s.edit, msg, mp1, mp2);
  if (msg == EM_CLEAR) set_field_text(hwnd, s, "");
  return msg == EM_QUERYREADONLY ? MRFROMLONG(TRUE) : nullptr;
}

}  // namespace

MRESULT combo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ComboState* s = state_of(hwnd);
  if (msg == WM_CREATE) {
    if (!create(hwnd, static_cast<const CREATESTRUCT*>(mp2))) return MRFROMLONG(TRUE);
    const auto* made = static_cast<const CREATESTRUCT*>(mp2);
    if (made->cy != field_height())
      WinSetWindowPos(hwnd, 0, made->x, made->y, made->cx, made->cy, SWP_MOVE | SWP_SIZE);
    return nullptr;
  }
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) {
    const MRESULT result = WinSendMsg(s->list, msg, mp1, mp2);
    if (msg == LM_SELECTITEM || msg == LM_SETITEMTEXT) show_selection(hwnd, *s);
    return result;
  }
  if (msg >= EM_QUERYCHANGED && msg <= EM_SETINSERTMODE) return field_message(hwnd, *s, msg, mp1, mp2);
  switch (msg) {
    case WM_DESTROY:
      WinSetCapture(HWND_DESKTOP, 0);
      WinSetWindowPtr(hwnd, kComboStateWord, nullptr);
      if (s->drop) WinDestroyWindow(s->drop);
      delete s;
      return nullptr;
    case WM_ADJUSTWINDOWPOS: {
      SWP now;
      WinQueryWindowPos(hwnd, &now);
      keep_field_height(*s, static_cast<SWP*>(mp1), now);
      return nullptr;
    }
    case WM_SIZE:
      place_edit(*s, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
      return nullptr;
    case WM_PAINT:
      paint(hwnd, *s);
      return nullptr;
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS:
      return text_message(hwnd, *s, msg, mp1, mp2);
    case CBM_SHOWLIST:
      show_list(hwnd, *s, SHORT1FROMMP(mp1) != 0);
      return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING:
      return MRFROMLONG(s->dropped);
    case CBM_HILITE:
      return MRFROMLONG(TRUE);
    case WM_SETFOCUS: {
      const bool gaining = SHORT1FROMMP(mp2) != 0;
      const HWND other = HWNDFROMMP(mp1);
      if (gaining && s->edit) {
        WinSetFocus(HWND_DESKTOP, s->edit);
        return nullptr;
      }
      s->focused = gaining;
      if (!gaining && other != s->edit && other != s->list) show_list(hwnd, *s, false);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    }
    case WM_ENABLE:
      if (s->edit) WinEnableWindow(s->edit, SHORT1FROMMP(mp1));
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      press(hwnd, *s, mp1);
      return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
      hover(hwnd, *s, mp1);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_VSCROLL:
      return WinSendMsg(s->list, msg, mp1, mp2);
    case WM_CONTROL:
      // The list's notices become the combo's.
      if (USHORT1FROMMP(mp1) == CBID_LISTITEMS && SHORT2FROMMP(mp1) == LN_SELECT) {
        show_selection(hwnd, *s);
        notify(hwnd, CBN_LBSELECT);
      } else if (USHORT1FROMMP(mp1) == CBID_EDIT && SHORT2FROMMP(mp1) == EN_CHANGE) {
        notify(hwnd, CBN_EFCHANGE);
      }
      return nullptr;
    case WM_CHAR:
      if (key(hwnd, *s, mp1, mp2)) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
