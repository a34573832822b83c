// The canvas of raster surfaces: each operation is the drawing engine's own.
#include "platform/gpi/canvas.h"

#include "platform/raster/text.h"

namespace pm::gpi {

// Null lifts the clip altogether, whereas an empty region lets nothing through.
void RasterCanvas::set_clip(const pixman_region32_t* region) {
  if (region) {
    surface_->set_clip(region);
  } else {
    surface_->clear_clip();
  }
}

void RasterCanvas::fill_rect(const Rect& r, const raster::Paint& paint) {
  // The namespace has to be spelled out here and below: inside the class a bare fill_rect would
  // find this member and not the engine's function.
  raster::fill_rect(*surface_, r, paint);
}

// style is passed on by reference, so the dash phase can run on from one line to the next. last
// tells whether the end pixel is drawn.
void RasterCanvas::line(Point a, Point b, bool last, const raster::Paint& paint, raster::LineStyle& style) {
  raster::draw_line(*surface_, a, b, paint, style, last);
}

void RasterCanvas::polyline(std::span<const Point> points, const raster::Paint& paint,
                            raster::LineStyle& style) {
  raster::draw_polyline(*surface_, points, paint, style);
}

void RasterCanvas::box(const Rect& r, int corner_width, int corner_height, const raster::ShapePaint& paint) {
  raster::draw_box(*surface_, r, corner_width, corner_height, paint);
}

void RasterCanvas::ellipse(const Rect& r, const raster::ShapePaint& paint) {
  raster::draw_ellipse(*surface_, r, paint);
}

// style is a pointer here, and GpiPartialArc passes null for a solid line.
void RasterCanvas::arc(const Rect& r, double start, double sweep, const raster::Paint& paint,
                       raster::LineStyle* style) {
  raster::draw_arc(*surface_, r, start, sweep, paint, style);
}

void RasterCanvas::fill_path(const raster::Path& path, raster::FillRule rule, const raster::Paint& paint) {
  raster::fill_path(*surface_, path, rule, paint);
}

// Ends and joins are fixed here, since the Canvas call carries only a width.
void RasterCanvas::stroke_path(const raster::Path& path, double width, const raster::Paint& paint) {
  raster::stroke_path(*surface_, path, width, raster::LineEnd::Flat, raster::LineJoin::Bevel, paint);
}

int RasterCanvas::text(const fonts::Strike& strike, Point origin, std::string_view cp850, uint32_t colour,
                       raster::Mix mix) {
  return raster::draw_text(*surface_, strike, origin, cp850, colour, mix);
}

// The type of the source picks the overload of raster::blit: bits here, a surface in copy, and
// none in blit.
void RasterCanvas::image(const Rect& to, const raster::Bits& bits, const Rect& from,
                         const raster::Blit& how) {
  raster::blit(*surface_, to, bits, from, how);
}

void RasterCanvas::copy(const Rect& to, const raster::Surface& source, const Rect& from,
                        const raster::Blit& how) {
  raster::blit(*surface_, to, source, from, how);
}

void RasterCanvas::blit(const Rect& to, const raster::Blit& how) { raster::blit(*surface_, to, how); }

}  // namespace pm::gpi
