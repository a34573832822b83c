// Fonts from the font resources of the binary resource file.
#include <cstddef>

#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"
#include "zem/font.h"
#include "zem/mem.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kFontMissing = kUnit.error(kResourceNotFound, 1758);
constexpr Report kNoFontMemory = kUnit.error(kNoHeapMemory, 1762);

constexpr RESFILE_LAYOUT kFontLayout[] = {
    {kOpU16, offsetof(ResfileFontRec, size)},
    {kOpU32, offsetof(ResfileFontRec, style)},
    {kOpString, offsetof(ResfileFontRec, family)},
    {kOpString, offsetof(ResfileFontRec, native)},
    {kOpEnd, 0},
};

}  // namespace

BOOLEAN resfile_load_font_rec(int32_t id, ResfileFontRec* rec) {
  *rec = ResfileFontRec{};
  if (!resfile_seek(RES_TYPE_FONT, id)) return FALSE;
  // A text that memory could not hold leaves the record without it: that is a failure too.
  if (resfile_read_record(resfile_get_stream(), rec, kFontLayout) && rec->family && rec->native) return TRUE;
  resfile_free_font_rec(rec);
  return FALSE;
}

void resfile_free_font_rec(ResfileFontRec* rec) {
  zemv_mem_free(rec->family);
  zemv_mem_free(rec->native);
  *rec = ResfileFontRec{};
}

ZEM_FONT* font_from_rec(const ResfileFontRec& rec) {
  ZEM_FONT* font = zemv_font_create();
  if (!font) return nullptr;
  zemv_font_set_family(font, rec.family);
  zemv_font_set_style(font, resfile_map_font_style(rec.style));
  zemv_font_set_size(font, rec.size);
  // Last: every other setter clears the descriptor.
  if (rec.native[0] != '\0') zemv_font_set_native_desc(font, rec.native);
  return font;
}

}  // namespace zem

using namespace zem;

ZEM_FONT* zemv_res_get_font(int32_t font_id) {
  if (!resfile_find_entry(RES_TYPE_FONT, font_id)) return fail(kFontMissing);
  ResfileFontRec rec;
  if (!resfile_load_font_rec(font_id, &rec)) return nullptr;
  ZEM_FONT* font = font_from_rec(rec);
  resfile_free_font_rec(&rec);
  if (!font) return fail(kNoFontMemory);
  return font;
}
