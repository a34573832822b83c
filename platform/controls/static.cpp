// Statics (WC_STATIC): text with its alignment and word break, the group box, icons, and filled or
// framed rectangles. They take no input; a text's mnemonic is for the dialog to act on.
#include <cstdlib>

#include "platform/controls/control_painter.h"
#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"
#include "pm/gpi.h"

namespace pm::controls {
namespace {

MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG kind_of(HWND hwnd) { return style_of(hwnd) & SS_KIND_MASK; }
bool shows_icon(ULONG kind) { return kind == SS_ICON || kind == SS_SYSICON; }

bool shows_bitmap(ULONG kind) { return kind == SS_BITMAP; }

// The image word holds the icon (HPOINTER) or the bitmap (HBITMAP) that the static shows.
uintptr_t image_of(HWND hwnd) {
  return reinterpret_cast<uintptr_t>(WinQueryWindowPtr(hwnd, kStaticImageWord));
}

void drop_image(HWND hwnd) {
  if (const uintptr_t image = image_of(hwnd)) {
    if (shows_bitmap(kind_of(hwnd))) {
      GpiDeleteBitmap(static_cast<HBITMAP>(image));
    } else {
      WinDestroyPointer(static_cast<HPOINTER>(image));
    }
  }
  WinSetWindowPtr(hwnd, kStaticImageWord, nullptr);
}

// An icon's or bitmap's text "#n" names what it shows: an application resource, or for SS_SYSICON
// a system pointer.
void load_image(HWND hwnd) {
  drop_image(hwnd);
  const ULONG kind = kind_of(hwnd);
  if (!shows_icon(kind) && !shows_bitmap(kind)) return;
  char text[32] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  if (text[0] != '#') return;
  const ULONG id = std::strtoul(text + 1, nullptr, 10);
  uintptr_t image = 0;
  if (kind == SS_SYSICON) {
    image = WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(id), TRUE);
  } else if (kind == SS_ICON) {
    image = WinLoadPointer(HWND_DESKTOP, 0, id);
  } else {
    const MeasuringSpace space;
    image = space.hps ? GpiLoadBitmap(space.hps, 0, id, 0, 0) : 0;
  }
  WinSetWindowPtr(hwnd, kStaticImageWord, reinterpret_cast<PVOID>(image));
}

// A bitmap keeps its size and stands at the top left corner.
void paint_bitmap(HPS hps, const RECTL& rect, HBITMAP bitmap) {
  BITMAPINFOHEADER2 header = {};
  header.cbFix = sizeof header;
  if (!bitmap || !GpiQueryBitmapInfoHeader(bitmap, &header)) return;
  const LONG cx = static_cast<LONG>(header.cx), cy = static_cast<LONG>(header.cy);
  const POINTL points[4] = {
      {rect.xLeft, rect.yTop - cy}, {rect.xLeft + cx - 1, rect.yTop - 1}, {0, 0}, {cx, cy}};
  GpiWCBitBlt(hps, bitmap, 4, points, ROP_SRCCOPY, BBO_IGNORE);
}

LONG halftone(LONG a, LONG b) {
  const auto mix = [&](int shift) { return ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift; };
  return mix(16) | mix(8) | mix(0);
}

// The icon's pixels, centred, in spans of one colour; a pointer without an image (a system one)
// shows as a plain tile.
void paint_icon(HPS hps, const RECTL& rect, HPOINTER icon) {
  int width = 0, height = 0;
  const uint32_t* argb = nullptr;
  if (!icon || !win::pointer_image(icon, width, height, argb)) return;
  if (!width || !height) {
    const LONG side = theme::sys(SV_CXICON);
    const LONG x = (rect.xLeft + rect.xRight - side) / 2, y = (rect.yBottom + rect.yTop - side) / 2;
    const RECTL tile = {x, y, x + side, y + side};
    fill(hps, tile, theme::kAccent);
    draw_glyph(hps, tile, Glyph::kSysMenu, theme::kAccentText);
    return;
  }
  const LONG left = (rect.xLeft + rect.xRight - width) / 2;
  const LONG top = (rect.yBottom + rect.yTop + height) / 2;
  for (int row = 0; row < height; ++row) {
    const uint32_t* pixels = argb + static_cast<size_t>(row) * static_cast<size_t>(width);
    for (int col = 0; col < width;) {
      const uint32_t colour = pixels[col];
      int end = col + 1;
      while (end < width && pixels[end] == colour) ++end;
      if (colour >> 24)
        fill(hps, {left + col, top - row - 1, left + end, top - row}, static_cast<LONG>(colour & 0xFFFFFF));
      col = end;
    }
  }
}

void paint_static(HWND hwnd) {
  const ControlPaint paint(hwnd);
  if (!paint) return;
  const HPS hps = paint.hps();
  TextLook look;
  look.rect = paint.rect();
  look.text = paint.text();
  const ULONG style = style_of(hwnd);
  look.flags = style & 0xFF00u;
  look.foreground = foreground_of(hwnd);
  look.background = background_of(hwnd);
  look.disabled = style & WS_DISABLED;
  use_theme_font(hps);
  switch (style & SS_KIND_MASK) {
    case SS_TEXT:
      paint_static_text(hps, look);
      break;
    case SS_GROUPBOX:
      paint_group_box(hps, look);
      break;
    case SS_ICON:
    case SS_SYSICON:
      fill(hps, look.rect, look.background);
      paint_icon(hps, look.rect, static_cast<HPOINTER>(image_of(hwnd)));
      break;
    case SS_BITMAP:
      fill(hps, look.rect, look.background);
      paint_bitmap(hps, look.rect, static_cast<HBITMAP>(image_of(hwnd)));
      break;
    case SS_FGNDRECT:
      fill(hps, look.rect, look.foreground);
      break;
    case SS_HALFTONERECT:
      fill(hps, look.rect, halftone(look.foreground, look.background));
      break;
    case SS_BKGNDRECT:
      fill(hps, look.rect, look.background);
      break;
    case SS_FGNDFRAME:
    case SS_HALFTONEFRAME:
    case SS_BKGNDFRAME:
      fill(hps, look.rect, look.background);
      outline(hps, look.rect,
              (style & SS_KIND_MASK) == SS_FGNDFRAME    ? look.foreground
              : (style & SS_KIND_MASK) == SS_BKGNDFRAME ? look.background
                                                        : halftone(look.foreground, look.background));
      break;
    default:
      fill(hps, look.rect, look.background);
      break;
  }
}

bool matches_mnemonic(HWND hwnd, MPARAM mp1) {
  const ULONG kind = kind_of(hwnd);
  if ((kind != SS_TEXT && kind != SS_GROUPBOX) || !(style_of(hwnd) & DT_MNEMONIC)) return false;
  return mnemonic_matches(hwnd, mp1);
}

}  // namespace

MRESULT static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      // A group box frames the controls inside it, which may lie above or below it.
      if (kind_of(hwnd) == SS_GROUPBOX) win::window_of(hwnd)->see_through = true;
      load_image(hwnd);
      return nullptr;
    case WM_DESTROY:
      drop_image(hwnd);
      return nullptr;
    case WM_PAINT:
      paint_static(hwnd);
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      MRESULT done = WinDefWindowProc(hwnd, msg, mp1, mp2);
      load_image(hwnd);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return done;
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_QUERYDLGCODE:
      return answer(DLGC_STATIC);
    case WM_MATCHMNEMONIC:
      return answer(matches_mnemonic(hwnd, mp1) ? TRUE : FALSE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
