#include "platform/raster/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/raster/scratch.h"

namespace pm::raster {
namespace {

constexpr double kPi = std::numbers::pi;

// std::floor without the call into the maths library, for values well inside 64 bits.
int64_t floor_of(double v) {
  const auto t = static_cast<int64_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}

// One span on each row of a shape: pixels l..r (inclusive); l > r on rows the shape does not cross.
struct Row {
  int l, r;
  bool empty() const { return l > r; }
};

// Rows of the ellipse that fills a box. The edge of the ellipse lies 0.4 pixel outside the outermost
// pixel centres, which keeps small circles round and symmetric and every edge row non-empty.
class EllipseRows {
 public:
  explicit EllipseRows(const Rect& box)
      : box_(box),
        c2x_(int64_t{box.x0} + box.x1 - 1),
        c2y_(int64_t{box.y0} + box.y1 - 1),
        a_(static_cast<double>(box.width()) / 2.0 - 0.1),
        b_(static_cast<double>(box.height()) / 2.0 - 0.1) {}

  // Row y and row mirror_sum() - y are the same.
  int64_t mirror_sum() const { return c2y_; }

  Row operator()(int y) const {
    if (y < box_.y0 || y >= box_.y1) return {1, 0};
    const double dy = (2.0 * y - static_cast<double>(c2y_)) / 2.0 / b_;
    const double hw = a_ * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    auto r = floor_of((static_cast<double>(c2x_) + 2.0 * hw) / 2.0);
    // At least the middle pixel (or two); the shift halves rounding down, also below zero.
    r = std::clamp<int64_t>(r, (c2x_ + 1) >> 1, box_.x1 - 1);
    return {static_cast<int>(c2x_ - r), static_cast<int>(r)};
  }

 private:
  Rect box_;
  int64_t c2x_, c2y_;
  double a_, b_;
};

class BoxRows {
 public:
  BoxRows(const Rect& box, int cw, int ch)
      : box_(box),
        cw_(static_cast<int>(std::min<int64_t>(cw, box.width()))),
        ch_(static_cast<int>(std::min<int64_t>(ch, box.height()))),
        corner_({0, 0, cw_, ch_}) {
    if (cw_ < 2 || ch_ < 2) cw_ = ch_ = 0;
  }

  int64_t mirror_sum() const { return int64_t{box_.y0} + box_.y1 - 1; }

  Row operator()(int y) const {
    if (y < box_.y0 || y >= box_.y1) return {1, 0};
    const int64_t k = std::min<int64_t>(int64_t{y} - box_.y0, int64_t{box_.y1} - 1 - y);
    const int inset = k < ch_ / 2 ? corner_(static_cast<int>(k)).l : 0;
    return {box_.x0 + inset, box_.x1 - 1 - inset};
  }

 private:
  Rect box_;
  int cw_, ch_;
  EllipseRows corner_;
};

// Which pixels of a row lie on the outline: those of the row that have a neighbour above, below, left
// or right outside the shape. They form up to two spans, written into out; the count is returned.
template <class Rows>
int outline_spans(const Rows& rows, int y, Row out[2]) {
  const Row row = rows(y);
  if (row.empty()) return 0;
  const Row up = rows(y - 1), down = rows(y + 1);
  Row inner{row.l + 1, row.r - 1};
  if (up.empty() || down.empty()) {
    inner = {1, 0};
  } else {
    inner = {std::max({inner.l, up.l, down.l}), std::min({inner.r, up.r, down.r})};
  }
  if (inner.empty()) {
    out[0] = row;
    return 1;
  }
  int n = 0;
  if (inner.l > row.l) out[n++] = {row.l, inner.l - 1};
  if (inner.r < row.r) out[n++] = {inner.r + 1, row.r};
  return n;
}

// The pixels inside the outline of a row: the row less its outline spans.
template <class Rows>
Row inner_span(const Rows& rows, int y) {
  const Row row = rows(y), up = rows(y - 1), down = rows(y + 1);
  if (row.empty() || up.empty() || down.empty()) return {1, 0};
  return {std::max({row.l + 1, up.l, down.l}), std::min({row.r - 1, up.r, down.r})};
}

struct Angles {
  double start = 0, sweep = 360;

  bool all() const { return sweep >= 360; }
  bool contains(double t) const {
    double d = std::fmod(t - start, 360.0);
    if (d < 0) d += 360;
    return d <= sweep;
  }
};

// The parametric angle of a pixel of the ellipse of a box, in degrees 0 to 360.
class AngleOf {
 public:
  explicit AngleOf(const Rect& box)
      : c2x_(static_cast<double>(box.x0) + box.x1 - 1),
        c2y_(static_cast<double>(box.y0) + box.y1 - 1),
        a_(static_cast<double>(std::max<int64_t>(1, box.width()))),
        b_(static_cast<double>(std::max<int64_t>(1, box.height()))) {}
  double operator()(int x, int y) const {
    const double t = std::atan2(-(2.0 * y - c2y_) / b_, (2.0 * x - c2x_) / a_) * 180.0 / kPi;
    return t < 0 ? t + 360 : t;
  }

 private:
  double c2x_, c2y_, a_, b_;
};

// Outline pixels one by one, for those drawn only in part: by angle, or by a style along the way.
// Pixels in the gaps of a style take the shape's fill, if it has one, so that a filled shape is whole.
template <class Rows>
void outline_pixels(Surface& surface, const Rect& box, const Rows& rows, const Paint& paint,
                    const Angles& angles, LineStyle* style, const Paint* fill = nullptr) {
  SpanFiller filler(surface, paint);
  const Paint none = Paint::solid(0, Mix::LeaveAlone);
  SpanFiller gap(surface, fill ? *fill : none);
  const AngleOf angle_of(box);
  // Steps along the outline, as far as the angle tells it: the perimeter shared out by angle.
  const double a = static_cast<double>(box.width()) / 2.0, b = static_cast<double>(box.height()) / 2.0;
  const double perimeter = kPi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
  const Rect c = intersect(box, surface.clip_extents());
  for (int y = c.y0; y < c.y1; ++y) {
    Row spans[2];
    const int n = outline_spans(rows, y, spans);
    for (int i = 0; i < n; ++i) {
      for (int x = std::max(spans[i].l, c.x0); x <= std::min(spans[i].r, c.x1 - 1); ++x) {
        const double t = angle_of(x, y);
        if (!angles.contains(t)) continue;
        if (style) {
          LineStyle s = *style;
          s.advance(static_cast<int64_t>((angles.all() ? t : std::fmod(t - angles.start + 360, 360.0)) / 360 *
                                         perimeter));
          if (!s.on()) {
            gap.pixel(x, y);
            continue;
          }
        }
        filler.pixel(x, y);
      }
    }
  }
  if (style) style->advance(static_cast<int64_t>(angles.sweep / 360 * perimeter));
}

// The rows of a shape from y0 - 1 to y1, worked out once: filling and outlining each read them three
// times. The shapes are symmetric top to bottom, so a row already worked out serves its mirror. The
// memory is kept per thread and only grows.
template <class Rows>
class CachedRows {
 public:
  CachedRows(const Rows& rows, int y0, int y1) : y0_(y0 - 1) {
    thread_local std::vector<Row> memory;
    rows_ = grow(memory, static_cast<size_t>(y1) - y0 + 2);
    const int64_t sum = rows.mirror_sum();
    for (int y = y0 - 1; rows_ && y <= y1; ++y) {
      const int64_t mirror = sum - y;
      rows_[y - y0_] = mirror >= y0_ && mirror < y ? rows_[mirror - y0_] : rows(y);
    }
  }
  explicit operator bool() const { return rows_ != nullptr; }
  Row operator()(int y) const { return rows_[y - y0_]; }

 private:
  int y0_;
  Row* rows_;
};

template <class Rows>
void draw_rows(Surface& surface, const Rect& box, const Rows& shape, const ShapePaint& paint) {
  const Rect c = intersect(box, surface.clip_extents());
  if (c.empty()) return;
  const CachedRows<Rows> rows(shape, c.y0, c.y1);
  if (!rows) return;
  const bool styled = paint.outline && paint.style && !paint.style->solid();
  if (paint.fill) {
    SpanFiller fill(surface, *paint.fill);
    for (int y = c.y0; y < c.y1; ++y) {
      const Row row = paint.outline ? inner_span(rows, y) : rows(y);
      if (!row.empty()) fill.span(y, row.l, row.r + 1);
    }
  }
  if (!paint.outline) return;
  if (styled) {
    outline_pixels(surface, box, rows, *paint.outline, Angles{}, paint.style, paint.fill);
    return;
  }
  SpanFiller line(surface, *paint.outline);
  for (int y = c.y0; y < c.y1; ++y) {
    Row spans[2];
    const int n = outline_spans(rows, y, spans);
    for (int i = 0; i < n; ++i) line.span(y, spans[i].l, spans[i].r + 1);
  }
}

}  // namespace

void draw_box(Surface& surface, const Rect& box, int corner_width, int corner_height,
              const ShapePaint& paint) {
  if (box.empty()) return;
  draw_rows(surface, box, BoxRows(box, corner_width, corner_height), paint);
}

void draw_ellipse(Surface& surface, const Rect& box, const ShapePaint& paint) {
  if (box.empty()) return;
  draw_rows(surface, box, EllipseRows(box), paint);
}

void draw_arc(Surface& surface, const Rect& box, double start, double sweep, const Paint& paint,
              LineStyle* style) {
  if (box.empty() || sweep <= 0) return;
  if (sweep >= 360 && (!style || style->solid())) {
    draw_ellipse(surface, box, {nullptr, &paint, nullptr});
    return;
  }
  outline_pixels(surface, box, EllipseRows(box), paint, Angles{start, sweep}, style);
}

void fill_pie(Surface& surface, const Rect& box, double start, double sweep, const Paint& paint) {
  if (box.empty() || sweep <= 0) return;
  const Angles angles{start, sweep};
  const EllipseRows rows(box);
  const AngleOf angle_of(box);
  SpanFiller filler(surface, paint);
  const Rect c = intersect(box, surface.clip_extents());
  for (int y = c.y0; y < c.y1; ++y) {
    const Row row = rows(y);
    int run = -1;
    for (int x = std::max(row.l, c.x0); x <= std::min(row.r, c.x1 - 1) + 1; ++x) {
      const bool in = x <= std::min(row.r, c.x1 - 1) && (angles.all() || angles.contains(angle_of(x, y)));
      if (in && run < 0) run = x;
      if (!in && run >= 0) {
        filler.span(y, run, x);
        run = -1;
      }
    }
  }
}

Point arc_point(const Rect& box, double angle) {
  const double cx = (static_cast<double>(box.x0) + box.x1 - 1) / 2.0;
  const double cy = (static_cast<double>(box.y0) + box.y1 - 1) / 2.0;
  if (box.empty()) return {static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))};
  const double t = angle * kPi / 180.0;
  const double a = static_cast<double>(box.width() - 1) / 2.0,
               b = static_cast<double>(box.height() - 1) / 2.0;
  const Point p{static_cast<int>(std::floor(cx + a * std::cos(t) + 0.5)),
                static_cast<int>(std::floor(cy - b * std::sin(t) + 0.5))};
  // The outline pixel of that row nearest to the point, so that lines drawn to it meet the outline.
  const EllipseRows rows(box);
  Row spans[2];
  const int n = outline_spans(rows, p.y, spans);
  Point best = p;
  int64_t best_distance = INT64_MAX;
  for (int i = 0; i < n; ++i) {
    const int x = std::clamp(p.x, spans[i].l, spans[i].r);
    const int64_t d = std::abs(int64_t{x} - p.x);
    if (d < best_distance) best = {x, p.y}, best_distance = d;
  }
  return best;
}

}  // namespace pm::raster
