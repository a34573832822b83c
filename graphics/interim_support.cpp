// Stand-ins for what printing and the clipboard need of the window system, window clipping and
// pictures, until their own code arrives.
#include "graphics/presentation/presentation_space.h"
#include "pm/sync.h"
#include "window/painting/painting.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "zem/dwin.h"

// TODO: interim
uint32_t pm_thread_id() {
  TIB* thread = nullptr;
  return DosGetInfoBlocks(&thread, nullptr) == NO_ERROR && thread ? thread->tid : 0;
}

// TODO: interim
void pm_win_set_update_rect(WINDOW record, const ZEM_RECT* rect) {
  const int32_t height = pm_ps_height(record);
  record->update_rect = {rect->left, height - rect->bottom, rect->right, height - rect->top};
}

extern "C" {

// TODO: interim: only the no-clip rectangle, applied to a held space.
ZEM_API void zemk_dwin_set_clip(WINDOW record, const ZEM_RECT*) {
  record->clip = {-25000, -25000, 25000, 25000};
  pm_ps_set_clip(record);
}

}  // extern "C"

#include "window/upcalls.h"

// TODO: interim: pictures are not built yet, so no bitmap becomes a block.
PICT_BLOCK* pm_bitmap_to_block(HBITMAP, uint32_t*) { return nullptr; }
