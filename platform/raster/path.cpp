#include "platform/raster/path.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/raster/line_walk.h"
#include "platform/raster/scratch.h"

namespace pm::raster {
namespace {

constexpr double kPi = std::numbers::pi;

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

// Cairo holds coordinates in 24.8 fixed point. A path that reaches further from the area drawn than this
// is first cut down to a box around the area; what lies inside the box is drawn as before.
constexpr double kFar = 1 << 20;

struct Box {
  double x0, y0, x1, y1;
};

bool reaches_far(const Path& path, const Rect& area) {
  return std::any_of(path.points().begin(), path.points().end(), [&](const Path::Vertex& v) {
    return std::abs(v.x - area.x0) > kFar || std::abs(v.y - area.y0) > kFar;
  });
}

// Each figure cut to the box as an area (a polygon clipped edge by edge), for filling.
void cut_area(const Path& path, const Box& box, Path& out) {
  thread_local std::vector<Path::Vertex> a, b;
  const auto points = path.points();
  for (const Path::Figure& f : path.figures()) {
    a.assign(points.begin() + static_cast<ptrdiff_t>(f.first),
             points.begin() + static_cast<ptrdiff_t>(f.first + f.count));
    for (int edge = 0; edge < 4; ++edge) {
      auto inside = [&](const Path::Vertex& v) {
        switch (edge) {
          case 0:
            return v.x >= box.x0;
          case 1:
            return v.x <= box.x1;
          case 2:
            return v.y >= box.y0;
          default:
            return v.y <= box.y1;
        }
      };
      auto cross = [&](const Path::Vertex& p, const Path::Vertex& q) {
        const double t = edge < 2 ? ((edge ? box.x1 : box.x0) - p.x) / (q.x - p.x)
                                  : ((edge == 3 ? box.y1 : box.y0) - p.y) / (q.y - p.y);
        return Path::Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      };
      b.clear();
      for (size_t i = 0; i < a.size(); ++i) {
        const Path::Vertex& p = a[i];
        const Path::Vertex& q = a[(i + 1) % a.size()];
        if (inside(p)) b.push_back(p);
        if (inside(p) != inside(q)) b.push_back(cross(p, q));
      }
      a.swap(b);
    }
    for (size_t i = 0; i < a.size(); ++i) {
      if (i == 0) {
        out.move_to(a[i].x, a[i].y);
      } else {
        out.line_to(a[i].x, a[i].y);
      }
    }
    out.close();
  }
}

// Each figure cut to the box as a line: the parts inside stay joined, a part that leaves the box ends
// there and the next begins where the figure comes back.
void cut_lines(const Path& path, const Box& box, Path& out) {
  const auto points = path.points();
  for (const Path::Figure& f : path.figures()) {
    const size_t n = f.count + (f.closed ? 1 : 0);
    bool open = false;
    for (size_t i = 0; i + 1 < n; ++i) {
      const Path::Vertex p = points[f.first + i], q = points[f.first + (i + 1) % f.count];
      // Liang and Barsky: the part of the segment from p to q within the box.
      double t0 = 0, t1 = 1;
      const double dx = q.x - p.x, dy = q.y - p.y;
      const double pk[4] = {-dx, dx, -dy, dy},
                   qk[4] = {p.x - box.x0, box.x1 - p.x, p.y - box.y0, box.y1 - p.y};
      bool visible = true;
      for (int k = 0; k < 4 && visible; ++k) {
        if (pk[k] == 0) {
          visible = qk[k] >= 0;
        } else if (const double t = qk[k] / pk[k]; pk[k] < 0) {
          t0 = std::max(t0, t);
        } else {
          t1 = std::min(t1, t);
        }
      }
      if (!visible || t0 > t1) {
        open = false;
        continue;
      }
      if (!open || t0 > 0) out.move_to(p.x + dx * t0, p.y + dy * t0);
      out.line_to(p.x + dx * t1, p.y + dy * t1);
      open = t1 == 1;
    }
  }
}

// The path itself, or, when it reaches far, its part near the area, made in scratch.
const Path& near_part(const Path& path, const Rect& area, double margin, bool as_area, Path& scratch) {
  if (!reaches_far(path, area)) return path;
  const Box box{area.x0 - margin, area.y0 - margin, area.x1 + margin, area.y1 + margin};
  scratch.clear();
  try {
    if (as_area) {
      cut_area(path, box, scratch);
    } else {
      cut_lines(path, box, scratch);
    }
  } catch (const std::bad_alloc&) {
    scratch.clear();  // nothing is drawn
  }
  return scratch;
}

thread_local Path t_near;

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
  const Path& near = near_part(path, area, 4, true, t_near);
  if (near.empty() || near.failed()) return;
  render(near, area, [rule](cairo_t* cr) {
    cairo_set_fill_rule(cr, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  });
  mark_edges(near);
  SpanFiller filler(surface, paint);
  t_mask.fill(filler);
}

void stroke_path(Surface& surface, const Path& path, double width, LineEnd end, LineJoin join,
                 const Paint& paint) {
  if (path.empty() || path.failed()) return;
  const double margin = width * (join == LineJoin::Mitre ? 6 : 1) + 2;
  const Rect area = intersect(path_bounds(path, margin), surface.clip_extents());
  if (!t_mask.begin(area)) return;
  const Path& near = near_part(path, area, margin + 4, false, t_near);
  if (near.empty() || near.failed()) return;
  render(near, area, [&](cairo_t* cr) {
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
