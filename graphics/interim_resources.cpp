// Stand-ins for font objects and image readers until their own code arrives.
#include <cstring>

#include "core/base/memory.h"
#include "zem/font.h"
#include "zem/image.h"
#include "zem/mem.h"

// TODO: interim
struct zem_font {
  uint32_t magic;
  char* family;
  int32_t size;
  uint32_t style;
  char* native;
};

namespace {

constexpr uint32_t kLive = 0x6A6AFA5A;  // TODO: interim
constexpr uint32_t kDead = 0x959505A5;  // TODO: interim

// TODO: interim
void replace(char** field, const char* text) {
  zemv_mem_free(*field);
  *field = text ? zem::copy_string(text) : nullptr;
}

}  // namespace

// TODO: interim
ZEM_FONT* zemv_font_create(void) {
  auto* font = static_cast<ZEM_FONT*>(zemv_mem_zalloc(sizeof(ZEM_FONT)));
  if (!font) return nullptr;
  font->magic = kLive;
  font->size = 12;
  replace(&font->family, "system");
  return font;
}

// TODO: interim
void zemv_font_destroy(ZEM_FONT* font) {
  if (!font) return;
  zemv_mem_free(font->family);
  zemv_mem_free(font->native);
  font->magic = kDead;
  zemv_mem_free(font);
}

// TODO: interim
BOOLEAN zemv_font_is_valid(ZEM_FONT* font) { return font && font->magic == kLive; }

// TODO: interim
const char* zemv_font_get_family(ZEM_FONT* font) { return font->family; }
// TODO: interim
void zemv_font_set_family(ZEM_FONT* font, const char* family) {
  if (font->family && family && std::strcmp(font->family, family) == 0) return;
  replace(&font->native, nullptr);
  replace(&font->family, family);
}

// TODO: interim
int32_t zemv_font_get_size(ZEM_FONT* font) { return font->size; }
// TODO: interim
void zemv_font_set_size(ZEM_FONT* font, int32_t size) {
  if (size == font->size) return;
  replace(&font->native, nullptr);
  font->size = size;
}

// TODO: interim
uint32_t zemv_font_get_style(ZEM_FONT* font) { return font->style; }
// TODO: interim
void zemv_font_set_style(ZEM_FONT* font, uint32_t style) {
  if (style == font->style) return;
  replace(&font->native, nullptr);
  font->style = style;
}

// TODO: interim
char* zemv_font_get_native_desc(ZEM_FONT* font, BOOLEAN copy) {
  if (!font->native || !copy) return font->native;
  return zem::copy_string(font->native);
}
// TODO: interim
void zemv_font_set_native_desc(ZEM_FONT* font, const char* text) { replace(&font->native, text); }

// TODO: interim
ZEM_IMAGE* zemv_image_read(const char*) { return nullptr; }
// TODO: interim
ZEM_IMAGE* zemv_image_read_bmp(ZEM_IOSTR*) { return nullptr; }
