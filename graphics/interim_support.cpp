// Stand-ins for what printing needs of the window system, until its own code arrives.
#include "graphics/presentation/presentation_space.h"
#include "pm/sync.h"
#include "window/painting/painting.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"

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
