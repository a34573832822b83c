// Stand-ins for font objects and image readers until their own code arrives.
#include <cstring>
#include <mutex>

#include "zem/font.h"
#include "zem/image.h"
#include "zem/mem.h"

namespace {

// TODO: interim: the family and descriptor texts by id, as a string table would keep them.
constexpr int kTexts = 64;
constexpr int kTextLength = 64;
char g_texts[kTexts][kTextLength];
int g_text_count = 0;
std::mutex g_texts_mutex;

// TODO: interim
uint16_t text_id(const char* text) {
  if (!text) return 0;
  const std::lock_guard lock(g_texts_mutex);
  for (int i = 0; i < g_text_count; ++i) {
    if (std::strncmp(g_texts[i], text, kTextLength - 1) == 0) return static_cast<uint16_t>(i + 1);
  }
  if (g_text_count == kTexts) return 0;
  std::strncpy(g_texts[g_text_count], text, kTextLength - 1);
  return static_cast<uint16_t>(++g_text_count);
}

// TODO: interim
const char* text_of(uint16_t id) {
  const std::lock_guard lock(g_texts_mutex);
  return id == 0 || id > g_text_count ? nullptr : g_texts[id - 1];
}

}  // namespace

// TODO: interim
ZEM_FONT* zemv_font_create(void) {
  auto* font = static_cast<ZEM_FONT*>(zemv_mem_zalloc(sizeof(ZEM_FONT)));
  if (!font) return nullptr;
  font->magic = FONT_MAGIC;
  font->size = 12;
  font->family = text_id("system");
  return font;
}

// TODO: interim
void zemv_font_destroy(ZEM_FONT* font) {
  if (!font) return;
  font->magic = FONT_MAGIC_DEAD;
  zemv_mem_free(font);
}

// TODO: interim
BOOLEAN zemv_font_is_valid(const ZEM_FONT* font) { return font && font->magic == FONT_MAGIC; }

// TODO: interim
const char* zemv_font_get_family(const ZEM_FONT* font) { return text_of(font->family); }
// TODO: interim
void zemv_font_set_family(ZEM_FONT* font, const char* family) {
  const uint16_t id = text_id(family);
  if (font->family != 0 && id == font->family) return;
  font->native_desc = 0;
  font->family = id;
}

// TODO: interim
int32_t zemv_font_get_size(const ZEM_FONT* font) { return font->size; }
// TODO: interim
void zemv_font_set_size(ZEM_FONT* font, int32_t size) {
  if (size == font->size) return;
  font->native_desc = 0;
  font->size = size;
}

// TODO: interim
uint32_t zemv_font_get_style(const ZEM_FONT* font) { return font->style; }
// TODO: interim
void zemv_font_set_style(ZEM_FONT* font, uint32_t style) {
  if (style == font->style) return;
  font->native_desc = 0;
  font->style = style;
}

// TODO: interim
char* zemv_font_get_native_desc(const ZEM_FONT* font, BOOLEAN copy) {
  const char* text = text_of(font->native_desc);
  if (!text || !copy) return const_cast<char*>(text);
  auto* out = static_cast<char*>(zemv_mem_alloc(static_cast<int32_t>(std::strlen(text) + 1)));
  if (out) std::strcpy(out, text);
  return out;
}
// TODO: interim
void zemv_font_set_native_desc(ZEM_FONT* font, const char* text) { font->native_desc = text_id(text); }
