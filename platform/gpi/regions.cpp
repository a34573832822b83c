// Regions and the clip region of a presentation space.
#include <algorithm>

#include "platform/gpi/objects.h"

namespace pm::gpi {

HandleTable<Region, HandleKind::kRegion>& regions() {
  // Lives as long as the process, so that what ends at exit (another thread's space, a static of
  // the libraries) never finds it gone; what it holds then stays reachable.
  static auto* table = new HandleTable<Region, HandleKind::kRegion>;
  return *table;
}

}  // namespace pm::gpi

using namespace pm::gpi;

namespace {

LONG kind_of(const pixman_region32_t* area) {
  const int count = pixman_region32_n_rects(const_cast<pixman_region32_t*>(area));
  return count == 0 ? RGN_NULL : count == 1 ? RGN_RECT : RGN_COMPLEX;
}

}  // namespace

HRGN GpiCreateRegion(HPS hps, LONG count, const RECTL* rects) {
  // A region needs no device: the window system makes them without a presentation space (hps 0).
  if ((hps && !find_ps(hps)) || count < 0 || (count && !rects)) return 0;
  auto region = std::make_unique<Region>();
  for (LONG i = 0; i < count; ++i) {
    const RECTL& r = rects[i];
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) continue;
    pixman_region32_union_rect(&region->area, &region->area, r.xLeft, r.yBottom,
                               static_cast<unsigned>(int64_t{r.xRight} - r.xLeft),
                               static_cast<unsigned>(int64_t{r.yTop} - r.yBottom));
  }
  return regions().add(std::move(region));
}

BOOL GpiDestroyRegion(HPS, HRGN hrgn) {
  if (!hrgn) return TRUE;
  const Region* region = regions().find(hrgn);
  if (!region || region->clip_of) return FALSE;
  return regions().remove(hrgn);
}

LONG GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* old) {
  PresentationSpace* ps = find_ps(hps);
  if (!ps) return RGN_ERROR;
  Region* region = nullptr;
  if (hrgn) {
    region = regions().find(hrgn);
    if (!region || (region->clip_of && region->clip_of != hps)) return RGN_ERROR;
  }
  if (Region* previous = regions().find(ps->clip)) previous->clip_of = 0;
  if (old) *old = ps->clip;
  ps->clip = hrgn;
  if (region) region->clip_of = hps;
  clip_changed(*ps);
  return region ? kind_of(&region->area) : RGN_RECT;
}

LONG GpiPaintRegion(HPS hps, HRGN hrgn) {
  PresentationSpace* ps = find_ps(hps);
  const Region* region = regions().find(hrgn);
  if (!ps || !region) return GPI_ERROR;
  Canvas* canvas = prepare(*ps);
  if (!canvas) return GPI_ERROR;
  const pm::raster::Paint paint = area_paint(*ps);
  int count = 0;
  const pixman_box32_t* boxes =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(&region->area), &count);
  for (int i = 0; i < count; ++i) {
    canvas->fill_rect(exclusive_rect(*ps, {boxes[i].x1, boxes[i].y1}, {boxes[i].x2, boxes[i].y2}), paint);
  }
  return GPI_OK;
}
