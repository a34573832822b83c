// Stand-ins for the caret and the drawing calls that presentation spaces and drawing tools use, until
// they arrive.
#include "graphics/printing/print_windows.h"
#include "window/painting/caret.h"

// TODO: interim: no caret is shown yet, so there is none to hide.
void pm_caret_hide_for_drawing(WINDOW) {}

#include "graphics/drawing/drawing_tools.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/gpi.h"
#include "window/records/window_record.h"
#include "zem/dwin.h"
#include "zem/vobj.h"

// TODO: interim: the five properties, as the window's font store will copy them.
void dwin_store_font(WINDOW object, const ZEM_FONT* font) {
  zemv_font_copy(pm_obj_get_font(object), font,
                 FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA);
}

extern "C" {

// TODO: interim: the object's own font; a copy keeps everything of it.
ZEM_API ZEM_FONT* zemk_dwin_get_font(WINDOW object, BOOLEAN copy) {
  ZEM_FONT* own = pm_obj_get_font(object);
  if (!copy || !own) return own;
  ZEM_FONT* made = zemv_font_create();
  if (made) zemv_font_copy(made, own, FONT_COPY_ALL);
  return made;
}

// TODO: interim: the size of the client window, or of a pixmap's bitmap.
ZEM_API ZEM_RECT* zemk_vobj_get_client_rect(WINDOW object, ZEM_RECT* rect) {
  *rect = ZEM_RECT{};
  RECTL pm{};
  if (object->client && WinQueryWindowRect(object->client, &pm)) {
    rect->bottom = static_cast<int16_t>(pm.yTop - pm.yBottom);
    rect->right = static_cast<int16_t>(pm.xRight - pm.xLeft);
  } else if (object->bitmap) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = 16;
    GpiQueryBitmapInfoHeader(object->bitmap, &header);
    rect->bottom = static_cast<int16_t>(header.cy);
    rect->right = static_cast<int16_t>(header.cx);
  }
  return rect;
}

// TODO: interim: only the fill of a solid brush, in the space's colour mode.
ZEM_API BOOLEAN zemk_dwin_draw_rect(WINDOW object, const ZEM_RECT* rect) {
  const DRAW_CTOOLS* tools = pm_obj_get_ctools(object);
  HPS ps = 0;
  if (!tools || !pm_ps_acquire(object, nullptr, &ps, nullptr) || !ps) return FALSE;
  const int32_t height = pm_ps_height(object);
  const POINTL from{rect->left, height - rect->bottom};
  const POINTL to{rect->right - 1, height - rect->top - 1};
  const BOOLEAN ok = tools->brush.pattern != PAT_SOLID ||
                     (GpiSetColor(ps, pm_ps_color(object, tools->brush.color)) && GpiMove(ps, &from) &&
                      GpiBox(ps, DRO_FILL, &to, 0, 0) != GPI_ERROR);
  pm_ps_release(object, FALSE);
  return ok;
}

}  // extern "C"

#include <algorithm>
#include <cstring>

#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "zem/rect.h"

namespace {

constexpr ZEM_RECT kNoClip{-25000, -25000, 25000, 25000};

// TODO: interim: the space of a drawable record with the record's font selected into it.
HPS interim_text_space(WINDOW object) {
  HPS ps = 0;
  if (!zemk_vobj_is_valid(object) || !pm_obj_get_ctools(object)) return 0;
  if (!pm_ps_acquire(object, nullptr, &ps, nullptr) || !ps) return 0;
  if (ZEM_FONT* font = pm_obj_get_font(object)) {
    zem::font_ensure_mapped(font);
    zem::font_kernel_realize(font);
  }
  return ps;
}

// TODO: interim: the PM rectangle of a toolkit rectangle of the record's client area.
RECTL interim_pm_rect(WINDOW object, const ZEM_RECT& r) {
  const LONG height = pm_ps_height(object);
  return RECTL{r.left, height - r.bottom, r.right, height - r.top};
}

}  // namespace

extern "C" {

// TODO: interim: the advance of the text in the record's font.
ZEM_API int32_t zemk_dwin_get_text_width(WINDOW object, const char* text, int32_t count) {
  if (!text) return 0;
  if (count < 0) count = static_cast<int32_t>(std::strlen(text));
  if (count == 0) return 0;
  const HPS ps = interim_text_space(object);
  if (!ps) return 0;
  POINTL box[TXTBOX_COUNT] = {};
  const BOOL ok = GpiQueryTextBox(ps, count, text, TXTBOX_COUNT, box);
  pm_ps_release(object, FALSE);
  return ok ? box[TXTBOX_CONCAT].x : 0;
}

// TODO: interim: text in the fore colour, on a box of the back colour with opaque_text.
ZEM_API BOOLEAN zemk_dwin_draw_text(WINDOW object, int32_t x, int32_t y, const char* text, int32_t count) {
  const DRAW_CTOOLS* tools = pm_obj_get_ctools(object);
  if (!text || !tools) return FALSE;
  if (count < 0) count = static_cast<int32_t>(std::strlen(text));
  const HPS ps = interim_text_space(object);
  if (!ps) return FALSE;
  const int32_t height = pm_ps_height(object);
  FONTMETRICS m{};
  GpiQueryFontMetrics(ps, sizeof m, &m);
  if (tools->opaque_text && count > 0) {
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(ps, count, text, TXTBOX_COUNT, box);
    const POINTL from{static_cast<int16_t>(x), height - static_cast<int16_t>(y) - m.lMaxDescender};
    const POINTL to{static_cast<int16_t>(x) + box[TXTBOX_CONCAT].x - 1,
                    height - static_cast<int16_t>(y) + m.lMaxAscender + m.lExternalLeading - 1};
    if (to.x >= from.x) {
      GpiSetColor(ps, pm_ps_color(object, tools->back_color));
      GpiSetMix(ps, FM_OVERPAINT);
      GpiMove(ps, &from);
      GpiBox(ps, DRO_FILL, &to, 0, 0);
    }
  }
  GpiSetColor(ps, pm_ps_color(object, tools->fore_color));
  GpiSetMix(ps, FM_OVERPAINT);
  GpiSetBackMix(ps, BM_LEAVEALONE);
  const POINTL at{static_cast<int16_t>(x), height - static_cast<int16_t>(y)};
  const LONG drawn = count > 0 ? GpiCharStringAt(ps, &at, count, text) : GPI_OK;
  pm_ps_release(object, FALSE);
  return drawn != GPI_ERROR ? TRUE : FALSE;
}

// TODO: interim: the record's clip rectangle, cut to the no-clip rectangle.
ZEM_API void zemk_dwin_set_clip(WINDOW object, const ZEM_RECT* rect) {
  if (!zemk_vobj_is_valid(object)) return;
  ZEM_RECT clip = kNoClip;
  if (rect && !zemv_rect_intersect(&clip, rect, &kNoClip)) clip = ZEM_RECT{};
  object->clip = clip;
  pm_ps_set_clip(object);
}

// TODO: interim
ZEM_API ZEM_RECT* zemk_dwin_get_clip(WINDOW object, ZEM_RECT* rect) {
  if (!rect) return nullptr;
  const ZEM_RECT clip = zemk_vobj_is_valid(object) ? object->clip : kNoClip;
  if (clip.top == kNoClip.top && clip.left == kNoClip.left && clip.bottom == kNoClip.bottom &&
      clip.right == kNoClip.right) {
    return zemk_vobj_get_client_rect(object, rect);
  }
  *rect = clip;
  return rect;
}

// TODO: interim: outside a paint everything needs drawing.
ZEM_API BOOLEAN zemk_dwin_is_update_needed(WINDOW object, const ZEM_RECT* rect) {
  if (!zemk_vobj_is_valid(object) || !rect) return FALSE;
  if (!object->in_paint) return TRUE;
  const LONG height = pm_ps_height(object);
  const ZEM_RECT update{static_cast<int16_t>(height - object->update_rect.yTop),
                        static_cast<int16_t>(object->update_rect.xLeft),
                        static_cast<int16_t>(height - object->update_rect.yBottom),
                        static_cast<int16_t>(object->update_rect.xRight)};
  ZEM_RECT meet;
  return zemv_rect_intersect(&meet, rect, &update);
}

// TODO: interim
ZEM_API BOOLEAN zemk_dwin_invalidate_rect(WINDOW object, const ZEM_RECT* rect) {
  if (!zemk_vobj_is_valid(object) || !object->client) return FALSE;
  const RECTL pm = rect ? interim_pm_rect(object, *rect) : RECTL{};
  return WinInvalidateRect(object->client, rect ? &pm : nullptr, FALSE) ? TRUE : FALSE;
}

// TODO: interim
ZEM_API BOOLEAN zemk_dwin_update(WINDOW object) {
  if (!zemk_vobj_is_valid(object) || !object->client) return FALSE;
  return WinUpdateWindow(object->client) ? TRUE : FALSE;
}

// TODO: interim: the pixels move inside the clip; the uncovered part is painted through the window.
ZEM_API BOOLEAN zemk_dwin_scroll_rect(WINDOW object, const ZEM_RECT* rect, int32_t dx, int32_t dy) {
  if (!zemk_vobj_is_valid(object) || !object->client || !rect) return FALSE;
  ZEM_RECT area;
  if (!zemv_rect_intersect(&area, rect, &object->clip)) return FALSE;
  pm_ps_release(object, TRUE);
  WinUpdateWindow(object->client);
  const RECTL pm = interim_pm_rect(object, area);
  WinScrollWindow(object->client, dx, -dy, &pm, &pm, 0, nullptr, SW_INVALIDATERGN);
  WinUpdateWindow(object->client);
  return TRUE;
}

}  // extern "C"
