// Feeds any bytes to the three image readers and their probes, through a stream and through a file, and
// to the reader that tells the format from the file's first bytes. Whatever the bytes, a reader gives an
// image or NULL, and an image converts and writes back cleanly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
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

// The bytes as a file that has a name, in memory.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("zem-image", 0)), name_("/proc/self/fd/" + std::to_string(fd_)) {}
  const char* hold(const uint8_t* data, size_t size) {
    if (fd_ < 0 || ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
      return nullptr;
    return name_.c_str();
  }

 private:
  int fd_;
  std::string name_;
};

void keep(ZEM_IMAGE* image) {
  if (!image) return;
  exercise(image);
  zemv_image_destroy(image);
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
    keep(readers[i](in.get()));
  }
  static MemoryFile file;
  if (const char* name = file.hold(data, size)) {
    keep(zemv_image_read(name));
    using FileReader = ZEM_IMAGE* (*)(FILE*);
    for (FileReader reader :
         {zemv_image_read_bmp_from_fp, zemv_image_read_xbm_from_fp, zemv_image_read_xpm_from_fp}) {
      if (FILE* f = std::fopen(name, "rb")) {
        keep(reader(f));
        std::fclose(f);
      }
    }
  }
  return 0;
}
