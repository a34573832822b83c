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
