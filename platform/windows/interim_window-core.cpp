// Stand-ins for the device services until the graphics layer's own arrive: memory contexts answer as
// the display, printer contexts go to the print services.
#include "platform/print/print_job.h"
#include "pm/dev.h"

namespace {

constexpr HDC kMemoryDc = 0x10;  // TODO: interim

}  // namespace

extern "C" {

// TODO: interim
PM_API HDC DevOpenDC(HAB, LONG kind, PCSZ, LONG count, const DEVOPENSTRUC* data, HDC) {
  return kind == OD_MEMORY ? kMemoryDc : pm::print::printer_open_dc(kind, count, data);
}

// TODO: interim
PM_API BOOL DevCloseDC(HDC hdc) { return hdc == kMemoryDc ? TRUE : pm::print::printer_close_dc(hdc); }

// TODO: interim: the display's colours and resolution.
PM_API BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
  if (hdc != kMemoryDc) return pm::print::printer_query_caps(hdc, start, count, values);
  if (start < 0 || count < 0 || start + count > CAPS_COUNT) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    const LONG index = start + i;
    values[i] = index == CAPS_COLORS                                                   ? 16777216
                : index == CAPS_HORIZONTAL_FONT_RES || index == CAPS_VERTICAL_FONT_RES ? 96
                                                                                       : 0;
  }
  return TRUE;
}

}  // extern "C"
