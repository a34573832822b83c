// TODO: interim: the push button, until the controls' own buttons and statics arrive. It paints a face
// with its text, and a click, Space or BM_CLICK sends WM_COMMAND to its owner; other buttons and
// statics show their text on the face. Remove this file and its registration then.
#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"

namespace pm::controls {
namespace {

// The style word also holds flags such as BS_DEFAULT, so the kind is compared only after masking.
bool is_push(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_KIND_MASK) == BS_PUSHBUTTON; }

void command(HWND hwnd) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner) {
    // Posted, not sent: the owner acts on the command after the button has finished with its own
    // message.
    WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
  }
}

// TODO: interim
void paint(HWND hwnd, bool push) {
  RECTL rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &rect);
  if (!hps) return;
  use_theme_font(hps);
  // This replaces the update rectangle from WinBeginPaint with the whole window, since the text is
  // placed by the full size and everything is drawn again.
  WinQueryWindowRect(hwnd, &rect);
  char text[128] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  const bool focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
  const bool is_default = WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT;
  fill(hps, rect, push ? theme::kPopup : theme::kFace);
  const LONG width = text_width(hps, text);
  if (push) {
    // A default button has one accent line; the focus adds a second just inside it, so the two
    // states can be told apart.
    outline(hps, rect, is_default || focused ? theme::kAccent : theme::kFieldBorder);
    if (focused)
      outline(hps, {rect.xLeft + 1, rect.yBottom + 1, rect.xRight - 1, rect.yTop - 1}, theme::kAccent);
  }
  // Push buttons centre their text: 80 wide with a text of 30 starts at 25. Everything else starts
  // at the left edge.
  const LONG x = push ? (rect.xRight - width) / 2 : rect.xLeft;
  draw_text(hps, x, centred_baseline(hps, rect), text,
            WinIsWindowEnabled(hwnd) ? theme::kFaceText : theme::kDisabledText);
  WinEndPaint(hps);
}

// TODO: interim
MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      paint(hwnd, is_push(hwnd));
      return nullptr;
    case WM_SETFOCUS:
    case WM_ENABLE:
    case WM_SETWINDOWPARAMS: {
      // The default procedure runs first, so that a new text or state is in place before the
      // repaint reads it.
      const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return msg == WM_SETWINDOWPARAMS ? result : nullptr;
    }
    case WM_BUTTON1DOWN:
      WinSetFocus(HWND_DESKTOP, hwnd);
      // With the capture, the release arrives here even when the pointer has left the button.
      WinSetCapture(HWND_DESKTOP, hwnd);
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: {
      WinSetCapture(HWND_DESKTOP, 0);
      RECTL rect;
      WinQueryWindowRect(hwnd, &rect);
      const LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
      // Captured positions can lie outside the window, and letting go there cancels the click. The
      // right and top edges are exclusive: at a width of 80, x 79 counts and x 80 does not.
      if (is_push(hwnd) && x >= 0 && y >= 0 && x < rect.xRight && y < rect.yTop) command(hwnd);
      return MRFROMLONG(TRUE);
    }
    case BM_CLICK:
      if (is_push(hwnd)) command(hwnd);
      return nullptr;
    case WM_CHAR:
      // Pressing and letting go of a key both arrive as WM_CHAR, so the key-up is left out to give
      // one command per press. Other keys go on to the default procedure.
      if ((SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE &&
          !(SHORT1FROMMP(mp1) & KC_KEYUP) && is_push(hwnd)) {
        command(hwnd);
        return MRFROMLONG(TRUE);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// TODO: interim
MRESULT static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    paint(hwnd, false);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// TODO: interim
void register_interim_buttons() {
  win::register_builtin_class(PM_CLASS_INDEX(WC_BUTTON), button_proc, 0, 16);
  win::register_builtin_class(PM_CLASS_INDEX(WC_STATIC), static_proc, 0, 16);
}

}  // namespace pm::controls
