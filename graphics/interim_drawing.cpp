// Stand-ins for the drawing calls that presentation spaces and drawing tools use, and for pixmaps and
// print windows, until they arrive.
#include "graphics/drawing/drawing_tools.h"
#include "graphics/pixmaps/pixmaps.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/gpi.h"
#include "window/records/window_record.h"
#include "zem/dwin.h"
#include "zem/mem.h"
#include "zem/vobj.h"

// TODO: interim: the five properties, as the window's font store will copy them.
void dwin_store_font(WINDOW object, const ZEM_FONT* font) {
  zemv_font_copy(pm_obj_get_font(object), font,
                 FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA);
}

// TODO: interim: a pixmap's record and bitmap go.
void pmap_destroy(WINDOW pixmap) {
  pm_ps_release(pixmap, TRUE);
  if (pixmap->bitmap) GpiDeleteBitmap(pixmap->bitmap);
  pm_obj_unregister(pixmap);
  zemv_mem_free(pixmap);
}

// TODO: interim: a print window's record goes; no document is printed yet.
void pm_print_win_destroy(WINDOW print_window) {
  pm_ps_release(print_window, TRUE);
  pm_obj_unregister(print_window);
  zemv_mem_free(print_window);
}

extern "C" {

// TODO: interim: the record keeps the rectangle, cut to the no-clip rectangle; NULL clips nothing.
ZEM_API void zemk_dwin_set_clip(WINDOW object, const ZEM_RECT* rect) {
  constexpr ZEM_RECT kNoClip = {-25000, -25000, 25000, 25000};
  if (!zemk_vobj_is_valid(object)) return;
  object->clip = rect ? *rect : kNoClip;
}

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
