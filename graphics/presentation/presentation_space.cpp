// Presentation spaces: gets a PM presentation space for whatever is drawn into, prepares it once
// (colour mode or palette, clip region, pen position) and keeps it for the next call.
//
// Threads: each thread has its own current drawing record and current print window, so the GUI thread
// may repaint its windows while the print thread draws its print window; neither slot is ever looked at
// by another thread, so nothing locks. A record must be drawn into and freed on one thread (the GUI
// thread's records on the GUI thread, a print window on its print thread); the removal hook clears the
// slot of the thread that frees it. Each thread keeps its own screen presentation space too; the
// printer's information context is shared and counted under a lock of its own, since the print
// thread asks for printer metrics while the GUI thread may too.
#include "graphics/presentation/presentation_space.h"
#include "window/attributes/attributes.h"

#include <mutex>

#include "core/base/report.h"
#include "graphics/drawing/primitives.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/palettes/palettes.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "pm/gpi.h"
#include "pm/win.h"
#include "window/misc/error_hook.h"
#include "window/painting/caret.h"
#include "window/records/window_record.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"pdwin"};
constexpr Unit kFontUnit{"pdraw"};
constexpr Report kSetBitmapFailed = kUnit.error(0x72D6DE, 217);
constexpr Report kViewportFailed = kUnit.error(0x72D6DF, 230);
constexpr Report kNotPrintWindow = kUnit.error(0x72D6E7, 312);
constexpr Report kNoPmWindow = kUnit.error(0x72D6EF, 363);
constexpr Report kMemoryDcFailed = kUnit.error(0x72D6F8, 412);
constexpr Report kMemoryPsFailed = kUnit.error(0x72D6F9, 423);
constexpr Report kNoDevopenData = kUnit.error(0x72D703, 476);
constexpr Report kPrinterPsFailed = kUnit.error(0x72D705, 494);
constexpr Report kCloseRegionFailed = kUnit.error(0x72D70A, 543);
constexpr Report kClosePsFailed = kUnit.error(0x72D70B, 553);
constexpr Report kCloseDcFailed = kUnit.error(0x72D70C, 560);
constexpr Report kScreenReleaseFailed = kUnit.error(0x72D714, 622);
constexpr Report kReleaseFailed = kUnit.error(0x72D716, 661);
constexpr Report kDestroyPsFailed = kUnit.error(0x72D720, 778);
constexpr Report kDestroyDcFailed = kUnit.error(0x72D721, 785);
constexpr Report kCreateRegionFailed = kUnit.error(0x72D73D, 1075);
constexpr Report kSetClipFailed = kUnit.error(0x72D73E, 1083);
constexpr Report kDestroyRegionFailed = kUnit.error(0x72D73F, 1093);
constexpr Report kColorTableFailed = kUnit.error(0x72D6E3, 1144);
constexpr Report kSelectPaletteFailed = kUnit.error(0x72D6E5, 1158);
constexpr Report kRealizeFailed = kUnit.error(0x72D6E6, 1175);
constexpr Report kDefaultCharSetFailed = kFontUnit.error(0x72D87B, 1754);
constexpr Report kDeleteSetIdFailed = kFontUnit.error(0x72D87C, 1761);
constexpr Report kLogFontFailed = kFontUnit.error(0x72D87E, 1769);
constexpr Report kSetCharSetFailed = kFontUnit.error(0x72D87F, 1777);
constexpr Report kCharBoxFailed = kFontUnit.error(0x72D880, 1788);

constexpr LONG kFontId = 252;
constexpr ULONG kMemoryPsOptions = PU_PELS | GPIT_MICRO | GPIA_ASSOC;
constexpr ULONG kPrinterPsOptions = PU_PELS | GPIT_NORMAL | GPIA_ASSOC;

// Reports a failed platform call and runs the hook that follows every such report.
void report_platform(const Report& r, Object object = {}) {
  report(r, object);
  pm_error_hook();
}

// The slots of one thread.
struct Slots {
  WINDOW current = nullptr;       // the current drawing record
  WINDOW print_window = nullptr;  // the current print window
};
thread_local Slots t_slots;

// The screen's presentation space of the calling thread (the font lists may ask on any thread).
struct Screen {
  HPS ps = 0;
  HDC dc = 0;
};
thread_local Screen t_screen;

// The printer's information context, shared by nested users.
struct InfoContext {
  std::mutex lock;
  HPS ps = 0;
  HDC dc = 0;
  int16_t uses = 0;
};
InfoContext g_info;

bool is_memory_target(WINDOW record) { return record->recording || record->kind == WK_PIXMAP; }

// TRUE when the record's space is its paint's; a picture recorded during a paint has a memory space of
// its own instead.
bool paint_owns_space(WINDOW record) { return record->in_paint && !is_memory_target(record); }

// Hands back a record's presentation space without reports, for a record that is going away.
void drop_quietly(WINDOW record) {
  if (!record->draw_ps) return;
  if (is_memory_target(record)) {
    if (record->bitmap) GpiSetBitmap(record->draw_ps, 0);
    GpiDestroyPS(record->draw_ps);
    DevCloseDC(record->dc);
  } else {
    WinReleasePS(record->draw_ps);
  }
  record->draw_ps = 0;
  record->dc = 0;
}

// A record that leaves the registry leaves the slots too, whether or not it ever got a space.
void forget_record(WINDOW record) {
  Slots& s = t_slots;
  if (s.current == record) {
    if (!paint_owns_space(record)) drop_quietly(record);
    s.current = nullptr;
  }
  if (s.print_window == record) {
    if (record->draw_ps) pm_ps_close_printer(record->draw_ps, record->dc);
    record->draw_ps = 0;
    record->dc = 0;
    s.print_window = nullptr;
  }
}
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_record), true);

WINDOW screen_object() { return reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN)); }

// A space of the device's size on dc, which is closed when none can be made.
BOOLEAN space_on(HDC dc, ULONG options, const Report& failed, HPS* ps, HDC* out_dc) {
  const SIZEL page{0, 0};
  const HPS space = GpiCreatePS(pm_anchor_block(), dc, &page, options);
  if (!space) {
    report_platform(failed);
    DevCloseDC(dc);
    return FALSE;
  }
  *ps = space;
  *out_dc = dc;
  return TRUE;
}

// A new space for a record that holds none: a new space for a record that holds none.
void acquire_new(WINDOW record, HPS* ps, HDC* dc) {
  if (is_memory_target(record)) {
    if (pm_ps_create_memory(record, ps, dc)) {
      if (record->bitmap && GpiSetBitmap(*ps, record->bitmap) == HBM_ERROR) report_platform(kSetBitmapFailed);
      // A recording gets its viewport once its bitmap exists: opening the picture sets it first.
      if (record->recording && record->bitmap && !GpiSetPageViewport(*ps, &record->page_viewport))
        report_platform(kViewportFailed);
      pm_ps_select_palette(*ps, record);
    }
  } else if (pm_ps_window(record, ps, dc)) {
    pm_caret_hide_for_drawing(record);
    pm_ps_select_palette(*ps, record);
  }
  record->draw_ps = *ps;
  record->dc = *dc;
  t_slots.current = record;
  if (record->kind & WK_MASK_DRAWABLE) {
    pm_ps_set_clip(record);
    pm_ps_restore_pos(record);
  }
}

BOOLEAN acquire_info_context(const PRINT_RECORD* print, HPS* ps, HDC* dc) {
  std::lock_guard guard(g_info.lock);
  if (g_info.uses <= 0) {
    if (!pm_ps_open_printer(print, TRUE, &g_info.ps, &g_info.dc)) return FALSE;
    g_info.uses = 0;
  }
  ++g_info.uses;
  *ps = g_info.ps;
  *dc = g_info.dc;
  return TRUE;
}

BOOLEAN acquire_print_window(WINDOW record, const PRINT_RECORD* print, HPS* ps, HDC* dc) {
  Slots& s = t_slots;
  if (s.print_window) {
    if (!pm_ps_release(s.print_window, TRUE)) return FALSE;
    s.print_window = nullptr;
  }
  if (!pm_ps_open_printer(print, FALSE, ps, dc)) return FALSE;
  GpiCreateLogColorTable(*ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  record->draw_ps = *ps;
  record->dc = *dc;
  s.print_window = record;
  return TRUE;
}

BOOLEAN release_info_context() {
  std::lock_guard guard(g_info.lock);
  if (g_info.uses <= 0) return TRUE;
  if (--g_info.uses > 0) return TRUE;
  const BOOLEAN closed = pm_ps_close_printer(g_info.ps, g_info.dc);
  g_info.ps = 0;
  g_info.dc = 0;
  return closed;
}

BOOLEAN release_screen() {
  if (!t_screen.ps) return fail(kScreenReleaseFailed);
  const BOOL released = WinReleasePS(t_screen.ps);
  t_screen.ps = 0;
  t_screen.dc = 0;
  if (!released) {
    report_platform(kScreenReleaseFailed);
    return FALSE;
  }
  return TRUE;
}

BOOLEAN release_current(WINDOW record) {
  BOOLEAN ok = TRUE;
  if (record->kind & WK_MASK_DRAWABLE) pm_ps_save_pos(record);
  if (paint_owns_space(record)) {
    // The space is the paint's: it goes when the paint ends.
    t_slots.current = nullptr;
    return TRUE;
  }
  if (is_memory_target(record)) {
    if (record->bitmap) GpiSetBitmap(record->draw_ps, 0);
    pm_ps_destroy(&record->draw_ps, &record->dc);
  } else if (!WinReleasePS(record->draw_ps)) {
    report_platform(kReleaseFailed, record);
    ok = FALSE;
  }
  record->draw_ps = 0;
  record->dc = 0;
  t_slots.current = nullptr;
  return ok;
}

}  // namespace
}  // namespace zem

using namespace zem;

int32_t pm_ps_height(WINDOW record) {
  if (!record) return 0;
  if (record->kind & WK_MASK_WINDOW) {
    auto* window = static_cast<WindowRecord*>(record);
    if (window->client_height > 0) return window->client_height;
  }
  if (record->kind == WK_PIXMAP && record->bitmap) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = 16;
    return GpiQueryBitmapInfoHeader(record->bitmap, &header) ? static_cast<int32_t>(header.cy) : 0;
  }
  if (record->kind == WK_PRINT) {
    const ZEM_RECT& page = static_cast<PrintWindowRecord*>(record)->page;
    return page.bottom - page.top;
  }
  RECTL rect{};
  if (record->client && WinQueryWindowRect(record->client, &rect)) return rect.yTop - rect.yBottom;
  return 0;
}

WINDOW pm_ps_current() { return t_slots.current; }

BOOLEAN pm_ps_acquire(WINDOW record, const PRINT_RECORD* print, HPS* ps, HDC* dc) {
  HDC unused = 0;
  if (!dc) dc = &unused;
  *ps = 0;
  *dc = 0;
  if (print) {
    if (!record) return acquire_info_context(print, ps, dc);
    if (record->kind == WK_PRINT) return acquire_print_window(record, print, ps, dc);
    return fail(kNotPrintWindow);
  }
  Slots& s = t_slots;
  if (record && record->draw_ps && (record->in_paint || s.current == record)) {
    // The usual case, and the cheap one: a further call on the record that holds its space.
    *ps = record->draw_ps;
    *dc = record->dc;
    if (record->kind != WK_PIXMAP) pm_caret_hide_for_drawing(record);
    return TRUE;
  }
  if (record == screen_object()) return pm_ps_screen(ps, dc);
  if (!pm_obj_require_kind(record, 0xFFFF) || !record) return FALSE;  // the second for the analyser
  if (s.print_window == record && record->draw_ps) {
    *ps = record->draw_ps;
    *dc = record->dc;
    return TRUE;
  }
  if (s.current) {
    if (!pm_ps_release(s.current, TRUE)) return FALSE;
    s.current = nullptr;
  }
  acquire_new(record, ps, dc);
  return TRUE;
}

BOOLEAN pm_ps_release(WINDOW record, BOOLEAN really) {
  if (!record) return release_info_context();
  if (!really) return TRUE;
  if (record == screen_object()) return release_screen();
  Slots& s = t_slots;
  if (s.current == record && record->draw_ps) return release_current(record);
  if (record->kind == WK_PRINT) {
    pm_ps_save_pos(record);
    if (record->draw_ps) pm_ps_close_printer(record->draw_ps, record->dc);
    record->draw_ps = 0;
    record->dc = 0;
    if (s.print_window == record) s.print_window = nullptr;
    return TRUE;
  }
  if (s.current == record) s.current = nullptr;
  return TRUE;
}

BOOLEAN pm_ps_release_for_palette(PALET_KERNEL_DATA* kernel) {
  WINDOW current = t_slots.current;
  if (!current || !kernel) return FALSE;
  const ZEM_PALET* palette = zemv_vobj_get_palet(current);
  if (!palette || palette->kernel != kernel) return FALSE;
  pm_ps_release(current, TRUE);
  t_slots.current = nullptr;
  return TRUE;
}

BOOLEAN pm_ps_screen(HPS* ps, HDC* dc) {
  if (!t_screen.ps) {
    t_screen.ps = WinGetScreenPS(HWND_DESKTOP);
    t_screen.dc = t_screen.ps ? GpiQueryDevice(t_screen.ps) : 0;
  }
  *ps = t_screen.ps;
  if (dc) *dc = t_screen.dc;
  return TRUE;
}

BOOLEAN pm_ps_window(WINDOW record, HPS* ps, HDC* dc) {
  *ps = 0;
  *dc = 0;
  if (!record->client) return fail(kNoPmWindow, record);
  *ps = WinGetPS(record->client);
  *dc = *ps ? GpiQueryDevice(*ps) : 0;
  return *ps != 0;
}

BOOLEAN pm_ps_create_memory(WINDOW, HPS* ps, HDC* dc) {
  *ps = 0;
  *dc = 0;
  const DEVOPENSTRUC data{nullptr, "Display"};
  const HDC memory = DevOpenDC(pm_anchor_block(), OD_MEMORY, "*", 4, &data, 0);
  if (!memory) {
    report_platform(kMemoryDcFailed);
    return FALSE;
  }
  return space_on(memory, kMemoryPsOptions, kMemoryPsFailed, ps, dc);
}

BOOLEAN pm_ps_open_printer(const PRINT_RECORD* print, BOOLEAN information, HPS* ps, HDC* dc) {
  *ps = 0;
  *dc = 0;
  DEVOPENSTRUC* data = pm_print_devopen_data(print);
  if (!data) return fail(kNoDevopenData);
  const HDC printer = DevOpenDC(pm_anchor_block(), information ? OD_INFO : OD_QUEUED, "*", 9, data, 0);
  zemv_mem_free(data);
  if (!printer) return FALSE;
  return space_on(printer, kPrinterPsOptions, kPrinterPsFailed, ps, dc);
}

BOOLEAN pm_ps_close_printer(HPS ps, HDC dc) {
  BOOLEAN ok = TRUE;
  HRGN old = 0;
  if (GpiSetClipRegion(ps, 0, &old) != RGN_ERROR && old && !GpiDestroyRegion(ps, old)) {
    report_platform(kCloseRegionFailed);
    ok = FALSE;
  }
  if (!GpiDestroyPS(ps)) {
    report_platform(kClosePsFailed);
    ok = FALSE;
  }
  if (!DevCloseDC(dc)) {
    report_platform(kCloseDcFailed);
    ok = FALSE;
  }
  return ok;
}

BOOLEAN pm_ps_destroy(HPS* ps, HDC* dc) {
  BOOLEAN ok = TRUE;
  if (!GpiDestroyPS(*ps)) {
    report_platform(kDestroyPsFailed);
    ok = FALSE;
  }
  if (!DevCloseDC(*dc)) {
    report_platform(kDestroyDcFailed);
    ok = FALSE;
  }
  *ps = 0;
  *dc = 0;
  return ok;
}

void pm_ps_set_clip(WINDOW record) {
  if (!record->draw_ps) return;
  const int32_t height = pm_ps_height(record);
  const RECTL rect{record->clip.left, height - record->clip.bottom, record->clip.right,
                   height - record->clip.top};
  const HRGN region = GpiCreateRegion(record->draw_ps, 1, &rect);
  if (!region || region == HRGN_ERROR) {
    report_platform(kCreateRegionFailed, record);
    return;
  }
  HRGN old = 0;
  if (GpiSetClipRegion(record->draw_ps, region, &old) == RGN_ERROR) {
    report_platform(kSetClipFailed, record);
    GpiDestroyRegion(record->draw_ps, region);
    return;
  }
  if (old && !GpiDestroyRegion(record->draw_ps, old)) report_platform(kDestroyRegionFailed);
}

ZEM_PALET* pm_ps_palette(WINDOW record) {
  // A printer's space is always in RGB mode, although a print window has the default palette.
  if (!record || record->kind == WK_PRINT) return nullptr;
  ZEM_PALET* palette = zemv_vobj_get_palet(record);
  return palette && palette->kernel && palette->kernel->handle && !palette->kernel->not_selected ? palette
                                                                                                 : nullptr;
}

BOOLEAN pm_ps_uses_palette(WINDOW record) { return pm_ps_palette(record) != nullptr; }

void pm_ps_select_palette(HPS ps, WINDOW record) {
  if (pm_ps_uses_palette(record)) {
    const HPAL handle = zemv_vobj_get_palet(record)->kernel->handle;
    const HPAL previous = GpiSelectPalette(ps, handle);
    if (previous == static_cast<HPAL>(PAL_ERROR)) {
      report_platform(kSelectPaletteFailed);
      return;
    }
    if (!is_memory_target(record) && record->client && previous != handle) {
      ULONG changed = 0;
      if (WinRealizePalette(record->client, ps, &changed) == PAL_ERROR) report_platform(kRealizeFailed);
    }
    return;
  }
  if (!GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr)) report_platform(kColorTableFailed);
}

LONG pm_ps_color(WINDOW record, ZEM_COLOR color) { return pm_color_value(pm_ps_palette(record), color); }

void pm_ps_save_pos(WINDOW record) {
  POINTL at{};
  if (!record->draw_ps || !GpiQueryCurrentPosition(record->draw_ps, &at)) return;
  record->pen_h = static_cast<int16_t>(at.x);
  record->pen_v = static_cast<int16_t>(pm_ps_height(record) - at.y - 1);
}

void pm_ps_restore_pos(WINDOW record) {
  if (!record->draw_ps) return;
  const POINTL at{record->pen_h, pm_ps_height(record) - record->pen_v - 1};
  GpiMove(record->draw_ps, &at);
}

BOOLEAN pm_device_resolution(WINDOW record, int32_t* x, int32_t* y) {
  HPS ps;
  HDC dc;
  if (!pm_ps_acquire(record, nullptr, &ps, &dc) || !ps) return FALSE;
  int32_t local[2] = {0, 0};
  WINDOW cached = record ? record : screen_object();
  int32_t* cache_x = cached ? &cached->font_res_x : &local[0];
  int32_t* cache_y = cached ? &cached->font_res_y : &local[1];
  if (*cache_x == 0) {
    LONG res[2] = {0, 0};
    DevQueryCaps(dc, CAPS_HORIZONTAL_FONT_RES, 2, res);
    *cache_x = res[0];
    *cache_y = res[1];
  }
  *x = *cache_x;
  *y = *cache_y;
  pm_ps_release(record, FALSE);
  return TRUE;
}

BOOLEAN pm_ps_select_font(WINDOW record, HPS ps, ZEM_FONT* font) {
  return pm_gpi_select_logfont(record, ps, font) != 0;
}

BOOLEAN pm_gpi_select_logfont(WINDOW, HPS ps, ZEM_FONT* font) {
  const FONT_KERNEL_DATA* k = font ? font->kernel : nullptr;
  if (!k || !k->fattrs) return fail(kLogFontFailed);
  const LONG id = GpiQueryCharSet(ps);
  if (id != 0 && id != GPI_ALTERROR) {
    if (!GpiSetCharSet(ps, LCID_DEFAULT)) report_platform(kDefaultCharSetFailed);
    if (!GpiDeleteSetId(ps, id)) report_platform(kDeleteSetIdFailed);
  }
  if (GpiCreateLogFont(ps, nullptr, kFontId, k->fattrs) == GPI_ERROR) {
    report_platform(kLogFontFailed);
    return FALSE;
  }
  if (!GpiSetCharSet(ps, kFontId)) {
    report_platform(kSetCharSetFailed);
    return FALSE;
  }
  if (k->fattrs->fsFontUse & FATTR_FONTUSE_OUTLINE) {
    const SIZEF box{k->box_width, k->box_height};
    if (!GpiSetCharMode(ps, CM_MODE1) || !GpiSetCharBox(ps, &box)) {
      report_platform(kCharBoxFailed);
      return FALSE;
    }
  }
  return TRUE;
}

WINDOW pm_print_current() { return t_slots.print_window; }
