// The platform's half of a font object, and the calls between the portable font code and the kernel
// font unit that knows the platform's fonts.
//
// The portable side (font objects, their text form, mapping, the cache and the font-map table) calls
// down into the kernel unit through the functions below. The first group is the font's kernel part,
// defined with the font object. The second group belongs to the kernel unit that lists the platform's
// fonts, parses and writes native descriptors, chooses a platform font and realises it.
#pragma once

#include "pm/gpi.h"
#include "zem/font.h"

// A parsed native descriptor, defined by the kernel unit that parses them.
typedef struct font_desc_rec FONT_DESC_REC;

// The kernel part of a font: the platform font chosen for it, valid for the descriptor it was chosen
// by. Whenever the font's descriptor changes, the FATTRS, the character box and the resolutions are
// dropped, so that a font never carries the choice made for another descriptor.
struct zem_font_kernel {
  FATTRS* fattrs;   // owned; NULL until the font is matched
  FIXED box_width;  // character box of an outline font, 16.16
  FIXED box_height;
  BOOLEAN has_desc;      // the native descriptor is valid
  BOOLEAN exact;         // ... and names one font: no field is "*"
  int32_t x_resolution;  // device font resolution when the box was computed; 0 for none
  int32_t y_resolution;
};

namespace zem {

// --- The kernel part: one for every font. Font objects are used by one thread at a time. ---

// A new, zero-filled kernel part; NULL when memory cannot be had.
FONT_KERNEL_DATA* font_kernel_alloc();

// Frees the font's kernel part and its FATTRS; the font's field is left as it was.
void font_kernel_free(ZEM_FONT* font);

// Gives destination a copy of source's kernel part with a FATTRS of its own (none when source has none
// or memory runs out); its former FATTRS are freed. Nothing when either font lacks a kernel part.
void font_kernel_copy(ZEM_FONT* destination, const ZEM_FONT* source);

// The font's descriptor is now text (NULL for none): records whether it is valid and exact, and drops
// the FATTRS, the character box and the resolutions of the former descriptor. A caller that sets the
// descriptor of a choice it has just made keeps that choice aside and puts it back afterwards.
void font_kernel_note_desc(ZEM_FONT* font, const char* text);

// Frees the font's FATTRS (its kernel part keeps none).
void font_kernel_free_fattrs(ZEM_FONT* font);

// A copy of fattrs through the allocator functions; NULL when memory cannot be had.
FATTRS* font_kernel_dup_fattrs(const FATTRS* fattrs);

// The font is no longer mapped. Nothing to do on this platform.
void font_kernel_unmap(ZEM_FONT* font);

// TRUE when the font's window is not a live object, or exactly one of the font's window and window is
// a print window (W_PRINT; a pixmap of one counts as not printing here).
BOOLEAN font_kernel_needs_remap(const ZEM_FONT* font, WINDOW window);

// --- The kernel font unit. ---

// TRUE when text is a native descriptor of this platform: "PM_01" and exactly twenty more
// slash-separated fields, each "*" or a value of its kind. NULL text gives FALSE. With a record the
// parsed fields go into it (cleared first); with NULL only the answer is given. Never reads past the
// text's NUL.
BOOLEAN font_desc_parse(const char* text, FONT_DESC_REC* record);

// Makes sure the font has a platform font for its descriptor: FALSE when the font has no kernel part
// or no valid descriptor; a descriptor with wildcards is matched against the platform's fonts and
// replaced by the exact descriptor of the choice. TRUE otherwise, chosen or not.
BOOLEAN font_kernel_remap(ZEM_FONT* font);

// Chooses the platform's best font for the font, through its own valid descriptor or, without one,
// through the all-wildcard descriptor, and gives the font the exact descriptor of the choice. Nothing
// when the font's descriptor is exact already, or when no font can be chosen.
void font_kernel_map_default(ZEM_FONT* font);

// Selects the mapped font into its window's presentation space, through the font cache: finds the
// cached platform font of the font's descriptor, or makes the FATTRS and adds them to the cache; the
// cached font that the cache hands back is the one selected (never a "current" slot read after the
// cache's lock is released). FALSE after a report when no platform font can be made. Selecting the
// cached font that the presentation space holds already costs next to nothing: the text edit measures
// text through here in its inner loop. GUI thread, or the print thread for its fonts.
BOOLEAN font_kernel_realize(ZEM_FONT* font);

// The descriptor of a font-map entry with its style or size made concrete for a font; given back as it
// is on this platform.
const char* font_desc_apply_style(uint32_t style, const char* descriptor);
const char* font_desc_apply_size(int32_t size, const char* descriptor);

// The device's half of the enumeration (the display's fonts when print is NULL, else those of that
// printer), into arrays of max entries; each gives the count. The device font lists behind them are
// shared by the GUI thread and the print thread, which may list and match fonts at the same time: they
// are built, sorted and walked under a lock and never handed out to be read outside it. Family names are new
// strings that the caller frees with zemv_mem_free; on running out of memory all are freed and 0 is returned.
// Style sets are FONT_STYLE_ bits. scalable, when given, is set TRUE for a family with an outline font.
int32_t fmap_list_families(PRINT_RECORD* print, char** names, int32_t max);
int32_t fmap_list_family_styles(PRINT_RECORD* print, const char* family, uint32_t* styles, int32_t max);
int32_t fmap_list_familysize_styles(PRINT_RECORD* print, const char* family, int32_t size, uint32_t* styles,
                                    int32_t max);
int32_t fmap_list_family_sizes(PRINT_RECORD* print, const char* family, int32_t* sizes, BOOLEAN* scalable,
                               int32_t max);
int32_t fmap_list_familystyle_sizes(PRINT_RECORD* print, const char* family, uint32_t style, int32_t* sizes,
                                    BOOLEAN* scalable, int32_t max);

}  // namespace zem
