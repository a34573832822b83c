// What the tests of drawing into windows, pixmaps and pictures share: a drawable window on a real PM
// window of the memory display, images of coloured blocks, and the pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory/default_allocator.h"
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "pm/testing.h"
#include "tests/platform/x_server.h"  // in_fresh_process
#include "tests/window/window_support.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/image.h"

namespace zem::test {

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
  // Dispatches whatever waits, so that the window is painted and shows what was drawn.
  static void pump() {
    QMSG message;
    const HAB hab = WinInitialize(0);  // the thread's anchor block, as make_pm_window got it
    while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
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
  const DEVOPENSTRUC data{nullptr, "Display"};
  const HDC dc = DevOpenDC(0, OD_MEMORY, "*", 4, &data, 0);
  const SIZEL page{0, 0};
  const HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  EXPECT_NE(GpiSetBitmap(ps, bitmap), HBM_ERROR) << "the bitmap is still selected elsewhere";
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  GpiQueryBitmapInfoHeader(bitmap, &header);
  const ULONG row = PM_BITMAP_ROW_SIZE(header.cx, 24);
  std::vector<BYTE> bits(row * header.cy);
  BITMAPINFO2 info{};
  info.cbFix = 16;
  info.cPlanes = 1;
  info.cBitCount = 24;
  GpiQueryBitmapBits(ps, 0, static_cast<LONG>(header.cy), bits.data(), &info);
  GpiSetBitmap(ps, 0);
  GpiDestroyPS(ps);
  DevCloseDC(dc);
  const BYTE* p = bits.data() + row * (header.cy - 1 - static_cast<ULONG>(v)) + 3 * static_cast<ULONG>(h);
  return static_cast<ZEM_COLOR>(p[2] << 16 | p[1] << 8 | p[0]);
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
