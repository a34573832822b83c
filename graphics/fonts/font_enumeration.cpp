// The families, styles and sizes on offer: the device's first, then what the font-map table adds.
#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "zem/fmap.h"
#include "zem/slist.h"

namespace zem {
namespace {

// Answers the public enumeration calls in two steps: the kernel unit's fmap_list_ function fills
// the caller's array first, then names, styles or sizes from the font-map table are appended after
// the count it returned. Values already present are skipped, and a full array ends the adding
// without an error. A size list that the device marks as scalable is returned without consulting
// the table. Family names are new strings, so when one cannot be copied the whole list is freed
// and 0 is returned.
constexpr Unit kUnit{"vfont"};
constexpr Report kNoMemoryForName = kUnit.error(kNoHeapMemory, 1213);

constexpr const char* kStandardFamilies[] = {"system", "fixed", "helvetica", "times"};
// Lowest and highest size given for a family that has a table entry of size 0.
constexpr int32_t kTableSizeRange[] = {1, 128};

bool listed_ignoring_case(char* const* names, int32_t count, const char* name) {
  for (int32_t i = 0; i < count; ++i) {
    if (zemv_str_compare_ignoring_case(names[i], name) == 0) return true;
  }
  return false;
}

template <class T>
bool listed(const T* values, int32_t count, T value) {
  return std::find(values, values + count, value) != values + count;
}

// Visits the table's entries of family (compared exactly).
template <class Visit>
void for_family_entries(const char* family, Visit visit) {
  // The table is an array of pointers closed by a NULL entry, and it may itself be NULL. visit
  // returns false to end the walk early, for example when the caller's array is full.
  ZEM_FONT* const* table = font_map_table();
  for (ZEM_FONT* const* entry = table; entry && *entry; ++entry) {
    const char* name = zemv_font_get_family(*entry);
    if (family && name && std::strcmp(name, family) == 0 && !visit(*entry)) return;
  }
}

int32_t add_table_styles(const char* family, const int32_t* size, uint32_t* styles, int32_t count,
                         int32_t max) {
  for_family_entries(family, [&](const ZEM_FONT* entry) {
    if (count >= max) return false;
    // A table entry of size 0 fits any size: when 12 is asked for, entries of size 12 and 0 pass
    // and one of size 10 is left out. A NULL size means no filter.
    if (size && entry->size != *size && entry->size != 0) return true;
    if (!listed(styles, count, entry->style)) styles[count++] = entry->style;
    return true;
  });
  return count;
}

int32_t add_table_sizes(const char* family, const uint32_t* style, int32_t* sizes, BOOLEAN* scalable,
                        int32_t count, int32_t max) {
  for_family_entries(family, [&](const ZEM_FONT* entry) {
    if (count >= max) return false;
    if (style && entry->style != *style && !(entry->style & FONT_STYLE_ANY)) return true;
    if (entry->size == 0) {
      // Any size of the family can be had through this entry.
      *scalable = TRUE;
      // The range replaces the sizes gathered so far: 10, 12, 14 with count 3 becomes 1, 128 with
      // count 2. With max 1 only the 1 is stored.
      count = std::min(max, 2);
      std::copy(kTableSizeRange, kTableSizeRange + count, sizes);
      return false;
    }
    if (!listed(sizes, count, entry->size)) sizes[count++] = entry->size;
    return true;
  });
  return count;
}

}  // namespace
}  // namespace zem

using namespace zem;

int32_t zemv_fmap_get_families(PRINT_RECORD* print, char** names, int32_t max) {
  int32_t count = fmap_list_families(print, names, max);
  const auto add = [&](const char* name) {
    // A full array, a missing name and a duplicate all give true, because only a failed copy may
    // stop the caller's loops.
    if (count >= max || !name || listed_ignoring_case(names, count, name)) return true;
    names[count] = copy_string(name);
    if (!names[count]) return false;
    // Counted only after the copy succeeded, so the first count slots hold strings that can be
    // freed.
    ++count;
    return true;
  };
  bool ok = true;
  for (const char* name : kStandardFamilies) ok = ok && add(name);
  ZEM_FONT* const* table = font_map_table();
  for (ZEM_FONT* const* entry = table; ok && entry && *entry; ++entry) ok = add(zemv_font_get_family(*entry));
  if (ok) return count;
  // This frees the device's names too, since they were handed over as new strings and the caller
  // gets a count of 0.
  for (int32_t i = 0; i < count; ++i) zemv_mem_free(names[i]);
  report(kNoMemoryForName);
  return 0;
}

int32_t zemv_fmap_get_family_styles(PRINT_RECORD* print, const char* family, uint32_t* styles, int32_t max) {
  const int32_t count = fmap_list_family_styles(print, family, styles, max);
  return add_table_styles(family, nullptr, styles, count, max);
}

int32_t zemv_fmap_get_familysize_styles(PRINT_RECORD* print, const char* family, int32_t size,
                                        uint32_t* styles, int32_t max) {
  const int32_t count = fmap_list_familysize_styles(print, family, size, styles, max);
  return add_table_styles(family, &size, styles, count, max);
}

int32_t zemv_fmap_get_family_sizes(PRINT_RECORD* print, const char* family, int32_t* sizes, BOOLEAN* scalable,
                                   int32_t max) {
  *scalable = FALSE;
  const int32_t count = fmap_list_family_sizes(print, family, sizes, scalable, max);
  // The device's range must stand alone here; table sizes would otherwise be mixed into it or
  // replace it.
  if (*scalable) return count;
  return add_table_sizes(family, nullptr, sizes, scalable, count, max);
}

int32_t zemv_fmap_get_familystyle_sizes(PRINT_RECORD* print, const char* family, uint32_t style,
                                        int32_t* sizes, BOOLEAN* scalable, int32_t max) {
  *scalable = FALSE;
  const int32_t count = fmap_list_familystyle_sizes(print, family, style, sizes, scalable, max);
  if (*scalable) return count;
  return add_table_sizes(family, &style, sizes, scalable, count, max);
}
