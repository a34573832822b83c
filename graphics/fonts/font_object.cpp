// Font objects: what an application asks for, and which changes throw a mapping away.
#include "core/base/memory.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "graphics/fonts/string_ids.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Holds what an application asks of a font and drops the mapping when that changes. The setters of
// family, size, style and application data go through forget_mapping, which also clears the
// descriptor; a new descriptor goes through store_desc_id, which tells the kernel part. Both end
// in zemv_font_unmap, which keeps a descriptor the application set but drops one a mapping
// supplied. Family and descriptor are stored as string ids, with 0 for none.
constexpr int32_t kAllProperties =
    FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA;
constexpr int32_t kDescriptorProperties =
    FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE;

bool has(int32_t mask, int32_t bits) { return (mask & bits) == bits; }

// A change of what the font asks for: it is mapped anew, and a descriptor no longer describes it.
void forget_mapping(ZEM_FONT* font) {
  // Called on its own because clearing the descriptor does not always unmap: store_desc_id returns
  // early when the id is already 0.
  zemv_font_unmap(font);
  zemv_font_set_native_desc(font, nullptr);
}

bool prints(WINDOW window) {
  const WIN_TYPE type = zemk_vobj_get_type(window);
  if (type == W_PRINT) return true;
  return type == W_PIXMAP && zemk_vobj_get_type(zemk_vobj_get_parent(window)) == W_PRINT;
}

void store_desc_id(ZEM_FONT* font, uint16_t id) {
  if (id == font->native_desc) return;
  // Unmapping comes before the new id is stored, since it sets native_desc to 0 when the former
  // descriptor came from a mapping and would wipe the new one.
  zemv_font_unmap(font);
  font->native_desc = id;
  font->desc_valid = 0;
  font->desc_from_mapping = 0;
  font_kernel_note_desc(font, idmap_get_str(id));
}

}  // namespace

void font_set_family_text(ZEM_FONT* font, std::string_view family) {
  const uint16_t id = family.data() ? idmap_get_id(family) : 0;
  if (font->family != 0 && id == font->family) return;
  forget_mapping(font);
  font->family = id;
}

void font_set_desc_text(ZEM_FONT* font, std::string_view text) {
  store_desc_id(font, text.data() ? idmap_get_id(text) : 0);
}

BOOLEAN font_equal(const ZEM_FONT* a, const ZEM_FONT* b) {
  // Window and mapping do not count, but the descriptor does. Two fonts with equal requests can
  // therefore differ once one is mapped, as mapping may store an exact descriptor in it.
  return a->size == b->size && a->style == b->style && a->family == b->family && a->app_data == b->app_data &&
                 a->native_desc == b->native_desc
             ? TRUE
             : FALSE;
}

BOOLEAN font_same_desc(const ZEM_FONT* a, const ZEM_FONT* b) {
  return a->native_desc == b->native_desc ? TRUE : FALSE;
}

BOOLEAN font_desc_from_mapping(const ZEM_FONT* font) { return font->desc_from_mapping ? TRUE : FALSE; }

}  // namespace zem

using namespace zem;

ZEM_FONT* zemv_font_create(void) {
  Owned<ZEM_FONT> font = allocate_zeroed<ZEM_FONT>();
  if (!font) return nullptr;
  font->kernel = font_kernel_alloc();
  if (!font->kernel) return nullptr;
  font->magic = FONT_MAGIC;
  font->size = 12;
  // This family is one of the aliases that font_kernel_map_desc replaces with a real face, so a
  // new font can be mapped before any setter is called.
  font->family = idmap_get_id("system");
  return font.release();
}

void zemv_font_destroy(ZEM_FONT* font) {
  if (!font) return;
  font_kernel_free(font);
  font->magic = FONT_MAGIC_DEAD;
  font->kernel = nullptr;
  zemv_mem_free(font);
}

void zemv_font_copy(ZEM_FONT* destination, const ZEM_FONT* source, int32_t mask) {
  if (destination == source || mask == 0) return;
  if (mask == FONT_COPY_ALL) {
    // The assignment below overwrites the whole struct, so the destination's own kernel part is
    // put back afterwards; otherwise two fonts would share one part and both free it.
    // font_kernel_copy then carries over its contents.
    FONT_KERNEL_DATA* kernel = destination->kernel;
    const uint32_t magic = destination->magic;
    *destination = *source;
    destination->kernel = kernel;
    destination->magic = magic;
    font_kernel_copy(destination, source);
    return;
  }
  destination->mapped = source->mapped;
  if (has(mask, kAllProperties)) {
    font_kernel_copy(destination, source);
  } else {
    // A mapping survives only when all five properties are copied. Unmapping runs before the
    // fields are set, so it can drop only the destination's former descriptor.
    zemv_font_unmap(destination);
  }
  if (mask & FONT_COPY_FAMILY) destination->family = source->family;
  if (mask & FONT_COPY_STYLE) destination->style = source->style;
  if (mask & FONT_COPY_SIZE) destination->size = source->size;
  if (mask & FONT_COPY_NATIVE) {
    const bool changed = destination->native_desc != source->native_desc;
    destination->native_desc = source->native_desc;
    destination->desc_valid = source->desc_valid;
    // Held at 0 until the end, so that an unmapping inside zemv_font_set_win does not drop the
    // descriptor just copied.
    destination->desc_from_mapping = 0;
    // Without the source's kernel part the destination must not keep the platform font of its former
    // descriptor.
    if (changed && !has(mask, kAllProperties))
      font_kernel_note_desc(destination, idmap_get_str(destination->native_desc));
  }
  if (mask & FONT_COPY_DATA) destination->app_data = source->app_data;
  if (mask & FONT_COPY_WIN) {
    zemv_font_set_win(destination, source->window);
    destination->print = source->print;
  }
  // A mapping's descriptor belongs with the family, size and style it was made for. Copied without
  // them, it counts as the font's own and outlasts an unmapping.
  destination->desc_from_mapping = has(mask, kDescriptorProperties) ? source->desc_from_mapping : 0;
  // The copied mapping was made for the source's window, while the destination keeps its own. It
  // stays only if the source's window is valid and the kernel part sees no need to remap between
  // the two.
  if (destination->mapped && (mask & FONT_COPY_NATIVE) && !(mask & FONT_COPY_WIN) &&
      (!zemk_vobj_is_valid(source->window) || font_kernel_needs_remap(destination, source->window))) {
    zemv_font_unmap(destination);
  }
}

BOOLEAN zemv_font_is_valid(const ZEM_FONT* font) { return font && font->magic == FONT_MAGIC ? TRUE : FALSE; }

BOOLEAN zemv_font_is_mapped(const ZEM_FONT* font) { return font->mapped ? TRUE : FALSE; }

const char* zemv_font_get_family(const ZEM_FONT* font) { return idmap_get_str(font->family); }

void zemv_font_set_family(ZEM_FONT* font, const char* family) {
  font_set_family_text(font, family ? std::string_view(family) : std::string_view());
}

int32_t zemv_font_get_size(const ZEM_FONT* font) { return font->size; }

void zemv_font_set_size(ZEM_FONT* font, int32_t size) {
  if (size == font->size) return;
  forget_mapping(font);
  font->size = size;
}

uint32_t zemv_font_get_style(const ZEM_FONT* font) { return font->style; }

void zemv_font_set_style(ZEM_FONT* font, uint32_t style) {
  if (style == font->style) return;
  forget_mapping(font);
  font->style = style;
}

intptr_t zemv_font_get_app_data(const ZEM_FONT* font) { return font->app_data; }

void zemv_font_set_app_data(ZEM_FONT* font, intptr_t data) {
  if (data == font->app_data) return;
  // The application's mapper is handed the whole font, so other data may lead it to another
  // platform font.
  forget_mapping(font);
  font->app_data = data;
}

char* zemv_font_get_native_desc(const ZEM_FONT* font, BOOLEAN copy) {
  const char* text = idmap_get_str(font->native_desc);
  if (!text) return nullptr;
  // Without copy the caller gets the string table's own text and must neither change nor free it.
  return copy ? copy_string(text) : const_cast<char*>(text);
}

void zemv_font_set_native_desc(ZEM_FONT* font, const char* text) {
  font_set_desc_text(font, text ? std::string_view(text) : std::string_view());
}

BOOLEAN zemv_font_has_valid_native_desc(ZEM_FONT* font) {
  // Only success is remembered; a descriptor found invalid is checked again at the next call.
  if (font->desc_valid) return TRUE;
  font->desc_valid = zemk_font_has_valid_native_desc(font) ? 1 : 0;
  return font->desc_valid;
}

WINDOW zemv_font_get_win(const ZEM_FONT* font) { return font->window; }

void zemv_font_set_win(ZEM_FONT* font, WINDOW window) {
  if (window == font->window) return;
  // Asked while font->window still names the former window. A font that had no window is not
  // unmapped here.
  if (font->window && font_kernel_needs_remap(font, window)) zemv_font_unmap(font);
  font->print = window && prints(window) ? 1 : 0;
  font->window = window;
}

void zemv_font_unmap(ZEM_FONT* font) {
  font->mapped = 0;
  font_kernel_unmap(font);
  font->desc_valid = 0;
  if (font->desc_from_mapping) {
    // Written directly: store_desc_id would call zemv_font_unmap again with the flag still set,
    // and the two would recurse without end.
    font->native_desc = 0;
    font->desc_from_mapping = 0;
    font_kernel_note_desc(font, nullptr);
  }
}
