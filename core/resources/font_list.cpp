// The fonts of the font map: every font resource that names a platform font.
#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"
#include "zem/font.h"

namespace zem {
namespace {

// Walks the resource entries by position, turns each usable font record into a font, and gathers
// the fonts in a null-terminated array that the caller receives. A record that fails to load is
// passed over, but a failed growth drops the whole list. When no font is found the result is null,
// not an empty array.
constexpr Unit kUnit{"vres"};
constexpr Report kNoListMemory = kUnit.error(kNoHeapMemory, 269);
constexpr Report kNoGrowthMemory = kUnit.error(kNoHeapMemory, 287);

constexpr size_t kListStep = 10;

void destroy_fonts(ZEM_FONT** fonts, size_t count) {
  for (size_t i = 0; i < count; ++i) zemv_font_destroy(fonts[i]);
}

}  // namespace
}  // namespace zem

using namespace zem;

ZEM_FONT** res_get_font_list() {
  Owned<ZEM_FONT*> fonts;
  size_t count = 0;
  size_t capacity = 0;
  const uint16_t entries = resfile_get_entry_count();
  for (uint16_t position = 0; position < entries; ++position) {
    uint16_t type, id;
    if (!resfile_get_entry(position, nullptr, &type, &id) || type != RES_TYPE_FONT) continue;
    ResfileFontRec rec;
    if (!resfile_load_font_rec(id, &rec)) continue;
    ZEM_FONT* font = rec.native[0] != '\0' ? font_from_rec(rec) : nullptr;
    resfile_free_font_rec(&rec);
    if (!font) continue;
    // Room for this font and the closing null: a capacity of 10 holds nine fonts, and the tenth (9
    // + 2 > 10) raises it to 20.
    if (count + 2 > capacity) {
      const int32_t bytes = byte_count(capacity + kListStep, sizeof(ZEM_FONT*));
      auto* grown = bytes < 0 ? nullptr : static_cast<ZEM_FONT**>(zemv_mem_realloc(fonts.get(), bytes));
      if (!grown) {
        // This font is not in the array yet, so destroy_fonts would miss it.
        zemv_font_destroy(font);
        destroy_fonts(fonts.get(), count);
        return fail(capacity == 0 ? kNoListMemory : kNoGrowthMemory);
      }
      (void)fonts.release();
      fonts.reset(grown);
      capacity += kListStep;
    }
    fonts[count++] = font;
    fonts[count] = nullptr;
  }
  return fonts.release();
}
