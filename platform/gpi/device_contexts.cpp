// Device contexts of memory and their capabilities. Printer contexts belong to the print service.
#include <cstring>

#include "platform/display/display.h"
#include "platform/gpi/objects.h"
#include "platform/print/print_job.h"

namespace pm::gpi {

HandleTable<DeviceContext, HandleKind::kDeviceContext>& device_contexts() {
  // Lives as long as the process, so that what ends at exit (another thread's space, a static of
  // the libraries) never finds it gone; what it holds then stays reachable.
  static auto* table = new HandleTable<DeviceContext, HandleKind::kDeviceContext>;
  return *table;
}

int display_dpi() {
  Display* display = display_current();
  return display ? display->dpi() : 96;
}

SIZEL display_size() {
  Display* display = display_current();
  if (!display) return {1024, 768};
  const Size size = display->screen_size();
  return {size.width, size.height};
}

}  // namespace pm::gpi

using namespace pm::gpi;

HDC DevOpenDC(HAB, LONG kind, PCSZ, LONG count, const DEVOPENSTRUC* data, HDC) {
  if (kind == OD_QUEUED || kind == OD_INFO) return pm::print::printer_open_dc(kind, count, data);
  if (kind != OD_MEMORY) return DEV_ERROR;
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = kind;
  return device_contexts().add(std::move(dc));
}

BOOL DevCloseDC(HDC hdc) {
  if (pm::print::is_printer_dc(hdc)) return pm::print::printer_close_dc(hdc);
  // A window's context stays as long as its window: closing it is harmless.
  const DeviceContext* live = device_contexts().find(hdc);
  if ((live && live->kind == kWindowContext) || (!live && pm::win::window_of_dc(hdc))) return TRUE;
  std::unique_ptr<DeviceContext> dc = device_contexts().take(hdc);
  if (!dc) return FALSE;
  // A presentation space still associated keeps its bitmap and draws on; it merely has no device now.
  if (PresentationSpace* ps = presentation_spaces().find(dc->ps)) ps->dc = 0;
  return TRUE;
}

BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
  if (pm::print::is_printer_dc(hdc)) return pm::print::printer_query_caps(hdc, start, count, values);
  if ((!device_contexts().find(hdc) && !pm::win::window_of_dc(hdc)) || start < 0 || count < 0 ||
      count > CAPS_COUNT - start || (count && !values)) {
    return FALSE;
  }
  const int dpi = display_dpi();
  const SIZEL size = display_size();
  LONG caps[CAPS_COUNT] = {};
  caps[CAPS_WIDTH] = size.cx;
  caps[CAPS_HEIGHT] = size.cy;
  caps[CAPS_HORIZONTAL_RESOLUTION] = caps[CAPS_VERTICAL_RESOLUTION] = (dpi * 10000 + 127) / 254;
  caps[CAPS_COLORS] = 16777216;
  caps[CAPS_RASTER_CAPS] = CAPS_RASTER_BITBLT | CAPS_RASTER_BITBLT_SCALING;
  caps[CAPS_HORIZONTAL_FONT_RES] = caps[CAPS_VERTICAL_FONT_RES] = dpi;
  if (count) std::memcpy(values, caps + start, sizeof(LONG) * static_cast<size_t>(count));
  return TRUE;
}
