// Stand-ins for the graphics that the window system calls until their own code arrives: presentation
// spaces, the font cache and font mode, print records and printer metrics, the default palette and
// the copying of fonts. The test controls at the end let tests watch them.
#include "graphics/fonts/font_cache.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "zem/font.h"
#include "zem/mem.h"
#include "zem/palet.h"
#include "zem/print.h"
#include "zem/vobj.h"

namespace {

int32_t g_font_mode = 1;         // TODO: interim
int g_cache_clears = 0;          // TODO: interim
intptr_t g_mapper_at_clear = 0;  // TODO: interim
ZEM_PALET g_default_palet = {};  // TODO: interim

}  // namespace

// TODO: interim: no presentation spaces yet.
BOOLEAN pm_ps_acquire(WINDOW, const PRINT_RECORD*, HPS* ps, HDC* dc) {
  *ps = 0;
  if (dc) *dc = 0;
  return FALSE;
}

// TODO: interim: counts, and notes which mapper was still in place.
void font_cache_clear() {
  ++g_cache_clears;
  g_mapper_at_clear = zemk_vobj_get_attr(nullptr, ATTR_FONT_MAPPER);
}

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

// TODO: interim
ZEM_API ZEM_PALET* zemv_palet_default(void) {
  g_default_palet.magic = PALET_MAGIC;
  g_default_palet.permanent = TRUE;
  return &g_default_palet;
}

// TODO: interim: the requested properties, all of them.
ZEM_API void zemv_font_copy(ZEM_FONT* destination, const ZEM_FONT* source, int32_t mask) {
  if (destination == source || mask == 0) return;
  destination->size = source->size;
  destination->style = source->style;
  destination->family = source->family;
  destination->app_data = source->app_data;
  destination->native_desc = source->native_desc;
}

// TODO: interim
ZEM_API int32_t zemv_font_get_mode(void) { return g_font_mode; }
// TODO: interim
ZEM_API void zemv_font_set_mode(int32_t mode) { g_font_mode = mode; }

}  // extern "C"

// Test controls.
// TODO: interim
int interim_font_cache_clears() { return g_cache_clears; }
// TODO: interim
intptr_t interim_mapper_at_clear() { return g_mapper_at_clear; }
