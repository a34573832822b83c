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

extern "C" {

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
