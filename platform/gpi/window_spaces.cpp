// Presentation spaces of windows: they draw on the window system's paint target, which they read afresh
// at every drawing call (the window may have moved, its surface been resized), and they report every
// change as damage so that the window system presents it.
#include <algorithm>
#include <climits>

#include "platform/gpi/objects.h"

namespace pm::gpi {

namespace {

// A canvas on the back buffer of the target's surface, clipped to the target's clip.
class WindowCanvas final : public Canvas {
 public:
  explicit WindowCanvas(win::PaintTarget* target) : target_(target) {
    pixman_region32_init(&clip_);
    pixman_region32_init(&seen_);
  }
  ~WindowCanvas() override {
    pixman_region32_fini(&clip_);
    pixman_region32_fini(&seen_);
  }
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;

  // Borrows the buffer and sets the clip: the target's, and within it the space's own when given (whose
  // stamp says when it changed). Nothing is done when buffer and clips are those of the last call, so
  // that drawing in a window costs no more than drawing in a bitmap.
  void refresh(const pixman_region32_t* own, uint64_t own_stamp) {
    const PixelBuffer& buffer = target_->buffer;
    const bool usable = buffer.pixels && buffer.width > 0 && buffer.height > 0;
    uint32_t* pixels = usable ? buffer.pixels : nullptr;
    const bool same_buffer = pixels == pixels_ && surface_.width() == (usable ? buffer.width : 0) &&
                             surface_.height() == (usable ? buffer.height : 0) &&
                             surface_.stride() == (usable ? buffer.stride * 4 : 0);
    const pixman_region32_t* target_clip = target_->clip;
    const uint64_t stamp = own ? own_stamp : 0;
    if (same_buffer && valid_ && stamp == own_stamp_ && (target_clip != nullptr) == had_clip_ &&
        (!target_clip || pixman_region32_equal(&seen_, const_cast<pixman_region32_t*>(target_clip)))) {
      return;
    }
    if (!same_buffer) {
      surface_.borrow(pixels, usable ? buffer.width : 0, usable ? buffer.height : 0,
                      usable ? buffer.stride * 4 : 0);
      pixels_ = pixels;
    }
    valid_ = true;
    own_stamp_ = stamp;
    had_clip_ = target_clip != nullptr;
    if (!target_clip) {
      surface_.set_clip(std::span<const Rect>{});
      return;
    }
    pixman_region32_copy(&seen_, const_cast<pixman_region32_t*>(target_clip));
    if (own) {
      pixman_region32_intersect(&clip_, const_cast<pixman_region32_t*>(own), &seen_);
      surface_.set_clip(&clip_);
    } else {
      surface_.set_clip(&seen_);
    }
  }

  Rect bounds() const override { return surface_.bounds(); }
  void set_clip(const pixman_region32_t*) override {}  // refresh() sets it at every call

  void fill_rect(const Rect& r, const raster::Paint& paint) override {
    raster_.fill_rect(r, paint);
    damaged(r);
  }
  void line(Point a, Point b, bool last, const raster::Paint& paint, raster::LineStyle& style) override {
    raster_.line(a, b, last, paint, style);
    damaged({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
  }
  void polyline(std::span<const Point> points, const raster::Paint& paint,
                raster::LineStyle& style) override {
    raster_.polyline(points, paint, style);
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& p : points)
      r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x + 1), std::max(r.y1, p.y + 1)};
    damaged(r);
  }
  void box(const Rect& r, int corner_width, int corner_height, const raster::ShapePaint& paint) override {
    raster_.box(r, corner_width, corner_height, paint);
    damaged(r);
  }
  void ellipse(const Rect& r, const raster::ShapePaint& paint) override {
    raster_.ellipse(r, paint);
    damaged(r);
  }
  void arc(const Rect& r, double start, double sweep, const raster::Paint& paint,
           raster::LineStyle* style) override {
    raster_.arc(r, start, sweep, paint, style);
    damaged(r);
  }
  void fill_path(const raster::Path& path, raster::FillRule rule, const raster::Paint& paint) override {
    raster_.fill_path(path, rule, paint);
    damaged(extent_of(path, 1));
  }
  void stroke_path(const raster::Path& path, double width, const raster::Paint& paint) override {
    raster_.stroke_path(path, width, paint);
    damaged(extent_of(path, width / 2 + 2));
  }
  int text(const fonts::Strike& strike, Point origin, std::string_view cp850, uint32_t colour,
           raster::Mix mix) override {
    const int advance = raster_.text(strike, origin, cp850, colour, mix);
    // Glyphs may lean past their advance (italic) or start left of the pen: a margin of an em.
    const fonts::Metrics& m = strike.metrics();
    damaged({origin.x - m.em_height, origin.y - m.ascender - 1, origin.x + advance + m.em_height,
             origin.y + m.descender + 1});
    return advance;
  }
  void image(const Rect& to, const raster::Bits& bits, const Rect& from, const raster::Blit& how) override {
    raster_.image(to, bits, from, how);
    damaged(to);
  }
  void copy(const Rect& to, const raster::Surface& source, const Rect& from,
            const raster::Blit& how) override {
    raster_.copy(to, source, from, how);
    damaged(to);
  }
  void blit(const Rect& to, const raster::Blit& how) override {
    raster_.blit(to, how);
    damaged(to);
  }
  raster::Surface* surface() override { return &surface_; }

 private:
  static Rect extent_of(const raster::Path& path, double margin) {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const auto& v : path.points())
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    if (x0 > x1) return {};
    auto limit = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return {limit(x0 - margin), limit(y0 - margin), limit(x1 + margin) + 1, limit(y1 + margin) + 1};
  }
  void damaged(const Rect& r) {
    if (!target_->damage) return;
    const Rect d = intersect(r, surface_.clip_extents());
    if (!d.empty()) target_->damage(target_->context, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
  }

  win::PaintTarget* target_;
  raster::Surface surface_;
  RasterCanvas raster_{&surface_};
  pixman_region32_t clip_;  // the target's and the space's own together
  pixman_region32_t seen_;  // the target's clip at the last call
  uint32_t* pixels_ = nullptr;
  uint64_t own_stamp_ = 0;
  bool had_clip_ = false;
  bool valid_ = false;
};

// Takes the window's place on its surface from the target.
void follow_target(PresentationSpace& ps) {
  const int base_x = ps.target->origin_x, base_y = ps.target->origin_y + ps.target->height;
  if (base_x == ps.base_x && base_y == ps.base_y) return;
  ps.base_x = base_x;
  ps.base_y = base_y;
  clip_changed(ps);
}

}  // namespace

Canvas* prepare_window(PresentationSpace& ps) {
  follow_target(ps);
  auto* canvas = static_cast<WindowCanvas*>(ps.window_canvas.get());
  const pixman_region32_t* own = ps.clip ? device_clip(ps) : nullptr;  // brings clip_stamp up to date
  canvas->refresh(own, ps.clip_stamp);
  return canvas;
}

}  // namespace pm::gpi

namespace pm::win {

using namespace pm::gpi;

HPS gpi_create_window_ps(PaintTarget* target) {
  if (!target) return 0;
  auto ps = new_presentation_space();
  ps->target = target;
  ps->window_canvas = std::make_unique<WindowCanvas>(target);
  ps->canvas = ps->window_canvas.get();
  ps->page = display_size();
  PresentationSpace* raw = ps.get();
  raw->base_x = target->origin_x;
  raw->base_y = target->origin_y + target->height;
  // Its device context answers the display's capabilities and goes with it.
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = kWindowContext;
  const HDC hdc = device_contexts().add(std::move(dc));
  raw->dc = hdc;
  const HPS handle = hdc ? presentation_spaces().add(std::move(ps)) : 0;
  if (!handle) {
    device_contexts().remove(hdc);
    return 0;
  }
  raw->handle = handle;
  device_contexts().find(hdc)->ps = handle;
  return handle;
}

BOOL gpi_destroy_window_ps(HPS hps) {
  const PresentationSpace* ps = presentation_spaces().find(hps);
  if (!ps || !ps->target) return FALSE;
  std::unique_ptr<PresentationSpace> gone = presentation_spaces().take(hps);
  device_contexts().remove(gone->dc);
  if (Region* region = regions().find(gone->clip)) {
    region->clip_of = 0;
    regions().remove(gone->clip);
  }
  return TRUE;
}

PaintTarget* gpi_window_ps_target(HPS hps) {
  const PresentationSpace* ps = presentation_spaces().find(hps);
  return ps ? ps->target : nullptr;
}

uint32_t gpi_resolve_colour(HPS hps, LONG colour) {
  if (const PresentationSpace* ps = presentation_spaces().find(hps)) return rgb_of(*ps, colour, false);
  static const std::unique_ptr<PresentationSpace> defaults = new_presentation_space();
  return rgb_of(*defaults, colour, false);
}

BOOL gpi_intersect_ps_clip(HPS hps, pixman_region32_t* clip) {
  PresentationSpace* ps = presentation_spaces().find(hps);
  if (!ps || !ps->clip || !clip) return FALSE;
  if (ps->target) follow_target(*ps);
  pixman_region32_intersect(clip, clip, const_cast<pixman_region32_t*>(device_clip(*ps)));
  return TRUE;
}

pixman_region32_t* gpi_region_of(HRGN hrgn) {
  Region* region = regions().find(hrgn);
  return region ? &region->area : nullptr;
}

}  // namespace pm::win
