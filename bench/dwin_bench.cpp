// How fast a window draws an 800 × 600 32-bit image 1:1 through zemk_dwin_draw_image and presents it,
// 200 times with one pixel changed before each, against copying the same pixels into the window with
// the platform's own blit and presenting them; and what realising an already selected font costs.
// Prints: workload, seconds, reference, ratio, target.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/gpi.h"
#include "pm/win.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/image.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kFrames = 200;

HAB g_hab = 0;

// Presents what was drawn, as the idle main loop does.
void present() {
  QMSG message;
  while (WinPeekMsg(g_hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(g_hab, &message);
}

// A drawable document window as its creator leaves it, on a real PM window.
WINDOW make_window() {
  auto* w = static_cast<WindowRecord*>(zemv_mem_zalloc(sizeof(WindowRecord)));
  w->kind = WK_DOC;
  w->type = W_DOC;
  w->top = w;
  pm_obj_register(w);
  WinRegisterClass(g_hab, "ZemBench", WinDefWindowProc, 0, sizeof(void*));
  w->client = WinCreateWindow(HWND_DESKTOP, "ZemBench", "", WS_VISIBLE, 0, 0, kWidth, kHeight, 0, HWND_TOP, 0,
                              nullptr, nullptr);
  WinSetWindowPtr(w->client, 0, w);
  w->client_height = kHeight;
  zemv_app_get_default_ctools(&w->ctools);
  w->clip = kNoClipRect;
  return w;
}

}  // namespace

int main() {
  g_hab = WinInitialize(0);
  WinCreateMsgQueue(g_hab, 0);
  WINDOW window = make_window();
  present();
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_RGB32, kWidth, kHeight, 0);
  for (int16_t y = 0; y < kHeight; ++y)
    for (int16_t x = 0; x < kWidth; ++x)
      zemv_image_set_pixel(image, x, y, static_cast<ZEM_COLOR>(x * 977 + y * 131));
  const ZEM_RECT all{0, 0, kHeight, kWidth};

  // The reference: the same pixels copied into the window by the platform, no toolkit in the way.
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  std::vector<BYTE> info_bytes(sizeof(BITMAPINFO2));
  auto* info = reinterpret_cast<BITMAPINFO2*>(info_bytes.data());
  info->cbFix = 16;
  info->cx = kWidth;
  info->cy = kHeight;
  info->cPlanes = 1;
  info->cBitCount = 32;
  const POINTL points[4] = {{0, 0}, {kWidth - 1, kHeight - 1}, {0, 0}, {kWidth, kHeight}};
  const HPS ps = WinGetPS(window->client);
  const double reference = bench::measure([&] {
    for (int i = 0; i < kFrames; ++i) {
      pixels[static_cast<size_t>(i) * kWidth + i] = static_cast<uint32_t>(i);
      GpiDrawBits(ps, pixels.data(), info, 4, points, ROP_SRCCOPY, BBO_IGNORE);
      present();
    }
  });
  WinReleasePS(ps);

  const double seconds = bench::measure([&] {
    for (int i = 0; i < kFrames; ++i) {
      zemv_image_set_pixel(image, static_cast<int16_t>(i), static_cast<int16_t>(i),
                           static_cast<ZEM_COLOR>(i));
      zemk_dwin_draw_image(window, image, &all, &all);
      present();
    }
  });
  std::printf("workload\tseconds\treference\tratio\ttarget\n");
  std::printf("image\t%.4f\t%.4f\t%.2f\t1.4\n", seconds, reference, seconds / reference);

  // Realising the font that the window's space holds already, as measuring text does before each string.
  constexpr int kRealisations = 100000;
  zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 10);  // as the start-up does
  zem::font_cache_init();
  zem::font_map_table_install(nullptr);
  ZEM_FONT* font = zemv_font_create();
  zemv_font_set_win(font, window);
  zemv_font_set_family(font, "helvetica");
  zemv_font_set_size(font, 10);
  zemv_font_map(font, window);
  zem::font_kernel_realize(font);
  const double realising = bench::measure([&] {
    for (int i = 0; i < kRealisations; ++i) zem::font_kernel_realize(font);
  });
  std::printf("realise\t%.4f\t\t\t(%.0f ns a call)\n", realising, realising / kRealisations * 1e9);
  zemv_font_destroy(font);
  pm_ps_release(window, TRUE);
  zemv_image_destroy(image);
  return 0;
}
