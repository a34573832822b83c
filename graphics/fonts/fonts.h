// The portable font code's own calls: the font cache, the font-map table, the steps of mapping and the
// bounded reader of the font text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zem/font.h"

namespace zem {

// --- The font cache: the platform fonts realised last, kept by descriptor. One process-wide ring
// under the cache's lock; the GUI thread and the print thread both use it. ---

// A font of the cache, with a reference taken on it, and the stamp of its slot: the stamp changes
// whenever the slot is given another font, so a presentation space that remembers the font and stamp
// it selected knows whether it holds them still. font is NULL when there is none.
struct CachedFont {
  ZEM_FONT* font;
  uint32_t stamp;
};

// Creates the ring: as many slots as the attribute ATTR_FONT_CACHE_SIZE says, at least 4. Once, at
// start-up; nothing when the ring exists.
void font_cache_init();

// The cached font with the descriptor of font, referenced; none when font has no descriptor or none is
// cached. Release it with font_cache_release.
CachedFont font_cache_find(const ZEM_FONT* font);

// Copies font, with its mapping and FATTRS, into the next unfilled slot or else the oldest unreferenced
// slot after the last one filled, and gives that slot's font, referenced. A slot that a thread holds is
// never overwritten: with every slot held, or without slots, 0x1570003 is reported and nothing is
// cached (the caller then selects its own platform font).
CachedFont font_cache_add(const ZEM_FONT* font);

// Drops one reference on a font of the cache; NULL does nothing; a font that is not the cache's is
// reported (0x1220003).
void font_cache_release(const ZEM_FONT* cached);

// Forgets every cached font (their descriptors and platform fonts), so that nothing mapped before is
// found again. A font that another thread holds keeps its platform font until it is released.
void font_cache_clear();

// Gives font the platform font of an earlier mapping: the cached font with its descriptor, or, when it
// has none, the descriptor and platform font of a cached font that mapping gave the same family, size
// and style. Only fonts bound alike (print or not) qualify.
void font_cache_match(ZEM_FONT* font);

// Takes the fonts bound to print windows out of the ring: each leaves its descriptor behind and the
// last slot of the ring moves into its place, so the ring stays unbroken.
void font_cache_remove_print();

// Destroys the ring, leaving a cache without slots; for a process that starts the cache again.
void font_cache_free();

// --- The font-map table: fonts of the resource file, each with a family, a size (0 for any), a style
// (FONT_STYLE_ANY for any) and a native descriptor. Loaded once, on first need. ---

// The table, NULL-terminated, or NULL when there is none; loaded from the font resources the first
// time. The cache's; it lives until the process ends.
ZEM_FONT* const* font_map_table();

// Takes table (NULL-terminated, allocated through the allocator functions, with its fonts) as the
// font-map table in place of the resource file's, destroying the former one.
void font_map_table_install(ZEM_FONT** table);

// Destroys every font of the table and marks it as not loaded, so the next need loads it again.
void font_map_table_reset();

// --- Mapping ---

// Maps the font for its own window when it is not mapped, then realises it there. FALSE when it cannot
// be realised.
BOOLEAN font_ensure_mapped(ZEM_FONT* font);

// Maps the font through its own native descriptor: FALSE, and unmapped, when it has none, its window
// is not a live object, the descriptor is not valid or the platform refuses it.
BOOLEAN font_map_try_desc(ZEM_FONT* font);

// Gives the font the descriptor of the first table entry that is for this platform and fits its
// family (ignoring case), style and size, and whose descriptor is valid. TRUE when one did.
BOOLEAN font_map_from_table(ZEM_FONT* font);

// Field n (from 0) of the font's descriptor, the fields separated by "/"; empty with a NULL data when
// there is no such field.
std::string_view font_desc_field(const ZEM_FONT* font, int32_t n);

// TRUE when both fonts ask for the same: size, style, family, application data and descriptor.
BOOLEAN font_equal(const ZEM_FONT* a, const ZEM_FONT* b);

// TRUE when both fonts have the same native descriptor (or neither has one).
BOOLEAN font_same_desc(const ZEM_FONT* a, const ZEM_FONT* b);

// TRUE when the mapping filled in the font's descriptor.
BOOLEAN font_desc_from_mapping(const ZEM_FONT* font);

// --- Setters over counted text; a text with a NULL data stands for none. ---

// As zemv_font_set_family and zemv_font_set_native_desc. A text ends at its first NUL.
void font_set_family_text(ZEM_FONT* font, std::string_view family);
void font_set_desc_text(ZEM_FONT* font, std::string_view text);

// --- The text form ---

// Reads a font text "version\family\style\size\descriptor" from length bytes (which end at the first
// NUL, if any, and need no NUL) and sets the font from it; every backslash up to the fourth is
// overwritten with a NUL. FALSE, after reporting 0x240000, when the text has fewer than four
// backslashes; the font is then unchanged. Never reads outside the bytes, whatever they hold.
BOOLEAN font_text_read(ZEM_FONT* font, char* bytes, size_t length);

}  // namespace zem
