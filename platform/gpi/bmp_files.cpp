// Bitmaps as the bytes of BMP files, as the clipboard passes them to and from other programs.
#include <algorithm>
#include <cstring>

#include "platform/gpi/objects.h"

namespace pm::gpi {

namespace {

// Turns a bitmap's pixels into the bytes of a BMP file and back. Writing finds the bitmap by its
// handle and appends the headers field by field, then the rows as 24-bit pixels. Reading takes its
// numbers through Reader, refuses sizes and depths it can't handle before it makes a bitmap, and
// then blits straight from the caller's bytes into the new surface.
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kCoreHeader = 12;

// Shifts rather than a memory copy give the low byte first on any host: 40 becomes 0x28, 0x00.
void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Reads little-endian numbers within the bytes; a read past their end fails and gives 0.
struct Reader {
  std::string_view bytes;
  bool failed = false;

  uint32_t at(size_t offset, size_t size) {
    // Subtracting from the size, after the first test, keeps a huge offset from wrapping round.
    // The failed flag stays set, so a caller can make several reads and test it once.
    if (offset > bytes.size() || size > bytes.size() - offset) {
      failed = true;
      return 0;
    }
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return v;
  }
};

}  // namespace

}  // namespace pm::gpi

namespace pm::win {

using namespace pm::gpi;

BOOL gpi_bitmap_to_bmp(HBITMAP hbm, std::string& bmp) {
  const Bitmap* bitmap = bitmaps().find(hbm);
  if (!bitmap) return FALSE;
  const raster::Surface& s = bitmap->surface;
  const uint32_t row = PM_BITMAP_ROW_SIZE(s.width(), 24), image = row * static_cast<uint32_t>(s.height());
  bmp.clear();
  bmp.reserve(kFileHeader + kInfoHeader + image);
  bmp += "BM";
  put32(bmp, static_cast<uint32_t>(kFileHeader + kInfoHeader) + image);
  put32(bmp, 0);
  // Pixels start at byte 54, since a 24-bit file written here has no colour table.
  put32(bmp, kFileHeader + kInfoHeader);
  put32(bmp, kInfoHeader);
  put32(bmp, static_cast<uint32_t>(s.width()));
  put32(bmp, static_cast<uint32_t>(s.height()));
  put16(bmp, 1);
  put16(bmp, 24);
  put32(bmp, 0);
  put32(bmp, image);
  // Dots per inch become pixels per metre, rounded: (96 * 10000 + 127) / 254 = 3780.
  const uint32_t per_metre = static_cast<uint32_t>((display_dpi() * 10000 + 127) / 254);
  put32(bmp, per_metre);
  put32(bmp, per_metre);
  put32(bmp, 0);
  put32(bmp, 0);
  // A positive height in the header means that the bottom row comes first.
  for (int y = s.height() - 1; y >= 0; --y) {
    const uint32_t* pixels = s.row(y);
    for (int x = 0; x < s.width(); ++x) {
      bmp.push_back(static_cast<char>(pixels[x] & 0xFF));
      bmp.push_back(static_cast<char>((pixels[x] >> 8) & 0xFF));
      bmp.push_back(static_cast<char>((pixels[x] >> 16) & 0xFF));
    }
    // Zero bytes fill the row up to its padded size: 5 pixels take 15 bytes of a 16-byte row, so
    // one is added.
    bmp.append(row - static_cast<uint32_t>(s.width()) * 3, '\0');
  }
  return TRUE;
}

HBITMAP gpi_bitmap_from_bmp(std::string_view bmp) {
  Reader r{bmp};
  if (bmp.size() < kFileHeader + kCoreHeader || bmp[0] != 'B' || bmp[1] != 'M') return 0;
  const uint32_t offset = r.at(10, 4), header = r.at(14, 4);
  int64_t width = 0, height = 0;
  uint32_t bit_count = 0, compression = 0, used = 0;
  size_t entry = 4;
  if (header == kCoreHeader) {
    width = r.at(18, 2), height = r.at(20, 2), bit_count = r.at(24, 2), entry = 3;
  } else if (header >= kInfoHeader) {
    // The sign of the height matters, hence the cast through int32_t; held in 64 bits, even the
    // lowest 32-bit value can be negated below.
    width = static_cast<int32_t>(r.at(18, 4)), height = static_cast<int32_t>(r.at(22, 4));
    bit_count = r.at(28, 2), compression = r.at(30, 4), used = r.at(46, 4);
  } else {
    return 0;
  }
  const bool top_down = height < 0;
  height = top_down ? -height : height;
  const bool plain = compression == 0 || (compression == 3 && bit_count == 32);
  if (r.failed || !plain || width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      !(bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 24 || bit_count == 32)) {
    return 0;
  }
  uint32_t table[256] = {};
  int colours = 0;
  if (bit_count <= 8) {
    // A count of 0 stands for the full table, 16 colours at 4 bits. Larger counts are cut to that
    // size, so the 256 entries of table are never overrun.
    colours = static_cast<int>(std::min<uint32_t>(used ? used : 1u << bit_count, 1u << bit_count));
    // The table follows the header, whatever the header's length. Three bytes read low first give
    // 0xRRGGBB; with 4-byte entries the fourth is skipped.
    for (int i = 0; i < colours; ++i) table[i] = r.at(kFileHeader + header + i * entry, 3);
    if (r.failed) return 0;
  }
  const size_t stride =
      static_cast<size_t>(raster::Bits::stride_for(static_cast<int>(width), static_cast<int>(bit_count)));
  // All the rows must lie within the input, because the blit reads them there without a copy.
  if (offset > bmp.size() || stride * static_cast<size_t>(height) > bmp.size() - offset) return 0;
  const HBITMAP hbm = make_bitmap(static_cast<int>(width), static_cast<int>(height),
                                  static_cast<int>(bit_count), table, colours);
  Bitmap* bitmap = bitmaps().find(hbm);
  if (!bitmap) return 0;
  raster::Bits bits{static_cast<int>(width),
                    static_cast<int>(height),
                    static_cast<int>(bit_count),
                    static_cast<int>(stride),
                    reinterpret_cast<uint8_t*>(const_cast<char*>(bmp.data() + offset)),
                    !top_down,
                    colours ? table : nullptr,
                    colours};
  raster::blit(bitmap->surface, bitmap->surface.bounds(), bits, bitmap->surface.bounds());
  return hbm;
}

}  // namespace pm::win
