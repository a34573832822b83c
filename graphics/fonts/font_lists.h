// The platform's fonts as lists of FONTMETRICS: the display's, queried once, and one printer's, kept
// for the last print record asked for. The GUI thread and the print thread both match and list fonts,
// so a list is only read while a FontListRef holds the lists' lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>

#include "pm/gpi.h"
#include "zem/base.h"

namespace zem {

// The bytes of a print record that say whose fonts a printer list holds.
constexpr size_t kFontListKeySize = 8192;

// A font list, readable (and sortable) while this is alive; empty when the device's fonts cannot be had.
class FontListRef {
 public:
  FontListRef(std::unique_lock<std::recursive_mutex> lock, FONTMETRICS* list, int32_t count)
      : lock_(std::move(lock)), list_(list), count_(count) {}
  std::span<FONTMETRICS> entries() const { return {list_, static_cast<size_t>(count_)}; }
  bool empty() const { return count_ == 0; }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  FONTMETRICS* list_;
  int32_t count_;
};

// The list of the printer of print, or of the display for NULL, queried on first need.
FontListRef font_list_get(PRINT_RECORD* print);

// With NULL, frees the display's list and the printer's (at shut-down); a list is otherwise kept.
void font_list_cache_free(const FONTMETRICS* list);

// The natural style of an entry in FONT_STYLE_ bits: bold above weight class 6, italic when selected or
// slanted, underline and strikeout when selected.
uint32_t font_metrics_style(const FONTMETRICS& entry);

// The entry's family is family, byte for byte.
bool fmap_family_equal(const FONTMETRICS& entry, const char* family);

// The entry is of family and, unless it is an outline font, of size points.
bool font_matches_family_size(const FONTMETRICS& entry, const char* family, int32_t size);

// The entry is of family and has style naturally, is an outline font, or style lacks the outline bit.
bool font_matches_family_style(const FONTMETRICS& entry, const char* family, uint32_t style);

// The entry's nominal size in whole points.
inline int32_t font_nominal_points(const FONTMETRICS& entry) { return (entry.sNominalPointSize + 5) / 10; }

inline bool font_is_outline(const FONTMETRICS& entry) { return (entry.fsDefn & FM_DEFN_OUTLINE) != 0; }

}  // namespace zem
