// A surface is a raster of 32-bit pixels 0x00RRGGBB that the engine draws into, with the clip that every
// drawing call keeps to. Its memory is its own or borrowed (a window's back buffer, a bitmap's bits).
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/raster/geometry.h"

namespace pm::raster {

class Surface {
 public:
  Surface();
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Owned memory of width × height pixels, every pixel 0 (black). False, and an empty surface, when the
  // size is negative, too large or the memory cannot be had. The clip becomes the whole surface.
  bool allocate(int width, int height);
  // Draws into memory of the caller, who keeps it alive and frees it; stride in bytes, a multiple of 4.
  void borrow(uint32_t* pixels, int width, int height, int stride);
  // Frees owned memory; the surface is then empty (0 × 0).
  void reset();

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(bytes_ + static_cast<ptrdiff_t>(y) * stride_); }
  const uint32_t* row(int y) const {
    return reinterpret_cast<const uint32_t*>(bytes_ + static_cast<ptrdiff_t>(y) * stride_);
  }
  // The pixel at (x, y), or 0 outside the surface.
  uint32_t pixel(int x, int y) const { return bounds().contains(x, y) ? row(y)[x] : 0; }

  // The clip: the part of the surface that drawing may change, always within the bounds. Setting it
  // copies the rectangles or region given; the boxes are kept until the next change, so drawing calls
  // read them without any work of their own.
  void set_clip(std::span<const Rect> rects);
  void set_clip(const pixman_region32_t* region);
  void clear_clip();
  const pixman_region32_t* clip_region() const { return &clip_; }
  std::span<const pixman_box32_t> clip_boxes() const { return {boxes_, static_cast<size_t>(box_count_)}; }
  const Rect& clip_extents() const { return extents_; }

 private:
  void clip_changed();

  uint8_t* bytes_ = nullptr;
  uint8_t* owned_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  pixman_region32_t clip_;
  const pixman_box32_t* boxes_ = nullptr;
  int box_count_ = 0;
  Rect extents_;
};

}  // namespace pm::raster
