// Stand-ins for the calls that scrolling makes of the painting code and of the window's update
// requests, until they arrive.
#include "graphics/presentation/presentation_space.h"
#include "pm/win.h"
#include "window/painting/caret.h"
#include "window/records/window_record.h"
#include "zem/dwin.h"

// TODO: interim: no caret is shown yet, so there is none to place again.
BOOLEAN pm_caret_sync(WINDOW, BOOLEAN) { return TRUE; }

extern "C" {

// TODO: interim: the rectangle in PM coordinates, or the whole window.
ZEM_API BOOLEAN zemk_dwin_invalidate_rect(WINDOW object, const ZEM_RECT* rect) {
  if (!rect) return WinInvalidateRect(object->client, nullptr, FALSE);
  const int32_t height = pm_ps_height(object);
  const RECTL pm{rect->left, height - rect->bottom, rect->right, height - rect->top};
  return WinInvalidateRect(object->client, &pm, FALSE);
}

}  // extern "C"
