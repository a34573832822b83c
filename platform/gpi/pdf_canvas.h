// A canvas on the PDF page of a printer context. Its pixels are the printer's dots; each operation
// becomes vector marks at those dots, and text becomes glyph runs of the same faces, at the same
// advances, as the raster engine draws, so that it can be selected and searched in the document.
//
// PDF composes colours but has no raster operations. A mix or raster operation whose result does not
// depend on the destination (overpaint, its inverse, black, white, and every combination of pattern and
// source alone) comes out exactly; leave alone draws nothing; every other one reads the destination
// (XOR, AND, OR, invert, ...), which PDF cannot, and overpaints with its colour instead.
#pragma once

#include <pixman.h>

#include "platform/gpi/canvas.h"
#include "pm/base.h"

typedef struct _cairo cairo_t;

namespace pm::gpi {

class PdfCanvas final : public Canvas {
 public:
  // A canvas for the printer context printer, whose page is width × height dots. It draws only
  // between the start and the end of a document, on whichever page is current.
  PdfCanvas(HDC printer, int width, int height);
  ~PdfCanvas() override;
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  Rect bounds() const override { return {0, 0, width_, height_}; }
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
  raster::Surface* surface() override { return nullptr; }

 private:
  // A drawing context on the current page, scaled to dots and clipped; null outside a document.
  cairo_t* begin() const;
  void draw_pixels(const Rect& to, const raster::Surface& pixels, const raster::Blit& how);

  HDC printer_;
  int width_;
  int height_;
  bool clipped_ = false;
  pixman_region32_t clip_;
};

}  // namespace pm::gpi
