// What the drawing tests share: drawable records with the default tools and a font of their own, on
// real PM windows of the memory display or on 24-bit bitmaps like pixmaps', images of coloured blocks, a
// heap that can fail, and the pixels read back in toolkit coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory/default_allocator.h"
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "pm/testing.h"
#include "tests/platform/x_server.h"  // in_fresh_process
#include "tests/support/reports.h"
#include "tests/window/window_support.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/image.h"

namespace zem::test {

constexpr DRAW_CTOOLS kDefaultTools{{1, PAT_SOLID, LINE_SOLID, ZEM_BLACK},
                                    {PAT_SOLID, ZEM_WHITE},
                                    MODE_OVERPAINT,
                                    ZEM_BLACK,
                                    ZEM_WHITE,
                                    FALSE};

// A 24-bit bitmap of cx by cy pixels, like a pixmap's.
inline HBITMAP make_bitmap24(LONG cx, LONG cy) {
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  header.cx = static_cast<ULONG>(cx);
  header.cy = static_cast<ULONG>(cy);
  header.cPlanes = 1;
  header.cBitCount = 24;
  return GpiCreateBitmap(0, &header, 0, nullptr, nullptr);
}

// Every pixel of a bitmap that is selected in no space, as 0xRRGGBB, row v (from the top) by column h.
inline std::vector<ZEM_COLOR> bitmap_pixels(HBITMAP bitmap) {
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  GpiQueryBitmapInfoHeader(bitmap, &header);
  const auto width = static_cast<int32_t>(header.cx), height = static_cast<int32_t>(header.cy);
  const DEVOPENSTRUC data{nullptr, "Display"};
  const HDC dc = DevOpenDC(0, OD_MEMORY, "*", 4, &data, 0);
  const SIZEL page{0, 0};
  const HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  EXPECT_NE(GpiSetBitmap(ps, bitmap), HBM_ERROR) << "the bitmap is still selected elsewhere";
  const ULONG row = PM_BITMAP_ROW_SIZE(width, 24);
  std::vector<BYTE> bits(row * static_cast<ULONG>(height));
  BITMAPINFO2 info{};
  info.cbFix = 16;
  info.cPlanes = 1;
  info.cBitCount = 24;
  GpiQueryBitmapBits(ps, 0, height, bits.data(), &info);
  GpiSetBitmap(ps, 0);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  std::vector<ZEM_COLOR> out(static_cast<size_t>(width * height));
  for (int32_t v = 0; v < height; ++v)
    for (int32_t h = 0; h < width; ++h) {
      const BYTE* p = bits.data() + row * static_cast<ULONG>(height - 1 - v) + 3 * h;
      out[static_cast<size_t>(v * width + h)] = static_cast<ZEM_COLOR>(p[2] << 16 | p[1] << 8 | p[0]);
    }
  return out;
}

enum class On { Window, Pixmap };

inline const char* name_of(On on) { return on == On::Window ? "window" : "pixmap"; }

class Canvas {
 public:
  Canvas(On on, int32_t width, int32_t height) : width_(width), height_(height) {
    const WIN_KIND kind = on == On::Window ? WK_DOC : WK_PIXMAP;
    w_ = static_cast<DrawingRecord*>(make_record(kind, on == On::Window ? W_DOC : W_PIXMAP));
    w_->ctools = kDefaultTools;
    w_->clip = ZEM_RECT{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    w_->font = zemv_font_create();
    zemv_font_set_win(w_->font, w_);
    if (on == On::Window) {
      static_cast<WindowRecord*>(w_)->client_height = height;
      make_pm_window(w_, width, height);
      pump();
    } else {
      w_->bitmap = make_bitmap24(width, height);
    }
    clear(0xFFFFFF);
    pm_ps_release(w_, TRUE);  // the next call prepares a space afresh, with what the test set
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    pm_ps_release(w_, TRUE);
    const HWND hwnd = w_->client;
    const HBITMAP bitmap = w_->bitmap;
    ZEM_FONT* font = w_->font;
    free_record(w_);
    zemv_font_destroy(font);
    if (hwnd) WinDestroyWindow(hwnd);
    GpiDeleteBitmap(bitmap);
  }
  operator WINDOW() const { return w_; }
  DrawingRecord* record() const { return w_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  void clear(ZEM_COLOR colour) { zemv_dwin_clear(w_, colour); }
  void tools(const DRAW_CTOOLS& tools) { zemk_dwin_set_draw_ctools(w_, &tools); }

  // Every pixel as 0xRRGGBB, row v by column h.
  std::vector<ZEM_COLOR> pixels() {
    std::vector<ZEM_COLOR> out(static_cast<size_t>(width_ * height_));
    if (w_->client) {
      pump();
      for (int32_t v = 0; v < height_; ++v)
        for (int32_t h = 0; h < width_; ++h) {
          ULONG rgb = 0;
          pm_test_read_pixel(w_->client, h, height_ - v - 1, &rgb);
          out[static_cast<size_t>(v * width_ + h)] = rgb;
        }
      return out;
    }
    pm_ps_release(w_, TRUE);
    return bitmap_pixels(w_->bitmap);
  }

 private:
  DrawingRecord* w_;
  int32_t width_;
  int32_t height_;
};

// A bitmap resource of 8 by 8 pixels, 1 bit deep: rows from the top, '#' for colour 1, else colour 0.
inline std::vector<uint8_t> bitmap_bytes(const char* const rows[8], ZEM_COLOR zero, ZEM_COLOR one) {
  std::vector<uint8_t> out;
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  le(64, 4), le(8, 4), le(8, 4), le(1, 2), le(1, 2), le(0, 4), le(4 * 8, 4);
  for (int i = 0; i < 10; ++i) le(0, 4);
  for (const ZEM_COLOR c : {zero, one}) le(c & 0xFFFFFF, 4);  // blue, green, red, 0
  for (int y = 7; y >= 0; --y) {
    uint8_t byte = 0;
    for (int x = 0; x < 8; ++x) byte = static_cast<uint8_t>(byte << 1 | (rows[y][x] == '#'));
    out.push_back(byte);
    le(0, 3);
  }
  return out;
}

// Every test starts with an empty font cache and no font-map table, so that a font maps to the
// platform's own face without a resource file.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_cache_free();
    zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 10);
    font_cache_init();
    font_map_table_install(nullptr);
    // The face names come from string resources that a test program lacks: their defaults are
    // reported once and kept.
    const Reports quiet;
    Canvas warm(On::Pixmap, 4, 4);
    for (const char* family : {"system", "helvetica", "times", "courier", "fixed"}) {
      zemv_dwin_set_font_family(warm, family);
      zemk_dwin_get_text_width(warm, "x", 1);
    }
  }
  void TearDown() override {
    font_map_table_install(nullptr);
    font_cache_free();
  }
};

// The smallest rectangle around every pixel that is not background; {0, 0, 0, 0} when none is.
inline ZEM_RECT bounds_of(const std::vector<ZEM_COLOR>& pixels, int32_t width, ZEM_COLOR background) {
  ZEM_RECT r{32767, 32767, -1, -1};
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == background) continue;
    const auto h = static_cast<int16_t>(static_cast<int32_t>(i) % width);
    const auto v = static_cast<int16_t>(static_cast<int32_t>(i) / width);
    r.top = std::min(r.top, v);
    r.left = std::min(r.left, h);
    r.bottom = std::max(r.bottom, static_cast<int16_t>(v + 1));
    r.right = std::max(r.right, static_cast<int16_t>(h + 1));
  }
  if (r.bottom < 0) return ZEM_RECT{0, 0, 0, 0};
  return r;
}

// A document window of cx by cy pixels with the default tools, its own font, no clip and nothing to
// paint, as its creator leaves it.
struct DrawWindow {
  WindowRecord* w;
  explicit DrawWindow(LONG cx = 200, LONG cy = 100, WINDOW parent = nullptr)
      : w(static_cast<WindowRecord*>(make_record(WK_DOC, W_DOC, parent))) {
    make_pm_window(w, cx, cy);
    pump();
    w->client_height = static_cast<int32_t>(cy);
    zemv_app_get_default_ctools(&w->ctools);
    w->font = zemv_font_create();
    zemv_font_set_win(w->font, w);
    w->clip = kNoClipRect;
    w->update_rect =
        RECTL{kNoClipRect.left, cy - kNoClipRect.bottom, kNoClipRect.right, cy - kNoClipRect.top};
    fill(0x102030);
  }
  DrawWindow(const DrawWindow&) = delete;
  ~DrawWindow() {
    pm_ps_release(w, TRUE);
    const HWND hwnd = w->client;
    ZEM_FONT* font = w->font;
    free_record(w);
    zemv_font_destroy(font);
    WinDestroyWindow(hwnd);
  }
  operator WINDOW() const { return w; }
  int32_t height() const { return w->client_height; }
  // Paints the whole client area in one colour, through the window's own space.
  void fill(ZEM_COLOR colour) {
    HPS ps = 0;
    pm_ps_acquire(w, nullptr, &ps, nullptr);
    RECTL all{};
    WinQueryWindowRect(w->client, &all);
    EXPECT_TRUE(WinFillRect(ps, &all, static_cast<LONG>(colour)));
    pm_ps_release(w, FALSE);
  }
  // The colour shown at toolkit (h, v).
  ZEM_COLOR at(int h, int v) const {
    pump();
    ULONG rgb = 0;
    EXPECT_TRUE(pm_test_read_pixel(w->client, h, height() - v - 1, &rgb));
    return static_cast<ZEM_COLOR>(rgb & 0xFFFFFF);
  }
  // Every pixel shown, row by row from the top.
  std::vector<ZEM_COLOR> pixels(LONG cx, LONG cy) const {
    std::vector<ZEM_COLOR> out;
    for (int v = 0; v < cy; ++v)
      for (int h = 0; h < cx; ++h) out.push_back(at(h, v));
    return out;
  }
};

// The 0xRRGGBB colour of toolkit pixel (h, v) of a bitmap that is selected nowhere.
inline ZEM_COLOR bitmap_pixel(HBITMAP bitmap, int h, int v) {
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  GpiQueryBitmapInfoHeader(bitmap, &header);
  return bitmap_pixels(bitmap)[static_cast<size_t>(v) * header.cx + static_cast<size_t>(h)];
}

// A colour of its own for each block (column, row).
inline ZEM_COLOR block_colour(int column, int row) {
  return static_cast<ZEM_COLOR>(0x200000 * (column + 1) + 0x002000 * (row + 1) + 0x40 +
                                0x11 * ((column + row) & 3));
}

// An RGB image of columns × rows blocks, each block_w by block_h pixels of block_colour.
inline ZEM_IMAGE* block_image(int columns, int rows, int block_w, int block_h) {
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, static_cast<int16_t>(columns * block_w),
                                       static_cast<int16_t>(rows * block_h), 0);
  for (int y = 0; y < rows * block_h; ++y)
    for (int x = 0; x < columns * block_w; ++x)
      zemv_image_set_pixel(image, static_cast<int16_t>(x), static_cast<int16_t>(y),
                           block_colour(x / block_w, y / block_h));
  return image;
}

// The library's heap in a test process of its own: installed before the first allocation, it can fail
// every allocation from a given one on, or hand out blocks full of noise instead of what the heap held.
struct TestHeap {
  static inline int fail_from = 0;  // 0: nothing fails; n: the nth allocation from now on and after
  static inline bool noisy = false;
  static inline int counted = 0;

  static bool fails() { return fail_from > 0 && ++counted >= fail_from; }
  static void* alloc(int32_t size) {
    if (fails()) return nullptr;
    void* p = mem_default_alloc(size);
    if (p && noisy) std::memset(p, 0xA5, static_cast<size_t>(size));
    return p;
  }
  static void* zalloc(int32_t size) { return fails() ? nullptr : mem_default_zalloc(size); }
  static void* realloc(void* p, int32_t size) { return fails() ? nullptr : mem_default_realloc(p, size); }
  // Runs body in a new process of the test program whose heap this is.
  static void run(void (*body)()) {
    static void (*s_body)() = nullptr;
    s_body = body;
    zem_test::in_fresh_process([] {
      MEM_FUNCTIONS heap{alloc, mem_default_free, realloc, zalloc};
      zemv_mem_set_functions(&heap);
      ASSERT_EQ(zemv_mem_get_functions()->alloc, &alloc) << "the heap was in use before";
      s_body();
    });
  }
  // Fails the nth allocation from now on and every one after it (0: none).
  static void fail_from_now(int n) {
    counted = 0;
    fail_from = n;
  }
};

}  // namespace zem::test

// Found by argument lookup, so beside the type.
inline bool operator==(const ZEM_RECT& a, const ZEM_RECT& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline std::ostream& operator<<(std::ostream& out, const ZEM_RECT& r) {
  return out << "{" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << "}";
}
