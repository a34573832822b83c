#include "platform/raster/path.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/raster/line_walk.h"
#include "platform/raster/scratch.h"

namespace pm::raster {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The one-bit mask of a path over the part of the clip it may touch, kept per thread and grown only.
class Mask {
 public:
  // Rows of the mask for area r; false when r is empty or memory is short.
  bool begin(const Rect& r) {
    area_ = r;
    stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_A1, r.width());
    const size_t bytes = static_cast<size_t>(stride_) * r.height();
    if (r.empty() || stride_ <= 0 || !grow(bits_, bytes)) return false;
    std::memset(bits_.data(), 0, bytes);
    return true;
  }
  cairo_surface_t* cairo_surface() {
    return cairo_image_surface_create_for_data(bits_.data(), CAIRO_FORMAT_A1, area_.width(), area_.height(),
                                               stride_);
  }
  void set(int x, int y) {
    if (!area_.contains(x, y)) return;
    const int mx = x - area_.x0;
    uint32_t* row = reinterpret_cast<uint32_t*>(bits_.data() + static_cast<size_t>(y - area_.y0) * stride_);
    row[mx >> 5] |= bit(mx);
  }
  bool get(int mx, const uint32_t* row) const { return row[mx >> 5] & bit(mx); }
  // Fills the set pixels as spans.
  void fill(SpanFiller& filler) const {
    for (int y = 0; y < area_.height(); ++y) {
      const uint32_t* row =
          reinterpret_cast<const uint32_t*>(bits_.data() + static_cast<size_t>(y) * stride_);
      int run = -1;
      for (int x = 0; x <= area_.width(); ++x) {
        const bool in = x < area_.width() && get(x, row);
        if (in && run < 0) run = x;
        if (!in && run >= 0) {
          filler.span(area_.y0 + y, area_.x0 + run, area_.x0 + x);
          run = -1;
        }
      }
    }
  }
  const Rect& area() const { return area_; }

 private:
  // Cairo's A1 pixels are bits of 32-bit words in the machine's order: the first pixel is the lowest bit
  // on a little-endian machine.
  static uint32_t bit(int mx) {
    if constexpr (std::endian::native == std::endian::little) return 1u << (mx & 31);
    return 0x80000000u >> (mx & 31);
  }

  Rect area_;
  int stride_ = 0;
  std::vector<uint8_t> bits_;
};

thread_local Mask t_mask;

Rect path_bounds(const Path& path, double margin) {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (const auto& p : path.points()) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  auto clampi = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
  return {clampi(std::floor(x0 - margin)), clampi(std::floor(y0 - margin)),
          clampi(std::ceil(x1 + margin)) + 1, clampi(std::ceil(y1 + margin)) + 1};
}

void trace(cairo_t* cr, const Path& path, const Rect& area) {
  const auto points = path.points();
  for (const Path::Figure& f : path.figures()) {
    for (size_t i = 0; i < f.count; ++i) {
      const auto& p = points[f.first + i];
      const double x = p.x + 0.5 - area.x0, y = p.y + 0.5 - area.y0;
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    if (f.closed) cairo_close_path(cr);
  }
}

// Draws the path into the mask with cairo, unsmoothed; false when cairo could not.
template <class Draw>
bool render(const Path& path, const Rect& area, Draw draw) {
  cairo_surface_t* target = t_mask.cairo_surface();
  cairo_t* cr = cairo_create(target);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  trace(cr, path, area);
  draw(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return ok;
}

// The outline that thin lines would draw, so that filled areas hold their edges as the box and the
// ellipse do.
void mark_edges(const Path& path) {
  const auto points = path.points();
  for (const Path::Figure& f : path.figures()) {
    for (size_t i = 0; i < f.count; ++i) {
      const auto& a = points[f.first + i];
      const auto& b = points[f.first + (i + 1) % f.count];
      Point pa{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y))};
      Point pb{static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))};
      walk_line(pa, pb, true, t_mask.area(), [](int x, int y, int64_t) { t_mask.set(x, y); });
    }
  }
}

}  // namespace

void Path::move_to(double x, double y) {
  try {
    points_.push_back({x, y});
    figures_.push_back({points_.size() - 1, 1, false});
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
}

void Path::line_to(double x, double y) {
  if (figures_.empty() || figures_.back().closed) {
    move_to(x, y);
    return;
  }
  try {
    points_.push_back({x, y});
    ++figures_.back().count;
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
}

void Path::close() {
  if (!figures_.empty()) figures_.back().closed = true;
}

void Path::add_polygon(std::span<const Point> points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      move_to(points[i].x, points[i].y);
    } else {
      line_to(points[i].x, points[i].y);
    }
  }
  close();
}

void Path::arc(const Rect& box, double start, double sweep) {
  const double cx = (box.x0 + box.x1 - 1) / 2.0, cy = (box.y0 + box.y1 - 1) / 2.0;
  const double a = (box.width() - 1) / 2.0, b = (box.height() - 1) / 2.0;
  sweep = std::min(sweep, 360.0);
  const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(sweep) / 360 * (a + b) * 2)));
  for (int i = 0; i <= steps; ++i) {
    const double t = (start + sweep * i / steps) * kPi / 180;
    line_to(cx + a * std::cos(t), cy - b * std::sin(t));
  }
}

void fill_path(Surface& surface, const Path& path, FillRule rule, const Paint& paint) {
  if (path.empty() || path.failed()) return;
  const Rect area = intersect(path_bounds(path, 1), surface.clip_extents());
  if (!t_mask.begin(area)) return;
  render(path, area, [rule](cairo_t* cr) {
    cairo_set_fill_rule(cr, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  });
  mark_edges(path);
  SpanFiller filler(surface, paint);
  t_mask.fill(filler);
}

void stroke_path(Surface& surface, const Path& path, double width, LineEnd end, LineJoin join,
                 const Paint& paint) {
  if (path.empty() || path.failed()) return;
  const double margin = width * (join == LineJoin::Mitre ? 6 : 1) + 2;
  const Rect area = intersect(path_bounds(path, margin), surface.clip_extents());
  if (!t_mask.begin(area)) return;
  render(path, area, [&](cairo_t* cr) {
    cairo_set_line_width(cr, std::max(1.0, width));
    cairo_set_line_cap(cr, end == LineEnd::Round    ? CAIRO_LINE_CAP_ROUND
                           : end == LineEnd::Square ? CAIRO_LINE_CAP_SQUARE
                                                    : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                            : join == LineJoin::Mitre ? CAIRO_LINE_JOIN_MITER
                                                      : CAIRO_LINE_JOIN_BEVEL);
    cairo_stroke(cr);
  });
  SpanFiller filler(surface, paint);
  t_mask.fill(filler);
}

}  // namespace pm::raster
