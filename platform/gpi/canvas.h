// What a presentation space draws on. Coordinates are the device's pixels with y growing downward from
// the top-left corner (the presentation space turns its own y-up coordinates into these). A canvas is a
// raster (a bitmap, a window's back buffer) or, for printing, a PDF page; every operation is one that a
// vector page can also carry out: rectangles and spans, thin lines, shapes, paths, glyph runs, images.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fonts/glyph_cache.h"
#include "platform/raster/blit.h"
#include "platform/raster/line.h"
#include "platform/raster/paint.h"
#include "platform/raster/path.h"
#include "platform/raster/shape.h"
#include "platform/raster/surface.h"

namespace pm::gpi {

using raster::Point;
using raster::Rect;

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The device's pixels: {0, 0, width, height}.
  virtual Rect bounds() const = 0;
  // Limits all later drawing to a region of device pixels; null: the whole device.
  virtual void set_clip(const pixman_region32_t* region) = 0;

  virtual void fill_rect(const Rect& r, const raster::Paint& paint) = 0;
  // A line from a to b, b itself drawn only when last is set; the style's phase moves on.
  virtual void line(Point a, Point b, bool last, const raster::Paint& paint, raster::LineStyle& style) = 0;
  virtual void polyline(std::span<const Point> points, const raster::Paint& paint,
                        raster::LineStyle& style) = 0;
  virtual void box(const Rect& r, int corner_width, int corner_height, const raster::ShapePaint& paint) = 0;
  virtual void ellipse(const Rect& r, const raster::ShapePaint& paint) = 0;
  virtual void arc(const Rect& r, double start, double sweep, const raster::Paint& paint,
                   raster::LineStyle* style) = 0;
  virtual void fill_path(const raster::Path& path, raster::FillRule rule, const raster::Paint& paint) = 0;
  virtual void stroke_path(const raster::Path& path, double width, const raster::Paint& paint) = 0;
  // A run of code page 850 glyphs with its baseline's left end at origin; gives the advance.
  virtual int text(const fonts::Strike& strike, Point origin, std::string_view cp850, uint32_t colour,
                   raster::Mix mix) = 0;
  // An image (bits of any depth) scaled from a rectangle of its own into one of the device.
  virtual void image(const Rect& to, const raster::Bits& bits, const Rect& from, const raster::Blit& how) = 0;
  // The same from the pixels of a raster (a bitmap, this canvas's own for scrolling).
  virtual void copy(const Rect& to, const raster::Surface& source, const Rect& from,
                    const raster::Blit& how) = 0;
  // A raster operation without source.
  virtual void blit(const Rect& to, const raster::Blit& how) = 0;

  // The pixels behind a raster canvas, to blit from or read back; null for a page.
  virtual raster::Surface* surface() = 0;

  // Which clip was set last (see PresentationSpace::clip_stamp), so that a presentation space sets its
  // clip only when another one has drawn here since.
  uint64_t clip_stamp = 0;
};

// A canvas on a raster surface, which it does not own.
class RasterCanvas final : public Canvas {
 public:
  explicit RasterCanvas(raster::Surface* surface) : surface_(surface) {}

  Rect bounds() const override { return surface_->bounds(); }
  void set_clip(const pixman_region32_t* region) override;
  void fill_rect(const Rect& r, const raster::Paint& paint) override;
  void line(Point a, Point b, bool last, const raster::Paint& paint, raster::LineStyle& style) override;
  void polyline(std::span<const Point> points, const raster::Paint& paint, raster::LineStyle& style) override;
  void box(const Rect& r, int corner_width, int corner_height, const raster::ShapePaint& paint) override;
  void ellipse(const Rect& r, const raster::ShapePaint& paint) override;
  void arc(const Rect& r, double start, double sweep, const raster::Paint& paint,
           raster::LineStyle* style) override;
  void fill_path(const raster::Path& path, raster::FillRule rule, const raster::Paint& paint) override;
  void stroke_path(const raster::Path& path, double width, const raster::Paint& paint) override;
  int text(const fonts::Strike& strike, Point origin, std::string_view cp850, uint32_t colour,
           raster::Mix mix) override;
  void image(const Rect& to, const raster::Bits& bits, const Rect& from, const raster::Blit& how) override;
  void copy(const Rect& to, const raster::Surface& source, const Rect& from,
            const raster::Blit& how) override;
  void blit(const Rect& to, const raster::Blit& how) override;
  raster::Surface* surface() override { return surface_; }

 private:
  raster::Surface* surface_;
};

}  // namespace pm::gpi
