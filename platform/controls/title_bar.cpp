// The title bar (WC_TITLEBAR): the frame's title; dragging it moves the frame, a double click
// maximises or restores it.
#include "platform/controls/controls.h"
#include "platform/controls/frame_painter.h"

namespace pm::controls {

// Paints the title and turns mouse input on it into work for the frame that frame_of finds. A
// press goes to the frame first and then starts a move; while the frame is tracking, mouse moves
// and the release are passed on to it. Without a frame, a press does nothing and the title is
// painted as inactive.
MRESULT title_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND frame = frame_of(hwnd);
  switch (msg) {
    case WM_PAINT: {
      RECTL update, rect;
      const HPS hps = WinBeginPaint(hwnd, 0, &update);
      if (!hps) return nullptr;
      WinQueryWindowRect(hwnd, &rect);
      char title[256] = {};
      WinQueryWindowText(hwnd, sizeof title, title);
      paint_title_bar(hps, rect, title, frame && frame_is_active(frame));
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
      MRESULT done = WinDefWindowProc(hwnd, msg, mp1, mp2);
      // Default processing runs first because WM_PAINT reads the title back from the window and
      // must find the new text there.
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return done;
    }
    case WM_BUTTON1DOWN:
      if (frame) {
        // The frame brings itself forward; the point, mapped into it, lies on no sizing border.
        POINTL point = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
        WinMapWindowPoints(hwnd, frame, &point, 1);
        WinSendMsg(frame, msg, MPFROM2SHORT(static_cast<USHORT>(point.x), static_cast<USHORT>(point.y)), mp2);
        WinMapWindowPoints(frame, HWND_DESKTOP, &point, 1);
        // A maximised frame is not dragged. The style is read after the frame has handled the
        // press, and the point is in desktop coordinates by now.
        if (!(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED)) frame_track(frame, Track::kMove, point);
      }
      return reinterpret_cast<MRESULT>(TRUE);
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
      if (frame && frame_tracking(frame)) return WinSendMsg(frame, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DBLCLK:
      if (frame) {
        const bool max = WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED;
        WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(max ? SC_RESTORE : SC_MAXIMIZE),
                   MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      }
      return reinterpret_cast<MRESULT>(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
