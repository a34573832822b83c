// The graphics objects behind the handles of the graphics service: device contexts, presentation
// spaces, bitmaps, palettes and regions, and the steps that every drawing call shares: finding the
// presentation space, turning its coordinates into the device's, and the paints of its attributes.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fonts/glyph_cache.h"
#include "platform/gpi/canvas.h"
#include "platform/kernel/handle_table.h"
#include "platform/raster/line.h"
#include "platform/raster/paint.h"
#include "platform/raster/path.h"
#include "platform/raster/surface.h"
#include "platform/windows/paint_target.h"
#include "pm/dev.h"
#include "pm/gpi.h"

namespace pm::gpi {

using kernel::HandleKind;
using kernel::HandleTable;

// The kind of the context of a window's presentation space (beside OD_MEMORY).
constexpr LONG kWindowContext = -1;

struct DeviceContext {
  LONG kind = OD_MEMORY;
  HPS ps = 0;  // the presentation space associated with it
};

struct Bitmap {
  raster::Surface surface;
  RasterCanvas canvas{&surface};
  int bit_count = 24;             // the depth it was made with
  std::vector<uint32_t> colours;  // 0x00RRGGBB: its own colour table (1, 4 and 8 bits)
  SIZEL dimension{0, 0};
  HPS selected_in = 0;
};

struct Palette {
  std::vector<uint32_t> colours;  // 0x00RRGGBB
};

// Rectangles in page coordinates of the presentation space: y upward, right and top exclusive.
struct Region {
  Region() { pixman_region32_init(&area); }
  ~Region() { pixman_region32_fini(&area); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  pixman_region32_t area;
  HPS clip_of = 0;  // the presentation space that clips to it
};

// A local id of a presentation space: a logical font or a tagged bitmap.
struct SetId {
  enum class Use : uint8_t { Free, Font, Bitmap } use = Use::Free;
  int face = 0;
  uint32_t style = 0;  // fonts::style bits to synthesise
  HBITMAP bitmap = 0;
};

enum class ColourMode : uint8_t { Indexed, Rgb, Palette };

struct PresentationSpace {
  PresentationSpace() { pixman_region32_init(&device_clip); }
  ~PresentationSpace() { pixman_region32_fini(&device_clip); }
  PresentationSpace(const PresentationSpace&) = delete;
  PresentationSpace& operator=(const PresentationSpace&) = delete;

  HPS handle = 0;
  HDC dc = 0;
  Canvas* canvas = nullptr;  // what it draws on; null while a memory PS has no bitmap
  HBITMAP bitmap = 0;
  // A window's presentation space draws on the window system's target through its own canvas.
  win::PaintTarget* target = nullptr;
  std::unique_ptr<Canvas> window_canvas;
  // A printer's presentation space draws on its page.
  std::unique_ptr<Canvas> page_canvas;
  int dpi = 96;  // the device's font resolution
  // Where the page's (0, 0) pixel lies on the device before the viewport: base_x, and base_y - 1 rows
  // from the top (base_y is the device's height for a bitmap).
  int base_x = 0;
  int base_y = 0;
  SIZEL page{0, 0};
  POINTL origin{0, 0};    // where the page's origin lies on the device (the page viewport)
  POINTL position{0, 0};  // page coordinates

  LONG colour = CLR_DEFAULT;
  LONG back_colour = CLR_DEFAULT;
  LONG mix = FM_OVERPAINT;
  LONG back_mix = BM_LEAVEALONE;
  ColourMode colour_mode = ColourMode::Indexed;
  std::array<uint32_t, 256> table{};
  int table_size = 16;
  HPAL palette = 0;

  LONG line_type = LINETYPE_SOLID;
  LONG line_width = 1;
  raster::LineStyle style;
  LONG pattern_symbol = PATSYM_SOLID;
  LONG pattern_set = LCID_DEFAULT;
  raster::Pattern bitmap_pattern;  // of the bitmap of pattern_set
  ARCPARAMS arc{1, 1, 0, 0};

  std::array<SetId, 255> ids{};  // by local id; 0 unused
  LONG char_set = LCID_DEFAULT;
  LONG char_mode = CM_DEFAULT;
  SIZEF char_box{0, 0};
  fonts::Strike* strike = nullptr;  // of char_set at char_box; found when text needs it
  bool strike_stale = true;

  HRGN clip = 0;
  pixman_region32_t device_clip;  // clip in device pixels (y downward), when clip is set
  uint64_t clip_stamp = 0;        // changes whenever the device clip does
  bool device_clip_stale = true;

  enum class PathState : uint8_t { None, Open, Ended } path_state = PathState::None;
  bool figure_open = false;
  raster::Path path;
};

// A presentation space with the default attributes, not yet in the table.
std::unique_ptr<PresentationSpace> new_presentation_space();

HandleTable<DeviceContext, HandleKind::kDeviceContext>& device_contexts();
HandleTable<PresentationSpace, HandleKind::kPresentationSpace>& presentation_spaces();
HandleTable<Bitmap, HandleKind::kBitmap>& bitmaps();
HandleTable<Palette, HandleKind::kPalette>& palettes();
HandleTable<Region, HandleKind::kRegion>& regions();

// The presentation space of a handle; null, with PMERR_INVALID_HANDLE as the thread's last error, for
// a stale or foreign one.
PresentationSpace* find_ps(HPS hps);

// The display's font resolution in dots per inch, and its size in pixels.
int display_dpi();
SIZEL display_size();

// A fresh stamp for a changed clip.
uint64_t next_clip_stamp();
// The device's height in pixels (0 without a canvas).
inline int device_height(const PresentationSpace& ps) { return ps.base_y; }
// The canvas with the presentation space's clip in force; null when it has nothing to draw on.
Canvas* prepare(PresentationSpace& ps);
// The same for a window's presentation space: the target read afresh, its clip and the space's own.
Canvas* prepare_window(PresentationSpace& ps);
// The presentation space's own clip region in device pixels, up to date.
const pixman_region32_t* device_clip(PresentationSpace& ps);
// Marks the device clip for recomputing (clip region, viewport or device changed).
inline void clip_changed(PresentationSpace& ps) { ps.device_clip_stale = true; }

// A device coordinate, kept far enough inside the range of int that sizes and sums of two stay in it;
// the drawing engine clips such far points before it walks anything.
inline int device_coordinate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, -(1 << 29), 1 << 29));
}

// Page coordinates to device pixels (y downward).
inline Point to_device(const PresentationSpace& ps, POINTL p) {
  return {device_coordinate(int64_t{p.x} + ps.origin.x + ps.base_x),
          device_coordinate(int64_t{ps.base_y} - 1 - p.y - ps.origin.y)};
}
inline POINTL to_page(const PresentationSpace& ps, Point p) {
  return {p.x - ps.origin.x - ps.base_x, ps.base_y - 1 - p.y - ps.origin.y};
}
// The pixels between two corners, both inclusive.
Rect inclusive_rect(const PresentationSpace& ps, POINTL a, POINTL b);
// The pixels of a rectangle whose right and top are exclusive (corners in either order).
Rect exclusive_rect(const PresentationSpace& ps, POINTL a, POINTL b);

// The colour of a colour value in the presentation space's colour mode; back: CLR_DEFAULT is white.
uint32_t rgb_of(const PresentationSpace& ps, LONG colour, bool back);
bool colour_valid(const PresentationSpace& ps, LONG colour);
raster::Mix mix_of(LONG mix);

// The paint of lines (foreground colour and mix, gaps in the background).
raster::Paint line_paint(const PresentationSpace& ps);
// The paint of areas: the pattern in the foreground and background colours and mixes.
raster::Paint area_paint(const PresentationSpace& ps);

// The strike of the presentation space's font; null when there is no usable face.
fonts::Strike* strike_of(PresentationSpace& ps);
// The default 24-bit colour table of a depth: two, sixteen or 256 colours.
void default_colours(int bit_count, std::vector<uint32_t>& colours);

// The longest side of a bitmap.
constexpr int kMaxBitmapSide = 32768;
// A white bitmap of a size and depth (1, 4, 8, 24 or 32) with its colour table (the depth's default
// where colour_count is 0); 0 when the size is out of range or memory short.
HBITMAP make_bitmap(int width, int height, int bit_count, const uint32_t* colours, int colour_count);

// Forgets a bitmap's selection and id tags in every presentation space (it is being deleted).
void forget_bitmap(HBITMAP hbm);

}  // namespace pm::gpi
