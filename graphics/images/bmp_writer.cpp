// The BMP writer: an uncompressed bottom-up file with the info header.
#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/streams/streams.h"
#include "graphics/images/images.h"

namespace {

using namespace zem;

constexpr Unit kUnit{"vimgbmpw"};
constexpr Report kUnknownFormat = kUnit.fatal(0x34DEDA, 98);

constexpr int32_t kHeadersSize = 54;

// A bare write cursor that moves past each value and does no bounds check, so the caller's buffer
// must have room for everything put. Shifting the bytes out low end first gives the file's
// little-endian order on any host.
class HeaderWriter {
 public:
  explicit HeaderWriter(uint8_t* at) : at_(at) {}
  void bmp_put_u16(uint32_t v) {
    *at_++ = static_cast<uint8_t>(v);
    *at_++ = static_cast<uint8_t>(v >> 8);
  }
  void bmp_put_u32(uint32_t v) {
    bmp_put_u16(v & 0xFFFF);
    bmp_put_u16(v >> 16);
  }
  // Clears the top byte, which is the reserved byte of a palette entry: 0x112233 is stored as 33
  // 22 11 00, blue first.
  void colour(ZEM_COLOR c) { bmp_put_u32(c & 0xFFFFFF); }

 private:
  uint8_t* at_;
};

// ORs each index into its place, leftmost pixel in the highest bits, so out must be zeroed
// beforehand. With 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0; index bits above the mask are
// dropped.
void pack_indexes(const uint8_t* indexes, int32_t width, int32_t bits, uint8_t* out) {
  if (bits <= 0 || bits > 8) return;
  const int32_t per_byte = 8 / bits;
  const auto mask = static_cast<uint8_t>((1 << bits) - 1);
  for (int32_t x = 0; x < width; ++x) {
    const int32_t shift = 8 - bits * (x % per_byte + 1);
    out[x / per_byte] = static_cast<uint8_t>(out[x / per_byte] | (indexes[x] & mask) << shift);
  }
}

void fill_row(ZEM_IMAGE* image, int32_t y, int32_t bits, uint8_t* out, int32_t row_bytes) {
  const uint8_t* row = zemv_image_get_scanline(image, static_cast<int16_t>(y));
  const int32_t w = image->width;
  // The row buffer is reused for every row, so this clears the previous row's bits before packing
  // and zeroes the padding at the end.
  std::memset(out, 0, static_cast<size_t>(row_bytes));
  if (image->format == IMAGE_FMT_RGB32) {
    for (int32_t x = 0; x < w; ++x) {
      ZEM_COLOR c;
      std::memcpy(&c, row + ptrdiff_t{4} * x, 4);
      uint8_t* p = out + ptrdiff_t{3} * x;
      p[0] = static_cast<uint8_t>(c);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c >> 16);
    }
  } else if (image->format == IMAGE_FMT_MONO1) {
    const int32_t used = (w + 7) / 8;
    std::memcpy(out, row, static_cast<size_t>(used));
    // Clears the bits past the last pixel: for a width of 10, the second byte keeps only its top
    // two bits.
    if (w % 8) out[used - 1] = static_cast<uint8_t>(out[used - 1] & (0xFF << (8 - w % 8)));
  } else if (bits == 8) {
    std::memcpy(out, row, static_cast<size_t>(w));
  } else {
    pack_indexes(row, w, bits, out);
  }
}

}  // namespace

BOOLEAN zemv_image_write_winbmp(ZEM_IMAGE* image, ZEM_IOSTR* stream) {
  int32_t bits, n;
  switch (image->format) {
    case IMAGE_FMT_RGB32:
      bits = 24, n = 0;
      break;
    case IMAGE_FMT_MONO1:
      bits = 1, n = 2;
      break;
    case IMAGE_FMT_INDEXED8:
      n = std::clamp<int32_t>(image->ncolors, 0, CTABLE_MAX_COLORS);
      // Two colours take 1 bit, any other count up to 16 takes 4, and 17 or more takes 8.
      bits = n == 2 ? 1 : n <= 16 ? 4 : 8;
      break;
    default:
      return fail(kUnknownFormat);
  }
  const int32_t w = image->width, h = image->height;
  // Rounds up to whole bytes, then to a multiple of 4: five 24-bit pixels are 15 bytes, stored as
  // 16.
  const int64_t row_bytes = ((int64_t{bits} * w - 1) / 8 + 1 + 3) / 4 * 4;
  const int64_t bits_offset = kHeadersSize + 4 * n;
  uint8_t headers[kHeadersSize + 4 * CTABLE_MAX_COLORS];
  HeaderWriter put(headers);
  put.bmp_put_u16('B' | 'M' << 8);
  put.bmp_put_u32(static_cast<uint32_t>(bits_offset + row_bytes * h));
  put.bmp_put_u32(0);
  put.bmp_put_u32(static_cast<uint32_t>(bits_offset));
  put.bmp_put_u32(40);
  put.bmp_put_u32(static_cast<uint32_t>(w));
  put.bmp_put_u32(static_cast<uint32_t>(h));
  put.bmp_put_u16(1);
  put.bmp_put_u16(static_cast<uint32_t>(bits));
  put.bmp_put_u32(0);
  put.bmp_put_u32(static_cast<uint32_t>(row_bytes * h));
  put.bmp_put_u32(0);
  put.bmp_put_u32(0);
  put.bmp_put_u32(static_cast<uint32_t>(n));
  put.bmp_put_u32(static_cast<uint32_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    // With black as entry 0, the reader's lightness test leaves the bits as stored.
    put.colour(image->format == IMAGE_FMT_MONO1 ? (i ? COLOR_WHITE : COLOR_BLACK) : image->clut[i]);
  }
  if (!iostr_write_exact(stream, headers, static_cast<size_t>(bits_offset))) return FALSE;
  Owned<uint8_t> row = allocate_zeroed<uint8_t>(static_cast<size_t>(row_bytes));
  if (!row) return FALSE;
  // A positive height in the header means the bottom row comes first.
  for (int32_t y = h - 1; y >= 0; --y) {
    fill_row(image, y, bits, row.get(), static_cast<int32_t>(row_bytes));
    if (!iostr_write_exact(stream, row.get(), static_cast<size_t>(row_bytes))) return FALSE;
  }
  return TRUE;
}
