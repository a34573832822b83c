// Mapping a font object to a platform font for its window: its own descriptor, the fonts mapped
// before, the application's mapper, the font-map table, and last the platform's best match.
#include <cstring>

#include "core/base/report.h"
#include "core/base/scope.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "graphics/fonts/string_ids.h"
#include "zem/slist.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Finds a platform font for a font object in its window by trying sources in a fixed order until
// one leaves the font mapped. zemv_font_map drives the order; a source may supply a descriptor,
// and font_map_try_desc turns the descriptor into a mapping. A descriptor that the mapper, the
// table or the default supplied is flagged in desc_from_mapping, so that unmapping drops it again.
constexpr Unit kUnit{"vfont"};
constexpr Report kNotMapped = kUnit.error(kUnexpectedState, 1001);

// Runs a step that may fill in the font's descriptor; a descriptor it changed counts as the mapping's.
template <class Step>
void filling_desc(ZEM_FONT* font, Step step) {
  // The flag must be set after the step, because zemv_font_set_native_desc clears it whenever it
  // stores another descriptor.
  const uint16_t before = font->native_desc;
  step();
  if (font->native_desc != before) font->desc_from_mapping = 1;
}

BOOLEAN run_mapper(ZEM_FONT* font) {
  const auto mapper = reinterpret_cast<FONT_MAPPER>(zemk_vobj_get_attr(nullptr, ATTR_FONT_MAPPER));
  if (!mapper) return FALSE;
  const uint16_t before = font->native_desc;
  BOOLEAN handled;
  {
    const ErrorFrame frame(0, TRUE);
    handled = mapper(font);
  }
  // The mapper's answer decides only whether its descriptor counts as the mapping's; success is
  // judged by the mapped flag. A descriptor left without a mapping is tried later in
  // zemv_font_map.
  if (handled && font->native_desc != before) font->desc_from_mapping = 1;
  return font->mapped ? TRUE : FALSE;
}

bool fits_entry(const ZEM_FONT* font, const ZEM_FONT* entry, std::string_view platform) {
  const std::string_view field = font_desc_field(entry, 0);
  // The field must be a leading part of the platform name: "ab" fits "abc", "abcd" does not. An
  // empty field fits every platform, while an entry without a descriptor has null data and never
  // fits.
  if (!field.data() || field.size() > platform.size() || platform.substr(0, field.size()) != field)
    return false;
  const char* family = zemv_font_get_family(font);
  const char* entry_family = zemv_font_get_family(entry);
  if (!family || !entry_family || zemv_str_compare_ignoring_case(family, entry_family) != 0) return false;
  if (font->style != entry->style && !(entry->style & FONT_STYLE_ANY)) return false;
  return font->size == entry->size || entry->size == 0;
}

// The font's descriptor made concrete for what the realised font turned out to be.
void apply_mapped_style_and_size(ZEM_FONT* font) {
  const uint32_t style = zemk_font_get_style_mapped(font);
  const int32_t size = zemk_font_get_size_mapped(font);
  const char* desc = zemv_font_get_native_desc(font, FALSE);
  if (style & FONT_STYLE_ANY) desc = font_desc_apply_style(font->style, desc);
  if (size == 0) desc = font_desc_apply_size(font->size, desc);
  zemv_font_set_native_desc(font, desc);
}

}  // namespace

std::string_view font_desc_field(const ZEM_FONT* font, int32_t n) {
  const char* desc = idmap_get_str(font->native_desc);
  if (!desc || n < 0) return {};
  std::string_view rest(desc);
  for (; n > 0; --n) {
    const size_t slash = rest.find('/');
    // Null data tells a missing field from an empty one: of "a//c", field 1 is empty but has data,
    // field 3 has none.
    if (slash == std::string_view::npos) return {};
    rest.remove_prefix(slash + 1);
  }
  return rest.substr(0, rest.find('/'));
}

BOOLEAN font_map_try_desc(ZEM_FONT* font) {
  font->mapped = 0;
  if (!font->native_desc || !zemk_vobj_is_valid(font->window) || !zemv_font_has_valid_native_desc(font) ||
      !font_kernel_remap(font)) {
    return FALSE;
  }
  // Set only now because font_kernel_remap may store the exact descriptor, and storing another
  // descriptor unmaps the font.
  font->mapped = 1;
  return TRUE;
}

BOOLEAN font_map_from_table(ZEM_FONT* font) {
  ZEM_FONT* const* table = font_map_table();
  const std::string_view platform(zemk_font_get_plat_name(font->window));
  for (ZEM_FONT* const* entry = table; entry && *entry; ++entry) {
    if (!fits_entry(font, *entry, platform)) continue;
    zemv_font_set_native_desc(font, zemv_font_get_native_desc(*entry, FALSE));
    if (!zemv_font_has_valid_native_desc(font)) continue;
    // The queries in here call zemv_font_map again; the nested call does not search the table,
    // since the font now has a valid descriptor.
    if (zemk_vobj_is_valid(font->window)) apply_mapped_style_and_size(font);
    return TRUE;
  }
  return FALSE;
}

BOOLEAN font_ensure_mapped(ZEM_FONT* font) {
  if (!font->mapped && !zemv_font_map(font, font->window)) return FALSE;
  return font_kernel_realize(font);
}

}  // namespace zem

using namespace zem;

BOOLEAN zemv_font_map(ZEM_FONT* font, WINDOW window) {
  if (font->window == window && font->mapped) return TRUE;
  zemv_font_set_win(font, window);
  if (font->mapped) return TRUE;
  font_cache_match(font);
  if (font_map_try_desc(font)) return TRUE;
  if (run_mapper(font)) return TRUE;
  // The table is searched only for a font with no descriptor, so an invalid one is dropped first;
  // a valid one that did not map goes straight on to the default.
  if (font->native_desc && !zemv_font_has_valid_native_desc(font)) font->native_desc = 0;
  if (!font->native_desc) {
    ZEM_FONT* const* table = font_map_table();
    if (table && *table) filling_desc(font, [font] { font_map_from_table(font); });
  }
  if (font_map_try_desc(font)) return TRUE;
  if (zemv_font_map_using_default(font)) return TRUE;
  return fail(kNotMapped, font);
}

BOOLEAN zemv_font_map_using_default(ZEM_FONT* font) {
  if (font->mapped) return TRUE;
  filling_desc(font, [font] { font_kernel_map_default(font); });
  return font_map_try_desc(font);
}
