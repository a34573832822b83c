// Pixmaps: drawable records that own a bitmap in the display's format. Drawing reaches the bitmap
// through a memory presentation space that exists only while the pixmap is the drawing target.
#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/palettes/palettes.h"
#include "graphics/pixmaps/pixmaps.h"
#include "graphics/presentation/presentation_space.h"
#include "window/misc/error_hook.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/font.h"
#include "zem/pmap.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"kpmap"};
constexpr Report kRecordNotAllocated = kUnit.error(0x72D994, 83);
constexpr Report kBitmapFailed = kUnit.error(0x72D996, 136);

// Gives up whatever a pixmap that could not be finished holds; the record is freed.
void abandon(DrawingRecord* pixmap) {
  pm_ps_release(pixmap, TRUE);
  GpiDeleteBitmap(pixmap->bitmap);
  zemv_font_destroy(pixmap->font);
  pm_obj_unregister(pixmap);
  zemv_mem_free(pixmap);
}

// The white bitmap of width by height, selected into ps and kept in the record, its size stored with
// it so that it gives the pixmap's client rectangle.
bool make_bitmap(DrawingRecord* pixmap, HPS ps, int16_t width, int16_t height) {
  const SIZEL size{width, height};
  pixmap->bitmap = pm_bitmap_for_device(ps, width, height);
  if (pixmap->bitmap && GpiSetBitmapDimension(pixmap->bitmap, &size) &&
      pm_bitmap_select_white(pixmap, ps, pixmap->bitmap, width, height))
    return true;
  report(kBitmapFailed);
  pm_error_hook();
  return false;
}

// The no-clip rectangle in the pixmap's PM coordinates: every area of it needs drawing.
RECTL whole_update(int16_t height) {
  return RECTL{kNoClipRect.left, height - kNoClipRect.bottom, kNoClipRect.right, height - kNoClipRect.top};
}

}  // namespace
}  // namespace zem

using namespace zem;

void pmap_destroy(WINDOW object) {
  auto* pixmap = static_cast<DrawingRecord*>(object);
  zemv_font_destroy(pixmap->font);
  pixmap->font = nullptr;
  if (pixmap->palet) palet_change_ref(pixmap->palet, FALSE);
  pm_ps_release(pixmap, TRUE);
  GpiDeleteBitmap(pixmap->bitmap);
  pm_obj_unregister(pixmap);
  zemv_mem_free(pixmap);
}

extern "C" {

ZEM_API WINDOW zemk_pmap_create(WINDOW parent, int32_t type, int16_t width, int16_t height, int32_t) {
  auto* pixmap = static_cast<DrawingRecord*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(DrawingRecord))));
  if (!pixmap) return fail(kRecordNotAllocated);
  pixmap->kind = WK_PIXMAP;
  pixmap->type = W_PIXMAP;
  pixmap->parent = parent;
  pixmap->pixmap_type = type;
  pixmap->top = pm_obj_get_top(parent);
  // Until its bitmap exists nothing of the pixmap is clipped away, so the white fill reaches every pixel.
  pixmap->clip = kNoClipRect;
  // Registered first, so that the presentation-space code takes it for the live record it is; a failure
  // below unregisters it again.
  pm_obj_register(pixmap);
  HPS ps = 0;
  if (!pm_ps_acquire(pixmap, nullptr, &ps, nullptr) || !ps) {
    abandon(pixmap);
    return nullptr;
  }
  if (!make_bitmap(pixmap, ps, width, height)) {
    abandon(pixmap);
    return nullptr;
  }
  pixmap->font = zemv_font_create();
  if (!pixmap->font) {
    report(kRecordNotAllocated);
    abandon(pixmap);
    return nullptr;
  }
  zemv_font_set_win(pixmap->font, pixmap);
  zemv_app_get_default_ctools(&pixmap->ctools);
  pixmap->update_rect = whole_update(height);
  // The clip and the pen position again, now that the bitmap gives the pixmap its height.
  zemk_dwin_set_clip(pixmap, nullptr);
  pm_ps_restore_pos(pixmap);
  pm_ps_release(pixmap, FALSE);
  return pixmap;
}

ZEM_API BOOLEAN zemk_pmap_is_valid(WINDOW object) {
  return zemk_vobj_is_valid(object) && object->kind == WK_PIXMAP;
}

}  // extern "C"
