// Drawing a rectangle of an image scaled into a window, and copying a rectangle of a pixmap into one.
//
// An image goes to the platform as a bitmap made by the transfer engine. Along each axis the engine
// shrinks only where the source is larger than the visible part of the destination, and the
// platform's blit stretches the rest, so no bitmap is ever larger than what is seen or than the source.
#include "graphics/drawing/bitmap_drawing.h"

#include <algorithm>
#include <bit>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/base/scope.h"
#include "graphics/images/transfer.h"
#include "graphics/palettes/palettes.h"
#include "graphics/pictures/pictures.h"
#include "graphics/presentation/presentation_space.h"
#include "window/misc/error_hook.h"
#include "window/records/window_record.h"
#include "zem/image.h"
#include "zem/rect.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"kdwin"};
constexpr Report kHeaderNotAllocated = kUnit.error(0x72D934, 300);
constexpr Report kImageBlitFailed = kUnit.error(0x72D937, 403);
constexpr Report kPixmapWithoutBitmap = kUnit.error(0x72D93A, 491);
constexpr Report kPrintBitsFailed = kUnit.error(0x72D93D, 522);
constexpr Report kPixmapBlitFailed = kUnit.error(0x72D93C, 531);

constexpr LONG dwin_rop_table[8] = {0xCC, 0x88, 0x99, 0xBB, 0x33, 0x22, 0x66, 0xEE};

constexpr ZEM_COLOR kMonoColours[2] = {0x000000, 0xFFFFFF};

// A header with room for a full colour table behind it.
constexpr size_t kHeaderBytes = sizeof(BITMAPINFOHEADER2) + 256 * sizeof(RGB2);

// The rectangles of one image drawing: V what is drawn of the window, B the bitmap's rectangle, M the
// rectangle that the source maps onto, all in window coordinates.
struct ImageRects {
  ZEM_RECT visible;
  ZEM_RECT bitmap;
  ZEM_RECT mapping;
};

// One axis of dwin_image_clip_rects, given as pointers to the low and high edge of each rectangle.
void clip_axis(int16_t s0, int16_t s1, int16_t d0, int16_t d1, int16_t* v0, int16_t* v1, int16_t* b0,
               int16_t* b1, int16_t* m0, int16_t* m1) {
  if (s1 - s0 > *v1 - *v0) {
    *b0 = *v0, *b1 = *v1;
    *m0 = d0, *m1 = d1;
  } else {
    *v0 = d0, *v1 = d1;
    *b0 = *m0 = s0;
    *b1 = *m1 = s1;
  }
}

// FALSE when nothing of d is visible in client.
bool dwin_image_clip_rects(const ZEM_RECT& client, const ZEM_RECT& d, const ZEM_RECT& s, ImageRects* r) {
  if (!zemv_rect_intersect(&r->visible, &client, &d)) return false;
  ZEM_RECT& v = r->visible;
  ZEM_RECT& b = r->bitmap;
  ZEM_RECT& m = r->mapping;
  clip_axis(s.left, s.right, d.left, d.right, &v.left, &v.right, &b.left, &b.right, &m.left, &m.right);
  clip_axis(s.top, s.bottom, d.top, d.bottom, &v.top, &v.bottom, &b.top, &b.bottom, &m.top, &m.bottom);
  return true;
}

void put_table(BITMAPINFO2* header, const ZEM_COLOR* colours, int32_t count) {
  pm_bitmap_put_colors(header, colours, count);
  header->cclrUsed = header->cclrImportant = static_cast<ULONG>(count);
}

// The bitmap header for an image of format in a bitmap of cx by cy, and the colours that its indexes
// stand for (NULL for 24 bits). Empty when memory cannot be had or the bits would not fit it.
Owned<BITMAPINFO2> dwin_image_bitmap_info(ZEM_IMAGE* image, LONG cx, LONG cy, bool indexed_device,
                                          ZEM_PALET* palette, const ZEM_COLOR** colours) {
  Owned<BITMAPINFO2> header(static_cast<BITMAPINFO2*>(zemv_mem_zalloc(static_cast<int32_t>(kHeaderBytes))));
  if (!header) return header;
  header->cbFix = sizeof(BITMAPINFOHEADER2);
  header->cx = static_cast<ULONG>(cx);
  header->cy = static_cast<ULONG>(cy);
  header->cPlanes = 1;
  header->cBitCount = 8;
  *colours = nullptr;
  if (image->format == IMAGE_FMT_INDEXED8) {
    put_table(header.get(), image->clut, 256);
    *colours = image->clut;
  } else if (image->format == IMAGE_FMT_MONO1) {
    put_table(header.get(), kMonoColours, 2);
    *colours = kMonoColours;
  } else if (indexed_device && palette) {
    put_table(header.get(), palette->colors, std::clamp<int32_t>(palette->size, 0, 256));
    *colours = palette->colors;
  } else {
    header->cBitCount = 24;
  }
  const int64_t bytes = pm_bitmap_row_bytes(static_cast<uint32_t>(cx), header->cBitCount) * cy;
  if (bytes > INT32_MAX) return {};
  header->cbImage = static_cast<ULONG>(bytes);
  return header;
}

bool inside(const ZEM_RECT& r, const ZEM_RECT& bounds) {
  return r.left >= bounds.left && r.right <= bounds.right && r.top >= bounds.top && r.bottom <= bounds.bottom;
}

// Hands the bits to the platform as a bitmap and blits it into the window; FALSE when a step failed.
bool blit_through_bitmap(HPS target, const BITMAPINFO2* header, const BYTE* bits, const POINTL* points,
                         WINDOW window, ZEM_PALET* palette) {
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_create_memory(nullptr, &ps, &dc)) return false;
  const HBITMAP bitmap =
      GpiCreateBitmap(ps, reinterpret_cast<const BITMAPINFOHEADER2*>(header), 0, nullptr, nullptr);
  const HBITMAP previous = bitmap ? GpiSetBitmap(ps, bitmap) : HBM_ERROR;
  bool ok = bitmap && previous != HBM_ERROR;
  if (ok) {
    if (pm_ps_uses_palette(window))
      GpiSelectPalette(ps, palette->kernel->handle);
    else
      GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    ok = GpiSetBitmapBits(ps, 0, static_cast<LONG>(header->cy), bits, header) != GPI_ALTERROR &&
         GpiBitBlt(target, ps, 4, points, ROP_SRCCOPY, BBO_IGNORE) == GPI_OK;
    GpiSetBitmap(ps, previous);
  }
  GpiDeleteBitmap(bitmap);
  pm_ps_destroy(&ps, &dc);
  return ok;
}

// TRUE when the image's own rows can go to the platform as they are: 32-bit pixels of 0x00RRGGBB in
// the byte order of the platform's 32-bit bits, copied 1:1 from inside the image to a device of true
// colour.
bool draws_as_it_is(ZEM_IMAGE* image, const ZEM_RECT& d, const ZEM_RECT& s, HPS ps) {
  const ZEM_RECT bounds{0, 0, image->height, image->width};
  return std::endian::native == std::endian::little && image->format == IMAGE_FMT_RGB32 &&
         image->stride == static_cast<int32_t>(PM_BITMAP_ROW_SIZE(image->width, 32)) &&
         d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top && inside(s, bounds) &&
         pm_device_format(ps) > 8;
}

// Copies the visible part v of an unscaled drawing of s onto d straight from the image's rows. The rows
// lie top row first, so they are handed over as a bottom-up bitmap read upside down.
bool draw_as_it_is(HPS ps, ZEM_IMAGE* image, const ZEM_RECT& d, const ZEM_RECT& s, const ZEM_RECT& v,
                   int32_t height) {
  BITMAPINFO2 info{};
  info.cbFix = 16;
  info.cx = static_cast<ULONG>(image->width);
  info.cy = static_cast<ULONG>(image->height);
  info.cPlanes = 1;
  info.cBitCount = 32;
  const LONG left = s.left + (v.left - d.left), top = s.top + (v.top - d.top);
  const LONG right = left + (v.right - v.left), bottom = top + (v.bottom - v.top);
  const POINTL points[4] = {
      {v.left, height - v.bottom}, {v.right - 1, height - v.top - 1}, {left, bottom}, {right, top}};
  return GpiDrawBits(ps, image->pixels, &info, 4, points, ROP_SRCCOPY, BBO_IGNORE) == GPI_OK;
}

void draw_image(WINDOW window, ZEM_IMAGE* image, const ZEM_RECT& d, const ZEM_RECT& source) {
  const bool print = window->kind == WK_PRINT;
  ZEM_PALET* palette = print ? nullptr : zemv_vobj_get_palet(window);
  HPS ps = 0;
  if (!pm_ps_acquire(window, nullptr, &ps, nullptr) || !ps) return;
  const ScopeExit release([&] { pm_ps_release(window, FALSE); });

  ZEM_RECT client{};
  zemk_vobj_get_client_rect(window, &client);
  ImageRects r{};
  if (!dwin_image_clip_rects(client, d, source, &r)) return;
  if (draws_as_it_is(image, d, source, ps)) {
    if (!draw_as_it_is(ps, image, d, source, r.visible, pm_ps_height(window))) {
      report(kImageBlitFailed, window);
      pm_error_hook();
    }
    return;
  }
  const LONG cx = r.bitmap.right - r.bitmap.left;
  const LONG cy = r.bitmap.bottom - r.bitmap.top;
  if (cx <= 0 || cy <= 0) return;

  const ZEM_COLOR* colours = nullptr;
  Owned<BITMAPINFO2> header =
      dwin_image_bitmap_info(image, cx, cy, pm_device_format(ps) <= 8, palette, &colours);
  if (!header) {
    report(kHeaderNotAllocated, window);
    return;
  }
  // A source that overhangs the image leaves part of the bitmap unwritten by the engine: that part
  // shows black, never what the memory held before.
  ZEM_RECT s = source;
  ZEM_RECT image_bounds{0, 0, image->height, image->width};
  const auto size = static_cast<int32_t>(header->cbImage);
  Owned<BYTE> bits(
      static_cast<BYTE*>(inside(s, image_bounds) ? zemv_mem_alloc(size) : zemv_mem_zalloc(size)));
  if (!bits) return;

  IMGXFER_DESC image_desc{};
  IMGXFER_DESC bitmap_desc{};
  if (!imgxfer_prepare_image(image, &s, &r.mapping, &image_desc, &image_bounds)) return;
  pm_image_desc_init(&bitmap_desc, header.get(), colours, bits.get());
  imgxfer_transfer(&r.mapping, &r.bitmap, &r.bitmap, &bitmap_desc, &s, &image_bounds, &image_desc);

  const int32_t height = pm_ps_height(window);
  POINTL points[4] = {{r.visible.left, height - r.visible.bottom},
                      {r.visible.right, height - r.visible.top},
                      {0, 0},
                      {cx, cy}};
  bool ok;
  if (print) {
    points[1].x -= 1;
    points[1].y -= 1;
    ok = GpiDrawBits(ps, bits.get(), header.get(), 4, points, ROP_SRCCOPY, BBO_IGNORE) == GPI_OK;
  } else {
    ok = blit_through_bitmap(ps, header.get(), bits.get(), points, window, palette);
  }
  if (!ok) {
    report(kImageBlitFailed, window);
    pm_error_hook();
  }
}

void draw_pmap(WINDOW window, WINDOW pixmap, const ZEM_RECT& d, const ZEM_RECT& s) {
  // The pixmap's bitmap must be selected nowhere to be blitted from.
  pm_ps_release(pixmap, TRUE);
  if (!pixmap->bitmap) {
    report(kPixmapWithoutBitmap);
    return;
  }
  ZEM_RECT client{};
  ZEM_RECT clip{};
  zemk_vobj_get_client_rect(window, &client);
  zemk_dwin_get_clip(window, &clip);
  if (!zemv_rect_intersect(nullptr, &clip, &client)) return;
  ZEM_RECT target = d;
  ZEM_RECT from = s;
  ZEM_RECT pixmap_rect{};
  zemk_vobj_get_client_rect(pixmap, &pixmap_rect);
  // What lies outside the pixmap or the client area is cut from both sides in proportion; a source
  // wholly outside the pixmap leaves nothing to draw.
  if (!imgxfer_clip_scaled_rects(&target, &from, &client, &pixmap_rect)) return;
  const int32_t hw = pm_ps_height(window);
  const int32_t hp = pixmap_rect.bottom;
  const POINTL points[4] = {{target.left, hw - target.bottom},
                            {target.right - 1, hw - target.top - 1},
                            {from.left, hp - from.bottom},
                            {from.right, hp - from.top}};
  HPS ps = 0;
  if (!pm_ps_acquire(window, nullptr, &ps, nullptr) || !ps) return;
  const LONG rop = dwin_mode_to_rop(pm_obj_get_ctools(window)->mode);
  if (window->kind == WK_PRINT) {
    if (!pm_bitmap_draw_bits(pixmap, ps, pixmap->bitmap, points, rop)) report(kPrintBitsFailed, window);
  } else if (GpiWCBitBlt(ps, pixmap->bitmap, 4, points, rop, BBO_IGNORE) != GPI_OK) {
    report(kPixmapBlitFailed, window);
    pm_error_hook();
  }
  pm_ps_release(window, FALSE);
}

bool ascending(const ZEM_RECT* r) { return r && r->right > r->left && r->bottom > r->top; }

}  // namespace
}  // namespace zem

using namespace zem;

LONG dwin_mode_to_rop(DRAW_MODE mode) { return mode >= 0 && mode < 8 ? dwin_rop_table[mode] : ROP_SRCCOPY; }

extern "C" {

ZEM_API void zemk_dwin_draw_image(WINDOW window, ZEM_IMAGE* image, const ZEM_RECT* destination,
                                  const ZEM_RECT* source) {
  // An empty or reversed source or destination draws nothing.
  if (!image || !ascending(destination) || !ascending(source)) return;
  if (!pm_obj_require_kind(window, WK_MASK_DRAWABLE)) return;
  draw_image(window, image, *destination, *source);
}

ZEM_API void zemk_dwin_draw_pmap(WINDOW window, WINDOW pixmap, const ZEM_RECT* destination,
                                 const ZEM_RECT* source) {
  if (!destination || !source) return;
  if (!pm_obj_require_kind(window, WK_MASK_DRAWABLE) || !pm_obj_require_kind(pixmap, WK_PIXMAP)) return;
  draw_pmap(window, pixmap, *destination, *source);
}

}  // extern "C"
