/*
 * Keeps sizes and rectangles within a buffer's limits, and copies 32-bit pixels row by row between
 * buffers.
 */
#include "platform/display/pixels.h"

#include <algorithm>
#include <cstring>

namespace pm {

int buffer_side(int side) { return std::clamp(side, 1, kLargestSide); }

// The far edges are summed in long, so on 64-bit Linux x + width cannot overflow. With x = -5 and
// width 20 in an area 10 wide, the result is x = 0, width 10. On false, rect is left as it was.
bool clip_rect(Rect& rect, int width, int height) {
  const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  const int right = std::min<long>(static_cast<long>(rect.x) + rect.width, width);
  const int bottom = std::min<long>(static_cast<long>(rect.y) + rect.height, height);
  if (rect.width <= 0 || rect.height <= 0 || left >= right || top >= bottom) return false;
  rect = Rect{left, top, right - left, bottom - top};
  return true;
}

void copy_overlap(uint32_t* to, int to_width, int to_height, const uint32_t* from, int from_width,
                  int from_height) {
  const int width = std::min(to_width, from_width), height = std::min(to_height, from_height);
  for (int y = 0; y < height; ++y) {
    memcpy(to + static_cast<size_t>(y) * to_width, from + static_cast<size_t>(y) * from_width,
           static_cast<size_t>(width) * 4);
  }
}

// Both buffers are addressed at the same offset, and no bounds are checked here.
void copy_rect(uint32_t* to, const uint32_t* from, int width, Rect rect) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const size_t start = static_cast<size_t>(y) * width + rect.x;
    memcpy(to + start, from + start, static_cast<size_t>(rect.width) * 4);
  }
}

}  // namespace pm
