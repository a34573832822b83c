// The kernel part that every font object carries: the platform font chosen for its descriptor.
#include <cstring>

#include "core/base/memory.h"
#include "graphics/fonts/font_kernel.h"
#include "zem/vobj.h"

namespace zem {

// Manages the kernel part of a font, whose FATTRS have exactly one owner: copying duplicates them,
// and a change of descriptor drops them together with the box and resolutions computed for the old
// one.
FONT_KERNEL_DATA* font_kernel_alloc() { return allocate_zeroed<FONT_KERNEL_DATA>().release(); }

void font_kernel_free(ZEM_FONT* font) {
  if (!font->kernel) return;
  font_kernel_free_fattrs(font);
  zemv_mem_free(font->kernel);
}

void font_kernel_free_fattrs(ZEM_FONT* font) {
  if (!font->kernel) return;
  zemv_mem_free(font->kernel->fattrs);
  font->kernel->fattrs = nullptr;
}

FATTRS* font_kernel_dup_fattrs(const FATTRS* fattrs) {
  FATTRS* copy = allocate_zeroed<FATTRS>().release();
  if (copy) *copy = *fattrs;
  return copy;
}

void font_kernel_copy(ZEM_FONT* destination, const ZEM_FONT* source) {
  if (!destination->kernel || !source->kernel) return;
  // Must come before the structure is copied, which overwrites the only pointer to the former
  // FATTRS. The copy briefly shares the source's pointer until the next statement gives the
  // destination its own.
  font_kernel_free_fattrs(destination);
  *destination->kernel = *source->kernel;
  destination->kernel->fattrs =
      source->kernel->fattrs ? font_kernel_dup_fattrs(source->kernel->fattrs) : nullptr;
}

void font_kernel_note_desc(ZEM_FONT* font, const char* text) {
  FONT_KERNEL_DATA* k = font->kernel;
  if (!k) return;
  // Validity is asked of the font, not of text, so the font must already hold the new descriptor.
  const bool valid = text && zemv_font_has_valid_native_desc(font);
  font_kernel_free_fattrs(font);
  k->box_width = 0;
  k->box_height = 0;
  k->has_desc = valid ? TRUE : FALSE;
  // One "*" anywhere makes the descriptor inexact; strchr is reached only when text is not NULL.
  k->exact = valid && !std::strchr(text, '*') ? TRUE : FALSE;
  k->x_resolution = 0;
  k->y_resolution = 0;
}

void font_kernel_unmap(ZEM_FONT*) {}

BOOLEAN font_kernel_needs_remap(const ZEM_FONT* font, WINDOW window) {
  if (!zemk_vobj_is_valid(font->window)) return TRUE;
  const bool was_print = zemk_vobj_get_type(font->window) == W_PRINT;
  const bool is_print = zemk_vobj_get_type(window) == W_PRINT;
  return was_print != is_print ? TRUE : FALSE;
}

}  // namespace zem

BOOLEAN zemk_font_has_valid_native_desc(ZEM_FONT* font) {
  return zem::font_desc_parse(zemv_font_get_native_desc(font, FALSE), nullptr);
}
