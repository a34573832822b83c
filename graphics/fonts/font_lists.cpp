// The platform's font lists, and the device's half of the enumeration of families, styles and sizes.
#include "graphics/fonts/font_lists.h"

#include <cstring>
#include <string_view>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "window/misc/error_hook.h"
#include "zem/print.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Fetches the FONTMETRICS of the screen and of one printer at a time, keeps them in a shared
// record and answers the device's half of the enumeration from them. font_list_get takes the lock,
// fills the wanted list if it is missing or was made for another printer, and passes the held lock
// on in the FontListRef, so other threads cannot change the entries while that reference lives.
// The listing functions walk the entries with an accept test and gather distinct styles or sizes.
// fmap_list_families also sorts the shared list in place, which later walks see.
constexpr Unit kUnit{"kfont"};
constexpr Report kQueryFontsFailed = kUnit.error(0x72D7D2, 1710);

// The order matters: collect_styles ties the first entry to the highest bit of its counter, so
// reordering these changes the order in which styles are listed.
constexpr uint32_t kStyleVariants[] = {FONT_STYLE_BOLD, FONT_STYLE_ITALIC, FONT_STYLE_UNDERLINE,
                                       FONT_STYLE_STRIKEOUT, FONT_STYLE_OUTLINE};

struct Lists {
  // Recursive, so a thread that still holds a FontListRef can call font_list_get again without
  // blocking itself.
  std::recursive_mutex lock;
  FONTMETRICS* screen = nullptr;
  int32_t screen_count = 0;
  FONTMETRICS* printer = nullptr;
  int32_t printer_count = 0;
  char* printer_key = nullptr;  // the first bytes of the print record the printer list is for
};

Lists& lists() {
  static Lists instance;
  return instance;
}

std::string_view family_of(const FONTMETRICS& entry) {
  // The length is bounded by the array, as a name that fills it may have no NUL.
  return {entry.szFamilyname, strnlen(entry.szFamilyname, sizeof entry.szFamilyname)};
}

// Drops every entry that is not an outline font: each is replaced by the last entry.
int32_t keep_outline_fonts(FONTMETRICS* list, int32_t count) {
  for (int32_t i = 0; i < count;) {
    if (font_is_outline(list[i])) {
      ++i;
    } else {
      // i stays where it is, because the entry moved in from the end has not been tested yet. With
      // a bitmap font A and outline fonts B and C, C takes A's place, is tested next, and the
      // result is C, B with count 2.
      list[i] = list[--count];
    }
  }
  return count;
}

// Asks the device of ps for its fonts; NULL and 0 when it has none or memory runs out.
FONTMETRICS* query_fonts(HPS ps, HDC dc, int32_t* count) {
  *count = 0;
  LONG asked = 0;
  // Asking for 0 fonts makes the call return how many it left out, which is the full number. An
  // error is negative and ends here together with "none".
  const LONG total = GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, nullptr, &asked, sizeof(FONTMETRICS), nullptr);
  if (total <= 0) return nullptr;
  Owned<FONTMETRICS> list = allocate_zeroed<FONTMETRICS>(static_cast<size_t>(total));
  if (!list) return nullptr;
  asked = total;
  if (GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, nullptr, &asked, sizeof(FONTMETRICS), list.get()) ==
      GPI_ALTERROR) {
    report(kQueryFontsFailed);
    pm_error_hook();
    return nullptr;
  }
  // asked now holds the number of records written; the smaller value keeps the count within the
  // allocated array.
  int32_t n = static_cast<int32_t>(asked < total ? asked : total);
  LONG caps = 0;
  // A device without raster font support keeps only its outline fonts. If the capability query
  // itself fails, the list is left whole.
  if (DevQueryCaps(dc, CAPS_RASTER_CAPS, 1, &caps) && !(caps & CAPS_RASTER_FONTS))
    n = keep_outline_fonts(list.get(), n);
  *count = n;
  // The list can be non-NULL with a count of 0 when the filter dropped every entry; callers then
  // treat it as fetched and do not ask again.
  return list.release();
}

void fill_screen_list(Lists& l) {
  WINDOW screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));
  HPS ps;
  HDC dc;
  if (!pm_ps_acquire(screen, nullptr, &ps, &dc)) return;
  // On failure l.screen stays NULL, so the next request for the screen list tries again.
  if (ps) l.screen = query_fonts(ps, dc, &l.screen_count);
  pm_ps_release(screen, FALSE);
}

bool fill_printer_list(Lists& l, PRINT_RECORD* print) {
  HPS ps;
  HDC dc;
  if (!pm_ps_acquire(nullptr, print, &ps, &dc)) return false;
  int32_t count = 0;
  FONTMETRICS* list = ps ? query_fonts(ps, dc, &count) : nullptr;
  pm_ps_release(nullptr, TRUE);
  // The new list is fetched before the old one is freed, so a failure leaves the former printer's
  // list and key intact.
  if (!list) return false;
  zemv_mem_free(l.printer);
  zemv_mem_free(l.printer_key);
  l.printer = list;
  l.printer_count = count;
  // Without memory for the key the list is asked for anew next time.
  l.printer_key = static_cast<char*>(zemv_mem_alloc(kFontListKeySize));
  // The key is a copy of the record's leading bytes, not its address, so another record with the
  // same bytes finds the same list. print must be readable for kFontListKeySize bytes.
  if (l.printer_key) std::memcpy(l.printer_key, print, kFontListKeySize);
  return true;
}

// Sorts by family, nominal size and baseline extent. Stable, so each family's regular face stays first;
// in place, as the list is walked later in this order.
void sort_fonts(std::span<FONTMETRICS> list) {
  const auto before = [](const FONTMETRICS& a, const FONTMETRICS& b) {
    if (const int c = family_of(a).compare(family_of(b))) return c < 0;
    if (a.sNominalPointSize != b.sNominalPointSize) return a.sNominalPointSize < b.sNominalPointSize;
    return a.lMaxBaselineExt < b.lMaxBaselineExt;
  };
  for (size_t i = 1; i < list.size(); ++i) {
    const FONTMETRICS entry = list[i];
    size_t j = i;
    // Equal entries are not moved past each other because before is strict, and that keeps the
    // sort stable. In one family, sizes 120, 80, 100 become 80, 120, 100 and then 80, 100, 120. A
    // list already in order costs one comparison per entry, which suits repeated calls.
    for (; j > 0 && before(entry, list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = entry;
  }
}

bool listed_style(const uint32_t* styles, int32_t count, uint32_t style) {
  for (int32_t i = 0; i < count; ++i) {
    if (styles[i] == style) return true;
  }
  return false;
}

// The entry's natural style, then that style with each combination of bold, italic, underline,
// strikeout and outline (outline changing fastest), each when not listed yet.
int32_t collect_styles(const FONTMETRICS& entry, uint32_t* styles, int32_t count, int32_t max) {
  const uint32_t natural = font_metrics_style(entry);
  if (count < max && !listed_style(styles, count, natural)) styles[count++] = natural;
  for (uint32_t combination = 0; combination < 32 && count < max; ++combination) {
    uint32_t style = natural;
    for (int bit = 0; bit < 5; ++bit) {
      // Bit 0 of the table is tested against 16 and bit 4 against 1. So combination 1 adds
      // outline, 16 adds bold, and 18 adds bold and strikeout. Variants that the natural style
      // already contains produce repeats, which the check below drops.
      if (combination & (1u << (4 - bit))) style |= kStyleVariants[bit];
    }
    if (!listed_style(styles, count, style)) styles[count++] = style;
  }
  return count;
}

int32_t collect_sizes(const FONTMETRICS& entry, int32_t* sizes, BOOLEAN* scalable, int32_t count,
                      int32_t max) {
  if (font_is_outline(entry)) {
    *scalable = TRUE;
    constexpr int32_t kRange[] = {1, 65536};
    // An outline font replaces the sizes gathered so far with the range. A max of 1 stores only
    // the lower end, and a negative max gives 0.
    count = max < 2 ? (max < 0 ? 0 : max) : 2;
    for (int32_t i = 0; i < count; ++i) sizes[i] = kRange[i];
    return count;
  }
  const int32_t points = font_nominal_points(entry);
  // Fonts of one size often differ only in style or resolution, so a size already listed leaves
  // the count as it is.
  for (int32_t i = 0; i < count; ++i) {
    if (sizes[i] == points) return count;
  }
  if (count < max) sizes[count++] = points;
  return count;
}

template <class Accept>
int32_t list_styles(PRINT_RECORD* print, uint32_t* styles, int32_t max, Accept accept) {
  // The reference lives until the function returns, so the lock covers the whole walk. When the
  // device gave no list, the loop does not run and the count is 0.
  const FontListRef list = font_list_get(print);
  int32_t count = 0;
  for (const FONTMETRICS& entry : list.entries()) {
    if (accept(entry)) count = collect_styles(entry, styles, count, max);
  }
  return count;
}

template <class Accept>
int32_t list_sizes(PRINT_RECORD* print, int32_t* sizes, BOOLEAN* scalable, int32_t max, Accept accept) {
  // A local flag is used because scalable may be NULL while collect_sizes writes through its
  // pointer unconditionally.
  BOOLEAN any_size = FALSE;
  const FontListRef list = font_list_get(print);
  int32_t count = 0;
  for (const FONTMETRICS& entry : list.entries()) {
    if (accept(entry)) count = collect_sizes(entry, sizes, &any_size, count, max);
  }
  if (scalable) *scalable = any_size;
  return count;
}

}  // namespace

FontListRef font_list_get(PRINT_RECORD* print) {
  Lists& l = lists();
  std::unique_lock<std::recursive_mutex> lock(l.lock);
  if (!print) {
    // The screen list is fetched once and kept until font_list_cache_free drops it.
    if (!l.screen) fill_screen_list(l);
    return {std::move(lock), l.screen, l.screen ? l.screen_count : 0};
  }
  // Only one printer list is kept, so switching between two printers queries the device on each
  // switch. A missing key counts as not cached.
  const bool cached = l.printer && l.printer_key && std::memcmp(l.printer_key, print, kFontListKeySize) == 0;
  // A list just asked for serves this request even when no key could be kept for the next one.
  if (!cached && !fill_printer_list(l, print)) return {std::move(lock), nullptr, 0};
  return {std::move(lock), l.printer, l.printer_count};
}

void font_list_cache_free(const FONTMETRICS* list) {
  // Only a NULL argument empties the cache; a call with a list does nothing, as the lists belong
  // to the shared record.
  if (list) return;
  Lists& l = lists();
  // The lock holds off other threads only. The calling thread must not go on using a FontListRef
  // of its own, since its entries are freed here.
  const std::lock_guard<std::recursive_mutex> lock(l.lock);
  zemv_mem_free(l.screen);
  zemv_mem_free(l.printer);
  zemv_mem_free(l.printer_key);
  // With the pointers cleared, the next font_list_get asks the device anew.
  l.screen = l.printer = nullptr;
  l.printer_key = nullptr;
  l.screen_count = l.printer_count = 0;
}

uint32_t font_metrics_style(const FONTMETRICS& e) {
  uint32_t style = 0;
  if (e.usWeightClass > 6) style |= FONT_STYLE_BOLD;
  // A slanted face counts as italic even if its selection flag is not set. FONT_STYLE_OUTLINE is
  // never set in this function, which font_matches_family_style relies on.
  if ((e.fsSelection & FM_SEL_ITALIC) || e.sCharSlope != 0) style |= FONT_STYLE_ITALIC;
  if (e.fsSelection & FM_SEL_UNDERSCORE) style |= FONT_STYLE_UNDERLINE;
  if (e.fsSelection & FM_SEL_STRIKEOUT) style |= FONT_STYLE_STRIKEOUT;
  return style;
}

bool fmap_family_equal(const FONTMETRICS& entry, const char* family) {
  // Compared byte by byte, so case matters; a NULL family matches nothing.
  return family && family_of(entry) == family;
}

bool font_matches_family_size(const FONTMETRICS& entry, const char* family, int32_t size) {
  // An outline font fits any size, while a bitmap font must have exactly the nominal points asked
  // for.
  return fmap_family_equal(entry, family) && (font_is_outline(entry) || font_nominal_points(entry) == size);
}

bool font_matches_family_style(const FONTMETRICS& entry, const char* family, uint32_t style) {
  // The one refusal within a family is a bitmap font asked for an outline style. A regular bitmap
  // font passes for bold but not for bold with outline; an outline font passes for both.
  return fmap_family_equal(entry, family) &&
         (style == font_metrics_style(entry) || font_is_outline(entry) || !(style & FONT_STYLE_OUTLINE));
}

const char* font_desc_apply_style(uint32_t, const char* descriptor) { return descriptor; }

const char* font_desc_apply_size(int32_t, const char* descriptor) { return descriptor; }

int32_t fmap_list_families(PRINT_RECORD* print, char** names, int32_t max) {
  const FontListRef list = font_list_get(print);
  if (list.empty()) return 0;
  // Sorting puts entries of one family next to each other, so comparing with the previous family
  // is enough to drop duplicates.
  sort_fonts(list.entries());
  int32_t count = 0;
  const FONTMETRICS* previous = nullptr;
  for (const FONTMETRICS& entry : list.entries()) {
    if (count >= max) break;
    if (previous && family_of(*previous) == family_of(entry)) continue;
    previous = &entry;
    // The extra zeroed byte ends the name even when it fills the whole array.
    char* name = allocate_zeroed<char>(sizeof entry.szFamilyname + 1).release();
    if (!name) {
      // The caller sees 0 and could not know of the names already stored, so they are freed here.
      for (int32_t i = 0; i < count; ++i) zemv_mem_free(names[i]);
      return 0;
    }
    std::memcpy(name, entry.szFamilyname, family_of(entry).size());
    names[count++] = name;
  }
  return count;
}

int32_t fmap_list_family_styles(PRINT_RECORD* print, const char* family, uint32_t* styles, int32_t max) {
  return list_styles(print, styles, max,
                     [family](const FONTMETRICS& e) { return fmap_family_equal(e, family); });
}

int32_t fmap_list_familysize_styles(PRINT_RECORD* print, const char* family, int32_t size, uint32_t* styles,
                                    int32_t max) {
  return list_styles(print, styles, max,
                     [&](const FONTMETRICS& e) { return font_matches_family_size(e, family, size); });
}

int32_t fmap_list_family_sizes(PRINT_RECORD* print, const char* family, int32_t* sizes, BOOLEAN* scalable,
                               int32_t max) {
  return list_sizes(print, sizes, scalable, max,
                    [family](const FONTMETRICS& e) { return fmap_family_equal(e, family); });
}

int32_t fmap_list_familystyle_sizes(PRINT_RECORD* print, const char* family, uint32_t style, int32_t* sizes,
                                    BOOLEAN* scalable, int32_t max) {
  return list_sizes(print, sizes, scalable, max,
                    [&](const FONTMETRICS& e) { return font_matches_family_style(e, family, style); });
}

}  // namespace zem
