// Stand-ins for the device services until the platform's own arrive: every device context is the
// display's.
#include "pm/dev.h"

namespace {

constexpr HDC kMemoryDc = 0x10;  // TODO: interim

}  // namespace

extern "C" {

// TODO: interim: memory contexts only.
PM_API HDC DevOpenDC(HAB, LONG kind, PCSZ, LONG, const DEVOPENSTRUC*, HDC) {
  return kind == OD_MEMORY ? kMemoryDc : DEV_ERROR;
}

// TODO: interim
PM_API BOOL DevCloseDC(HDC hdc) { return hdc != 0; }

// TODO: interim: the display's colours and resolution.
PM_API BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
  if (hdc == 0 || start < 0 || count < 0 || start + count > CAPS_COUNT) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    const LONG index = start + i;
    values[i] = index == CAPS_COLORS                                                   ? 16777216
                : index == CAPS_HORIZONTAL_FONT_RES || index == CAPS_VERTICAL_FONT_RES ? 96
                                                                                       : 0;
  }
  return TRUE;
}

}  // extern "C"
