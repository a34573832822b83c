// The seam between the window system and the graphics layer: what a window's presentation space draws
// on, and the calls by which the window system makes and ends such spaces.
//
// The window system owns every PaintTarget and keeps it current while a presentation space uses it: the
// buffer, origin and clip change when the window moves, its surface is resized or the tree changes.
// Drawing reads the target at each call, so it never caches them. All of it is for the window's thread.
#pragma once

#include <pixman.h>

#include <string>
#include <string_view>

#include "platform/display/display.h"
#include "pm/base.h"

namespace pm::win {

struct PaintTarget {
  // The back buffer of the top-level surface that holds the window; pixels null when it has none
  // (a hidden or object window, the desktop): drawing then does nothing.
  PixelBuffer buffer;
  // The window's top left corner in the buffer. A point (x, y) of the window, y upward, is the pixel
  // (origin_x + x, origin_y + height - 1 - y).
  int origin_x = 0, origin_y = 0;
  int height = 0;  // the window's height
  // Where drawing may touch, in buffer coordinates: the visible part of the window (children and
  // siblings above cut out), or within a paint the part of it being painted.
  const pixman_region32_t* clip = nullptr;
  // Tells the window system which pixels changed (buffer coordinates), so that it presents them.
  void (*damage)(void* context, int x, int y, int width, int height) = nullptr;
  void* context = nullptr;
};

// Made by the graphics layer: a presentation space drawing on target, with the default attributes.
// 0 when memory cannot be had. The space keeps the pointer; the target outlives it.
HPS gpi_create_window_ps(PaintTarget* target);
// Ends a space of gpi_create_window_ps; FALSE for any other handle.
BOOL gpi_destroy_window_ps(HPS hps);
// The target of a space of gpi_create_window_ps, null for any other handle.
PaintTarget* gpi_window_ps_target(HPS hps);
// The colour value as the space would draw it (logical colour index, RGB or SYSCLR_), 0xRRGGBB.
uint32_t gpi_resolve_colour(HPS hps, LONG colour);
// The space's own clip region (GpiSetClipRegion), in buffer coordinates, intersected into clip; FALSE
// when the space has none and clip was left alone.
BOOL gpi_intersect_ps_clip(HPS hps, pixman_region32_t* clip);
// The pixman region of a region handle (GpiCreateRegion), in that region's own coordinates (y upward);
// null for a stale handle.
pixman_region32_t* gpi_region_of(HRGN hrgn);

// Given by the window system: the window of a device context of WinOpenWindowDC, 0 for any other
// handle (so that DevCloseDC and GpiCreatePS can tell a window's context).
HWND window_of_dc(HDC hdc);

// The clipboard's bitmaps at the host, as the bytes of a BMP file: the bitmap's pixels into bmp (FALSE
// for a stale handle), and a new bitmap of the process from such bytes (0 when they do not read).
BOOL gpi_bitmap_to_bmp(HBITMAP hbm, std::string& bmp);
HBITMAP gpi_bitmap_from_bmp(std::string_view bmp);

}  // namespace pm::win
