// Realising a mapped font in the presentation space of its window, and the queries on the realised
// font.
#include <cstring>

#include "core/base/report.h"
#include "graphics/fonts/font_desc.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/font_lists.h"
#include "graphics/fonts/font_matching.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "window/misc/error_hook.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Realises a mapped font by finding or adding its counterpart in the font cache and selecting that
// into the presentation space of the font's window. The FATTRS and the character box come from
// font_kernel_map_desc, which runs again when the descriptor is not exact or the device resolution
// has changed. The queries first make sure the font is realised, then read the metrics of whatever
// the space holds, so that order matters.
constexpr Unit kUnit{"kfont"};
constexpr Report kNoPlatformFont = kUnit.error(kCreateFontFailed, 1382);

constexpr LONG kFontId = 252;
// The styles font_build_fattrs can ask the platform to add. The metrics describe the face and may
// lack them, so a regular face realised in bold is reported as bold only through this mask.
constexpr uint32_t kSynthesisedStyles =
    FONT_STYLE_BOLD | FONT_STYLE_ITALIC | FONT_STYLE_UNDERLINE | FONT_STYLE_OUTLINE | FONT_STYLE_STRIKEOUT;

// What this thread selected last: text is measured in one font in long runs, and selecting the cached
// font that the space holds already is skipped.
struct Selected {
  HPS ps;
  const ZEM_FONT* font;
  // Must match as well as the pointer, so that the same cache entry with another stamp is selected
  // again.
  uint32_t stamp;
};
thread_local Selected last_selected{};

// Maps the font anew from its own descriptor, with the character box open where the device's
// resolution changed.
void remap(ZEM_FONT* font, bool x_changed, bool y_changed) {
  FONT_DESC_REC d;
  if (!font_desc_parse(zemv_font_get_native_desc(font, FALSE), &d)) return;
  // An open box makes font_kernel_select compute it afresh for an outline font: 12 points are 12 *
  // 96 / 72 = 16 dots at 96 dpi and 20 at 120. An axis that did not change keeps its value.
  if (x_changed) d.box_width_wild = 1;
  if (y_changed) d.box_height_wild = 1;
  font_kernel_map_desc(font, &d);
}

// Holds the presentation space of a font's window.
class FontSpace {
 public:
  explicit FontSpace(const ZEM_FONT* font) : window_(font->window) {
    HDC dc;
    ok_ = pm_ps_acquire(window_, nullptr, &ps_, &dc) && ps_;
  }
  // A copy would release the same space a second time.
  FontSpace(const FontSpace&) = delete;
  FontSpace& operator=(const FontSpace&) = delete;
  ~FontSpace() {
    if (ok_) pm_ps_release(window_, FALSE);
  }
  explicit operator bool() const { return ok_; }
  HPS ps() const { return ps_; }
  bool metrics(FONTMETRICS* m) const { return ok_ && GpiQueryFontMetrics(ps_, sizeof *m, m); }

 private:
  WINDOW window_;
  HPS ps_ = 0;
  bool ok_ = false;
};

}  // namespace

BOOLEAN font_kernel_realize(ZEM_FONT* font) {
  FONT_KERNEL_DATA* k = font->kernel;
  if (!k) return fail(kNoPlatformFont, font);
  int32_t x = 0, y = 0;
  bool x_changed = false, y_changed = false;
  if (pm_device_resolution(font->window, &x, &y)) {
    // A remembered resolution of 0 means no box was computed from one, so nothing can have
    // changed.
    x_changed = k->x_resolution != 0 && k->x_resolution != x;
    y_changed = k->y_resolution != 0 && k->y_resolution != y;
  }
  if (!k->exact || x_changed || y_changed) remap(font, x_changed, y_changed);
  CachedFont hit = font_cache_find(font);
  const ZEM_FONT* selected = hit.font;
  if (!hit.font) {
    // An earlier realisation through the cache frees the font's FATTRS, so a later miss has to
    // rebuild them from the descriptor.
    if (!k->fattrs) remap(font, false, false);
    if (!k->fattrs) return fail(kNoPlatformFont, font);
    hit = font_cache_add(font);
    // Not cached (every slot held): the font selects its own platform font.
    selected = hit.font ? hit.font : font;
  }
  const FontSpace space(font);
  if (space) {
    const Selected now{space.ps(), selected, hit.stamp};
    const bool held = hit.font && last_selected.ps == now.ps && last_selected.font == now.font &&
                      last_selected.stamp == now.stamp && GpiQueryCharSet(now.ps) == kFontId;
    if (!held) {
      // Only a successful selection of a cached font is remembered. The empty value has ps 0,
      // which no acquired space has, so the next call selects again.
      last_selected = pm_ps_select_font(font->window, space.ps(), const_cast<ZEM_FONT*>(selected)) && hit.font
                          ? now
                          : Selected{};
    }
  }
  if (hit.font) {
    // The cached font now stands in for the font's own FATTRS. The entry is released last, since
    // the selection above still uses it.
    font_kernel_free_fattrs(font);
    font_cache_release(hit.font);
  }
  return TRUE;
}

}  // namespace zem

using namespace zem;

void zemk_font_get_metrics(ZEM_FONT* font, int32_t* leading, int32_t* ascender, int32_t* descender) {
  const FontSpace space(font);
  if (!space) return;
  font_ensure_mapped(font);
  FONTMETRICS m;
  if (!space.metrics(&m)) return;
  if (leading) *leading = m.lExternalLeading;
  if (ascender) *ascender = m.lMaxAscender;
  if (descender) *descender = m.lMaxDescender;
}

const char* zemk_font_get_family_mapped(ZEM_FONT* font) {
  // One byte longer than the name field, so a name that fills the field still ends in a zero. The
  // next call on the same thread overwrites the text.
  thread_local char family[sizeof FONTMETRICS{}.szFamilyname + 1];
  const FontSpace space(font);
  if (!space) return nullptr;
  font_ensure_mapped(font);
  FONTMETRICS m;
  if (!space.metrics(&m)) return nullptr;
  std::memset(family, 0, sizeof family);
  std::memcpy(family, m.szFamilyname, strnlen(m.szFamilyname, sizeof m.szFamilyname));
  return family;
}

int32_t zemk_font_get_size_mapped(ZEM_FONT* font) {
  const FontSpace space(font);
  if (!space) return 12;
  font_ensure_mapped(font);
  FONTMETRICS m;
  if (!space.metrics(&m)) return 12;
  // An outline font has no fixed size, so the requested one is returned. For a bitmap font the
  // nominal size in tenths is rounded: 125 gives 13.
  return font_is_outline(m) ? font->size : font_nominal_points(m);
}

uint32_t zemk_font_get_style_mapped(ZEM_FONT* font) {
  font_ensure_mapped(font);
  const FontSpace space(font);
  FONTMETRICS m;
  if (!space.metrics(&m)) return 0;
  return font_metrics_style(m) | (font->style & kSynthesisedStyles);
}

BOOLEAN zemk_font_is_print(ZEM_FONT* font) {
  // Narrower than the font's print flag, which zemv_font_set_win also sets for a pixmap whose
  // parent is a print window.
  return font->window && zemk_vobj_get_type(font->window) == W_PRINT ? TRUE : FALSE;
}

BOOLEAN zemk_font_is_scalable(ZEM_FONT* font) {
  font_ensure_mapped(font);
  const FontSpace space(font);
  FONTMETRICS m;
  // FALSE also when the space or its metrics cannot be had.
  return space.metrics(&m) && font_is_outline(m) ? TRUE : FALSE;
}
