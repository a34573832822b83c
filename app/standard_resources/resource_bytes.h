// The bytes of the standard resources, built by the compiler from readable descriptions: dialog
// layouts, menu trees and pictures drawn in characters. A build is a type with a static write(out)
// that puts out bytes; build_bytes runs it once to count them and once to fill an array of exactly
// that size, so every table is a constant of the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zem::standard {

struct ByteCounter {
  size_t at = 0;
  constexpr void u8(unsigned) { ++at; }
};

template <size_t N>
struct ByteArray {
  std::array<uint8_t, N> bytes{};
  size_t at = 0;
  constexpr void u8(unsigned v) { bytes[at++] = static_cast<uint8_t>(v); }
};

template <class Out>
constexpr void le16(Out& out, unsigned v) {
  out.u8(v & 0xFFu);
  out.u8((v >> 8) & 0xFFu);
}

template <class Out>
constexpr void le32(Out& out, uint32_t v) {
  le16(out, v & 0xFFFFu);
  le16(out, v >> 16);
}

// A text and its NUL.
template <class Out>
constexpr void text(Out& out, std::string_view s) {
  for (char c : s) out.u8(static_cast<uint8_t>(c));
  out.u8(0);
}

template <class Build>
constexpr auto build_bytes() {
  constexpr size_t size = [] {
    ByteCounter counter;
    Build::write(counter);
    return counter.at;
  }();
  ByteArray<size> out;
  Build::write(out);
  return out.bytes;
}

// ---- Bitmaps --------------------------------------------------------------------------------------

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// A picture drawn in characters, its top row first, one character a pixel. The colour of a pixel is
// the entry of colours at the place of its character in keys; a character that is not in keys has
// colour 0.
struct Picture {
  std::span<const std::string_view> rows;
  std::string_view keys;
  std::span<const Rgb> colours;
};

constexpr uint32_t kBitmapHeaderBytes = 64;

constexpr uint32_t row_bytes(size_t width, unsigned bits) {
  return static_cast<uint32_t>((width * bits + 31) / 32 * 4);
}

constexpr unsigned colour_index(const Picture& picture, char c) {
  const size_t at = picture.keys.find(c);
  return at == std::string_view::npos ? 0 : static_cast<unsigned>(at);
}

// The bitmap header with cbFix 64 (every field meaningful), its colour table of 2^bits entries, then
// the rows from the bottom up, each padded to 4 bytes, the leftmost pixel in the high bits.
template <class Out, class IndexOf>
constexpr void bitmap(Out& out, size_t width, size_t height, unsigned bits, std::span<const Rgb> colours,
                      IndexOf index_of) {
  const uint32_t row = row_bytes(width, bits);
  le32(out, kBitmapHeaderBytes);
  le32(out, static_cast<uint32_t>(width));
  le32(out, static_cast<uint32_t>(height));
  le16(out, 1);  // planes
  le16(out, bits);
  le32(out, 0);  // not compressed
  le32(out, row * static_cast<uint32_t>(height));
  for (int field = 0; field < 4 + 6; ++field)
    le32(out, 0);  // resolutions, colours used and important, reserved
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    const Rgb c = i < colours.size() ? colours[i] : Rgb{0, 0, 0};
    out.u8(c.blue);
    out.u8(c.green);
    out.u8(c.red);
    out.u8(0);
  }
  for (size_t y = height; y-- > 0;) {
    unsigned byte = 0;
    unsigned filled = 0;
    uint32_t written = 0;
    for (size_t x = 0; x < width; ++x) {
      byte = (byte << bits) | (index_of(x, y) & ((1u << bits) - 1));
      filled += bits;
      if (filled == 8) {
        out.u8(byte);
        ++written;
        byte = filled = 0;
      }
    }
    if (filled) {
      out.u8(byte << (8 - filled));
      ++written;
    }
    for (; written < row; ++written) out.u8(0);
  }
}

template <class Out>
constexpr void picture_bitmap(Out& out, const Picture& picture, unsigned bits) {
  bitmap(out, picture.rows[0].size(), picture.rows.size(), bits, picture.colours,
         [&](size_t x, size_t y) { return colour_index(picture, picture.rows[y][x]); });
}

// The 1-bit mask of a picture: 1 (transparent) where its character is the transparent one.
template <class Out>
constexpr void picture_mask(Out& out, const Picture& picture, char transparent) {
  constexpr Rgb kMaskColours[] = {{0, 0, 0}, {255, 255, 255}};
  bitmap(out, picture.rows[0].size(), picture.rows.size(), 1, kMaskColours,
         [&](size_t x, size_t y) { return picture.rows[y][x] == transparent ? 1u : 0u; });
}

// A pointer or icon: the hot spot, counted from the lower left corner, the picture and its mask.
template <class Out>
constexpr void pointer(Out& out, const Picture& picture, unsigned bits, char transparent, uint32_t hot_x,
                       uint32_t hot_y) {
  le32(out, hot_x);
  le32(out, hot_y);
  picture_bitmap(out, picture, bits);
  picture_mask(out, picture, transparent);
}

}  // namespace zem::standard
