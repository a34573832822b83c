// A memory presentation space on a 32-bit bitmap, and what the graphics tests read back from it: pixels
// in the presentation space's own coordinates (y upward), through the graphics calls themselves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pm/dev.h"
#include "pm/gpi.h"

namespace gpi_test {

// Sets up a drawable bitmap for a test and reads the drawing back. A MemoryPs opens a memory
// device context, ties a presentation space to it and selects a 24-bit bitmap into that space.
// Pixels cross between test and bitmap as 32-bit values, converted by the bitmap calls, with
// header_of describing both formats. Every reading method goes through pixels() and every filling
// method through set_pixels(), so both sides share one layout: the bottom row first.
inline BITMAPINFOHEADER2 header_of(int width, int height, int bit_count) {
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  h.cx = static_cast<ULONG>(width);
  h.cy = static_cast<ULONG>(height);
  h.cPlanes = 1;
  h.cBitCount = static_cast<USHORT>(bit_count);
  return h;
}

// The inclusive bounds of changed pixels, in y-up coordinates.
struct Extent {
  // Both ends belong to the extent, so a single changed pixel at (3, 5) is {3, 5, 3, 5}.
  LONG x0, y0, x1, y1;
  bool operator==(const Extent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Extent& e) {
  return out << "{" << e.x0 << ", " << e.y0 << ", " << e.x1 << ", " << e.y1 << "}";
}

class MemoryPs {
 public:
  MemoryPs(int width, int height) : width_(width), height_(height) {
    const DEVOPENSTRUC data{nullptr, "Display"};
    dc_ = DevOpenDC(0, OD_MEMORY, "*", 4, &data, 0);
    const SIZEL page{0, 0};
    ps_ = GpiCreatePS(0, dc_, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    const BITMAPINFOHEADER2 h = header_of(width, height, 24);
    bitmap_ = GpiCreateBitmap(ps_, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps_, bitmap_);
    // From here on colours given to the space are RGB values and not table indices, so 0xFF0000
    // draws red and can be compared with what pixels() returns.
    GpiCreateLogColorTable(ps_, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  }
  ~MemoryPs() {
    // The bitmap is deselected before it is deleted, and the space goes before the device context
    // it is associated with.
    GpiSetBitmap(ps_, 0);
    GpiDeleteBitmap(bitmap_);
    GpiDestroyPS(ps_);
    DevCloseDC(dc_);
  }
  // A copy would release the same handles a second time.
  MemoryPs(const MemoryPs&) = delete;
  MemoryPs& operator=(const MemoryPs&) = delete;

  HPS ps() const { return ps_; }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Every pixel, bottom row first, as 0x00RRGGBB.
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
    std::vector<BYTE> info_bytes(sizeof(BITMAPINFO2) + 256 * sizeof(RGB2));
    auto* info = reinterpret_cast<BITMAPINFO2*>(info_bytes.data());
    *reinterpret_cast<BITMAPINFOHEADER2*>(info) = header_of(width_, height_, 32);
    EXPECT_EQ(GpiQueryBitmapBits(ps_, 0, height_, reinterpret_cast<BYTE*>(out.data()), info), height_);
    return out;
  }
  // Reads the whole bitmap for one pixel, so take pixels() once when checking many. The
  // coordinates are not checked against the size.
  uint32_t pixel(LONG x, LONG y) const { return pixels()[static_cast<size_t>(y) * width_ + x]; }
  // The vector must hold width times height values, since the call reads that many from it.
  void set_pixels(const std::vector<uint32_t>& all) {
    std::vector<BYTE> info_bytes(sizeof(BITMAPINFO2));
    auto* info = reinterpret_cast<BITMAPINFO2*>(info_bytes.data());
    *reinterpret_cast<BITMAPINFOHEADER2*>(info) = header_of(width_, height_, 32);
    EXPECT_EQ(GpiSetBitmapBits(ps_, 0, height_, reinterpret_cast<const BYTE*>(all.data()), info), height_);
  }
  void fill(uint32_t colour) {
    set_pixels(std::vector<uint32_t>(static_cast<size_t>(width_) * height_, colour));
  }
  // Pixels that no drawing makes, so that every change shows.
  void fill_noise() {
    std::vector<uint32_t> all(static_cast<size_t>(width_) * height_);
    uint32_t v = 1;
    // The seed is fixed, so each call makes the same picture. The first pixel comes from 1664525 +
    // 1013904223 = 1015568748, which shifted right by 8 is 0x3C8859.
    for (uint32_t& p : all) p = ((v = v * 1664525 + 1013904223) >> 8) & 0xFFFFFF;
    set_pixels(all);
  }

  // The pixels that differ from background; {0, 0, -1, -1} when none does.
  Extent extent(uint32_t background) const {
    const std::vector<uint32_t> all = pixels();
    // Starts inside out, so that the first differing pixel sets all four bounds. Changes at (3, 0)
    // and (1, 2) give {3, 0, 3, 0} and then {1, 0, 3, 2}.
    Extent e{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (all[static_cast<size_t>(y) * width_ + x] == background) continue;
        e = {std::min<LONG>(e.x0, x), std::min<LONG>(e.y0, y), std::max<LONG>(e.x1, x),
             std::max<LONG>(e.y1, y)};
      }
    }
    return e.x1 < 0 ? Extent{0, 0, -1, -1} : e;
  }
  int count(uint32_t colour) const {
    const std::vector<uint32_t> all = pixels();
    return static_cast<int>(std::count(all.begin(), all.end(), colour));
  }

 private:
  int width_, height_;
  HDC dc_ = 0;
  HPS ps_ = 0;
  HBITMAP bitmap_ = 0;
};

inline void move(HPS ps, LONG x, LONG y) {
  const POINTL p{x, y};
  GpiMove(ps, &p);
}

}  // namespace gpi_test
