// Choosing the platform font for a font object and a parsed descriptor: a fixed score over the font
// list, the FATTRS of the choice, and the exact descriptor that the font keeps of it.
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>

#include "core/base/memory.h"
#include "graphics/fonts/font_desc.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/font_lists.h"
#include "graphics/fonts/font_matching.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "window/misc/error_hook.h"
#include "window/strings/resource_strings.h"
#include "zem/app.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr USHORT kDefaultCodePage = 850;

// A family that a descriptor leaves open is looked for under the face its string resource names, or
// the standard face when the application has no such resource, so that these five always find a font.
struct Alias {
  const char* family;
  int32_t id;
  const char* standard;
  char face[32];
};
Alias aliases[] = {{"system", STR_FACE_SYSTEM, "Liberation Sans", {}},
                   {"helvetica", STR_FACE_HELVETICA, "Liberation Sans", {}},
                   {"fixed", STR_FACE_FIXED, "Liberation Mono", {}},
                   {"times", STR_FACE_TIMES, "Liberation Serif", {}},
                   {"courier", STR_FACE_COURIER, "Liberation Mono", {}}};
char face_prefix[32];

// A process-wide buffer of a string resource, loaded on first use. The GUI thread and the print thread
// may both ask first, so loading takes a lock. A resource that is missing is asked for once only: each
// request reports its absence.
std::mutex strings_lock;
bool prefix_asked = false;

const char* loaded(char (&buffer)[32], int32_t id, const char* standard) {
  const std::lock_guard<std::mutex> guard(strings_lock);
  if (!buffer[0]) pm_res_get_str_default(id, buffer, sizeof buffer, standard);
  return buffer;
}

std::string_view default_face_prefix() {
  const std::lock_guard<std::mutex> guard(strings_lock);
  if (!prefix_asked) {
    prefix_asked = true;
    pm_res_get_str_default(STR_FACE_PREFIX, face_prefix, sizeof face_prefix, "");
  }
  return face_prefix;
}

const char* aliased_family(const char* family) {
  for (Alias& a : aliases) {
    if (family && std::strcmp(family, a.family) == 0) return loaded(a.face, a.id, a.standard);
  }
  return family;
}

std::string_view name_of(const CHAR (&name)[32]) { return {name, strnlen(name, sizeof name)}; }

bool fits(const FONT_DESC_REC& d, int member, bool equal) { return d.fm_wild[member] || equal; }

// The best entry offered so far; the first one offered is taken whatever its score, which is below 0
// for a bitmap font far from the size asked for.
struct Choice {
  bool chosen = false;
  int32_t score = 0;
  FONTMETRICS entry{};
  bool found() const { return chosen; }
  void offer(int32_t s, const FONTMETRICS& e) {
    if (!chosen || s > score) chosen = true, score = s, entry = e;
  }
};

}  // namespace

int32_t font_match_score(const ZEM_FONT* font, const FONTMETRICS& e) {
  // Any requested size is scored: the distance is taken in 64 bits and the score held to 32.
  int64_t score = 99999;
  if (!font_is_outline(e)) {
    const int64_t n = font_nominal_points(e), s = font->size;
    score = n > s ? 100000 - 100 * (n - s) : 100000 - 99 * (s - n);
    score = std::max<int64_t>(score, std::numeric_limits<int32_t>::min() + 64);
  }
  constexpr struct {
    uint32_t bit;
    int32_t weight;
  } kAgreement[] = {{FONT_STYLE_ITALIC, 20},
                    {FONT_STYLE_BOLD, 19},
                    {FONT_STYLE_OUTLINE, 5},
                    {FONT_STYLE_UNDERLINE, 4},
                    {FONT_STYLE_STRIKEOUT, 3}};
  const uint32_t natural = font_metrics_style(e);
  for (const auto& a : kAgreement) {
    if ((font->style & a.bit) == (natural & a.bit)) score += a.weight;
  }
  return static_cast<int32_t>(score);
}

BOOLEAN font_desc_matches(const FONTMETRICS& e, const FONT_DESC_REC& d) {
  const FONTMETRICS& m = d.fm;
  return fits(d, kFmFamilyname, name_of(e.szFamilyname) == name_of(m.szFamilyname)) &&
                 fits(d, kFmFacename, name_of(e.szFacename) == name_of(m.szFacename)) &&
                 fits(d, kFmIdRegistry, e.idRegistry == m.idRegistry) &&
                 fits(d, kFmCodePage, e.usCodePage == 0 || e.usCodePage == m.usCodePage) &&
                 fits(d, kFmCharSlope, e.sCharSlope == m.sCharSlope) &&
                 fits(d, kFmCharRot, e.sCharRot == m.sCharRot) &&
                 fits(d, kFmWeightClass, e.usWeightClass == m.usWeightClass) &&
                 fits(d, kFmWidthClass, e.usWidthClass == m.usWidthClass) &&
                 fits(d, kFmXDeviceRes, e.sXDeviceRes == m.sXDeviceRes) &&
                 fits(d, kFmYDeviceRes, e.sYDeviceRes == m.sYDeviceRes) &&
                 fits(d, kFmNominalPointSize, e.sNominalPointSize == m.sNominalPointSize) &&
                 fits(d, kFmType, e.fsType == m.fsType) && fits(d, kFmDefn, e.fsDefn == m.fsDefn) &&
                 fits(d, kFmCapabilities, e.fsCapabilities == m.fsCapabilities) &&
                 fits(d, kFmSelection, e.fsSelection == m.fsSelection)
             ? TRUE
             : FALSE;
}

BOOLEAN font_face_prefix_matches(const FONTMETRICS& e, std::string_view prefix) {
  return name_of(e.szFamilyname).starts_with(prefix) || name_of(e.szFacename).starts_with(prefix) ? TRUE
                                                                                                  : FALSE;
}

BOOLEAN font_build_fattrs(const FONTMETRICS& e, FATTRS* a, const FONT_DESC_REC* d, uint32_t style) {
  *a = FATTRS{};
  a->usRecordLength = sizeof(FATTRS);
  // The platform synthesises what the face lacks.
  if ((style & FONT_STYLE_ITALIC) && !(e.fsSelection & FM_SEL_ITALIC) && e.sCharSlope < 1)
    a->fsSelection |= FATTR_SEL_ITALIC;
  if ((style & FONT_STYLE_UNDERLINE) && !(e.fsSelection & FM_SEL_UNDERSCORE))
    a->fsSelection |= FATTR_SEL_UNDERSCORE;
  if ((style & FONT_STYLE_OUTLINE) && !(e.fsSelection & FM_SEL_OUTLINE)) a->fsSelection |= FATTR_SEL_OUTLINE;
  if ((style & FONT_STYLE_BOLD) && !(e.fsSelection & FM_SEL_BOLD)) a->fsSelection |= FATTR_SEL_BOLD;
  if ((style & FONT_STYLE_STRIKEOUT) && !(e.fsSelection & FM_SEL_STRIKEOUT))
    a->fsSelection |= FATTR_SEL_STRIKEOUT;
  a->lMatch = e.lMatch;
  std::memcpy(a->szFacename, e.szFacename, strnlen(e.szFacename, sizeof a->szFacename - 1));
  a->idRegistry = e.idRegistry;
  a->usCodePage = e.usCodePage ? e.usCodePage : kDefaultCodePage;
  if (font_is_outline(e)) {
    a->fsFontUse = FATTR_FONTUSE_OUTLINE;
  } else {
    a->lMaxBaselineExt = e.lMaxBaselineExt;
    a->lAveCharWidth = e.lAveCharWidth;
  }
  if (d) {
    if (!d->fa_wild[kFaSelection]) a->fsSelection = d->fa.fsSelection;
    if (!d->fa_wild[kFaCodePage]) a->usCodePage = d->fa.usCodePage;
    if (!d->fa_wild[kFaType]) a->fsType = d->fa.fsType;
  }
  return TRUE;
}

// Chooses for font the best entry that d matches exactly, else the best that has the default face
// prefix, and gives the font its FATTRS, its character box and the exact descriptor of the choice.
void font_kernel_select(ZEM_FONT* font, FONT_DESC_REC* d) {
  FONT_KERNEL_DATA* k = font->kernel;
  Owned<FATTRS> attrs = allocate_zeroed<FATTRS>();
  if (!k || !attrs) return;
  font_kernel_free_fattrs(font);
  PRINT_RECORD* print =
      zemk_vobj_get_type(font->window) == W_PRINT ? pm_print_win_record(font->window) : nullptr;
  if (zemk_vobj_get_type(font->window) == W_PRINT && !print) return;
  const std::string_view prefix = default_face_prefix();
  Choice exact, fallback;
  {
    const FontListRef list = font_list_get(print);
    for (const FONTMETRICS& e : list.entries()) {
      if (font_desc_matches(e, *d)) {
        exact.offer(font_match_score(font, e), e);
      } else if (!exact.found() && font_face_prefix_matches(e, prefix)) {
        fallback.offer(font_match_score(font, e), e);
      }
    }
  }
  const Choice& choice = exact.found() ? exact : fallback;
  if (!choice.found()) return;
  font_build_fattrs(choice.entry, attrs.get(), d, font->style);
  FIXED width = k->box_width, height = k->box_height;
  // The resolutions a box was computed at stay remembered unless a box is computed now.
  int32_t x_res = k->x_resolution, y_res = k->y_resolution;
  if (attrs->fsFontUse & FATTR_FONTUSE_OUTLINE) {
    width = d->box_width;
    height = d->box_height;
    if (d->box_width_wild || d->box_height_wild) {
      int32_t x = 96, y = 96;
      pm_device_resolution(font->window, &x, &y);
      const auto box = [font](int32_t resolution) {
        const int64_t dots = int64_t{font->size} * resolution / 72;
        return static_cast<FIXED>(static_cast<uint32_t>(static_cast<uint16_t>(dots)) << 16);
      };
      if (d->box_width_wild) width = box(x), x_res = x;
      if (d->box_height_wild) height = box(y), y_res = y;
    }
  }
  std::memset(d, 0, sizeof *d);
  d->fm = choice.entry;
  d->fa = *attrs;
  d->box_width = width;
  d->box_height = height;
  Owned<char> text(font_desc_format(d));
  if (!text) return;
  // Setting the descriptor drops the choice made for the former one; this choice is put back.
  zemv_font_set_native_desc(font, text.get());
  font_kernel_free_fattrs(font);
  k->fattrs = attrs.release();
  k->box_width = width;
  k->box_height = height;
  k->x_resolution = x_res;
  k->y_resolution = y_res;
}

void font_kernel_map_desc(ZEM_FONT* font, FONT_DESC_REC* d) {
  if (d->fm_wild[kFmFamilyname]) {
    const char* family = aliased_family(zemv_font_get_family(font));
    std::memset(d->fm.szFamilyname, 0, sizeof d->fm.szFamilyname);
    if (family) std::memcpy(d->fm.szFamilyname, family, strnlen(family, sizeof d->fm.szFamilyname));
    d->fm_wild[kFmFamilyname] = 0;
  }
  font_kernel_select(font, d);
}

BOOLEAN font_kernel_remap(ZEM_FONT* font) {
  if (!font->kernel || !font->kernel->has_desc) return FALSE;
  if (!font->kernel->exact) {
    FONT_DESC_REC d;
    if (font_desc_parse(zemv_font_get_native_desc(font, FALSE), &d)) font_kernel_map_desc(font, &d);
  }
  return TRUE;
}

void font_kernel_map_default(ZEM_FONT* font) {
  if (!font->kernel || (font->kernel->has_desc && font->kernel->exact)) return;
  FONT_DESC_REC d;
  const char* own = zemv_font_has_valid_native_desc(font) ? zemv_font_get_native_desc(font, FALSE) : nullptr;
  if (!font_desc_parse(own ? own : font_desc_all_wildcards(), &d)) return;
  font_kernel_map_desc(font, &d);
}

}  // namespace zem
