// Lines with arrowheads, text and its width, bitmap resources at their natural size, and scrolling an
// area of a window.
#include <cstdlib>
#include <cstring>

#include "graphics/drawing/drawing_state.h"
#include "graphics/drawing/primitives.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/win.h"
#include "window/painting/caret.h"
#include "window/records/window_record.h"
#include "zem/font.h"
#include "zem/rect.h"

namespace zem {
namespace {

constexpr Unit kUnit{"pdraw"};
constexpr Report kIconBlitFailed = kUnit.error(0x72D870, 589);
constexpr Report kIconNotLoaded = kUnit.error(0x72D871, 596);
constexpr Report kArrowheadFailed = kUnit.error(0x72D876, 1435);
constexpr Report kArrowLineFailed = kUnit.error(0x72D877, 1503);
constexpr Report kTextFailed = kUnit.error(0x72D878, 1610);
constexpr Report kTextBoxFailed = kUnit.error(0x72D87A, 1654);
constexpr Report kScrollFailed = kUnit.fatal(0x347965, 1717);

// The integer square root of 16 a, within about 2; 2 for 0, so that it never divides by 0.
int32_t pm_isqrt16(int32_t a) {
  int32_t b = 16;
  for (;;) {
    const int32_t r = std::abs(b / 2 + (a * 16 / 2) / b);
    if (std::abs(r - b) <= 2) return r;
    b = r;
  }
}

// A vector of 1/16 pixels brought to a length of 16.
void normalise(int32_t* x, int32_t* y) {
  while (*x < -1000 || *x > 1000 || *y < -1000 || *y > 1000) {
    *x /= 2;
    *y /= 2;
  }
  const int32_t length = pm_isqrt16(*x * *x / 16 + *y * *y / 16);
  *x = *x * 16 / length;
  *y = *y * 16 / length;
}

// The two corners of the base of an arrowhead at tip that points away from from; width is the pen's,
// at least one pixel per 54 dots of the device's font resolution.
void arrowhead_corners(POINTL from, POINTL tip, int32_t width, int32_t x_resolution, POINTL corners[2]) {
  if (width * 54 < x_resolution) width = x_resolution / 54;
  const int32_t length = (width + 1) * 64;     // 1/16 pixels: 4 (w + 1) pixels
  const int32_t half_base = (width + 1) * 27;  // 27 (w + 1) / 16 pixels
  const int32_t dx = tip.x - from.x, dy = tip.y - from.y;
  int32_t nx = 16, ny = 0;
  if (dy == 0) {
    nx = 0;
    ny = 16;
  } else if (dx != 0) {
    ny = -((dx * 16) / dy);
    normalise(&nx, &ny);
  }
  int32_t ux = dx * 16, uy = dy * 16;
  normalise(&ux, &uy);
  const int32_t bx = tip.x * 16 - ux * length / 16, by = tip.y * 16 - uy * length / 16;
  corners[0] = POINTL{(bx - nx * half_base / 16 + 8) / 16, (by - ny * half_base / 16 + 8) / 16};
  corners[1] = POINTL{(bx + nx * half_base / 16 + 8) / 16, (by + ny * half_base / 16 + 8) / 16};
}

// A filled arrowhead at tip in the pen's colour; the tools are the same afterwards.
void pm_draw_arrowhead(WINDOW object, POINTL from, POINTL tip) {
  DRAW_CTOOLS saved;
  zemk_dwin_get_draw_ctools(object, &saved);
  if (saved.pen.pattern == PAT_INVISIBLE) return;
  const Drawing drawing{object};
  if (!drawing) return;
  int32_t x_resolution = 0, y_resolution = 0;
  pm_device_resolution(object, &x_resolution, &y_resolution);
  POINTL corners[2];
  arrowhead_corners(from, tip, saved.pen.width, x_resolution, corners);

  DRAW_CTOOLS head = saved;
  head.brush = CBRUSH{PAT_SOLID, saved.pen.color};
  zemk_dwin_set_draw_ctools(object, &head);
  const HPS ps = drawing.ps();
  pm_gpi_set_pen(ps, &head, drawing.palette());
  pm_gpi_set_brush(ps, &head, drawing.palette());
  const bool ok = GpiBeginPath(ps, 1) && GpiMove(ps, &tip) && GpiPolyLine(ps, 2, corners) != GPI_ERROR &&
                  GpiCloseFigure(ps) && GpiEndPath(ps) && GpiFillPath(ps, 1, FPATH_ALTERNATE) != GPI_ERROR;
  if (!ok) report_platform(kArrowheadFailed);
  zemk_dwin_set_draw_ctools(object, &saved);
  pm_gpi_free_pattern();
}

// A line of a pen of width 2 or more: a solid stroke whatever the pen's style.
bool stroke_wide_line(HPS ps, POINTL to, int32_t width) {
  return GpiSetLineWidthGeom(ps, width) && GpiSetPatternSet(ps, LCID_DEFAULT) &&
         GpiSetPattern(ps, PATSYM_SOLID) && GpiBeginPath(ps, 1) && GpiLine(ps, &to) != GPI_ERROR &&
         GpiEndPath(ps) && GpiStrokePath(ps, 1, 0) != GPI_ERROR;
}

// The box behind opaque text: from the descent below the baseline to the ascent and leading above it,
// one pixel wider than the text's advance. It is solid whatever brush was set before.
void paint_text_box(const Drawing& drawing, ZEM_FONT* font, POINTL base, const char* text, int32_t length) {
  int32_t leading = 0, ascent = 0, descent = 0;
  zemk_font_get_metrics(font, &leading, &ascent, &descent);
  const int32_t width = zemk_dwin_get_text_width(drawing.object(), text, length);
  const HPS ps = drawing.ps();
  const DRAW_CTOOLS& tools = *drawing.tools();
  GpiSetPatternSet(ps, LCID_DEFAULT);
  GpiSetPattern(ps, PATSYM_SOLID);
  pm_gpi_set_mix(ps, tools.mode);
  GpiSetColor(ps, pm_color_value(drawing.palette(), tools.back_color));
  const POINTL low{base.x, base.y - descent};
  const POINTL high{base.x + width, base.y + ascent + leading};
  GpiMove(ps, &low);
  GpiBox(ps, DRO_FILL, &high, 0, 0);
}

}  // namespace
}  // namespace zem

using namespace zem;

extern "C" {

ZEM_API BOOLEAN zemk_dwin_draw_aline(WINDOW object, ZEM_POINT to, BOOLEAN arrow_at_start,
                                     BOOLEAN arrow_at_end) {
  POINTL start{}, end{};
  {
    const Drawing drawing{object};
    if (!drawing) return FALSE;
    const HPS ps = drawing.ps();
    const int32_t width = pm_gpi_set_pen(ps, drawing.tools(), drawing.palette());
    if (arrow_at_start || arrow_at_end) GpiQueryCurrentPosition(ps, &start);
    end = drawing.to_pm(to);
    const bool ok = width <= 1 ? GpiLine(ps, &end) != GPI_ERROR : stroke_wide_line(ps, end, width);
    if (!ok) report_platform(kArrowLineFailed);
  }
  if (arrow_at_start) pm_draw_arrowhead(object, end, start);
  if (arrow_at_end) pm_draw_arrowhead(object, start, end);
  return TRUE;
}

ZEM_API BOOLEAN zemk_dwin_draw_text(WINDOW object, int32_t x, int32_t y, const char* text, int32_t count) {
  if (count == 0) return TRUE;
  const Drawing drawing{object};
  if (!drawing) return FALSE;
  ZEM_FONT* font = pm_obj_get_font(object);
  if (font) font_ensure_mapped(font);
  const auto length = count >= 0 ? count : static_cast<int32_t>(std::strlen(text));
  // The baseline lies one row higher on the screen than the point (x, y) would convert to: the glyphs
  // stand on row y - 1 and their descenders start at row y.
  const POINTL base{static_cast<int16_t>(x), drawing.height() - static_cast<int16_t>(y)};
  if (drawing.tools()->opaque_text && font) paint_text_box(drawing, font, base, text, length);
  pm_gpi_set_text_tools(drawing.ps(), drawing.tools(), drawing.palette());
  if (GpiCharStringAt(drawing.ps(), &base, length, text) != GPI_OK) report_platform(kTextFailed);
  return TRUE;
}

ZEM_API int32_t zemk_dwin_get_text_width(WINDOW object, const char* text, int32_t count) {
  const Drawing drawing{object};
  if (!drawing) return 0;
  if (ZEM_FONT* font = pm_obj_get_font(object)) font_ensure_mapped(font);
  if (count == -1) count = static_cast<int32_t>(std::strlen(text));
  POINTL box[TXTBOX_COUNT];
  if (!GpiQueryTextBox(drawing.ps(), count, text, TXTBOX_COUNT, box)) {
    report_platform(kTextBoxFailed);
    return 0;
  }
  return box[TXTBOX_CONCAT].x;
}

ZEM_API BOOLEAN zemk_dwin_scroll_rect(WINDOW object, const ZEM_RECT* rect, int32_t dx, int32_t dy) {
  if (!pm_obj_require_kind(object, WK_MASK_DRAWABLE)) return FALSE;
  // Pixmaps and print windows have no PM window to scroll, nor a caret.
  if (!(object->kind & WK_MASK_WINDOW) || !object->client) return FALSE;
  ZEM_RECT area;
  if (!zemv_rect_intersect(&area, rect, &object->clip)) return FALSE;
  const int32_t w = area.right - area.left, h = area.bottom - area.top;
  if (dx < -w || dx > w || dy < -h || dy > h) {
    zemk_dwin_invalidate_rect(object, &area);
  } else {
    WinUpdateWindow(object->client);
    const int32_t height = pm_ps_height(object);
    const RECTL pm{area.left, height - area.bottom, area.right, height - area.top};
    if (WinScrollWindow(object->client, dx, -dy, &pm, &pm, 0, nullptr, SW_INVALIDATERGN) == RGN_ERROR)
      report(kScrollFailed);
  }
  WinUpdateWindow(object->client);
  return pm_caret_sync(object, TRUE);
}

ZEM_API BOOLEAN zemk_dwin_draw_icon(WINDOW object, int32_t x, int32_t y, int32_t id) {
  const Drawing drawing{object};
  if (!drawing) return FALSE;
  const HPS ps = drawing.ps();
  pm_gpi_set_mix(ps, MODE_OVERPAINT);
  const HBITMAP bitmap = GpiLoadBitmap(ps, 0, static_cast<ULONG>(id), 0, 0);
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  if (!bitmap || !GpiQueryBitmapInfoHeader(bitmap, &header)) {
    report_platform(kIconNotLoaded, object);
  } else {
    const auto cx = static_cast<LONG>(header.cx), cy = static_cast<LONG>(header.cy);
    const int32_t height = drawing.height();
    const POINTL points[4] = {{x, height - (y + cy)}, {x + cx - 1, height - y - 1}, {0, 0}, {cx, cy}};
    if (GpiWCBitBlt(ps, bitmap, 4, points, ROP_SRCCOPY, BBO_AND) == GPI_ERROR)
      report_platform(kIconBlitFailed, object);
  }
  GpiDeleteBitmap(bitmap);
  return TRUE;
}

}  // extern "C"
