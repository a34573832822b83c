#include <cstdint>

#include "window/dialogs/dialog_units.h"
#include "zem/app.h"

namespace {

// The dialog-unit scale, measured once: the pixels of 32 horizontal and of 64 vertical dialog units.
struct Scale {
  int64_t from[3];  // by UNIT_TYPE
  int64_t to[3];
  int64_t divisor;
};

struct UnitScale {
  bool measured = false;
  Scale horizontal{};
  Scale vertical{};
};
UnitScale g_scale;  // GUI thread

void measure() {
  POINTL units{32, 64};
  // The scale is the system font's, the same for every window; before start-up there is no utility
  // window yet, and the desktop stands in for it.
  const auto utility = static_cast<HWND>(zempi_get_utility_hwnd());
  WinMapDlgPoints(utility ? utility : HWND_DESKTOP, &units, 1, TRUE);
  const int64_t x32 = units.x > 0 ? units.x : 1, y64 = units.y > 0 ? units.y : 1;
  g_scale.horizontal = {{32, 4 * x32, x32}, {x32, 8, 32}, 32 * x32};
  g_scale.vertical = {{64, 8 * y64, y64}, {y64, 8, 64}, 64 * y64};
  g_scale.measured = true;
}

// Computed wide: the products reach beyond 32 bits for large values. Division truncates toward zero,
// so positive halves round up and negative values are not mirrored.
int16_t convert(int16_t value, const Scale& scale, UNIT_TYPE from, UNIT_TYPE to) {
  return static_cast<int16_t>((scale.to[to] * scale.from[from] * value + scale.divisor / 2) / scale.divisor);
}

bool known(UNIT_TYPE unit) { return unit >= U_PIXELS && unit <= U_SEMICHARS; }

}  // namespace

void pm_units_convert(int16_t* horizontal, int16_t* vertical, UNIT_TYPE from, UNIT_TYPE to) {
  if (from == to || !known(from) || !known(to)) return;
  if (!g_scale.measured) measure();
  if (horizontal) *horizontal = convert(*horizontal, g_scale.horizontal, from, to);
  if (vertical) *vertical = convert(*vertical, g_scale.vertical, from, to);
}

extern "C" {

ZEM_API void zemk_rect_to_pixels(ZEM_RECT* rect, UNIT_TYPE units) {
  if (!rect) return;
  pm_units_convert(&rect->left, &rect->top, units, U_PIXELS);
  pm_units_convert(&rect->right, &rect->bottom, units, U_PIXELS);
}

}  // extern "C"
