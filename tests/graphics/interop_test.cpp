// Files written by other programs read to the pixels that those programs see, and they read ours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/images.h"
#include "support/reports.h"
#include "zem/iostr.h"

namespace {

using test::Image;
using test::make_image;
using test::pixel;

// The shell's own lookup is used, so both bare names on the PATH and full paths, as magick()
// returns, are accepted.
bool have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// For a pipeline the shell gives the exit status of the last command, and the redirection applies
// to that command alone. When an earlier stage fails, it is the comparison of the pixels that
// shows it.
bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// The ImageMagick of the distribution, whichever name it has.
std::string magick() {
  // The first name that can be executed wins. An empty result means none was found, and
  // REQUIRE_TOOLS then names ImageMagick in its message.
  for (const char* name : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"}) {
    if (access(name, X_OK) == 0) return name;
  }
  return "";
}

// This is a macro because ASSERT_TRUE returns from the function it stands in: used directly in a
// test body it ends that test, while in a helper it would end just the helper. A missing tool
// therefore fails the test and does not skip it.
#define REQUIRE_TOOLS(...)                                                                         \
  for (const std::string& tool : std::vector<std::string>{__VA_ARGS__}) {                          \
    ASSERT_TRUE(!tool.empty() && have(tool)) << "needs " << (tool.empty() ? "ImageMagick" : tool); \
  }

// Gives each test a scratch directory that is removed afterwards. The process id in its name keeps
// test processes running at the same time apart. dir_ ends in a slash, so path() can simply append
// the file name.
class Interop : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "zem_interop_" + std::to_string(getpid()) + "/";
    ASSERT_TRUE(run("mkdir -p " + dir_));
  }
  void TearDown() override { run("rm -rf " + dir_); }
  std::string path(const std::string& name) const { return dir_ + name; }

  std::string dir_;
};

// Colours as 0xRRGGBB, row after row from the top: in a picture 4 wide, (1, 1) is element 5. A
// default Pixels is 0 by 0 and stands for a file that could not be read.
struct Pixels {
  int width = 0, height = 0;
  std::vector<ZEM_COLOR> rgb;
  ZEM_COLOR at(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

void write_ppm(const std::string& name, const Pixels& p) {
  std::ofstream out(name, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  // The bytes go out as red, green, blue: 0x123456 becomes 12 34 56.
  for (ZEM_COLOR c : p.rgb) out << char(c >> 16) << char(c >> 8) << char(c);
}

// A raw PPM as the programs write it (after ppmtoppm, which widens any PNM).
Pixels read_ppm(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::string magic;
  Pixels p;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  // Exactly one whitespace byte separates the header from the samples. Skipping more could swallow
  // samples that happen to look like whitespace.
  in.get();
  if (magic != "P6" || maxval != 255) return {};
  for (int i = 0; i < p.width * p.height; ++i) {
    unsigned char rgb[3];
    in.read(reinterpret_cast<char*>(rgb), 3);
    p.rgb.push_back(ZEM_COLOR(rgb[0]) << 16 | rgb[1] << 8 | rgb[2]);
  }
  // A file that ends early leaves the stream failed and gives the empty Pixels, so the comparison
  // fails on its size.
  return in ? p : Pixels{};
}

// Makes a picture with at most the given number of colours. With 16 colours, (1, 0) gives v = 5
// and the colour 0x4BB153. The multiplier is odd, so different v never share a colour once the sum
// is cut to 24 bits. Two colours are always pure black and white, which one-bit formats can keep.
Pixels pattern(int w, int h, int colours) {
  Pixels p{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int v = (x * 5 + y * 3) % colours;
      p.rgb.push_back(colours == 2 ? (v ? 0xFFFFFFu : 0u) : ZEM_COLOR((v * 0x3F1D07 + 0x102030) & 0xFFFFFF));
    }
  }
  return p;
}

// The asserts leave only this function, so a calling loop goes on to its next case. The null check
// and the sizes come first because the pixel loop relies on them.
void expect_same(const Image& image, const Pixels& want, const std::string& what) {
  ASSERT_TRUE(image) << what;
  ASSERT_EQ(image->width, want.width) << what;
  ASSERT_EQ(image->height, want.height) << what;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      ASSERT_EQ(test::rgb_of(pixel(image, x, y)), want.at(x, y)) << what << " at " << x << "," << y;
    }
  }
}

// Reads a file that must load without any report. The message, and with it log.last(), is
// evaluated only when the expectation fails, and then there is a report to show. The Image owns
// the result.
Image read_image(const std::string& name) {
  zem::test::Reports log;
  Image image(zemv_image_read(name.c_str()));
  EXPECT_TRUE(log.empty()) << name << ": report 0x" << std::hex << log.last().id;
  return image;
}

TEST_F(Interop, BmpFilesOfNetpbmReadAsNetpbmSeesThem) {
  REQUIRE_TOOLS("ppmtobmp", "bmptopnm", "ppmtoppm");
  // Each colour count fits its depth, so nothing is lost on writing. The width of 37 forces
  // padding at every depth: a one-bit row needs 5 bytes and is stored in 8, a 24-bit row needs 111
  // and is stored in 112.
  struct Case {
    int bits, colours;
  } cases[] = {{1, 2}, {4, 16}, {8, 200}, {24, 4096}};
  for (const Case& c : cases) {
    for (const char* form : {"-windows", "-os2"}) {
      const std::string what = std::to_string(c.bits) + " bits " + form;
      const Pixels source = pattern(37, 11, c.colours);
      write_ppm(path("in.ppm"), source);
      ASSERT_TRUE(run("ppmtobmp " + std::string(form) + " -bpp " + std::to_string(c.bits) + " " +
                      path("in.ppm") + " > " + path("n.bmp")))
          << what;
      ASSERT_TRUE(run("bmptopnm " + path("n.bmp") + " | ppmtoppm > " + path("seen.ppm"))) << what;
      const Pixels seen = read_ppm(path("seen.ppm"));
      expect_same(read_image(path("n.bmp")), seen, what);
      // The second comparison, with the source, would catch a picture that Netpbm's writer had
      // already changed.
      expect_same(read_image(path("n.bmp")), source, what);
    }
  }
}

TEST_F(Interop, BmpFilesOfImageMagickReadAsItSeesThem) {
  const std::string convert = magick();
  REQUIRE_TOOLS(convert);
  const Pixels source = pattern(29, 13, 4096);
  write_ppm(path("in.ppm"), source);
  // Several of these options change the colours, so the wanted pixels come from ImageMagick's own
  // reading of the file and not from the source. In that step -depth 8 gives the maximum value of
  // 255 that read_ppm insists on.
  for (const char* options :
       {"", "-type Palette -compress None", "-colors 12", "-monochrome", "-negate -monochrome"}) {
    ASSERT_TRUE(run(convert + " " + path("in.ppm") + " " + options + " BMP3:" + path("m.bmp"))) << options;
    ASSERT_TRUE(run(convert + " " + path("m.bmp") + " -depth 8 ppm:" + path("seen.ppm"))) << options;
    expect_same(read_image(path("m.bmp")), read_ppm(path("seen.ppm")), options);
  }
  // Run-length files are not read.
  ASSERT_TRUE(run(convert + " " + path("in.ppm") + " -type Palette -compress RLE BMP3:" + path("rle.bmp")));
  zem::test::Reports log;
  // The file is refused without a report. Wrapping the result in an Image frees it should the
  // reader return one after all.
  EXPECT_FALSE(Image(zemv_image_read_bmp_from_fn(path("rle.bmp").c_str())));
  EXPECT_TRUE(log.empty());
}

TEST_F(Interop, OurBmpFilesReadTheSameInOtherPrograms) {
  const std::string convert = magick();
  REQUIRE_TOOLS("bmptopnm", "ppmtoppm", convert);
  std::vector<std::pair<std::string, Image>> images;
  images.emplace_back("rgb", make_image(IMAGE_FMT_RGB32, 33, 7,
                                        [](int x, int y) { return ZEM_COLOR(x * 0x070503 + y * 0x1F); }));
  images.emplace_back(
      "mono", make_image(IMAGE_FMT_MONO1, 35, 6, [](int x, int y) { return (x + y) % 3 ? 0xFFFFFFu : 0u; }));
  for (int colours : {2, 16, 100}) {
    Image indexed = make_image(IMAGE_FMT_INDEXED8, 19, 5);
    zemv_image_set_ncolors(indexed.get(), int16_t(colours));
    for (int i = 0; i < colours; ++i)
      zemv_image_set_clut(indexed.get(), int16_t(i), ZEM_COLOR(i * 0x0A0B0C + 0x300000));
    for (int y = 0; y < 5; ++y) {
      // The indexes are written straight into the row. Setting pixels by colour would leave the
      // choice of index to a search of the table.
      for (int x = 0; x < 19; ++x)
        zemv_image_get_scanline(indexed.get(), int16_t(y))[x] = uint8_t((x + 2 * y) % colours);
    }
    images.emplace_back("indexed " + std::to_string(colours), std::move(indexed));
  }
  for (auto& [what, image] : images) {
    FILE* f = std::fopen(path("ours.bmp").c_str(), "wb");
    // The lambda captures nothing, so it can serve as the C callback. The file reaches it through
    // the context pointer.
    ZEM_IOSTR* s = zemv_iostr_create_fwrite(f, [](const void* b, size_t size, size_t n, void* ctx) {
      return std::fwrite(b, size, n, static_cast<FILE*>(ctx));
    });
    ASSERT_TRUE(zemv_image_write_winbmp(image.get(), s)) << what;
    // The stream goes first because it writes to f. Closing f then flushes it, and only after that
    // can the other programs see the whole file.
    zemv_iostr_destroy(s);
    std::fclose(f);
    Pixels want{image->width, image->height, {}};
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) want.rgb.push_back(test::rgb_of(pixel(image, x, y)));
    }
    ASSERT_TRUE(run("bmptopnm " + path("ours.bmp") + " | ppmtoppm > " + path("netpbm.ppm"))) << what;
    Pixels netpbm = read_ppm(path("netpbm.ppm"));
    // The vector read_ppm gives for an unreadable file is empty, so that case fails here too.
    EXPECT_EQ(netpbm.rgb, want.rgb) << what;
    ASSERT_TRUE(run(convert + " " + path("ours.bmp") + " -depth 8 ppm:" + path("magick.ppm"))) << what;
    EXPECT_EQ(read_ppm(path("magick.ppm")).rgb, want.rgb) << what;
  }
}

TEST_F(Interop, XbmFilesReadAsNetpbmSeesThem) {
  REQUIRE_TOOLS("pbmtoxbm", "xbmtopbm", "ppmtopgm", "pgmtopbm", "ppmtoppm");
  std::vector<std::string> files;
  // At 45 pixels a row fills five bytes and five bits of a sixth, so the reader has to skip three
  // padding bits on each row.
  const Pixels source = pattern(45, 9, 2);
  write_ppm(path("in.ppm"), source);
  ASSERT_TRUE(run("ppmtopgm " + path("in.ppm") + " | pgmtopbm -threshold | pbmtoxbm > " + path("n.xbm")));
  files.push_back(path("n.xbm"));
  // The bitmaps of the X distribution, when they are installed.
  for (const char* name : {"xlogo64", "woman", "escherknot", "mensetmanus", "wingdogs", "1x1", "target"}) {
    const std::string file = std::string("/usr/include/X11/bitmaps/") + name;
    // Bitmaps that are not installed are left out here; the check on the number of files at the
    // end wants at least one of them.
    if (access(file.c_str(), R_OK) == 0) files.push_back(file);
  }
  for (const std::string& file : files) {
    ASSERT_TRUE(run("xbmtopbm " + file + " | ppmtoppm > " + path("seen.ppm"))) << file;
    Image image = read_image(file);
    Pixels seen = read_ppm(path("seen.ppm"));
    // Ours holds black and white as the standard colours; their channels are what the PBM shows.
    expect_same(image, seen, file);
  }
  EXPECT_GT(files.size(), 1u) << "the xbitmaps package gives more cases (apt-get install xbitmaps)";
}

TEST_F(Interop, XpmFilesReadAsTheirWritersSeeThem) {
  const std::string convert = magick();
  REQUIRE_TOOLS("ppmtoxpm", "xpmtoppm", convert);
  // This picture has more than 150 colours, more than there are printable ASCII characters, so an
  // XPM needs at least two characters per pixel.
  const Pixels many = pattern(31, 9, 200);
  const Pixels named = [] {
    // Primary colours and others that X11 has names for, in two rows of four. 0xBEBEBE is the gray
    // of X11, where the web's gray is 0x808080.
    Pixels p{4, 2, {0xFF0000, 0x0000FF, 0x000000, 0xFFFFFF, 0x00FF00, 0xFFFF00, 0x000080, 0xBEBEBE}};
    return p;
  }();
  for (const Pixels* source : {&many, &named}) {
    write_ppm(path("in.ppm"), *source);
    ASSERT_TRUE(run("ppmtoxpm " + path("in.ppm") + " > " + path("n.xpm")));
    expect_same(read_image(path("n.xpm")), *source, "ppmtoxpm");
    ASSERT_TRUE(run(convert + " " + path("in.ppm") + " xpm:" + path("m.xpm")));
    ASSERT_TRUE(run(convert + " " + path("m.xpm") + " -depth 8 ppm:" + path("seen.ppm")));
    expect_same(read_image(path("m.xpm")), read_ppm(path("seen.ppm")), "ImageMagick");
  }
}

}  // namespace
