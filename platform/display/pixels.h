// Pixel helpers that both displays use for their back buffers.
#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace pm {

// The largest side of a back buffer; a surface is at least 1x1.
constexpr int kLargestSide = 16384;
int buffer_side(int side);

// Clips rect to a width x height area; false when nothing is left.
bool clip_rect(Rect& rect, int width, int height);

// Copies the part of the source that fits into the destination, at the top left; rows of width pixels.
void copy_overlap(uint32_t* to, int to_width, int to_height, const uint32_t* from, int from_width,
                  int from_height);

// Copies rect (already clipped) between two buffers of the same width.
void copy_rect(uint32_t* to, const uint32_t* from, int width, Rect rect);

}  // namespace pm
