// The BMP reader: uncompressed 1-, 4-, 8- and 24-bit bottom-up files with the core or the info header.
#include <algorithm>
#include <cstring>

#include "core/base/byte_reader.h"
#include "core/base/memory.h"
#include "core/streams/streams.h"
#include "graphics/images/images.h"

namespace {

using namespace zem;

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kShortInfoHeaderSize = 36;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kMaxSide = 32767;
// Sizes that the headers may give: 16 bits, the height signed (a top-down file) or not.
constexpr int32_t kMaxField = 0xFFFF;
constexpr int32_t kMinHeight = -0x8000;

struct BMP_READ_CTX {
  ZEM_IOSTR* stream;
  Owned<uint8_t> buffer;
  size_t capacity;
  ByteReader cursor;
  uint32_t file_size;
  uint32_t reserved;
  uint32_t offset;
  uint32_t header_size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bit_count;
  uint32_t compression, image_size, horizontal_resolution, vertical_resolution;
  uint32_t colour_count;
  uint32_t important_colours;
  int32_t image_row_bytes;
  int32_t file_row_bytes;
  IMAGE_FORMAT format;
  ZEM_COLOR palette[CTABLE_MAX_COLORS];
};

// The next value of the block; 0, with nothing taken, when the block holds fewer bytes than it needs.
uint8_t bmp_get_u8(BMP_READ_CTX& ctx) { return ctx.cursor.remaining() >= 1 ? ctx.cursor.u8() : 0; }
uint16_t bmp_get_u16(BMP_READ_CTX& ctx) { return ctx.cursor.remaining() >= 2 ? ctx.cursor.le16() : 0; }
uint32_t bmp_get_u32(BMP_READ_CTX& ctx) { return ctx.cursor.remaining() >= 4 ? ctx.cursor.le32() : 0; }

// Reads exactly n bytes into the block buffer and puts the cursor on them.
bool bmp_read_block(BMP_READ_CTX& ctx, size_t n) {
  if (n > ctx.capacity) {
    Owned<uint8_t> bigger = allocate_zeroed<uint8_t>(n);
    if (!bigger) return false;
    ctx.buffer = std::move(bigger);
    ctx.capacity = n;
  }
  if (!iostr_read_exact(ctx.stream, ctx.buffer.get(), n)) return false;
  ctx.cursor = ByteReader(ctx.buffer.get(), n);
  return true;
}

bool bmp_read_depth(BMP_READ_CTX& ctx) {
  ctx.planes = bmp_get_u16(ctx);
  ctx.bit_count = bmp_get_u16(ctx);
  int64_t bytes;
  switch (ctx.bit_count) {
    case 1:
      ctx.format = IMAGE_FMT_MONO1;
      bytes = (ctx.width - 1) / 8 + 1;
      break;
    case 4:
      ctx.format = IMAGE_FMT_INDEXED8;
      bytes = (ctx.width - 1) / 2 + 1;
      break;
    case 8:
      ctx.format = IMAGE_FMT_INDEXED8;
      bytes = ctx.width;
      break;
    case 24:
      ctx.format = IMAGE_FMT_RGB32;
      bytes = int64_t{3} * ctx.width;
      break;
    default:
      return false;
  }
  ctx.file_row_bytes = static_cast<int32_t>((bytes + 3) / 4 * 4);
  return true;
}

uint32_t default_colour_count(uint16_t bit_count) { return bit_count <= 8 ? 1u << bit_count : 0; }

void read_palette(BMP_READ_CTX& ctx, int entry_size) {
  for (uint32_t i = 0; i < ctx.colour_count; ++i) {
    const uint8_t blue = bmp_get_u8(ctx), green = bmp_get_u8(ctx), red = bmp_get_u8(ctx);
    if (entry_size == 4) bmp_get_u8(ctx);
    ctx.palette[i] = ZEM_COLOR{red} << 16 | ZEM_COLOR{green} << 8 | blue;
  }
}

bool bmp_read_core_header(BMP_READ_CTX& ctx) {
  ctx.width = bmp_get_u16(ctx);
  ctx.height = bmp_get_u16(ctx);
  if (!bmp_read_depth(ctx)) return false;
  ctx.colour_count = std::min<uint32_t>(default_colour_count(ctx.bit_count), CTABLE_MAX_COLORS);
  read_palette(ctx, 3);
  return true;
}

bool bmp_read_info_header(BMP_READ_CTX& ctx) {
  const uint32_t width = bmp_get_u32(ctx);
  const auto height = static_cast<int32_t>(bmp_get_u32(ctx));
  if (width > kMaxField || height < kMinHeight || height > kMaxField) return false;
  ctx.width = static_cast<int32_t>(width);
  ctx.height = height;
  if (!bmp_read_depth(ctx)) return false;
  ctx.compression = bmp_get_u32(ctx);
  ctx.image_size = bmp_get_u32(ctx);
  ctx.horizontal_resolution = bmp_get_u32(ctx);
  ctx.vertical_resolution = bmp_get_u32(ctx);
  ctx.colour_count = bmp_get_u32(ctx);
  if (ctx.colour_count == 0) ctx.colour_count = default_colour_count(ctx.bit_count);
  ctx.colour_count = std::min<uint32_t>(ctx.colour_count, CTABLE_MAX_COLORS);
  if (ctx.header_size != kShortInfoHeaderSize) {
    ctx.important_colours = std::min(bmp_get_u32(ctx), ctx.colour_count);
    if (ctx.header_size > kInfoHeaderSize) {
      ctx.cursor.skip(std::min<size_t>(ctx.header_size - kInfoHeaderSize, ctx.cursor.remaining()));
    }
  }
  read_palette(ctx, 4);
  return true;
}

bool bmp_read_headers(BMP_READ_CTX& ctx) {
  if (!bmp_read_block(ctx, kFileHeaderSize)) return false;
  const uint8_t first = bmp_get_u8(ctx);
  const uint8_t second = bmp_get_u8(ctx);
  if (first != 'B' || second != 'M') return false;
  ctx.file_size = bmp_get_u32(ctx);
  ctx.reserved = bmp_get_u32(ctx);
  ctx.offset = bmp_get_u32(ctx);
  if (ctx.offset < kFileHeaderSize || ctx.offset > UINT16_MAX) return false;
  if (!bmp_read_block(ctx, ctx.offset - kFileHeaderSize)) return false;
  ctx.header_size = bmp_get_u32(ctx);
  return ctx.header_size == kCoreHeaderSize ? bmp_read_core_header(ctx) : bmp_read_info_header(ctx);
}

// A 1-bit file whose colour 0 is the lighter one stores its picture inverted against the image's
// black-and-white convention.
bool inverted(const BMP_READ_CTX& ctx) {
  const auto sum = [](ZEM_COLOR c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
  return sum(ctx.palette[0]) > sum(ctx.palette[1]);
}

void bmp_read_rows1(const BMP_READ_CTX& ctx, uint8_t* row) {
  if (!inverted(ctx)) return;
  for (int32_t i = 0; i < ctx.file_row_bytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
}

void bmp_read_rows4(const BMP_READ_CTX& ctx, const uint8_t* bits, uint8_t* row) {
  for (int32_t x = 0; x < ctx.width; ++x) row[x] = (x & 1) ? bits[x >> 1] & 0x0F : bits[x >> 1] >> 4;
  std::memset(row + ctx.width, 0, static_cast<size_t>(ctx.image_row_bytes - ctx.width));
}

void bmp_read_rows24(const BMP_READ_CTX& ctx, const uint8_t* bits, uint8_t* row) {
  auto* pixels = reinterpret_cast<ZEM_COLOR*>(row);
  for (int32_t x = 0; x < ctx.width; ++x) {
    const uint8_t* p = bits + ptrdiff_t{3} * x;
    pixels[x] = ZEM_COLOR{p[2]} << 16 | ZEM_COLOR{p[1]} << 8 | p[0];
  }
}

// Rows that are converted on the way are read this many bytes at a time (at least one row), so that a
// large file costs a few reads rather than one a row.
constexpr size_t kRowBlockBytes = size_t{256} * 1024;

// How many file rows the next read takes, from image row y upward: one for rows read straight into the
// image and for the last row, which may be cut short; otherwise a block that stops short of the last.
int32_t rows_to_read(const BMP_READ_CTX& ctx, int32_t y) {
  if (ctx.bit_count == 1 || ctx.bit_count == 8 || y == 0) return 1;
  const auto per_block = static_cast<int32_t>(kRowBlockBytes / static_cast<size_t>(ctx.file_row_bytes));
  return std::clamp(per_block, 1, y);
}

// Reads count file rows into image rows y, y - 1 and so on; false when the stream falls short.
bool read_rows(BMP_READ_CTX& ctx, ZEM_IMAGE* image, int32_t y, int32_t count) {
  const auto n = static_cast<size_t>(ctx.file_row_bytes);
  if (ctx.bit_count == 1 || ctx.bit_count == 8) {
    uint8_t* row = zemv_image_get_scanline(image, static_cast<int16_t>(y));
    if (!iostr_read_exact(ctx.stream, row, n)) return false;
    if (ctx.bit_count == 1) bmp_read_rows1(ctx, row);
    return true;
  }
  if (!bmp_read_block(ctx, n * static_cast<size_t>(count))) return false;
  for (int32_t k = 0; k < count; ++k) {
    uint8_t* row = zemv_image_get_scanline(image, static_cast<int16_t>(y - k));
    const uint8_t* bits = ctx.buffer.get() + n * static_cast<size_t>(k);
    if (ctx.bit_count == 4) {
      bmp_read_rows4(ctx, bits, row);
    } else {
      bmp_read_rows24(ctx, bits, row);
    }
  }
  return true;
}

// Whether the stream can hold every row but the last, which may be cut short.
bool rows_fit(BMP_READ_CTX& ctx) {
  const int64_t size = iostr_size(ctx.stream);
  if (size < 0 || ctx.height == 0) return true;
  return int64_t{ctx.offset} + int64_t{ctx.height - 1} * ctx.file_row_bytes <= size;
}

}  // namespace

BOOLEAN image_probe_bmp(ZEM_IOSTR* stream) {
  BMP_READ_CTX ctx{};
  ctx.stream = stream;
  return bmp_read_headers(ctx);
}

ZEM_IMAGE* zemv_image_read_bmp(ZEM_IOSTR* stream) {
  BMP_READ_CTX ctx{};
  ctx.stream = stream;
  if (!bmp_read_headers(ctx)) return nullptr;
  // Run-length files are not read.
  if ((ctx.bit_count == 4 || ctx.bit_count == 8) && ctx.compression != 0) return nullptr;
  // Top-down files (a negative height) are not read, and no image is as large as 16 bits allow.
  if (ctx.width > kMaxSide || ctx.height <= 0 || ctx.height > kMaxSide || !rows_fit(ctx)) return nullptr;
  ZEM_IMAGE* image =
      zemv_image_create(ctx.format, static_cast<int16_t>(ctx.width), static_cast<int16_t>(ctx.height), 0);
  if (!image) return nullptr;
  ctx.image_row_bytes = image->stride;
  for (int32_t y = ctx.height - 1, count = 0; y >= 0; y -= count) {
    count = rows_to_read(ctx, y);
    if (read_rows(ctx, image, y, count)) continue;
    if (y > 0) {
      zemv_image_destroy(image);
      return nullptr;
    }
    std::memset(zemv_image_get_scanline(image, 0), 0, static_cast<size_t>(image->stride));
  }
  if (ctx.format == IMAGE_FMT_INDEXED8) {
    image->ncolors = static_cast<int32_t>(ctx.colour_count);
    std::copy(ctx.palette, ctx.palette + ctx.colour_count, image->clut);
  }
  return image;
}
