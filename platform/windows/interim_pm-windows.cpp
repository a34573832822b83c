// Stand-ins for the graphics layer's side of the seam (paint_target.h) and its regions, so that the
// window system's painting runs and its tests draw truthfully meanwhile.
#include <memory>

#include "platform/windows/handle_table.h"
#include "platform/windows/paint_target.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::win {
namespace {

struct InterimPs {
  PaintTarget* target = nullptr;
};

struct InterimRegion {
  InterimRegion() { pixman_region32_init(&region); }
  ~InterimRegion() { pixman_region32_fini(&region); }
  pixman_region32_t region;
};

HandleTable<InterimPs, kPsHandle> g_spaces;
HandleTable<InterimRegion, kRegionHandle> g_regions;

constexpr uint32_t kDefaultColours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                          0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                          0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

}  // namespace

// TODO: interim
HPS gpi_create_window_ps(PaintTarget* target) {
  auto space = std::make_unique<InterimPs>();
  space->target = target;
  return g_spaces.add(std::move(space));
}

// TODO: interim
BOOL gpi_destroy_window_ps(HPS hps) { return g_spaces.remove(hps); }

// TODO: interim
PaintTarget* gpi_window_ps_target(HPS hps) {
  InterimPs* space = g_spaces.find(hps);
  return space ? space->target : nullptr;
}

// TODO: interim: the default colour table only; values beyond it are taken as RGB.
uint32_t gpi_resolve_colour(HPS, LONG colour) {
  if (colour == CLR_WHITE) return 0xFFFFFF;
  if (colour == CLR_BLACK || colour == CLR_DEFAULT) return 0;
  if (colour < 0) return static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, colour, 0));
  if (colour < 16) return kDefaultColours[colour];
  return static_cast<uint32_t>(colour) & 0xFFFFFF;
}

// TODO: interim: no space has a clip region of its own yet.
BOOL gpi_intersect_ps_clip(HPS, pixman_region32_t*) { return FALSE; }

// TODO: interim
pixman_region32_t* gpi_region_of(HRGN hrgn) {
  InterimRegion* region = g_regions.find(hrgn);
  return region ? &region->region : nullptr;
}

// TODO: interim: no bitmaps exist before the graphics layer.
BOOL gpi_bitmap_to_bmp(HBITMAP, std::string&) { return FALSE; }

// TODO: interim: no bitmaps exist before the graphics layer.
HBITMAP gpi_bitmap_from_bmp(std::string_view) { return 0; }

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

// TODO: interim
PM_API HRGN GpiCreateRegion(HPS, LONG count, const RECTL* rects) {
  if (count < 0 || (count > 0 && !rects)) return 0;
  auto region = std::make_unique<InterimRegion>();
  for (LONG i = 0; i < count; ++i) {
    const RECTL& r = rects[i];
    if (r.xRight > r.xLeft && r.yTop > r.yBottom) {
      pixman_region32_union_rect(&region->region, &region->region, r.xLeft, r.yBottom,
                                 static_cast<unsigned>(r.xRight - r.xLeft),
                                 static_cast<unsigned>(r.yTop - r.yBottom));
    }
  }
  return g_regions.add(std::move(region));
}

// TODO: interim: there are no bitmaps before the graphics layer, so there is none to delete.
PM_API BOOL GpiDeleteBitmap(HBITMAP hbm) { return hbm == 0; }

// TODO: interim
PM_API BOOL GpiDestroyRegion(HPS, HRGN hrgn) { return hrgn == 0 || g_regions.remove(hrgn); }

}  // extern "C"
