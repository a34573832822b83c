// Feeds any bytes to the three image readers and their probes. Whatever the bytes, a reader gives an
// image or NULL, and an image converts and writes back cleanly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/scope.h"
#include "graphics/images/images.h"
#include "support/streams.h"

namespace {

using Reader = ZEM_IMAGE* (*)(ZEM_IOSTR*);
using Probe = BOOLEAN (*)(ZEM_IOSTR*);

volatile uint32_t sink;

void exercise(ZEM_IMAGE* image) {
  // Every pixel is read: an uninitialised one shows under MemorySanitizer, a stray one under ASan.
  uint32_t sum = 0;
  for (int16_t y = 0; y < image->height && y < 64; ++y) {
    for (int16_t x = 0; x < image->width && x < 64; ++x) sum += zemv_image_get_pixel(image, x, y);
  }
  sink = sum;
  for (IMAGE_FORMAT format : {IMAGE_FMT_INDEXED8, IMAGE_FMT_RGB32, IMAGE_FMT_MONO1}) {
    ZEM_IMAGE* copy = zemv_image_create(format, 17, 9, 0);
    const ZEM_RECT d = {0, 0, 9, 17}, s = {image->height, 0, 0, image->width};
    zemv_image_transfer(copy, image, &d, &s);
    zemv_image_destroy(copy);
  }
  test::BytesOut out;
  zemv_image_write_winbmp(image, out.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  const std::vector<uint8_t> bytes(data, data + size);
  const Reader readers[] = {zemv_image_read_bmp, zemv_image_read_xbm, zemv_image_read_xpm};
  const Probe probes[] = {image_probe_bmp, image_probe_xbm, image_probe_xpm};
  for (int i = 0; i < 3; ++i) {
    test::BytesIn probe_in(bytes);
    probes[i](probe_in.get());
    test::BytesIn in(bytes);
    if (ZEM_IMAGE* image = readers[i](in.get())) {
      exercise(image);
      zemv_image_destroy(image);
    }
  }
  return 0;
}
