/*
 * Draws a run of text glyph by glyph along a baseline, clipped box by box. Smoothed text blends
 * the colour by the cover of each glyph pixel, while other mixes pass covered pixels through the
 * ink. The pen moves on for every character, drawn or not, because the returned advance and the
 * right end of the underline and strikeout depend on it.
 */
#include "platform/raster/text.h"

#include <algorithm>

#include "platform/raster/paint.h"

namespace pm::raster {
namespace {

uint32_t blend(uint32_t d, uint32_t c, unsigned a) {
  // Red and blue together, then green, each channel d + (c - d) · a / 255.
  const unsigned na = 255 - a;
  // Red and blue share one word without spilling, as 255 · 255 + 128 = 65153 stays below 65536.
  // Adding 128 and then folding the high byte back in divides by 255 with rounding: d = 0, c =
  // 255, a = 128 gives 32768, then 32896 >> 8 = 128.
  uint32_t rb = (c & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = (c & 0x00FF00) * a + (d & 0x00FF00) * na + 0x008000;
  g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
  return rb | g;
}

void draw_glyph(Surface& surface, const fonts::Glyph& g, int gx, int gy, uint32_t colour, const Ink& ink,
                bool smooth) {
  const Rect glyph{gx, gy, gx + g.width, gy + g.height};
  if (intersect(glyph, surface.clip_extents()).empty()) return;
  for (const pixman_box32_t& box : surface.clip_boxes()) {
    const Rect r = intersect(glyph, Rect{box.x1, box.y1, box.x2, box.y2});
    if (r.empty()) continue;
    for (int y = r.y0; y < r.y1; ++y) {
      // The cover holds g.width bytes a row; the pointer starts at the first column the clip
      // leaves, so cover[0] belongs to r.x0.
      const uint8_t* cover = g.pixels + static_cast<size_t>(y - gy) * g.width + (r.x0 - gx);
      uint32_t* row = surface.row(y);
      if (smooth) {
        for (int x = r.x0; x < r.x1; ++x) {
          const unsigned a = cover[x - r.x0];
          if (a == 255) {
            row[x] = colour;
          } else if (a) {
            row[x] = blend(row[x], colour, a);
          }
        }
      } else {
        for (int x = r.x0; x < r.x1; ++x) {
          // The clip boxes do not overlap, so a mix that depends on the old pixel is applied once
          // per glyph.
          if (cover[x - r.x0]) row[x] = ink(row[x]);
        }
      }
    }
  }
}

}  // namespace

int draw_text(Surface& surface, const fonts::Strike& strike, Point origin, std::string_view text,
              uint32_t colour, Mix mix) {
  colour &= 0xFFFFFF;
  const bool smooth = mix == Mix::Overpaint;
  const Ink ink = Ink::of(mix, colour);
  int x = origin.x;
  const Rect& clip = surface.clip_extents();
  const fonts::Metrics& m = strike.metrics();
  const bool visible_rows = origin.y + m.descender + 1 >= clip.y0 && origin.y - m.ascender - 1 < clip.y1;
  for (char c : text) {
    // Codes above 127 would turn negative where char is signed.
    const uint8_t ch = static_cast<uint8_t>(c);
    // Glyphs may reach an em beyond their advance (italics lean, accents overhang).
    if (visible_rows && x - m.em_height < clip.x1 && x + m.max_width + m.em_height >= clip.x0 &&
        !ink.leaves_alone()) {
      const fonts::Glyph& g = strike.glyph(ch, smooth);
      if (g.pixels && g.width) draw_glyph(surface, g, x + g.left, origin.y - g.top, colour, ink, smooth);
    }
    x += strike.advance(ch);
  }
  const uint32_t style = strike.key().style;
  const Paint paint = Paint::solid(colour, mix);
  if (style & fonts::style::kUnderline) {
    const int top = origin.y + m.underline_position;
    fill_rect(surface, {origin.x, top, x, top + m.underline_size}, paint);
  }
  if (style & fonts::style::kStrikeout) {
    const int top = origin.y - m.strikeout_position;
    fill_rect(surface, {origin.x, top, x, top + m.strikeout_size}, paint);
  }
  return x - origin.x;
}

}  // namespace pm::raster
