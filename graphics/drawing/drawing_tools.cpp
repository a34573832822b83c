// The drawing tools of drawable objects, the standard pens and brushes, clearing, and the portable
// functions on an object's own font.
#include "graphics/drawing/drawing_tools.h"

#include <initializer_list>

#include "window/records/window_record.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/vobj.h"

namespace {

// The order is part of the interface: zemv_dwin_set_std_cpen counts these from 1, and
// zemv_dwin_clear relies on number 2 being the invisible pen.
constexpr CPEN dwin_std_pens[4] = {
    {0, PAT_SOLID, LINE_SOLID, ZEM_BLACK},
    {0, PAT_INVISIBLE, LINE_SOLID, ZEM_BLACK},
    {0, PAT_ALTERNATE, LINE_SOLID, ZEM_BLACK},
    {0, PAT_SOLID, LINE_SOLID, ZEM_WHITE},
};

// Picked by the lowest bit of the number given to zemv_dwin_set_std_cbrush: even gives black, odd
// gives white.
constexpr CBRUSH dwin_std_brushes[2] = {
    {PAT_SOLID, ZEM_BLACK},
    {PAT_SOLID, ZEM_WHITE},
};

// The font of object, mapped for it first when it is not.
ZEM_FONT* mapped_font(WINDOW object) {
  ZEM_FONT* font = zemk_dwin_get_font(object, FALSE);
  // Mapping is done on demand, so the getters of mapped values can be called before anything has
  // been drawn with the font. An object without a font passes NULL on to them.
  if (font && !zemv_font_is_mapped(font)) zemv_font_map(font, object);
  return font;
}

}  // namespace

ZEM_COLOR dwin_grey_map(ZEM_COLOR colour) {
  // Exact black and white are settled before the brightness test, which has no result for them. A
  // colour just off black, such as 0x010101, therefore turns dark grey.
  if (colour == 0) return ZEM_BLACK;
  if (colour == 0xFFFFFF) return ZEM_WHITE;
  for (const ZEM_COLOR standard : {ZEM_BLACK, ZEM_DARK_GRAY, ZEM_GRAY, ZEM_LIGHT_GRAY, ZEM_WHITE})
    if (colour == standard) return colour;
  // Each 8-bit part is widened to the range 0 to 65535, which multiplies it by 257: 0x80 becomes
  // 32896.
  const int64_t r = int64_t{(colour >> 16) & 0xFF} * 65535 / 255;
  const int64_t g = int64_t{(colour >> 8) & 0xFF} * 65535 / 255;
  const int64_t b = int64_t{colour & 0xFF} * 65535 / 255;
  const auto luma = static_cast<int64_t>(0.3 * static_cast<double>(r) + 0.59 * static_cast<double>(g) +
                                         0.11 * static_cast<double>(b));
  const int64_t mean = (r + g + b) / 3;
  // A quarter plain mean and three quarters weighted brightness. Pure red has mean 21845 and luma
  // 19660, which gives 20206 and so dark grey. Pure green has the same mean but luma 38665, which
  // gives 34460 and so grey.
  const int64_t v = (25 * mean + 75 * luma) / 100;
  if (v < 22000) return ZEM_DARK_GRAY;
  // The middle grey covers 22000 to 43999, both included.
  if (v > 43999) return ZEM_LIGHT_GRAY;
  return ZEM_GRAY;
}

extern "C" {

// This and the setters below change the stored tools and make no platform call; pm_gpi_set_pen and
// its companions turn the tools into attributes of a space. An object without tools is left alone,
// and the pointer is then not read.
ZEM_API void zemk_dwin_set_cpen(WINDOW object, const CPEN* pen) {
  if (DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) tools->pen = *pen;
}

ZEM_API void zemk_dwin_set_cbrush(WINDOW object, const CBRUSH* brush) {
  if (DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) tools->brush = *brush;
}

ZEM_API void zemk_dwin_set_fore_color(WINDOW object, ZEM_COLOR color) {
  if (DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) tools->fore_color = color;
}

ZEM_API void zemk_dwin_set_back_color(WINDOW object, ZEM_COLOR color) {
  if (DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) tools->back_color = color;
}

ZEM_API void zemk_dwin_set_draw_mode(WINDOW object, DRAW_MODE mode) {
  if (DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) tools->mode = mode;
}

ZEM_API void zemk_dwin_set_draw_ctools(WINDOW object, const DRAW_CTOOLS* ctools) {
  if (DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) *tools = *ctools;
}

ZEM_API DRAW_CTOOLS* zemk_dwin_get_draw_ctools(WINDOW object, DRAW_CTOOLS* out) {
  // Without tools nothing is written to out, and the returned pointer does not tell the two cases
  // apart.
  if (const DRAW_CTOOLS* tools = pm_obj_get_ctools(object)) *out = *tools;
  return out;
}

ZEM_API void zemv_dwin_set_std_cpen(WINDOW object, int32_t n) {
  // The mask keeps every index inside the table: 1 to 4 pick entries 0 to 3, 5 starts again at
  // entry 0, and 0 wraps round to entry 3, the white pen.
  zemk_dwin_set_cpen(object, &dwin_std_pens[static_cast<uint32_t>(n - 1) & 3]);
}

ZEM_API void zemv_dwin_set_std_cbrush(WINDOW object, int32_t n) {
  zemk_dwin_set_cbrush(object, &dwin_std_brushes[static_cast<uint32_t>(n) & 1]);
}

// Clears by drawing a rectangle over the client area with a solid brush of the colour, on a
// temporary set of tools that is replaced by the saved one at the end.
ZEM_API void zemv_dwin_clear(WINDOW object, ZEM_COLOR color) {
  DRAW_CTOOLS saved;
  zemk_dwin_get_draw_ctools(object, &saved);
  DRAW_CTOOLS filling = saved;
  filling.brush = CBRUSH{PAT_SOLID, color};
  filling.mode = MODE_OVERPAINT;
  zemk_dwin_set_draw_ctools(object, &filling);
  // Must follow the call that sets all the tools, which would put the old pen back. The invisible
  // pen keeps an outline in the old pen's colour from being drawn round the area.
  zemv_dwin_set_std_cpen(object, 2);
  ZEM_RECT client;
  if (zemk_vobj_get_client_rect(object, &client)) zemk_dwin_draw_rect(object, &client);
  // Runs even when no client rectangle could be had, so the filling brush and mode do not stay
  // behind in the object.
  zemk_dwin_set_draw_ctools(object, &saved);
}

ZEM_API const char* zemv_dwin_get_font_family(WINDOW object) {
  // FALSE asks for the object's own font in this whole group: a copy would have to be freed here,
  // and in the setters the change would be lost with it.
  return zemv_font_get_family(zemk_dwin_get_font(object, FALSE));
}
ZEM_API int32_t zemv_dwin_get_font_size(WINDOW object) {
  return zemv_font_get_size(zemk_dwin_get_font(object, FALSE));
}
ZEM_API uint32_t zemv_dwin_get_font_style(WINDOW object) {
  return zemv_font_get_style(zemk_dwin_get_font(object, FALSE));
}
ZEM_API intptr_t zemv_dwin_get_font_app_data(WINDOW object) {
  return zemv_font_get_app_data(zemk_dwin_get_font(object, FALSE));
}
ZEM_API const char* zemv_dwin_get_font_native_desc(WINDOW object) {
  return zemv_font_get_native_desc(zemk_dwin_get_font(object, FALSE), FALSE);
}
ZEM_API void zemv_dwin_set_font_family(WINDOW object, const char* family) {
  zemv_font_set_family(zemk_dwin_get_font(object, FALSE), family);
}
ZEM_API void zemv_dwin_set_font_size(WINDOW object, int32_t size) {
  zemv_font_set_size(zemk_dwin_get_font(object, FALSE), size);
}
ZEM_API void zemv_dwin_set_font_style(WINDOW object, uint32_t style) {
  zemv_font_set_style(zemk_dwin_get_font(object, FALSE), style);
}
ZEM_API void zemv_dwin_set_font_app_data(WINDOW object, intptr_t data) {
  zemv_font_set_app_data(zemk_dwin_get_font(object, FALSE), data);
}
ZEM_API void zemv_dwin_set_font_native_desc(WINDOW object, const char* text) {
  zemv_font_set_native_desc(zemk_dwin_get_font(object, FALSE), text);
}
ZEM_API const char* zemv_dwin_get_font_family_mapped(WINDOW object) {
  // The mapped getters go through mapped_font, so the call may map the font first.
  return zemk_font_get_family_mapped(mapped_font(object));
}
ZEM_API int32_t zemv_dwin_get_font_size_mapped(WINDOW object) {
  return zemk_font_get_size_mapped(mapped_font(object));
}
ZEM_API uint32_t zemv_dwin_get_font_style_mapped(WINDOW object) {
  return zemk_font_get_style_mapped(mapped_font(object));
}

ZEM_API void zemv_dwin_set_font(WINDOW object, const ZEM_FONT* font) {
  ZEM_FONT* own = zemk_dwin_get_font(object, FALSE);
  if (!own || !font) return;
  // Storing is skipped when all five parts agree and the own font's desc_from_mapping is set. With
  // that flag clear the parts are stored even if they are equal.
  if (own->size == font->size && own->style == font->style && own->family == font->family &&
      own->app_data == font->app_data && own->native_desc == font->native_desc && own->desc_from_mapping)
    return;
  dwin_store_font(object, font);
}

}  // extern "C"
