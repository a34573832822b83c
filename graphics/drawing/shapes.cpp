// Shapes drawn with an object's tools: rectangles, rounded rectangles, ellipses, arcs, pie slices,
// polygons, polylines and lines, and the current position.
//
// A shape is filled first, then outlined: a thin pen by the GPI call itself, a wide one as a stroked
// path whose pattern stands for the pen's style. A box or ellipse whose pen and brush agree is one
// call that does both.
#include <cmath>
#include <cstdlib>

#include "graphics/drawing/drawing_state.h"
#include "graphics/drawing/primitives.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/win.h"
#include "window/records/window_record.h"
#include "zem/mem.h"

namespace zem {
namespace {

constexpr Unit kUnit{"pdraw"};
constexpr Report kNegativeCount = kUnit.fatal(0x34794D, 628);
constexpr Report kOvalParamsFailed = kUnit.fatal(0x34794E, 754);
constexpr Report kOvalFailed = kUnit.fatal(0x34794F, 756);
constexpr Report kArcStartParamsFailed = kUnit.fatal(0x347950, 767);
constexpr Report kArcStartFailed = kUnit.fatal(0x347951, 774);
constexpr Report kArcFailed = kUnit.fatal(0x347952, 781);
constexpr Report kPieParamsFailed = kUnit.fatal(0x347953, 792);
constexpr Report kPieFailed = kUnit.fatal(0x347954, 798);
constexpr Report kShapeFailed = kUnit.error(0x72D872, 819);
constexpr Report kFillBeginFailed = kUnit.fatal(0x347955, 900);
constexpr Report kFillCloseFailed = kUnit.fatal(0x347956, 906);
constexpr Report kFillEndFailed = kUnit.fatal(0x347957, 910);
constexpr Report kFillPathFailed = kUnit.fatal(0x347958, 913);
constexpr Report kWideStyle = kUnit.fatal(0x22D887, 959);
constexpr Report kWidePatternFailed = kUnit.fatal(0x34795A, 966);
constexpr Report kStrokeBeginFailed = kUnit.fatal(0x34795B, 969);
constexpr Report kStrokeCloseFailed = kUnit.fatal(0x34795C, 976);
constexpr Report kStrokeEndFailed = kUnit.fatal(0x34795D, 980);
constexpr Report kStrokePathFailed = kUnit.fatal(0x34795E, 982);
constexpr Report kWidthFailed = kUnit.error(0x72D873, 989);
constexpr Report kFillRectFailed = kUnit.error(0x72D874, 1047);
constexpr Report kMoveFailed = kUnit.error(0x72D875, 1264);

enum Shape {
  SHAPE_BOX = 0,
  SHAPE_OVAL = 1,
  SHAPE_LINE = 2,
  SHAPE_POLYLINE = 3,
  SHAPE_POLYGON = 4,
  SHAPE_ARC_START = 5,
  SHAPE_ARC = 6,
  SHAPE_PIE = 7,
};

constexpr FIXED kOne = 0x10000;

// What a shape is drawn from: a rectangle with corners or angle points, or points.
struct ShapeData {
  const ZEM_RECT* rect = nullptr;
  const ZEM_POINT* points = nullptr;
  int32_t count = 0;
  int32_t b = 0, c = 0, d = 0, e = 0;  // corner width and height, or sh, sv, eh, ev
};

// The inclusive PM corners of a rectangle, and the ellipse inscribed in them.
struct Corners {
  POINTL low;   // left, H - bottom
  POINTL high;  // right - 1, H - top - 1
  POINTL centre() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2}; }
  ARCPARAMS ellipse() const { return {(high.x - low.x) / 2, (high.y - low.y) / 2, 0, 0}; }
};

Corners corners_of(const Drawing& drawing, const ZEM_RECT& r) {
  return {{r.left, drawing.height() - r.bottom}, {r.right - 1, drawing.height() - r.top - 1}};
}

bool is_reversed(const ZEM_RECT& r) { return r.left > r.right || r.top > r.bottom; }

// Degrees of the direction (x, y), counter-clockwise from the positive x axis.
float pm_arc_angle(float x, float y) {
  if (std::fabs(x) < 0.05F) {
    if (std::fabs(y) < 0.05F) return 360.0F;
    return y >= 0 ? 90.0F : 270.0F;
  }
  if (std::fabs(y) < 0.05F) return x >= 0 ? 0.0F : 180.0F;
  const float a = std::atan2(y, x) * 57.29578F;
  return a < 0 ? a + 360.0F : a;
}

// 16.16 degrees; the fraction is scaled by 65535.
FIXED pm_fixed_degrees(float degrees) {
  const auto whole = static_cast<int32_t>(degrees);
  const float fraction = std::fabs(degrees) - std::fabs(static_cast<float>(whole));
  const auto part = static_cast<uint32_t>(fraction * 65535.0F) & 0xFFFF;
  return static_cast<FIXED>((static_cast<uint32_t>(whole) << 16) | part);
}

// The start angle and sweep of the arc of r from the direction of (sh, sv) to that of (eh, ev),
// counter-clockwise on the screen, as parametric angles of the ellipse.
void pm_arc_angles(const ZEM_RECT& r, int32_t sh, int32_t sv, int32_t eh, int32_t ev, FIXED* start,
                   FIXED* sweep) {
  const auto width = static_cast<float>(std::abs(r.right - r.left));
  const auto height = static_cast<float>(std::abs(r.bottom - r.top));
  const float cx = static_cast<float>(r.left) + width / 2;
  const float cy = static_cast<float>(r.top) + height / 2;
  // Each offset is scaled by the other axis, so that the ellipse becomes a circle.
  const float from =
      pm_arc_angle((static_cast<float>(sh) - cx) * height, (cy - static_cast<float>(sv)) * width);
  const float to =
      pm_arc_angle((static_cast<float>(eh) - cx) * height, (cy - static_cast<float>(ev)) * width);
  *start = pm_fixed_degrees(from);
  *sweep = pm_fixed_degrees(from <= to ? to - from : 360.0F - (from - to));
}

// Converts n toolkit points into the thread's point buffer, grown as needed; NULL when it cannot grow.
POINTL* pm_points_convert(const Drawing& drawing, const ZEM_POINT* points, int32_t n) {
  if (n < 0) return fail(kNegativeCount);
  ThreadDrawing& state = thread_drawing();
  if (n > state.capacity) {
    const auto bytes = static_cast<int32_t>(sizeof(POINTL)) * n;
    void* grown = state.points ? zemv_mem_realloc(state.points, bytes) : zemv_mem_alloc(bytes);
    if (!grown) return nullptr;
    state.points = static_cast<POINTL*>(grown);
    state.capacity = n;
  }
  for (int32_t i = 0; i < n; ++i) state.points[i] = drawing.to_pm(points[i]);
  return state.points;
}

// The ellipse of the arc state's start: angles, parameters and centre; false when the parameters were
// refused.
bool start_arc(const Drawing& drawing, const ShapeData& data, const Corners& k) {
  ArcState& arc = thread_drawing().arc;
  pm_arc_angles(*data.rect, data.b, data.c, data.d, data.e, &arc.start, &arc.sweep);
  const ARCPARAMS params = k.ellipse();
  arc.centre = k.centre();
  return GpiSetArcParams(drawing.ps(), &params);
}

// Issues the GPI calls of one shape with the attributes already set.
void pm_shape_emit(const Drawing& drawing, Shape shape, LONG control, const ShapeData& data) {
  const HPS ps = drawing.ps();
  bool ok = true;
  Corners k{};
  if (data.rect) {
    if (is_reversed(*data.rect)) return;
    k = corners_of(drawing, *data.rect);
  }
  switch (shape) {
    case SHAPE_BOX:
      ok = GpiMove(ps, &k.low) && GpiBox(ps, control, &k.high, data.b, data.c) != GPI_ERROR;
      break;
    case SHAPE_OVAL: {
      const ARCPARAMS params = k.ellipse();
      const POINTL centre = k.centre();
      ok = GpiMove(ps, &centre);
      if (!GpiSetArcParams(ps, &params)) report(kOvalParamsFailed);
      if (GpiFullArc(ps, control, kOne) == GPI_ERROR) report(kOvalFailed);
      break;
    }
    case SHAPE_LINE: {
      const POINTL to = drawing.to_pm(*data.points);
      ok = GpiLine(ps, &to) != GPI_ERROR;
      break;
    }
    case SHAPE_POLYLINE:
    case SHAPE_POLYGON: {
      if (data.count < 1) return;
      const POINTL first = drawing.to_pm(data.points[0]);
      const POINTL* rest = pm_points_convert(drawing, data.points + 1, data.count - 1);
      if (!rest) return;
      ok = GpiMove(ps, &first) && GpiPolyLine(ps, data.count - 1, rest) != GPI_ERROR;
      if (shape == SHAPE_POLYGON) ok = GpiLine(ps, &first) != GPI_ERROR && ok;
      break;
    }
    case SHAPE_ARC_START: {
      if (!start_arc(drawing, data, k)) report(kArcStartParamsFailed);
      const ArcState& arc = thread_drawing().arc;
      ok = GpiMove(ps, &arc.centre);
      const LONG type = GpiQueryLineType(ps);
      GpiSetLineType(ps, LINETYPE_INVISIBLE);
      if (GpiPartialArc(ps, &arc.centre, kOne, arc.start, 0) == GPI_ERROR) report(kArcStartFailed);
      GpiSetLineType(ps, type);
      break;
    }
    case SHAPE_ARC: {
      const ArcState& arc = thread_drawing().arc;
      if (GpiPartialArc(ps, &arc.centre, kOne, arc.start, arc.sweep) == GPI_ERROR) report(kArcFailed);
      break;
    }
    case SHAPE_PIE: {
      if (!start_arc(drawing, data, k)) report(kPieParamsFailed);
      const ArcState& arc = thread_drawing().arc;
      ok = GpiMove(ps, &arc.centre);
      if (GpiPartialArc(ps, &arc.centre, kOne, arc.start, arc.sweep) == GPI_ERROR) report(kPieFailed);
      ok = GpiLine(ps, &arc.centre) != GPI_ERROR && ok;
      break;
    }
  }
  if (!ok) report_platform(kShapeFailed);
}

// Fills a polygon or pie as a path: PM fills no other figure of lines.
bool fill_path(const Drawing& drawing, Shape shape, const ShapeData& data) {
  const HPS ps = drawing.ps();
  const bool width_ok = GpiSetLineWidthGeom(ps, 1);
  if (!GpiBeginPath(ps, 1)) report(kFillBeginFailed);
  pm_shape_emit(drawing, shape, 0, data);
  if (shape == SHAPE_POLYGON && !GpiCloseFigure(ps)) report(kFillCloseFailed);
  if (!GpiEndPath(ps)) report(kFillEndFailed);
  if (GpiFillPath(ps, 1, FPATH_ALTERNATE) == GPI_ERROR) report(kFillPathFailed);
  return width_ok;
}

// The area pattern that stands for a wide pen's style; -1 for a style without one.
LONG wide_pattern(PEN_STYLE style) {
  switch (style) {
    case LINE_SOLID:
      return PATSYM_SOLID;
    case LINE_DOT:
      return PATSYM_DENSE6;
    case LINE_LONGDASH:
      return PATSYM_DENSE3;
    default:
      return -1;
  }
}

// Outlines a shape with a pen of width 2 or more, as a stroked path; false when the width or pattern
// set was refused.
bool stroke_wide(const Drawing& drawing, Shape shape, const ShapeData& data, int32_t width) {
  const HPS ps = drawing.ps();
  const CPEN& pen = drawing.tools()->pen;
  bool ok = GpiSetLineWidthGeom(ps, width) && GpiSetPatternSet(ps, LCID_DEFAULT);
  const LONG symbol = wide_pattern(pen.style);
  if (symbol < 0) {
    report(kWideStyle);
  } else if (!GpiSetPattern(ps, symbol) ||
             (pen.pattern == PAT_ALTERNATE && !GpiSetPattern(ps, PATSYM_HALFTONE))) {
    report(kWidePatternFailed);
  }
  if (!GpiBeginPath(ps, 1)) report(kStrokeBeginFailed);
  pm_shape_emit(drawing, shape, DRO_OUTLINE, data);
  if (shape == SHAPE_POLYGON && !GpiCloseFigure(ps)) report(kStrokeCloseFailed);
  if (!GpiEndPath(ps)) report(kStrokeEndFailed);
  if (GpiStrokePath(ps, 1, 0) == GPI_ERROR) report(kStrokePathFailed);
  return ok;
}

bool is_single_call(const DRAW_CTOOLS& tools, Shape shape) {
  return (shape == SHAPE_BOX || shape == SHAPE_OVAL) && tools.pen.color == tools.brush.color &&
         tools.pen.width <= 1 && tools.pen.pattern != PAT_INVISIBLE;
}

bool is_filled(Shape shape) { return shape != SHAPE_LINE && shape != SHAPE_POLYLINE && shape != SHAPE_ARC; }

// Draws a shape of an object's tools: fill, then outline. FALSE without a presentation space.
BOOLEAN pm_draw_shape(WINDOW object, Shape shape, const ShapeData& data) {
  const Drawing drawing{object};
  if (!drawing) return FALSE;
  const HPS ps = drawing.ps();
  const DRAW_CTOOLS& tools = *drawing.tools();
  bool ok = true;
  if (is_single_call(tools, shape)) {
    const LONG control = pm_gpi_set_brush(ps, &tools, drawing.palette()) ? DRO_OUTLINEFILL : DRO_OUTLINE;
    pm_gpi_set_pen(ps, &tools, drawing.palette());
    pm_shape_emit(drawing, shape, control, data);
  } else {
    if (is_filled(shape) && pm_gpi_set_brush(ps, &tools, drawing.palette())) {
      if (shape == SHAPE_POLYGON || shape == SHAPE_PIE)
        ok = fill_path(drawing, shape, data);
      else
        pm_shape_emit(drawing, shape, DRO_FILL, data);
    }
    if (shape == SHAPE_ARC) pm_shape_emit(drawing, SHAPE_ARC_START, DRO_OUTLINE, data);
    const int32_t width = pm_gpi_set_pen(ps, &tools, drawing.palette());
    if (width == 1) pm_shape_emit(drawing, shape, DRO_OUTLINE, data);
    if (width > 1) ok = stroke_wide(drawing, shape, data, width) && ok;
  }
  if (!ok) report_platform(kWidthFailed);
  pm_gpi_free_pattern();
  return TRUE;
}

ShapeData rect_data(const ZEM_RECT* rect, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0) {
  ShapeData data;
  data.rect = rect;
  data.b = b;
  data.c = c;
  data.d = d;
  data.e = e;
  return data;
}

ShapeData point_data(const ZEM_POINT* points, int32_t count) {
  ShapeData data;
  data.points = points;
  data.count = count;
  return data;
}

// A rectangle that needs no shape: a solid fill or an inversion of exactly its pixels. False when the
// tools ask for the general path.
bool fill_rect_directly(const Drawing& drawing, const ZEM_RECT& rect) {
  const DRAW_CTOOLS& tools = *drawing.tools();
  if (tools.pen.pattern != PAT_INVISIBLE || tools.brush.pattern != PAT_SOLID) return false;
  const bool black = (tools.brush.color & 0xFFFFFF) == 0;
  if (!(black && tools.mode == MODE_NOTXORSRC) && tools.mode != MODE_OVERPAINT) return false;
  if (is_reversed(rect)) return true;
  const RECTL r = drawing.to_pm(rect);
  if (tools.mode != MODE_OVERPAINT) {
    WinInvertRect(drawing.ps(), &r);
  } else if (!WinFillRect(drawing.ps(), &r, pm_color_value(drawing.palette(), tools.brush.color))) {
    report_platform(kFillRectFailed);
  }
  return true;
}

}  // namespace
}  // namespace zem

using namespace zem;

extern "C" {

ZEM_API BOOLEAN zemk_dwin_draw_rect(WINDOW object, const ZEM_RECT* rect) {
  const Drawing drawing{object};
  if (!drawing) return FALSE;
  return fill_rect_directly(drawing, *rect) || pm_draw_shape(object, SHAPE_BOX, rect_data(rect));
}

ZEM_API BOOLEAN zemk_dwin_draw_roundrect(WINDOW object, const ZEM_RECT* rect, int32_t corner_width,
                                         int32_t corner_height) {
  return pm_draw_shape(object, SHAPE_BOX, rect_data(rect, corner_width, corner_height));
}

ZEM_API BOOLEAN zemk_dwin_draw_oval(WINDOW object, const ZEM_RECT* rect) {
  return pm_draw_shape(object, SHAPE_OVAL, rect_data(rect));
}

ZEM_API BOOLEAN zemk_dwin_draw_arc(WINDOW object, const ZEM_RECT* rect, int32_t sh, int32_t sv, int32_t eh,
                                   int32_t ev) {
  return pm_draw_shape(object, SHAPE_ARC, rect_data(rect, sh, sv, eh, ev));
}

ZEM_API BOOLEAN zemk_dwin_draw_pie(WINDOW object, const ZEM_RECT* rect, int32_t sh, int32_t sv, int32_t eh,
                                   int32_t ev) {
  return pm_draw_shape(object, SHAPE_PIE, rect_data(rect, sh, sv, eh, ev));
}

ZEM_API BOOLEAN zemk_dwin_draw_polyline(WINDOW object, const ZEM_POINT* points, int32_t count) {
  return pm_draw_shape(object, SHAPE_POLYLINE, point_data(points, count));
}

ZEM_API BOOLEAN zemk_dwin_draw_polygon(WINDOW object, const ZEM_POINT* points, int32_t count) {
  return pm_draw_shape(object, SHAPE_POLYGON, point_data(points, count));
}

ZEM_API BOOLEAN zemk_dwin_draw_line(WINDOW object, ZEM_POINT to) {
  return pm_draw_shape(object, SHAPE_LINE, point_data(&to, 1));
}

ZEM_API BOOLEAN zemk_dwin_draw_set_pos(WINDOW object, ZEM_POINT point) {
  const Drawing drawing{object};
  if (!drawing) return FALSE;
  const POINTL at = drawing.to_pm(point);
  if (!GpiMove(drawing.ps(), &at)) report_platform(kMoveFailed);
  return TRUE;
}

}  // extern "C"
