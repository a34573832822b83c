#include "platform/fonts/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fonts/code_page.h"
#include "platform/fonts/font_list.h"

namespace pm::fonts {
namespace {

// The library and the strikes made so far. The library's faces are created and destroyed under this
// lock; each face is then used by its own strike alone.
struct Cache {
  std::mutex mutex;
  FT_Library library = nullptr;
  std::vector<Strike*> strikes;
};

Cache& cache() {
  static Cache c;
  return c;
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
  metrics_.em_height = em;
  metrics_.ascender = ceil26(m.ascender);
  metrics_.descender = std::max(0, ceil26(-m.descender));
  metrics_.internal_leading = std::max(0, metrics_.ascender + metrics_.descender - em);
  metrics_.external_leading = std::max(0, round26(m.height) - metrics_.ascender - metrics_.descender);
  metrics_.max_width = round26(FT_MulFix(f->max_advance_width, m.x_scale)) + bold_extra_;
  metrics_.fixed_pitch = FT_IS_FIXED_WIDTH(f);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  if (os2 && os2->xAvgCharWidth > 0) {
    metrics_.average_width = round26(FT_MulFix(os2->xAvgCharWidth, m.x_scale)) + bold_extra_;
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

void Strike::make(uint8_t ch, Part part) const {
  std::lock_guard lock(mutex_);
  Slot& s = slots_[ch];
  if (s.ready.load(std::memory_order_relaxed) & part) return;
  FT_Face f = face_->face;
  const FT_UInt index = FT_Get_Char_Index(f, cp850_to_unicode(ch));
  const bool smooth = part != kMono;
  // The advance is the smoothed glyph's, for both kinds, so that text measures the same however drawn.
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  uint8_t done = part;
  if (FT_Load_Glyph(f, index, flags) == 0) {
    if (smooth) s.advance = round26(f->glyph->advance.x) + (f->glyph->advance.x ? bold_extra_ : 0);
    if (part != kAdvance) {
      FT_Glyph glyph = nullptr;
      if (FT_Get_Glyph(f->glyph, &glyph) == 0) {
        if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
          FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
          if (key_.style & style::kItalic) {
            const FT_Matrix shear{0x10000, 0x3400, 0, 0x10000};  // leans by a fifth
            FT_Outline_Transform(outline, &shear);
          }
          if (bold_extra_) FT_Outline_EmboldenXY(outline, bold_extra_ * 64, 0);
          if (key_.style & style::kOutline) {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(cache().library, &stroker) == 0) {
              FT_Stroker_Set(stroker, std::max<FT_Fixed>(32, metrics_.em_height * 2),
                             FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
              FT_Glyph_Stroke(&glyph, stroker, 1);
              FT_Stroker_Done(stroker);
            }
          }
        }
        if (FT_Glyph_To_Bitmap(&glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO, nullptr, 1) ==
            0) {
          const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
          const FT_Bitmap& b = bitmap->bitmap;
          Glyph& g = smooth ? s.smooth : s.mono;
          auto& pixels = smooth ? s.smooth_pixels : s.mono_pixels;
          g.left = bitmap->left;
          g.top = bitmap->top;
          g.width = static_cast<int>(b.width);
          g.height = static_cast<int>(b.rows);
          pixels.reset(new (std::nothrow) uint8_t[std::max<size_t>(1, size_t{b.width} * b.rows)]);
          if (!pixels) {
            g.width = g.height = 0;
          }
          for (int y = 0; pixels && y < g.height; ++y) {
            const uint8_t* src = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
            uint8_t* dst = pixels.get() + static_cast<size_t>(y) * g.width;
            for (int x = 0; x < g.width; ++x) {
              dst[x] =
                  b.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255 : src[x];
            }
          }
          g.pixels = pixels.get();
        }
        FT_Done_Glyph(glyph);
      }
    }
  }
  // A glyph that cannot be loaded stays empty, with no advance, and is not tried again.
  if (smooth) done |= kAdvance;
  s.ready.fetch_or(done, std::memory_order_release);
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
  if (strike) c.strikes.push_back(strike);
  return strike;
}

void release_strikes() {
  Cache& c = cache();
  std::vector<Strike*> strikes;
  {
    std::lock_guard lock(c.mutex);
    strikes.swap(c.strikes);
  }
  // Faces are destroyed under the lock, as they are created.
  std::lock_guard lock(c.mutex);
  for (Strike* s : strikes) delete s;
  if (c.library) FT_Done_FreeType(c.library);
  c.library = nullptr;
}

}  // namespace pm::fonts
