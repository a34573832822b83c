// Pictures: a window records its drawing into a bitmap between opening and closing a picture; the
// bitmap is the picture, drawn again stretched, taken apart into a memory block and rebuilt from one.
//
// While a picture records, the window's drawing goes to a memory presentation space with the
// recording bitmap selected and a page viewport that puts the picture's rectangle at the bitmap's
// origin (the presentation-space code sets both up). Opening and closing give the window's space up
// for good, so that drawing after the open goes into the bitmap and drawing after the close into the
// window again. A recording opened inside a paint keeps the paint's space aside; closing the picture
// or drawing one inside that paint takes it back.
#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/base/scope.h"
#include "graphics/drawing/bitmap_drawing.h"
#include "graphics/palettes/palettes.h"
#include "graphics/pictures/pictures.h"
#include "graphics/presentation/presentation_space.h"
#include "window/misc/error_hook.h"
#include "window/records/window_record.h"
#include "window/strings/resource_strings.h"
#include "zem/app.h"
#include "zem/dm.h"
#include "zem/dwin.h"
#include "zem/pict.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"ppict"};
constexpr Report kDeselectFailed = kUnit.error(0x72D7A0, 60);
constexpr Report kDeleteFailed = kUnit.error(0x72D7A1, 68);
constexpr Report kOpenBitmapFailed = kUnit.error(0x72D7AB, 181);
constexpr Report kBitsHeaderNotAllocated = kUnit.error(0x72D7BE, 289);
constexpr Report kBitsHeaderQueryFailed = kUnit.error(0x72D7BF, 306);
constexpr Report kDrawWhileRecording = kUnit.error(0x72D7B4, 517);
constexpr Report kDrawHeaderFailed = kUnit.error(0x72D7B6, 539);
constexpr Report kDrawPrintFailed = kUnit.error(0x72D7B8, 565);
constexpr Report kDrawBlitFailed = kUnit.error(0x72D7B9, 574);
constexpr Report kDestroyFailed = kUnit.error(0x72D7BE, 616);
constexpr Report kBlockHeaderFailed = kUnit.error(0x72D7C8, 657);
constexpr Report kBlockNotAllocated = kUnit.error(0x72D7C9, 678);
constexpr Report kBlockSelectFailed = kUnit.error(0x72D7CA, 694);
constexpr Report kBlockBitsFailed = kUnit.error(0x72D7CB, 711);
constexpr Report kAlreadyLocked = kUnit.fatal(0x34764B, 747);
constexpr Report kCreateFailed = kUnit.error(0x72D7D2, 839);
constexpr Report kBlockTooShort = kUnit.error(message_ids::kSizeTooSmall, 826);

// The block of the picture locked now, if any. One slot for the process, without a lock: only one
// thread locks pictures at a time.
PICT_BLOCK* pict_locked_block = nullptr;

void report_platform(const Report& r, Object object = {}) {
  report(r, object);
  pm_error_hook();
}

// Deselects the bitmap of *ps and deletes *bitmap, each when given and not 0. FALSE when the deletion
// failed.
BOOLEAN pict_release_bitmap(const HPS* ps, const HBITMAP* bitmap) {
  if (ps && *ps && GpiSetBitmap(*ps, 0) == HBM_ERROR) report_platform(kDeselectFailed);
  if (bitmap && *bitmap && !GpiDeleteBitmap(*bitmap)) {
    report_platform(kDeleteFailed);
    return FALSE;
  }
  return TRUE;
}

// A picture of a window in PM coordinates.
RECTL pm_rect(WINDOW window, const ZEM_RECT& r) {
  const int32_t height = pm_ps_height(window);
  return RECTL{r.left, height - r.bottom, r.right, height - r.top};
}

// A print window's space is its printer's, whose document must outlive the recording: like a paint's,
// it is kept aside.
bool keeps_space_aside(WINDOW window) { return window->in_paint || window->kind == WK_PRINT; }

// A space kept aside by a recording becomes the window's space again.
void take_back_paint_space(WINDOW window) {
  if (!keeps_space_aside(window) || !window->record_ps) return;
  window->draw_ps = window->record_ps;
  window->dc = GpiQueryDevice(window->draw_ps);
  window->record_ps = 0;
}

// The window's space goes for good, so that the next drawing makes the one that fits what it records.
void give_up_space(WINDOW window) {
  if (window->kind != WK_PRINT) pm_ps_release(window, TRUE);
  if (keeps_space_aside(window) && window->draw_ps) {
    window->record_ps = window->draw_ps;
    window->draw_ps = 0;
    window->dc = 0;
  }
}

// The recording bitmap of cx by cy, white and selected into ps; FALSE when it could not be made or
// selected (the bitmap, when made, is in window->bitmap).
bool make_recording_bitmap(WINDOW window, HPS ps, LONG cx, LONG cy) {
  window->bitmap = pm_bitmap_for_device(ps, cx, cy);
  return window->bitmap && pm_bitmap_select_white(window, ps, window->bitmap, cx, cy);
}

// Moves the page viewport so that the picture's rectangle r (PM coordinates) lands at the origin.
bool shift_viewport(WINDOW window, HPS ps, const RECTL& r) {
  RECTL viewport{};
  if (!GpiQueryPageViewport(ps, &viewport)) return false;
  viewport.xLeft -= r.xLeft;
  viewport.xRight -= r.xLeft;
  viewport.yBottom -= r.yBottom;
  viewport.yTop -= r.yBottom;
  window->page_viewport = viewport;
  return GpiSetPageViewport(ps, &viewport);
}

// The failed open leaves the window as it was before: not recording, no bitmap, its paint's space back.
void undo_open(WINDOW window, HPS ps) {
  pict_release_bitmap(&ps, &window->bitmap);
  pm_ps_release(window, TRUE);
  window->bitmap = 0;
  window->recording = FALSE;
  take_back_paint_space(window);
}

BOOLEAN open_pict(WINDOW window, const ZEM_RECT& r) {
  const RECTL pm = pm_rect(window, r);
  give_up_space(window);
  window->recording = TRUE;
  HPS ps = 0;
  if (!pm_ps_acquire(window, nullptr, &ps, nullptr) || !ps) {
    undo_open(window, ps);
    return FALSE;
  }
  if (make_recording_bitmap(window, ps, r.right - r.left, r.bottom - r.top) && shift_viewport(window, ps, pm))
    return TRUE;
  report_platform(kOpenBitmapFailed, window);
  undo_open(window, ps);
  return FALSE;
}

PICTURE close_pict(WINDOW window) {
  HPS ps = 0;
  if (!pm_ps_acquire(window, nullptr, &ps, nullptr) || !ps) return 0;
  const HBITMAP picture = window->bitmap;
  pict_release_bitmap(&ps, nullptr);
  window->bitmap = 0;
  pm_ps_release(window, TRUE);
  window->recording = FALSE;
  take_back_paint_space(window);
  return static_cast<PICTURE>(picture);
}

void draw_pict(WINDOW window, HBITMAP picture, const ZEM_RECT& r) {
  if (window->recording) {
    report(kDrawWhileRecording, window);
    return;
  }
  take_back_paint_space(window);
  HPS ps = 0;
  if (!pm_ps_acquire(window, nullptr, &ps, nullptr) || !ps) return;
  const ScopeExit release([&] { pm_ps_release(window, FALSE); });
  const RECTL pm = pm_rect(window, r);
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  if (!GpiQueryBitmapInfoHeader(picture, &header)) {
    report_platform(kDrawHeaderFailed, window);
    return;
  }
  const POINTL points[4] = {{pm.xLeft, pm.yBottom},
                            {pm.xRight - 1, pm.yTop - 1},
                            {0, 0},
                            {static_cast<LONG>(header.cx), static_cast<LONG>(header.cy)}};
  const LONG rop = dwin_mode_to_rop(pm_obj_get_ctools(window)->mode);
  if (window->kind == WK_PRINT) {
    if (!pm_bitmap_draw_bits(window, ps, picture, points, rop)) report(kDrawPrintFailed, window);
  } else if (GpiWCBitBlt(ps, picture, 4, points, rop, BBO_IGNORE) != GPI_OK) {
    report_platform(kDrawBlitFailed, window);
  }
}

bool palette_is_selected(const ZEM_PALET* palette) {
  return palette && palette->kernel && palette->kernel->handle && !palette->kernel->not_selected;
}

// A header with the bitmap's own values and room for the colour table that reading its bits fills,
// whose first entries are the palette's colours. Empty (reported) when it cannot be made.
Owned<BITMAPINFO2> pict_bitmap_header(HBITMAP bitmap, const ZEM_PALET* palette) {
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_create_memory(nullptr, &ps, &dc)) return {};
  const ScopeExit destroy([&] { pm_ps_destroy(&ps, &dc); });
  const int32_t device_bits = pm_device_format(ps);
  BITMAPINFOHEADER2 own{};
  own.cbFix = 16;
  if (!GpiQueryBitmapInfoHeader(bitmap, &own)) {
    report_platform(kBitsHeaderQueryFailed);
    return {};
  }
  // The table must hold what the device's format and the bitmap's own depth may need.
  const int32_t entries = own.cBitCount <= 8 || device_bits <= 8 ? 256 : device_bits < 24 ? 65536 : 0;
  Owned<BITMAPINFO2> header(static_cast<BITMAPINFO2*>(
      zemv_mem_zalloc(static_cast<int32_t>(sizeof(BITMAPINFOHEADER2) + sizeof(RGB2) * entries))));
  if (!header) {
    report(kBitsHeaderNotAllocated);
    return {};
  }
  header->cbFix = sizeof(BITMAPINFOHEADER2);
  header->cPlanes = 1;
  if (!GpiQueryBitmapInfoHeader(bitmap, reinterpret_cast<BITMAPINFOHEADER2*>(header.get()))) {
    report_platform(kBitsHeaderQueryFailed);
    return {};
  }
  const int32_t used = palette ? std::min<int32_t>(palette->size, entries) : 0;
  header->cclrUsed = header->cclrImportant = static_cast<ULONG>(used);
  for (int32_t i = 0; i < used; ++i) {
    const ZEM_COLOR c = palette->colors[i];
    header->argbColor[i] =
        RGB2{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
  return header;
}

// The bytes of the block of a bitmap: header area, table and rows; -1 when they exceed the allocator.
int64_t block_bytes(uint32_t cx, uint32_t cy, uint32_t planes, uint32_t bits, uint32_t* table) {
  *table = PICT_BLOCK_TABLE_SIZE(planes, bits);
  const int64_t row = pm_bitmap_row_bytes(cx, bits);
  if (row > INT32_MAX || int64_t{cy} * planes > INT32_MAX) return -1;
  const int64_t total = int64_t{PICT_BLOCK_TABLE_OFFSET} + *table + row * cy * planes;
  return total > INT32_MAX ? -1 : total;
}

// The header and colour table of a block as the platform reads them. Only the first 16 bytes of a
// block's header mean anything: whatever its cbFix and reserved bytes hold, the platform sees cbFix 16
// and zeros there. A table larger than any depth that the platform draws is passed as it stands, and
// refused there with the depth.
class StoredHead {
 public:
  StoredHead(const PICT_BLOCK* block, uint32_t table) : block_(block) {
    if (table > sizeof bytes_ - PICT_BLOCK_TABLE_OFFSET) return;
    std::memcpy(bytes_, block, 16);
    const uint32_t fix = 16;
    std::memcpy(bytes_, &fix, sizeof fix);
    std::memcpy(bytes_ + PICT_BLOCK_TABLE_OFFSET,
                reinterpret_cast<const uint8_t*>(block) + PICT_BLOCK_TABLE_OFFSET, table);
    copied_ = true;
  }
  const BITMAPINFOHEADER2* header() const { return reinterpret_cast<const BITMAPINFOHEADER2*>(start()); }
  const BITMAPINFO2* info() const { return reinterpret_cast<const BITMAPINFO2*>(start()); }

 private:
  const void* start() const { return copied_ ? static_cast<const void*>(bytes_) : block_; }

  alignas(8) uint8_t bytes_[PICT_BLOCK_TABLE_OFFSET + 1024] = {};
  const PICT_BLOCK* block_;
  bool copied_ = false;
};

}  // namespace
}  // namespace zem

using namespace zem;

BOOLEAN pm_bitmap_draw_bits(WINDOW record, HPS target, HBITMAP bitmap, const POINTL* points, LONG rop) {
  const ZEM_PALET* palette = zemv_vobj_get_palet(record);
  if (record->kind == WK_PIXMAP) pm_ps_release(record, TRUE);
  Owned<BITMAPINFO2> header = pict_bitmap_header(bitmap, palette);
  if (!header) return FALSE;
  // Rows as deep as the bitmap's own pixels: 1, 4 and 8 bits take less than a byte each or one.
  const int64_t bytes = pm_bitmap_row_bytes(header->cx, header->cBitCount) * header->cy;
  if (bytes > INT32_MAX) return FALSE;
  header->cbImage = static_cast<ULONG>(bytes);
  Owned<BYTE> bits(static_cast<BYTE*>(zemv_mem_zalloc(static_cast<int32_t>(bytes))));
  if (!bits) return FALSE;
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_create_memory(nullptr, &ps, &dc)) return FALSE;
  const ScopeExit destroy([&] { pm_ps_destroy(&ps, &dc); });
  HPAL previous_palette = 0;
  if (palette_is_selected(palette)) {
    previous_palette = GpiSelectPalette(ps, palette->kernel->handle);
    if (previous_palette == static_cast<HPAL>(PAL_ERROR)) return FALSE;
  } else {
    GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  }
  const HBITMAP previous = GpiSetBitmap(ps, bitmap);
  const bool ok =
      previous != HBM_ERROR &&
      GpiQueryBitmapBits(ps, 0, static_cast<LONG>(header->cy), bits.get(), header.get()) != GPI_ALTERROR &&
      GpiDrawBits(target, bits.get(), header.get(), 4, points, rop, BBO_IGNORE) == GPI_OK;
  if (!ok) pm_error_hook();
  if (previous != HBM_ERROR) GpiSetBitmap(ps, previous);
  if (previous_palette && previous_palette != static_cast<HPAL>(PAL_ERROR))
    GpiSelectPalette(ps, previous_palette);
  return ok;
}

PICT_BLOCK* pm_bitmap_to_block(HBITMAP bitmap, uint32_t* size) {
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  if (!GpiQueryBitmapInfoHeader(bitmap, &header)) {
    report_platform(kBlockHeaderFailed);
    return nullptr;
  }
  uint32_t table = 0;
  const int64_t bytes = block_bytes(header.cx, header.cy, header.cPlanes, header.cBitCount, &table);
  Owned<PICT_BLOCK> block(bytes < 0 ? nullptr
                                    : static_cast<PICT_BLOCK*>(zemv_mem_zalloc(static_cast<int32_t>(bytes))));
  if (!block) {
    report(kBlockNotAllocated);
    return nullptr;
  }
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_create_memory(nullptr, &ps, &dc)) return nullptr;
  const ScopeExit destroy([&] { pm_ps_destroy(&ps, &dc); });
  if (GpiSetBitmap(ps, bitmap) == HBM_ERROR) {
    report_platform(kBlockSelectFailed);
    return nullptr;
  }
  block->cbFix = 16;
  block->cPlanes = header.cPlanes;
  block->cBitCount = header.cBitCount;
  BYTE* bits = reinterpret_cast<BYTE*>(block.get()) + PICT_BLOCK_TABLE_OFFSET + table;
  const LONG read = GpiQueryBitmapBits(ps, 0, static_cast<LONG>(header.cy), bits,
                                       reinterpret_cast<BITMAPINFO2*>(block.get()));
  GpiSetBitmap(ps, 0);
  if (read == GPI_ALTERROR) {
    report_platform(kBlockBitsFailed);
    return nullptr;
  }
  if (size) *size = static_cast<uint32_t>(bytes);
  return block.release();
}

extern "C" {

ZEM_API BOOLEAN zemk_dwin_open_pict(WINDOW window, const ZEM_RECT* rect) {
  if (!rect || !pm_obj_require_kind(window, WK_MASK_DRAWABLE)) return FALSE;
  return open_pict(window, *rect);
}

ZEM_API PICTURE zemk_dwin_close_pict(WINDOW window) {
  if (!pm_obj_require_kind(window, WK_MASK_DRAWABLE) || !window->recording) return 0;
  return close_pict(window);
}

ZEM_API void zemk_dwin_draw_pict(WINDOW window, PICTURE picture, const ZEM_RECT* rect) {
  if (!rect || !pm_obj_require_kind(window, WK_MASK_DRAWABLE)) return;
  draw_pict(window, static_cast<HBITMAP>(picture), *rect);
}

ZEM_API PICT_BLOCK* zemk_pict_lock(PICTURE picture, uint32_t* size) {
  if (pict_locked_block) {
    report(kAlreadyLocked);
    zemv_mem_free(std::exchange(pict_locked_block, nullptr));
  }
  if (!picture) return nullptr;
  pict_locked_block = pm_bitmap_to_block(static_cast<HBITMAP>(picture), size);
  return pict_locked_block;
}

ZEM_API void zemk_pict_unlock(PICTURE) { zemv_mem_free(std::exchange(pict_locked_block, nullptr)); }

ZEM_API PICTURE zemk_pict_create(const PICT_BLOCK* block, uint32_t size, ZEM_RECT* rect) {
  if (!block) return 0;
  // A size of 0 is "not given": the block is then taken at its header's word.
  if (size != 0) {
    uint32_t table = 0;
    const int64_t bytes = size < PICT_BLOCK_TABLE_OFFSET
                              ? -1
                              : block_bytes(block->cx, block->cy, block->cPlanes, block->cBitCount, &table);
    if (bytes < 0 || bytes > int64_t{size}) {
      report(kBlockTooShort);
      return 0;
    }
  }
  const uint32_t table = PICT_BLOCK_TABLE_SIZE(block->cPlanes, block->cBitCount);
  HPS ps = 0;
  HDC dc = 0;
  if (!pm_ps_create_memory(nullptr, &ps, &dc)) return 0;
  const auto* bits = reinterpret_cast<const BYTE*>(block) + PICT_BLOCK_TABLE_OFFSET + table;
  const StoredHead head(block, table);
  const HBITMAP bitmap = GpiCreateBitmap(ps, head.header(), CBM_INIT, bits, head.info());
  if (!bitmap) report_platform(kCreateFailed);
  pm_ps_destroy(&ps, &dc);
  if (!bitmap) return 0;
  if (rect) *rect = ZEM_RECT{0, 0, static_cast<int16_t>(block->cy), static_cast<int16_t>(block->cx)};
  return static_cast<PICTURE>(bitmap);
}

ZEM_API void zemk_pict_destroy(PICTURE picture) {
  if (pict_locked_block) {
    char text[100];
    zemv_dm_post_error_va(
        "%s", pm_res_get_str_default(STR_PICT_LOCKED, text, sizeof text, "Picture still locked."));
    zemk_pict_unlock(picture);
  }
  if (picture && !GpiDeleteBitmap(static_cast<HBITMAP>(picture))) report_platform(kDestroyFailed);
}

ZEM_API BOOLEAN zemk_pict_is_valid(PICTURE picture) {
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;
  return picture && GpiQueryBitmapParameters(static_cast<HBITMAP>(picture), &header);
}

}  // extern "C"
