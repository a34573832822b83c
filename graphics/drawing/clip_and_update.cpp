// The font of a drawable object, its clip rectangle, and the questions and requests about what needs
// painting.
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/drawing/drawing_tools.h"
#include "graphics/presentation/presentation_space.h"
#include "window/records/window_record.h"
#include "zem/font.h"
#include "zem/rect.h"
#include "zem/vobj.h"

namespace {

// FONT_COPY_WIN is left out, so storing another font's parts does not disturb the window binding
// of the object's own font.
constexpr uint32_t kStoredFontParts =
    FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA;
// For a separate font that zemk_dwin_get_font hands out, which takes over the window part as well.
constexpr uint32_t kWholeFont = kStoredFontParts | FONT_COPY_WIN;

bool equal(const ZEM_RECT& a, const ZEM_RECT& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// r of object in PM coordinates.
RECTL to_pm(WINDOW object, const ZEM_RECT& r) {
  // PM counts y upwards from the bottom edge, so top and bottom change places. With a height of
  // 100, top 10 and bottom 30 become yTop 90 and yBottom 70.
  const int32_t height = pm_ps_height(object);
  return RECTL{r.left, height - r.bottom, r.right, height - r.top};
}

}  // namespace

void dwin_store_font(WINDOW object, const ZEM_FONT* font) {
  zemv_font_copy(pm_obj_get_font(object), font, kStoredFontParts);
}

extern "C" {

ZEM_API ZEM_FONT* zemk_dwin_get_font(WINDOW object, BOOLEAN copy) {
  ZEM_FONT* own = pm_obj_get_font(object);
  // Without copy the caller gets the font that the object itself uses, so changes to it act on the
  // object. With copy it gets a new font, or NULL when none could be made.
  if (!copy || !own) return own;
  ZEM_FONT* made = zemv_font_create();
  if (made) zemv_font_copy(made, own, kWholeFont);
  return made;
}

ZEM_API BOOLEAN zemk_dwin_is_update_needed(WINDOW object, const ZEM_RECT* rect) {
  if (!rect || !pm_obj_require_kind(object, 0xFFFF)) return FALSE;
  const int32_t height = pm_ps_height(object);
  const RECTL& u = object->update_rect;
  // The reverse of to_pm: update_rect is kept in PM coordinates and is flipped back before it is
  // compared with rect. The fields are filled in the order top, left, bottom, right.
  const ZEM_RECT update{static_cast<int16_t>(height - u.yTop), static_cast<int16_t>(u.xLeft),
                        static_cast<int16_t>(height - u.yBottom), static_cast<int16_t>(u.xRight)};
  // No result rectangle is asked for, since the answer is just whether the two overlap.
  return zemv_rect_intersect(nullptr, rect, &update);
}

ZEM_API BOOLEAN zemk_dwin_invalidate_rect(WINDOW object, const ZEM_RECT* rect) {
  if (!pm_obj_require_kind(object, 0xFFFF)) return FALSE;
  // A NULL rectangle stands for the whole client window.
  if (!rect) return WinInvalidateRect(object->client, nullptr, FALSE);
  const RECTL pm = to_pm(object, *rect);
  return WinInvalidateRect(object->client, &pm, FALSE);
}

ZEM_API BOOLEAN zemk_dwin_update(WINDOW object) {
  if (!pm_obj_require_kind(object, 0xFFFF)) return FALSE;
  return WinUpdateWindow(object->client);
}

ZEM_API void zemk_dwin_set_clip(WINDOW object, const ZEM_RECT* rect) {
  if (!pm_obj_require_kind(object, 0xFFFF)) return;
  // NULL stores kNoClipRect, the value by which zemk_dwin_get_clip recognises that no clip is set.
  // Other rectangles are cut to those bounds, and one wholly outside them becomes an empty clip,
  // not an absent one.
  if (!rect)
    object->clip = kNoClipRect;
  else if (!zemv_rect_intersect(&object->clip, rect, &kNoClipRect))
    object->clip = ZEM_RECT{0, 0, 0, 0};
  // A space already held gets the clip now; any other gets it when it is made.
  pm_ps_set_clip(object);
}

ZEM_API ZEM_RECT* zemk_dwin_get_clip(WINDOW object, ZEM_RECT* rect) {
  if (!rect || !pm_obj_require_kind(object, 0xFFFF)) return rect;
  // With no clip set the caller gets the client rectangle, so it can intersect the result with
  // other rectangles without a special case for "no clipping".
  if (equal(object->clip, kNoClipRect)) return zemk_vobj_get_client_rect(object, rect);
  *rect = object->clip;
  return rect;
}

}  // extern "C"
