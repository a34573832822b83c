// Stand-ins for the graphics that the window system calls until their own code arrives: print records
// and printer metrics.
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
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
