// Stand-ins for the kernel font unit, until the platform's font lists, descriptor parser, matching and
// realising arrive. They model a platform that offers no fonts and no presentation space: nothing is
// ever chosen, descriptors are checked for their shape only, and realising goes through the cache.
#include <cstring>
#include <string_view>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"

namespace zem {

namespace {
constexpr Unit kUnit{"kfont"};
constexpr Report kNoPlatformFont = kUnit.error(kCreateFontFailed, 1382);
}  // namespace

// TODO: interim: checks the platform field and the count of fields, not their values.
BOOLEAN font_desc_parse(const char* text, FONT_DESC_REC*) {
  if (!text) return FALSE;
  std::string_view rest(text);
  if (rest.substr(0, rest.find('/')) != "PM_01") return FALSE;
  int fields = 1;
  for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/', slash + 1))
    ++fields;
  return fields == 21 ? TRUE : FALSE;
}

// TODO: interim: with no platform fonts a descriptor with wildcards finds nothing to be replaced by.
BOOLEAN font_kernel_remap(ZEM_FONT* font) { return font->kernel && font->kernel->has_desc ? TRUE : FALSE; }

// TODO: interim: no platform fonts to choose from.
void font_kernel_map_default(ZEM_FONT*) {}

// TODO: interim: the cache's part of realising; there is no presentation space to select into.
BOOLEAN font_kernel_realize(ZEM_FONT* font) {
  CachedFont hit = font_cache_find(font);
  if (!hit.font) {
    if (!font->kernel || !font->kernel->fattrs) return fail(kNoPlatformFont, font);
    hit = font_cache_add(font);
    if (!hit.font) return TRUE;  // not cached: the font selects its own
    font_kernel_free_fattrs(font);
  }
  font_cache_release(hit.font);
  return TRUE;
}

// TODO: interim
const char* font_desc_apply_style(uint32_t, const char* descriptor) { return descriptor; }

// TODO: interim
const char* font_desc_apply_size(int32_t, const char* descriptor) { return descriptor; }

// TODO: interim: the device offers no fonts.
int32_t fmap_list_families(PRINT_RECORD*, char**, int32_t) { return 0; }
// TODO: interim
int32_t fmap_list_family_styles(PRINT_RECORD*, const char*, uint32_t*, int32_t) { return 0; }
// TODO: interim
int32_t fmap_list_familysize_styles(PRINT_RECORD*, const char*, int32_t, uint32_t*, int32_t) { return 0; }
// TODO: interim
int32_t fmap_list_family_sizes(PRINT_RECORD*, const char*, int32_t*, BOOLEAN* scalable, int32_t) {
  if (scalable) *scalable = FALSE;
  return 0;
}
// TODO: interim
int32_t fmap_list_familystyle_sizes(PRINT_RECORD*, const char*, uint32_t, int32_t*, BOOLEAN* scalable,
                                    int32_t) {
  if (scalable) *scalable = FALSE;
  return 0;
}

}  // namespace zem

extern "C" {

// TODO: interim
const char* zemk_font_get_plat_name(WINDOW) { return "PM_01"; }

// TODO: interim: maps and realises, then has no presentation space to ask.
uint32_t zemk_font_get_style_mapped(ZEM_FONT* font) {
  zem::font_ensure_mapped(font);
  return 0;
}

// TODO: interim: no presentation space.
int32_t zemk_font_get_size_mapped(ZEM_FONT*) { return 12; }

}  // extern "C"
