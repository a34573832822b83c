// Buttons (WC_BUTTON): push buttons, check boxes and radio buttons, plain and automatic. The mouse
// presses a button while it is held inside it, Space while it is down; letting go there clicks.
#include <cctype>

#include "platform/controls/control_painter.h"
#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"

namespace pm::controls {
namespace {

enum ButtonFlag : ULONG { kChecked = 1, kHilite = 2, kMouseDown = 4, kSpaceDown = 8 };

MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG kind_of(HWND hwnd) { return style_of(hwnd) & BS_KIND_MASK; }
ULONG flags_of(HWND hwnd) { return WinQueryWindowULong(hwnd, kButtonStateWord); }

void set_flag(HWND hwnd, ULONG flag, bool on) {
  const ULONG before = flags_of(hwnd);
  const ULONG after = on ? before | flag : before & ~flag;
  if (after == before) return;
  WinSetWindowULong(hwnd, kButtonStateWord, after);
  if ((before ^ after) & (kChecked | kHilite)) WinInvalidateRect(hwnd, nullptr, FALSE);
}

bool is_check_kind(ULONG kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }
bool is_radio_kind(ULONG kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// The other automatic radio buttons of hwnd's group lose their check.
void uncheck_group(HWND hwnd) {
  const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  HWND start = 0;
  bool inside = false;
  for (HWND at = WinQueryWindow(parent, QW_TOP); at; at = WinQueryWindow(at, QW_NEXT)) {
    if (style_of(at) & WS_GROUP) {
      if (inside) break;
      start = at;
    }
    if (at == hwnd) inside = true;
  }
  if (!start) start = WinQueryWindow(parent, QW_TOP);
  for (HWND at = start; at; at = WinQueryWindow(at, QW_NEXT)) {
    if (at != start && (style_of(at) & WS_GROUP)) break;
    if (at == hwnd) continue;
    char name[8] = {};
    WinQueryClassName(at, sizeof name, name);
    if (std::string_view(name) == "#3" && kind_of(at) == BS_AUTORADIOBUTTON)
      WinSendMsg(at, BM_SETCHECK, answer(FALSE), nullptr);
  }
}

// A click: the automatic kinds change first, then the owner hears of it. The owner may destroy the
// button, so nothing follows the notice.
void click(HWND hwnd, bool by_mouse) {
  const ULONG kind = kind_of(hwnd);
  const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (kind == BS_AUTOCHECKBOX) set_flag(hwnd, kChecked, !(flags_of(hwnd) & kChecked));
  if (kind == BS_AUTORADIOBUTTON) {
    set_flag(hwnd, kChecked, true);
    uncheck_group(hwnd);
  }
  if (!owner) return;
  if (kind == BS_PUSHBUTTON) {
    WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, by_mouse ? TRUE : FALSE));
  } else {
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
  }
}

void paint_button(HWND hwnd) {
  const ControlPaint paint(hwnd);
  if (!paint) return;
  ButtonLook look;
  look.rect = paint.rect();
  look.text = paint.text();
  const ULONG style = style_of(hwnd), flags = flags_of(hwnd);
  look.background = background_of(hwnd);
  look.pressed = flags & kHilite;
  look.checked = flags & kChecked;
  look.focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
  look.disabled = style & WS_DISABLED;
  look.is_default = style & BS_DEFAULT;
  look.border = !(style & BS_NOBORDER);
  const ULONG kind = style & BS_KIND_MASK;
  if (is_check_kind(kind) || is_radio_kind(kind)) {
    paint_check_button(paint.hps(), look, is_radio_kind(kind));
  } else {
    paint_push_button(paint.hps(), look);
  }
}

bool inside(HWND hwnd, MPARAM point) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  const LONG x = SHORT1FROMMP(point), y = SHORT2FROMMP(point);
  return x >= rect.xLeft && x < rect.xRight && y >= rect.yBottom && y < rect.yTop;
}

bool is_space(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_VIRTUALKEY) return SHORT2FROMMP(mp2) == VK_SPACE;
  return (flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ';
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (!is_space(mp1, mp2) || (flags & (KC_ALT | KC_CTRL))) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if (!(flags & KC_KEYUP)) {
    if (!(flags & KC_PREVDOWN)) {
      set_flag(hwnd, kSpaceDown, true);
      set_flag(hwnd, kHilite, true);
    }
    return answer(TRUE);
  }
  if (flags_of(hwnd) & kSpaceDown) {
    set_flag(hwnd, kSpaceDown, false);
    set_flag(hwnd, kHilite, false);
    click(hwnd, false);
  }
  return answer(TRUE);
}

ULONG dialog_code(HWND hwnd) {
  switch (kind_of(hwnd)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return DLGC_BUTTON | DLGC_CHECKBOX;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default:
      return DLGC_BUTTON | DLGC_PUSHBUTTON | ((style_of(hwnd) & BS_DEFAULT) ? DLGC_DEFAULT : 0);
  }
}

}  // namespace

bool mnemonic_matches(HWND hwnd, MPARAM typed) {
  char text[256];
  WinQueryWindowText(hwnd, sizeof text, text);
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(SHORT1FROMMP(typed))));
  return wanted && mnemonic_of(text) == wanted;
}

MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      paint_button(hwnd);
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      MRESULT done = WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return done;
    }
    case WM_ENABLE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_SETFOCUS:
      if (!SHORT1FROMMP(mp2) && (flags_of(hwnd) & kSpaceDown)) {
        set_flag(hwnd, kSpaceDown, false);
        set_flag(hwnd, kHilite, false);
      }
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      if (!(style_of(hwnd) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
      if (!WinIsWindow(0, hwnd)) return answer(TRUE);
      WinSetCapture(HWND_DESKTOP, hwnd);
      set_flag(hwnd, kMouseDown, true);
      set_flag(hwnd, kHilite, true);
      return answer(TRUE);
    case WM_MOUSEMOVE:
      if (flags_of(hwnd) & kMouseDown) set_flag(hwnd, kHilite, inside(hwnd, mp1));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      if (flags_of(hwnd) & kMouseDown) {
        WinSetCapture(HWND_DESKTOP, 0);
        set_flag(hwnd, kMouseDown, false);
        const bool pressed = inside(hwnd, mp1);
        set_flag(hwnd, kHilite, false);
        if (pressed) click(hwnd, true);
      }
      return answer(TRUE);
    case WM_CHAR:
      return key(hwnd, mp1, mp2);
    case BM_CLICK:
      click(hwnd, false);
      return nullptr;
    case BM_QUERYCHECK:
      return answer((flags_of(hwnd) & kChecked) ? 1 : 0);
    case BM_SETCHECK: {
      const bool was = flags_of(hwnd) & kChecked;
      set_flag(hwnd, kChecked, SHORT1FROMMP(mp1) != 0);
      return answer(was ? 1 : 0);
    }
    case BM_QUERYHILITE:
      return answer((flags_of(hwnd) & kHilite) ? TRUE : FALSE);
    case BM_SETHILITE: {
      const bool was = flags_of(hwnd) & kHilite;
      set_flag(hwnd, kHilite, SHORT1FROMMP(mp1) != 0);
      return answer(was ? TRUE : FALSE);
    }
    case BM_SETDEFAULT: {
      const ULONG style = style_of(hwnd);
      const ULONG wanted = SHORT1FROMMP(mp1) ? style | BS_DEFAULT : style & ~BS_DEFAULT;
      if (kind_of(hwnd) == BS_PUSHBUTTON && wanted != style) {
        WinSetWindowULong(hwnd, QWL_STYLE, wanted);
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return answer(TRUE);
    }
    case WM_QUERYDLGCODE:
      return answer(static_cast<LONG>(dialog_code(hwnd)));
    case WM_MATCHMNEMONIC:
      return answer(mnemonic_matches(hwnd, mp1) ? TRUE : FALSE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
