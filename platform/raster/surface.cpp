/*
 * Keeps a pixel buffer and its clip in step: whatever changes the buffer first drops the old one,
 * then sets the clip back to the new bounds. Each change of the clip region ends by refreshing the
 * cached boxes and extents that drawing calls read.
 */
#include "platform/raster/surface.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace pm::raster {

Surface::Surface() { pixman_region32_init(&clip_); }

Surface::~Surface() {
  reset();
  pixman_region32_fini(&clip_);
}

bool Surface::allocate(int width, int height) {
  reset();
  if (width < 0 || height < 0 || width > (1 << 16) || height > (1 << 16)) return false;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // An empty size still asks for 4 bytes, so that a null result means only that memory failed.
  owned_ = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 4, 1));
  if (!owned_) return false;
  bytes_ = owned_;
  width_ = width;
  height_ = height;
  stride_ = width * 4;
  clear_clip();
  return true;
}

void Surface::borrow(uint32_t* pixels, int width, int height, int stride) {
  reset();
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return;
  bytes_ = reinterpret_cast<uint8_t*>(pixels);
  width_ = width;
  height_ = height;
  stride_ = stride;
  clear_clip();
}

void Surface::reset() {
  std::free(owned_);
  owned_ = bytes_ = nullptr;
  width_ = height_ = stride_ = 0;
  clear_clip();
}

void Surface::set_clip(std::span<const Rect> rects) {
  pixman_region32_clear(&clip_);
  // The union merges overlapping rectangles, so a pixel lies in one box at most.
  for (const Rect& r : rects) {
    const Rect c = intersect(r, bounds());
    if (!c.empty()) pixman_region32_union_rect(&clip_, &clip_, c.x0, c.y0, c.width(), c.height());
  }
  clip_changed();
}

void Surface::set_clip(const pixman_region32_t* region) {
  pixman_region32_intersect_rect(&clip_, const_cast<pixman_region32_t*>(region), 0, 0, width_, height_);
  clip_changed();
}

void Surface::clear_clip() {
  pixman_region32_fini(&clip_);
  pixman_region32_init_rect(&clip_, 0, 0, width_, height_);
  clip_changed();
}

void Surface::clip_changed() {
  // The boxes point into the region's own storage, so they go stale as soon as clip_ changes.
  boxes_ = pixman_region32_rectangles(&clip_, &box_count_);
  const pixman_box32_t* e = pixman_region32_extents(&clip_);
  extents_ = box_count_ ? Rect{e->x1, e->y1, e->x2, e->y2} : Rect{};
}

}  // namespace pm::raster
