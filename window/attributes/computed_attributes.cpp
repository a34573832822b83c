// The attributes computed afresh on every read: system values and colours, the capabilities of the
// display, the default printer's page, and what belongs to one object.
#include <iterator>

#include "core/base/report.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "pm/win.h"
#include "window/attributes/attributes.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/print.h"
#include "zem/vobj.h"

namespace {

using zem::Unit;

constexpr Unit kUnit{"pval"};
constexpr zem::Report kNoSysValue = kUnit.error(zem::kInvalidAttribute, 398);
constexpr zem::Report kNoResolution = kUnit.error(zem::kInvalidAttribute, 438);
constexpr zem::Report kNoColorValue = kUnit.error(zem::kInvalidAttribute, 488);
constexpr zem::Report kNoPrinterValue = kUnit.error(zem::kInvalidAttribute, 611);

constexpr intptr_t kNoPrinter = 100;
constexpr WIN_KIND kAnyKind = 0xFFFF;

struct IdIndex {
  int32_t id;
  LONG index;
};

constexpr IdIndex kSysValues[] = {
    {ATTR_FRAME_X_INSET, SV_CYTITLEBAR},
    {ATTR_FRAME_Y_INSET, SV_CYTITLEBAR},
    {ATTR_SIZEBORDER_WIDTH, SV_CXSIZEBORDER},
    {ATTR_SIZEBORDER_HEIGHT, SV_CYSIZEBORDER},
    {ATTR_BORDER_WIDTH, SV_CXBORDER},
    {ATTR_BORDER_HEIGHT, SV_CYBORDER},
    {ATTR_DLGBORDER_WIDTH, SV_CXDLGFRAME},
    {ATTR_DLGBORDER_HEIGHT, SV_CYDLGFRAME},
    {ATTR_MENU_HEIGHT, SV_CYMENU},
    {ATTR_TITLE_HEIGHT, SV_CYTITLEBAR},
    {ATTR_SCREEN_WIDTH, SV_CXSCREEN},
    {ATTR_SCREEN_HEIGHT, SV_CYSCREEN},
    {ATTR_ICON_WIDTH, SV_CXICON},
    {ATTR_ICON_HEIGHT, SV_CYICON},
    {ATTR_HSCROLL_HEIGHT, SV_CYHSCROLL},
    {ATTR_VSCROLL_WIDTH, SV_CXVSCROLL},
    {ATTR_TIMER_COUNT, SV_CTIMERS},
    {ATTR_HAS_MOUSE, SV_MOUSEPRESENT},
};

constexpr IdIndex kResolutions[] = {
    {ATTR_SCREEN_HRES, CAPS_HORIZONTAL_FONT_RES},
    {ATTR_SCREEN_VRES, CAPS_VERTICAL_FONT_RES},
};

template <size_t N>
const IdIndex* find(const IdIndex (&table)[N], int32_t id) {
  for (const IdIndex& row : table) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// One capability of the display from the utility window's device context, 0 when it cannot be read.
// Before start-up (and in a program that never starts) there is no utility window: a memory device
// context, which is made compatible with the display, answers then.
LONG display_caps(LONG index) {
  LONG value = 0;
  const HDC dc = WinQueryWindowDC(static_cast<HWND>(zempi_get_utility_hwnd()));
  if (dc) return DevQueryCaps(dc, index, 1, &value) ? value : 0;
  const auto hab = pm_anchor_block();
  const HDC memory = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
  if (!memory) return 0;
  if (!DevQueryCaps(memory, index, 1, &value)) value = 0;
  DevCloseDC(memory);
  return value;
}

}  // namespace

intptr_t attr_get_back_color(WINDOW, int32_t) {
  return WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0) & 0xFFFFFF;
}

intptr_t attr_get_color_caps(WINDOW, int32_t id) {
  const LONG colors = id == ATTR_HAS_COLOR || id == ATTR_COLOR_CLASS ? display_caps(CAPS_COLORS) : 0;
  switch (id) {
    case ATTR_HAS_COLOR:
      return colors > 2 ? TRUE : FALSE;
    case ATTR_COLOR_CLASS:
      return colors > 256 ? 5 : colors > 16 ? 4 : colors > 2 ? 3 : 0;
    default:
      zem::report(kNoColorValue);
      return 0;
  }
}

intptr_t attr_get_sys_value(WINDOW, int32_t id) {
  const IdIndex* row = find(kSysValues, id);
  if (!row) {
    zem::report(kNoSysValue);
    return 0;
  }
  return WinQuerySysValue(HWND_DESKTOP, row->index);
}

intptr_t attr_get_resolution(WINDOW, int32_t id) {
  const IdIndex* row = find(kResolutions, id);
  if (!row) {
    zem::report(kNoResolution);
    return 0;
  }
  return display_caps(row->index);
}

// Each read makes a print record of the default queue of its own and destroys it again.
intptr_t attr_get_printer(WINDOW, int32_t id) {
  if (id < ATTR_PRINTER_WIDTH || id > ATTR_PRINTER_VRES) {
    zem::report(kNoPrinterValue);
    return 0;
  }
  int32_t size = 0;
  PRINT_RECORD* record = zemk_print_create(&size);
  if (!record) return kNoPrinter;
  int32_t metrics[4] = {};  // width, height, vertical and horizontal resolution
  const BOOLEAN read = pm_print_get_page_metrics(record, &metrics[0], &metrics[1], &metrics[2], &metrics[3]);
  zemk_print_destroy(record);
  if (!read) return kNoPrinter;
  switch (id) {
    case ATTR_PRINTER_WIDTH:
      return metrics[0];
    case ATTR_PRINTER_HEIGHT:
      return metrics[1];
    case ATTR_PRINTER_HRES:
      return metrics[3];
    default:
      return metrics[2];
  }
}

// Both values belong to a live object of any kind; NULL or a dead handle is the fatal report of a
// wrong kind and gives 0.
intptr_t attr_get_native_hps(WINDOW object, int32_t) {
  if (!pm_obj_require_kind(object, kAnyKind)) return 0;
  HPS ps = 0;
  return pm_ps_acquire(object, nullptr, &ps, nullptr) ? static_cast<intptr_t>(ps) : 0;
}

intptr_t attr_get_native_hwnd(WINDOW object, int32_t) {
  return pm_obj_require_kind(object, kAnyKind) ? static_cast<intptr_t>(pm_obj_get_hwnd(object)) : 0;
}
