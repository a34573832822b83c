/*
 * Checks the BMP reader, probe and writer against byte vectors laid out by hand. Bmp::bytes()
 * turns a few fields into a file, read() passes that to zemv_image_read_bmp and expects no report,
 * and the tests then look at pixels. The writer tests go the other way: they write an image into a
 * test::BytesOut and compare bytes at fixed offsets, while round_trip() joins both directions. A
 * Bmp starts as a 1 × 1 file of 24 bits, so a test sets just the fields it is about and the rows
 * to match.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/images/images.h"
#include "support/images.h"
#include "support/reports.h"
#include "support/streams.h"

namespace {

using test::Image;
using test::make_image;
using test::pixel;

// Low byte first. Bits above the sixteenth are dropped, so 0x12345 goes out as 45 23.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened before its shift, because a byte of 0x80 or more moved up 24 bits does
  // not fit the int it is promoted to.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// The bytes of a BMP file; rows are given in file order (bottom row first) and padded here.
struct Bmp {
  // 12 selects the core header, with 16-bit sizes and palette entries of 3 bytes. Other values
  // give the info header, with 32-bit sizes and entries of 4 bytes.
  uint32_t header_size = 40;
  int32_t width = 1;
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  std::vector<ZEM_COLOR> palette;
  std::vector<std::vector<uint8_t>> rows;
  // Held in 64 bits so that -1 stays apart from every offset the 32-bit field can carry.
  int64_t offset = -1;  // -1: where the headers end
  const char* magic = "BM";

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> info;
    put32(info, header_size);
    if (header_size == 12) {
      put16(info, uint32_t(width));
      put16(info, uint32_t(height));
      put16(info, 1);
      put16(info, bits);
    } else {
      put32(info, uint32_t(width));
      // A negative height goes out in two's complement: -1 becomes FF FF FF FF, which marks a
      // top-down file.
      put32(info, uint32_t(height));
      put16(info, 1);
      put16(info, bits);
      put32(info, compression);
      put32(info, 0);
      put32(info, 0);
      put32(info, 0);
      put32(info, colours_used);
      // The fields so far take 36 bytes. A header of 40 gets its last field here, and one of 64 is
      // then filled up with 24 more zeros.
      if (header_size > 36) put32(info, 0);
      info.resize(header_size, 0);
    }
    for (ZEM_COLOR c : palette) {
      info.push_back(uint8_t(c));
      info.push_back(uint8_t(c >> 8));
      info.push_back(uint8_t(c >> 16));
      if (header_size != 12) info.push_back(0);
    }
    std::vector<uint8_t> out = {uint8_t(magic[0]), uint8_t(magic[1])};
    std::vector<uint8_t> bits_part;
    for (const auto& row : rows) {
      // The padding can go by the total length because each earlier row already ended on a
      // multiple of 4: a row of 3 bytes gets 1, a row of 6 gets 2.
      bits_part.insert(bits_part.end(), row.begin(), row.end());
      while (bits_part.size() % 4) bits_part.push_back(0);
    }
    put32(out, uint32_t(14 + info.size() + bits_part.size()));
    put32(out, 0);
    put32(out, uint32_t(offset >= 0 ? offset : int64_t(14 + info.size())));
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), bits_part.begin(), bits_part.end());
    return out;
  }
};

// A refused file comes back as an empty Image and has to be refused silently, since the log is
// open during the read and must stay empty. tells_size is handed to the input stream, so a test
// can also try a stream that does not tell its length.
Image read(const std::vector<uint8_t>& bytes, bool tells_size = true) {
  test::BytesIn in(bytes, tells_size);
  zem::test::Reports log;
  Image image(zemv_image_read_bmp(in.get()));
  EXPECT_TRUE(log.empty()) << "the reader reports nothing";
  return image;
}

std::vector<ZEM_COLOR> greys(int n) {
  std::vector<ZEM_COLOR> p;
  // Not quite grey: flipping one bit of red makes entry 7 0x470707, so a reader that swaps red and
  // blue is caught. Up to 256 entries stay distinct, as the low byte is i itself.
  for (int i = 0; i < n; ++i) p.push_back(ZEM_COLOR(i * 0x010101 ^ 0x400000));
  return p;
}

// The core header has no field for the colour count, so the 256 expected here can come only from
// the bit depth.
TEST(BmpReader, EightBitsWithTheCoreHeader) {
  Bmp bmp;
  bmp.header_size = 12;
  bmp.width = 2;
  bmp.bits = 8;
  bmp.palette = greys(256);
  bmp.rows = {{7, 200}};
  Image image = read(bmp.bytes());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->format, IMAGE_FMT_INDEXED8);
  EXPECT_EQ(zemv_image_get_ncolors(image.get()), 256);
  EXPECT_EQ(pixel(image, 0, 0), bmp.palette[7]);
  EXPECT_EQ(pixel(image, 1, 0), bmp.palette[200]);
}

// The file row holds the nibbles 1 2 3 4 5 F F F for five pixels. The image row is one byte per
// pixel in a stride of 8, and its last three bytes must be 0, not the F left over in the file.
TEST(BmpReader, FourBitsFillTheRowsPaddingWithZero) {
  Bmp bmp;
  bmp.width = 5;
  bmp.bits = 4;
  bmp.palette = greys(16);
  bmp.rows = {{0x12, 0x34, 0x5F, 0xFF}};
  Image image = read(bmp.bytes());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->stride, 8);
  EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 8),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 0}));
  EXPECT_EQ(zemv_image_get_ncolors(image.get()), 16);
}

TEST(BmpReader, OneBitFilesKeepBlackAsBlack) {
  for (bool white_first : {false, true}) {
    Bmp bmp;
    bmp.width = 10;
    bmp.bits = 1;
    bmp.palette =
        white_first ? std::vector<ZEM_COLOR>{0xFFFFFF, 0x000000} : std::vector<ZEM_COLOR>{0x000000, 0xFFFFFF};
    // The top bit is the leftmost pixel: 0x80 sets pixel 0, and 0x40 in the second byte sets pixel
    // 8 + 1 = 9.
    bmp.rows = {{0x80, 0x40}};  // pixels 0 and 9 are colour 1
    Image image = read(bmp.bytes());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, IMAGE_FMT_MONO1);
    // The palette may list white first, and then a set bit means black. The colours have to
    // survive whichever order the file uses.
    const ZEM_COLOR one = white_first ? COLOR_BLACK : COLOR_WHITE;
    const ZEM_COLOR zero = white_first ? COLOR_WHITE : COLOR_BLACK;
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pixel(image, x, 0), x == 0 || x == 9 ? one : zero) << x;
  }
}

TEST(BmpReader, TwentyFourBitsAndRowOrder) {
  Bmp bmp;
  bmp.height = 2;
  bmp.compression = 3;  // not looked at for 24 bits
  bmp.rows = {{10, 20, 30}, {1, 2, 3}};
  Image image = read(bmp.bytes());
  ASSERT_TRUE(image);
  // Bytes 10, 20, 30 are blue, green, red, hence 0x1E140A.
  EXPECT_EQ(pixel(image, 0, 1), 0x001E140Au) << "the first row of the file is the bottom row";
  EXPECT_EQ(pixel(image, 0, 0), 0x00030201u);
}

TEST(BmpReader, ColourCounts) {
  // A count of 300 is cut to the 256 that 8 bits can address, and 0 stands for the full table. In
  // both cases the file carries 256 entries; with 5 it carries five, and the pixel uses the last
  // of them.
  for (auto [used, want] : {std::pair{300u, 256}, {0u, 256}, {5u, 5}}) {
    Bmp bmp;
    bmp.bits = 8;
    bmp.colours_used = used;
    bmp.palette = greys(std::min<int>(int(used ? used : 256), 256));
    bmp.rows = {{4}};
    Image image = read(bmp.bytes());
    ASSERT_TRUE(image) << used;
    EXPECT_EQ(zemv_image_get_ncolors(image.get()), want) << used;
    EXPECT_EQ(pixel(image, 0, 0), bmp.palette[4]);
  }
}

// The palette starts at 14 + 64 = 78. A reader that assumed 40 bytes would take the header's zero
// filling for colours.
TEST(BmpReader, LongerInfoHeadersAreSkipped) {
  Bmp bmp;
  bmp.header_size = 64;
  bmp.bits = 8;
  bmp.colours_used = 2;
  bmp.palette = {0x102030, 0x405060};
  bmp.rows = {{1}};
  Image image = read(bmp.bytes());
  ASSERT_TRUE(image);
  EXPECT_EQ(pixel(image, 0, 0), 0x405060u);
}

TEST(BmpReader, AFileCutInsideItsLastRowReadsWithThatRowZeroed) {
  Bmp bmp;
  bmp.width = 2;
  bmp.height = 2;
  bmp.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  std::vector<uint8_t> bytes = bmp.bytes();
  // Each row takes 8 bytes, 6 of pixels and 2 of padding, so the file shrinks from 70 bytes to 65
  // and its last row keeps 3. Pixel (0, 0) still has its three bytes there, yet the whole row
  // reads as 0.
  bytes.resize(bytes.size() - 5);
  Image image = read(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(pixel(image, 1, 1), 0x060504u);
  EXPECT_EQ(pixel(image, 0, 0), 0u);
  EXPECT_EQ(pixel(image, 1, 0), 0u);
  // 59 bytes are left, which is 5 of the bottom row's 8.
  bytes.resize(bytes.size() - 6);
  EXPECT_FALSE(read(bytes)) << "cut inside an earlier row";
  EXPECT_FALSE(read(bytes, false));
}

TEST(BmpReader, RefusedFiles) {
  // Starts from a file that is otherwise good and spoils one property, so a refusal can be put
  // down to that property.
  const auto with = [](auto change) {
    Bmp bmp;
    bmp.rows = {{1, 2, 3}};
    change(bmp);
    return bmp.bytes();
  };
  // Several values are picked to look right once cut to 16 bits: offset 0x10000 + 54 becomes 54,
  // and width 0x10001 becomes 1. A width of 40000 fits 16 unsigned bits but not the int16_t that
  // image coordinates use. 4000 × 4000 would need 48,000,000 bytes of rows, and the file has 4.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no BM", with([](Bmp& b) { b.magic = "BX"; })},
      {"height 0", with([](Bmp& b) { b.height = 0, b.rows.clear(); })},
      {"top-down", with([](Bmp& b) { b.height = -1; })},
      {"16 bits", with([](Bmp& b) { b.bits = 16; })},
      {"32 bits", with([](Bmp& b) { b.bits = 32; })},
      {"run-length 8 bits", with([](Bmp& b) { b.bits = 8, b.compression = 1, b.palette = greys(256); })},
      {"run-length 4 bits", with([](Bmp& b) { b.bits = 4, b.compression = 2, b.palette = greys(16); })},
      {"offset below the file header", with([](Bmp& b) { b.offset = 10; })},
      {"offset beyond 16 bits", with([](Bmp& b) { b.offset = 0x10000 + 54; })},
      {"width beyond 16 bits", with([](Bmp& b) { b.width = 0x10001; })},
      {"width beyond an image", with([](Bmp& b) { b.width = 40000; })},
      {"height beyond 16 bits", with([](Bmp& b) { b.height = 0x10001; })},
      {"core width beyond an image", with([](Bmp& b) { b.header_size = 12, b.width = 40000; })},
      {"short file header", {'B', 'M', 0, 0}},
      {"rows the file cannot hold", with([](Bmp& b) { b.width = 4000, b.height = 4000; })},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(read(c.bytes)) << c.what;
    test::BytesIn in(c.bytes);
    // The probe's answer is left open for these cases; for the others it must refuse as the reader
    // does.
    if (std::string(c.what) != "height 0" && std::string(c.what).rfind("run-length", 0) != 0 &&
        std::string(c.what) != "rows the file cannot hold") {
      EXPECT_FALSE(image_probe_bmp(in.get())) << c.what;
    }
  }
}

TEST(BmpReader, TheProbeStopsWhereTheRowsBegin) {
  Bmp bmp;
  bmp.rows = {{1, 2, 3}};
  const std::vector<uint8_t> bytes = bmp.bytes();
  test::BytesIn in(bytes);
  EXPECT_TRUE(image_probe_bmp(in.get()));
  // 14 bytes of file header and 40 of info header; a 24-bit file has no palette here.
  EXPECT_EQ(in.position(), 54u);
}

Image round_trip(const Image& image) {
  test::BytesOut out;
  EXPECT_TRUE(zemv_image_write_winbmp(image.get(), out.get()));
  // Long rows have to be handed over in pieces: the 11000-pixel RGB case has rows of 33000 bytes.
  EXPECT_LE(out.largest_write(), ZEM_IOSTR_MAX_COUNT);
  return read(out.bytes());
}

// Ten pixels of two colours need 2 bytes a row, padded to 4. The file is therefore 14 + 40 + 2 × 4
// = 62 bytes up to the rows and 70 in all, although the image itself keeps a byte per pixel.
TEST(BmpWriter, OneBitIndexedLayout) {
  Image image = make_image(IMAGE_FMT_INDEXED8, 10, 2);
  image->pixels[0] = 1;
  test::BytesOut out;
  ASSERT_TRUE(zemv_image_write_winbmp(image.get(), out.get()));
  const std::vector<uint8_t>& b = out.bytes();
  ASSERT_EQ(b.size(), 70u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(get32(b, 2), 70u);
  EXPECT_EQ(get32(b, 10), 62u);
  EXPECT_EQ(get32(b, 14), 40u);
  EXPECT_EQ(get32(b, 18), 10u);
  EXPECT_EQ(get32(b, 22), 2u);
  EXPECT_EQ(get16(b, 26), 1);
  EXPECT_EQ(get16(b, 28), 1);
  EXPECT_EQ(get32(b, 34), 8u);
  EXPECT_EQ(get32(b, 46), 2u);
  EXPECT_EQ(get32(b, 50), 2u);
  EXPECT_EQ(get32(b, 58), 0x00FFFFFFu);
  EXPECT_EQ(b[62], 0) << "the bottom row comes first";
  EXPECT_EQ(b[66], 0x80) << "pixel 0 is the top bit";
}

TEST(BmpWriter, RowsArePaddedWithZeros) {
  Image rgb = make_image(IMAGE_FMT_RGB32, 3, 1, [](int, int) { return 0xFF010203u; });
  test::BytesOut out;
  ASSERT_TRUE(zemv_image_write_winbmp(rgb.get(), out.get()));
  const std::vector<uint8_t> row(out.bytes().begin() + 54, out.bytes().end());
  EXPECT_EQ(row, (std::vector<uint8_t>{3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0}));

  Image mono = make_image(IMAGE_FMT_MONO1, 3, 1);
  // The bits beyond the width are set as well, and the writer must clear them: three pixels leave
  // 0xE0.
  std::memset(mono->pixels, 0xFF, 4);
  test::BytesOut mono_out;
  ASSERT_TRUE(zemv_image_write_winbmp(mono.get(), mono_out.get()));
  const std::vector<uint8_t>& b = mono_out.bytes();
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 62),
            (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 62, b.end()), (std::vector<uint8_t>{0xE0, 0, 0, 0}));
}

TEST(BmpWriter, AColourCountBeyondTheTableWritesTheWholeTable) {
  Image image = make_image(IMAGE_FMT_INDEXED8, 2, 1);
  // Set directly in the struct to get a count past the 256 entries of the table.
  image->ncolors = 1000;
  test::BytesOut out;
  ASSERT_TRUE(zemv_image_write_winbmp(image.get(), out.get()));
  EXPECT_EQ(get32(out.bytes(), 46), 256u);
  EXPECT_EQ(get16(out.bytes(), 28), 8);
  EXPECT_EQ(out.bytes().size(), 54u + 4 * 256 + 4);
}

TEST(BmpWriter, AnyShortWriteFails) {
  Image image = make_image(IMAGE_FMT_INDEXED8, 10, 2);
  // The limits fall in different parts of the 70-byte file: the file header, the start and last
  // byte of the palette, the start of the rows and the very last byte.
  for (size_t room : {0, 10, 54, 61, 62, 69}) {
    test::BytesOut out(room);
    EXPECT_FALSE(zemv_image_write_winbmp(image.get(), out.get())) << room;
  }
  test::BytesOut enough(70);
  EXPECT_TRUE(zemv_image_write_winbmp(image.get(), enough.get()));
}

TEST(BmpWriter, UnknownFormatsAreReported) {
  ZEM_IMAGE image{};
  image.format = 9;
  test::BytesOut out;
  zem::test::Reports log;
  EXPECT_FALSE(zemv_image_write_winbmp(&image, out.get()));
  EXPECT_EQ(log.last().id, 0x34DEDAu);
  EXPECT_EQ(log.last().unit, "vimgbmpw");
  EXPECT_TRUE(out.bytes().empty());
}

TEST(BmpWriter, EveryFormatReadsBackTheSame) {
  struct Case {
    IMAGE_FORMAT format;
    int colours;
    int width;
  } cases[] = {{IMAGE_FMT_RGB32, 0, 11000}, {IMAGE_FMT_MONO1, 2, 37},   {IMAGE_FMT_INDEXED8, 2, 9},
               {IMAGE_FMT_INDEXED8, 16, 7}, {IMAGE_FMT_INDEXED8, 3, 5}, {IMAGE_FMT_INDEXED8, 200, 13}};
  for (const Case& c : cases) {
    Image image = make_image(c.format, c.width, 3);
    if (c.format == IMAGE_FMT_INDEXED8) {
      zemv_image_set_ncolors(image.get(), int16_t(c.colours));
      // Two colours are written as one bit and read back as black and white.
      for (int i = 0; i < c.colours; ++i) {
        zemv_image_set_clut(image.get(), int16_t(i),
                            c.colours == 2 ? ZEM_COLOR(i * 0xFFFFFF) : ZEM_COLOR(i * 0x030507));
      }
    }
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // The index walks through the whole colour range: with 16 colours, x = 2 and y = 1 give 17
        // % 16 = 1. RGB images have no count, so 251 takes its place.
        const int v = (x * 7 + y * 3) % (c.colours ? c.colours : 251);
        if (c.format == IMAGE_FMT_INDEXED8) {
          // The index is stored straight into the row, whereas zemv_image_set_pixel below is given
          // a colour.
          zemv_image_get_scanline(image.get(), int16_t(y))[x] = uint8_t(v);
        } else {
          zemv_image_set_pixel(
              image.get(), int16_t(x), int16_t(y),
              c.format == IMAGE_FMT_RGB32 ? ZEM_COLOR(v * 0x10307) : (v % 2 ? 0xFFFFFFu : 0u));
        }
      }
    }
    Image back = round_trip(image);
    ASSERT_TRUE(back) << c.format << " " << c.colours;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < c.width; ++x) {
        ASSERT_EQ(test::rgb_of(pixel(back, x, y)), test::rgb_of(pixel(image, x, y)))
            << c.format << " " << c.colours << " " << x << "," << y;
      }
    }
  }
}

}  // namespace
