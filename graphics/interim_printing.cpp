// Stand-ins for print records, print windows and printer metrics until their own code arrives.
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "window/records/window_record.h"
#include "zem/font.h"
#include "zem/mem.h"
#include "zem/palet.h"
#include "zem/print.h"
#include "zem/vobj.h"

// TODO: interim: no printer.
BOOLEAN pm_print_get_page_metrics(const PRINT_RECORD*, int32_t*, int32_t*, int32_t*, int32_t*) {
  return FALSE;
}

extern "C" {

// TODO: interim: there is no print queue.
ZEM_API PRINT_RECORD* zemk_print_create(int32_t* size) {
  if (size) *size = 0;
  return nullptr;
}

// TODO: interim
ZEM_API void zemk_print_destroy(PRINT_RECORD* record) { zemv_mem_free(record); }

}  // extern "C"

// TODO: interim: the print record kept in a print window's record.
PRINT_RECORD* pm_print_win_record(WINDOW print_window) {
  if (!pm_obj_has_kind(print_window, WK_PRINT)) return nullptr;
  return &static_cast<PrintWindowRecord*>(print_window)->print_record;
}

// TODO: interim: there is no print queue, so no printer can be opened.
DEVOPENSTRUC* pm_print_devopen_data(const PRINT_RECORD*) { return nullptr; }
