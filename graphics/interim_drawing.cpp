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

}  // extern "C"
