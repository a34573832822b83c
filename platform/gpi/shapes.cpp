// Lines, boxes, arcs and paths. Outside a path each call draws at once; inside one it adds to the
// current figure, in device pixels, and the path is drawn when it is filled or stroked.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gpi/objects.h"
#include "platform/raster/scratch.h"

using namespace pm::gpi;
using pm::raster::Paint;
using pm::raster::ShapePaint;
using PathState = PresentationSpace::PathState;

namespace {

// True only between GpiBeginPath and GpiEndPath; an ended path no longer collects lines.
bool in_path(const PresentationSpace& ps) { return ps.path_state == PathState::Open; }
bool invisible(const PresentationSpace& ps) { return ps.line_type == LINETYPE_INVISIBLE; }

// Starts a figure at the current position when none is open.
void begin_figure(PresentationSpace& ps) {
  // The figure starts at the position before the line, so callers must update ps.position only
  // after adding to the path.
  if (ps.figure_open) return;
  const Point p = to_device(ps, ps.position);
  ps.path.move_to(p.x, p.y);
  ps.figure_open = true;
}

void add_line(PresentationSpace& ps, POINTL to) {
  begin_figure(ps);
  const Point p = to_device(ps, to);
  ps.path.line_to(p.x, p.y);
}

// The ellipse around a centre by the arc parameters scaled by a 16.16 multiplier, as the inclusive box
// of its pixels; empty when either axis is 0.
Rect ellipse_box(const PresentationSpace& ps, POINTL centre, FIXED multiplier) {
  // Adding 0x8000 before the shift rounds to the nearest pixel: lP 3 with multiplier 1.5 (0x18000)
  // is 4.5 and becomes 5. The box then runs from c.x - 5 to c.x + 6, eleven pixels with the centre
  // in the middle.
  const int64_t p = std::llabs((int64_t{ps.arc.lP} * multiplier + 0x8000) >> 16);
  const int64_t q = std::llabs((int64_t{ps.arc.lQ} * multiplier + 0x8000) >> 16);
  // An axis above 2^28 is treated like a missing one and gives the empty box too.
  if (p == 0 || q == 0 || p > (1 << 28) || q > (1 << 28)) return {};
  const Point c = to_device(ps, centre);
  return {static_cast<int>(c.x - p), static_cast<int>(c.y - q), static_cast<int>(c.x + p + 1),
          static_cast<int>(c.y + q + 1)};
}

double degrees(FIXED angle) { return angle / 65536.0; }

bool valid_control(LONG control) {
  return control == DRO_FILL || control == DRO_OUTLINE || control == DRO_OUTLINEFILL;
}

// The fill and outline of a closed shape by DRO_ flags; paints live in the caller's storage.
ShapePaint shape_paint(PresentationSpace& ps, LONG control, Paint& fill, Paint& outline) {
  // The result points at fill, outline and the space's style, so all three must live until the
  // drawing call has returned.
  ShapePaint paint;
  if (control & DRO_FILL) {
    fill = area_paint(ps);
    paint.fill = &fill;
  }
  // An invisible line type drops the outline but leaves the fill.
  if ((control & DRO_OUTLINE) && !invisible(ps)) {
    outline = line_paint(ps);
    paint.outline = &outline;
    if (!ps.style.solid()) paint.style = &ps.style;
  }
  return paint;
}

}  // namespace

// Inside a path the line is added whatever its type; outside one an invisible line draws nothing
// but still moves the position. If no canvas can be had, the position stays where it was.
LONG GpiLine(HPS hps, const POINTL* point) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !point) return GPI_ERROR;
  if (in_path(*ps)) {
    add_line(*ps, *point);
  } else if (!invisible(*ps)) {
    Canvas* canvas = prepare(*ps);
    if (!canvas) return GPI_ERROR;
    canvas->line(to_device(*ps, ps->position), to_device(*ps, *point), true, line_paint(*ps), ps->style);
  }
  ps->position = *point;
  return GPI_OK;
}

LONG GpiPolyLine(HPS hps, LONG count, const POINTL* points) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || count < 0 || (count && !points)) return GPI_ERROR;
  if (count == 0) return GPI_OK;
  if (in_path(*ps)) {
    for (LONG i = 0; i < count; ++i) add_line(*ps, points[i]);
  } else if (!invisible(*ps)) {
    Canvas* canvas = prepare(*ps);
    if (!canvas) return GPI_ERROR;
    // The buffer is kept for each thread and reused, which spares an allocation per call. It holds
    // count + 1 points because the line starts at the current position: two points given make
    // three.
    thread_local std::vector<Point> scratch;
    Point* device = pm::raster::grow(scratch, static_cast<size_t>(count) + 1);
    if (!device) return GPI_ERROR;
    device[0] = to_device(*ps, ps->position);
    for (LONG i = 0; i < count; ++i) device[i + 1] = to_device(*ps, points[i]);
    canvas->polyline({device, static_cast<size_t>(count) + 1}, line_paint(*ps), ps->style);
  }
  // The early return for a count of 0 keeps this index from being -1.
  ps->position = points[count - 1];
  return GPI_OK;
}

LONG GpiBox(HPS hps, LONG control, const POINTL* corner, LONG hround, LONG vround) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !corner || !valid_control(control) || hround < 0 || vround < 0) return GPI_ERROR;
  if (in_path(*ps)) {
    const POINTL from = ps->position;
    // Clearing the flag makes begin_figure start a new figure, so the box does not join on to
    // lines already in the path.
    ps->figure_open = false;
    begin_figure(*ps);
    add_line(*ps, {corner->x, from.y});
    add_line(*ps, *corner);
    add_line(*ps, {from.x, corner->y});
    // Three lines are added and closing the figure supplies the fourth side. The current position
    // does not move, inside a path or outside.
    ps->path.close();
    ps->figure_open = false;
    return GPI_OK;
  }
  Canvas* canvas = prepare(*ps);
  if (!canvas) return GPI_ERROR;
  Paint fill, outline;
  const ShapePaint paint = shape_paint(*ps, control, fill, outline);
  // One zero radius is enough to make the corners square, so the other is then dropped as well.
  const bool square = hround == 0 || vround == 0;
  const Rect r = inclusive_rect(*ps, ps->position, *corner);
  // With no outline a square box is a plain rectangle. When an invisible line type leaves neither
  // outline nor fill, nothing is drawn and the call still succeeds.
  if (square && !paint.outline) {
    if (paint.fill) canvas->fill_rect(r, *paint.fill);
  } else {
    canvas->box(r, square ? 0 : hround, square ? 0 : vround, paint);
  }
  return GPI_OK;
}

LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !valid_control(control) || multiplier < 0) return GPI_ERROR;
  const Rect box = ellipse_box(*ps, ps->position, multiplier);
  // An empty ellipse succeeds without adding to the path or needing a canvas.
  if (box.empty()) return GPI_OK;
  if (in_path(*ps)) {
    // The figure has to start on the ellipse itself, at angle 0, and not at the current position,
    // which is the centre.
    const Point start = pm::raster::arc_point(box, 0);
    ps->path.move_to(start.x, start.y);
    ps->path.arc(box, 0, 360);
    ps->path.close();
    ps->figure_open = false;
    return GPI_OK;
  }
  Canvas* canvas = prepare(*ps);
  if (!canvas) return GPI_ERROR;
  Paint fill, outline;
  canvas->ellipse(box, shape_paint(*ps, control, fill, outline));
  return GPI_OK;
}

// Joins the current position to the start of the arc by a line and ends at the arc's last point.
// With an empty box, the start and the end both become the centre, so only the line remains.
LONG GpiPartialArc(HPS hps, const POINTL* centre, FIXED multiplier, FIXED start, FIXED sweep) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !centre || multiplier < 0) return GPI_ERROR;
  const Rect box = ellipse_box(*ps, *centre, multiplier);
  const Point from = to_device(*ps, ps->position);
  const Point first = box.empty() ? to_device(*ps, *centre) : pm::raster::arc_point(box, degrees(start));
  const Point last = box.empty() ? first : pm::raster::arc_point(box, degrees(start) + degrees(sweep));
  if (in_path(*ps)) {
    begin_figure(*ps);
    if (box.empty()) {
      ps->path.line_to(first.x, first.y);
    } else {
      ps->path.arc(box, degrees(start), degrees(sweep));
    }
  } else if (!invisible(*ps)) {
    Canvas* canvas = prepare(*ps);
    if (!canvas) return GPI_ERROR;
    const Paint paint = line_paint(*ps);
    // The arc draws its own first pixel, so the line stops short of it.
    const bool arc_drawn = !box.empty() && sweep != 0;
    // With a zero sweep or an empty box no arc follows, and the line draws its own end pixel.
    // Otherwise drawing that pixel twice would undo it under a mix such as XOR.
    canvas->line(from, first, !arc_drawn, paint, ps->style);
    if (arc_drawn)
      canvas->arc(box, degrees(start), degrees(sweep), paint, ps->style.solid() ? nullptr : &ps->style);
  }
  // The end is known in device pixels, so it is turned back into page coordinates for the next
  // call to start from.
  ps->position = to_page(*ps, last);
  return GPI_OK;
}

// Beginning again after GpiEndPath discards a path that was never drawn; only a path still open is
// refused.
BOOL GpiBeginPath(HPS hps, LONG id) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || id != 1 || in_path(*ps)) return FALSE;
  ps->path.clear();
  ps->path_state = PathState::Open;
  ps->figure_open = false;
  return TRUE;
}

// Succeeds even when no figure is open, in which case the path is left as it is.
BOOL GpiCloseFigure(HPS hps) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !in_path(*ps)) return FALSE;
  if (ps->figure_open) ps->path.close();
  ps->figure_open = false;
  return TRUE;
}

// A figure left open is not closed here. The path waits in the Ended state until finish_path takes
// it or a new one begins.
BOOL GpiEndPath(HPS hps) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || !in_path(*ps)) return FALSE;
  ps->path_state = PathState::Ended;
  ps->figure_open = false;
  return TRUE;
}

namespace {

// Draws the ended path with draw, then discards it.
template <class Draw>
LONG finish_path(HPS hps, LONG id, Draw draw) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps || id != 1 || ps->path_state != PathState::Ended) return GPI_ERROR;
  // The state is reset before drawing, so the path is used up even if drawing fails, and a second
  // fill or stroke of it returns GPI_ERROR.
  ps->path_state = PathState::None;
  LONG result = GPI_OK;
  // An empty path succeeds without needing a canvas.
  if (!ps->path.empty()) {
    Canvas* canvas = prepare(*ps);
    if (canvas && !ps->path.failed()) {
      draw(*ps, *canvas);
    } else {
      result = GPI_ERROR;
    }
  }
  ps->path.clear();
  return result;
}

}  // namespace

LONG GpiFillPath(HPS hps, LONG id, LONG options) {
  // Checked before finish_path, so a wrong option leaves the ended path in place for another try.
  if (options != FPATH_ALTERNATE && options != FPATH_WINDING) return GPI_ERROR;
  const auto rule =
      options == FPATH_WINDING ? pm::raster::FillRule::Winding : pm::raster::FillRule::Alternate;
  return finish_path(hps, id, [rule](PresentationSpace& ps, Canvas& canvas) {
    canvas.fill_path(ps.path, rule, area_paint(ps));
  });
}

LONG GpiStrokePath(HPS hps, LONG id, ULONG options) {
  if (options != 0) return GPI_ERROR;
  return finish_path(hps, id, [](PresentationSpace& ps, Canvas& canvas) {
    // The stroke is painted as an area, so it takes the pattern as well as the colours.
    canvas.stroke_path(ps.path, ps.line_width > 0 ? ps.line_width : 1, area_paint(ps));
  });
}
