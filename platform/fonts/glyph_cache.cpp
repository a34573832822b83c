#include "platform/fonts/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fonts/font_list.h"
#include "platform/kernel/text/code_page.h"

namespace pm::fonts {
namespace {

// The library and the strikes made so far. The library's faces are created and destroyed under this
// lock; each face is then used by its own strike alone.
struct Cache {
  std::mutex mutex;
  FT_Library library = nullptr;
  std::vector<Strike*> strikes;

  // Frees every strike and then the library. Faces are destroyed under the lock, as they are made.
  void clear() {
    std::lock_guard lock(mutex);
    for (Strike* s : strikes) delete s;
    strikes.clear();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
  }
  // At the end of the process, when nothing draws any more.
  ~Cache() { clear(); }
};

Cache& cache() {
  static Cache c;
  return c;
}

// The character of a byte of code page 850, for the face's character map.
char32_t unicode_of(uint8_t byte) {
  const char c = static_cast<char>(byte);
  const std::string utf8 = cp850_to_utf8(std::string_view(&c, 1));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  switch (utf8.size()) {
    case 1:
      return u[0];
    case 2:
      return (char32_t{u[0]} & 0x1F) << 6 | (u[1] & 0x3F);
    case 3:
      return (char32_t{u[0]} & 0x0F) << 12 | (char32_t{u[1]} & 0x3F) << 6 | (u[2] & 0x3F);
    default:
      return 0;
  }
}

int round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
int ceil26(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

}  // namespace

// Destroyed under the cache's lock, like every face of the library.
struct Strike::Face {
  FT_Face face = nullptr;
  ~Face() { FT_Done_Face(face); }
};

Strike::Strike(const StrikeKey& key, std::unique_ptr<Face> face) : key_(key), face_(std::move(face)) {
  FT_Face f = face_->face;
  const FT_Size_Metrics& m = f->size->metrics;
  const int em = std::max(1, round26(key.em_height));
  bold_extra_ = (key.style & style::kBold) ? std::max(1, em / 24) : 0;
  // An outline stands one pixel outside the glyph on either side.
  extra_advance_ = bold_extra_ + ((key.style & style::kOutline) ? 2 : 0);
  metrics_.em_height = em;
  metrics_.ascender = ceil26(m.ascender);
  metrics_.descender = std::max(0, ceil26(-m.descender));
  metrics_.internal_leading = std::max(0, metrics_.ascender + metrics_.descender - em);
  metrics_.external_leading = std::max(0, round26(m.height) - metrics_.ascender - metrics_.descender);
  metrics_.max_width = round26(FT_MulFix(f->max_advance_width, m.x_scale)) + extra_advance_;
  metrics_.fixed_pitch = FT_IS_FIXED_WIDTH(f);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  if (os2 && os2->xAvgCharWidth > 0) {
    metrics_.average_width = round26(FT_MulFix(os2->xAvgCharWidth, m.x_scale)) + extra_advance_;
  } else {
    metrics_.average_width = std::max(1, metrics_.max_width * 2 / 3);
  }
  metrics_.x_height =
      os2 && os2->version >= 2 && os2->sxHeight > 0 ? round26(FT_MulFix(os2->sxHeight, m.y_scale)) : em / 2;
  metrics_.underline_size = std::max(1, round26(FT_MulFix(f->underline_thickness, m.y_scale)));
  metrics_.underline_position =
      std::max(1, round26(FT_MulFix(-f->underline_position, m.y_scale)) - metrics_.underline_size / 2);
  if (os2 && os2->yStrikeoutSize > 0) {
    metrics_.strikeout_size = std::max(1, round26(FT_MulFix(os2->yStrikeoutSize, m.y_scale)));
    metrics_.strikeout_position = round26(FT_MulFix(os2->yStrikeoutPosition, m.y_scale));
  } else {
    metrics_.strikeout_size = metrics_.underline_size;
    metrics_.strikeout_position = metrics_.x_height / 2 + metrics_.strikeout_size;
  }
  metrics_.max_width = std::max(metrics_.max_width, metrics_.average_width);
}

Strike::~Strike() = default;

int Strike::text_width(std::string_view cp850) const {
  int width = 0;
  for (char c : cp850) width += advance(static_cast<uint8_t>(c));
  return width;
}

namespace {

// A rendered glyph that owns its pixels: one byte a pixel, rows from the top.
struct Coverage {
  int left = 0, top = 0, width = 0, height = 0;
  std::unique_ptr<uint8_t[]> pixels;

  uint8_t at(int x, int y) const {  // relative to the pen, y upward
    const int cx = x - left, cy = top - y;
    return cx >= 0 && cx < width && cy >= 0 && cy < height ? pixels[static_cast<size_t>(cy) * width + cx] : 0;
  }
};

// Renders a copy of an outline glyph, grown by a number of 1/64 pixels on every side.
bool render(FT_Glyph source, bool smooth, FT_Pos grow, Coverage& out) {
  FT_Glyph glyph = nullptr;
  if (FT_Glyph_Copy(source, &glyph) != 0) return false;
  if (grow && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Emboldening keeps the lower left in place; the shift centres the grown glyph on the glyph.
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    FT_Outline_EmboldenXY(outline, 2 * grow, 2 * grow);
    FT_Outline_Translate(outline, -grow, -grow);
  }
  bool ok = FT_Glyph_To_Bitmap(&glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO, nullptr, 1) == 0;
  if (ok) {
    const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& b = bitmap->bitmap;
    out = {bitmap->left, bitmap->top, static_cast<int>(b.width), static_cast<int>(b.rows), nullptr};
    out.pixels.reset(new (std::nothrow) uint8_t[std::max<size_t>(1, size_t{b.width} * b.rows)]);
    ok = out.pixels != nullptr;
    for (int y = 0; ok && y < out.height; ++y) {
      const uint8_t* src = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
      uint8_t* dst = out.pixels.get() + static_cast<size_t>(y) * out.width;
      for (int x = 0; x < out.width; ++x) {
        dst[x] = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255 : src[x];
      }
    }
  }
  FT_Done_Glyph(glyph);
  return ok;
}

// The ring that lies within a pixel outside the glyph's edge: the grown glyph less the glyph.
void hollow(Coverage& outer, const Coverage& inner) {
  for (int y = 0; y < outer.height; ++y) {
    for (int x = 0; x < outer.width; ++x) {
      uint8_t& v = outer.pixels[static_cast<size_t>(y) * outer.width + x];
      const int rest = v - inner.at(outer.left + x, outer.top - y);
      v = static_cast<uint8_t>(std::max(0, rest));
    }
  }
}

}  // namespace

void Strike::make(uint8_t ch, Part part) const {
  std::lock_guard lock(mutex_);
  Slot& s = slots_[ch];
  if (s.ready.load(std::memory_order_relaxed) & part) return;
  FT_Face f = face_->face;
  const FT_UInt index = FT_Get_Char_Index(f, unicode_of(ch));
  const bool smooth = part != kMono;
  // The advance is the smoothed glyph's, for both kinds, so that text measures the same however drawn.
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  FT_Glyph glyph = nullptr;
  if (FT_Load_Glyph(f, index, flags) == 0) {
    if (smooth) s.advance = round26(f->glyph->advance.x) + (f->glyph->advance.x ? extra_advance_ : 0);
    if (part != kAdvance && FT_Get_Glyph(f->glyph, &glyph) != 0) glyph = nullptr;
  }
  if (glyph && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    if (key_.style & style::kItalic) {
      const FT_Matrix shear{0x10000, 0x3400, 0, 0x10000};  // leans by a fifth
      FT_Outline_Transform(outline, &shear);
    }
    if (bold_extra_) FT_Outline_EmboldenXY(outline, FT_Pos{bold_extra_} * 64, 0);
  }
  Coverage c;
  if (glyph && render(glyph, smooth, (key_.style & style::kOutline) ? 64 : 0, c)) {
    Coverage inner;
    if ((key_.style & style::kOutline) && render(glyph, smooth, 0, inner)) hollow(c, inner);
    Glyph& g = smooth ? s.smooth : s.mono;
    g = {c.left, c.top, c.width, c.height, c.pixels.get()};
    (smooth ? s.smooth_pixels : s.mono_pixels) = std::move(c.pixels);
  }
  if (glyph) FT_Done_Glyph(glyph);
  // A glyph that cannot be loaded stays empty, with no advance, and is not tried again.
  s.ready.fetch_or(smooth ? part | kAdvance : part, std::memory_order_release);
}

Strike* find_strike(const StrikeKey& wanted) {
  StrikeKey key = wanted;
  if (key.em_height <= 0) return nullptr;
  if (key.em_width <= 0) key.em_width = key.em_height;
  const auto faces = FontList::instance().faces();
  if (key.face < 0 || key.face >= static_cast<int>(faces.size())) return nullptr;
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  for (Strike* s : c.strikes) {
    if (s->key() == key) return s;
  }
  if (!c.library && FT_Init_FreeType(&c.library) != 0) return nullptr;
  FT_Face face = nullptr;
  const FaceInfo& info = faces[key.face];
  if (FT_New_Face(c.library, info.file.c_str(), info.index, &face) != 0) return nullptr;
  if (FT_Set_Char_Size(face, key.em_width, key.em_height, 72, 72) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto holder = std::unique_ptr<Strike::Face>(new (std::nothrow) Strike::Face{face});
  if (!holder) {
    FT_Done_Face(face);
    return nullptr;
  }
  Strike* strike = new (std::nothrow) Strike(key, std::move(holder));
  if (!strike) return nullptr;
  try {
    c.strikes.push_back(strike);
  } catch (const std::bad_alloc&) {
    delete strike;
    return nullptr;
  }
  return strike;
}

void release_strikes() { cache().clear(); }

}  // namespace pm::fonts
