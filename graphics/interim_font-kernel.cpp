// Stand-ins for presentation spaces and print windows, until they arrive. As the real ones do, each thread
// keeps the screen's presentation space and that of one current drawing record, which another record takes
// away; here they are memory presentation spaces, which answer the display's capabilities. Printers have no
// information context yet.

#include "graphics/interim_font-kernel.h"
#include "graphics/fonts/font_kernel.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "pm/win.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/vobj.h"

namespace {

// TODO: interim: a presentation space with its memory device context, destroyed with it.
struct Held {
  WINDOW record = nullptr;
  HPS ps = 0;
  void drop() {
    if (!ps) return;
    const HDC dc = GpiQueryDevice(ps);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    ps = 0;
  }
  ~Held() { drop(); }
};

thread_local Held screen;   // TODO: interim
thread_local Held current;  // TODO: interim

HPS make_space() {  // TODO: interim
  const DEVOPENSTRUC data{nullptr, "Display"};
  const HDC memory = DevOpenDC(0, OD_MEMORY, "*", 4, &data, 0);
  const SIZEL page{0, 0};
  const HPS ps = memory ? GpiCreatePS(0, memory, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC) : 0;
  if (!ps && memory) DevCloseDC(memory);
  return ps;
}

}  // namespace

// TODO: interim
BOOLEAN pm_ps_acquire(WINDOW record, const PRINT_RECORD* print, HPS* ps, HDC* dc) {
  *ps = 0;
  if (dc) *dc = 0;
  if (print) return FALSE;
  Held& slot = record ? current : screen;
  if (!slot.ps || slot.record != record) {
    slot.drop();
    slot.record = record;
    slot.ps = make_space();
    if (!slot.ps) return FALSE;
  }
  *ps = slot.ps;
  if (dc) *dc = GpiQueryDevice(slot.ps);
  return TRUE;
}

// TODO: interim
BOOLEAN pm_ps_release(WINDOW record, BOOLEAN really) {
  if (!record || !really) return TRUE;
  if (current.record == record) current.drop();
  return TRUE;
}

// TODO: interim: no record holds the drawing slot.
BOOLEAN pm_ps_release_for_palette(PALET_KERNEL_DATA*) { return FALSE; }

// TODO: interim
BOOLEAN pm_device_resolution(WINDOW record, int32_t* x, int32_t* y) {
  HPS ps;
  HDC dc;
  if (!pm_ps_acquire(record, nullptr, &ps, &dc) || !ps) return FALSE;
  LONG res[2];
  if (!DevQueryCaps(dc, CAPS_HORIZONTAL_FONT_RES, 2, res)) return FALSE;
  *x = res[0];
  *y = res[1];
  return TRUE;
}

// TODO: interim: the logical font as presentation spaces make it, without their reports.
BOOLEAN pm_ps_select_font(WINDOW, HPS ps, ZEM_FONT* font) {
  constexpr LONG kFontId = 252;
  const FONT_KERNEL_DATA* k = font->kernel;
  if (!k || !k->fattrs) return FALSE;
  if (const LONG id = GpiQueryCharSet(ps); id != LCID_DEFAULT && id != GPI_ALTERROR) {
    GpiSetCharSet(ps, LCID_DEFAULT);
    GpiDeleteSetId(ps, id);
  }
  if (GpiCreateLogFont(ps, nullptr, kFontId, k->fattrs) == GPI_ERROR || !GpiSetCharSet(ps, kFontId))
    return FALSE;
  if (k->fattrs->fsFontUse & FATTR_FONTUSE_OUTLINE) {
    const SIZEF box{k->box_width, k->box_height};
    if (!GpiSetCharMode(ps, CM_MODE1) || !GpiSetCharBox(ps, &box)) return FALSE;
  }
  return TRUE;
}

// TODO: interim: the print record kept in a print window's record.
PRINT_RECORD* pm_print_win_record(WINDOW print_window) {
  if (!pm_obj_has_kind(print_window, WK_PRINT)) return nullptr;
  return &static_cast<PrintWindowRecord*>(print_window)->print_record;
}

// TODO: interim: does nothing on this platform, as the real one will.
void pm_error_hook() {}
