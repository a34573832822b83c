// Stand-ins for the copy and the mapping of fonts until their own code arrives. Nothing can be mapped
// yet: the mapping calls say so.
#include "zem/font.h"

// TODO: interim
void zemv_font_copy(ZEM_FONT* destination, const ZEM_FONT* source, int32_t mask) {
  if (destination == source || mask == 0) return;
  if (mask & FONT_COPY_FAMILY) destination->family = source->family;
  if (mask & FONT_COPY_SIZE) destination->size = source->size;
  if (mask & FONT_COPY_STYLE) destination->style = source->style;
  if (mask & FONT_COPY_NATIVE) destination->native_desc = source->native_desc;
  if (mask & FONT_COPY_DATA) destination->app_data = source->app_data;
  if (mask & FONT_COPY_WIN) destination->window = source->window;
  destination->mapped = 0;
}

// TODO: interim
WINDOW zemv_font_get_win(const ZEM_FONT* font) { return font->window; }

// TODO: interim
BOOLEAN zemv_font_map(ZEM_FONT* font, WINDOW window) {
  font->window = window;
  return FALSE;
}

// TODO: interim
BOOLEAN zemv_font_map_using_default(ZEM_FONT*) { return FALSE; }
