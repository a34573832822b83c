// Small images for tests: made from a function of the position, and compared pixel by pixel.
#pragma once

#include <functional>
#include <memory>

#include "zem/image.h"

namespace test {

// Ties each library image to a unique pointer that destroys it, so tests can fill one from a
// function and read it back without freeing it.
struct ImageDeleter {
  void operator()(ZEM_IMAGE* image) const {
    if (image) zemv_image_destroy(image);
  }
};
using Image = std::unique_ptr<ZEM_IMAGE, ImageDeleter>;

inline Image make_image(IMAGE_FORMAT format, int w, int h,
                        const std::function<ZEM_COLOR(int, int)>& colour = {}) {
  Image image(zemv_image_create(format, static_cast<int16_t>(w), static_cast<int16_t>(h), 0));
  // A null image skips the fill and is returned empty; without a colour function the pixels stay
  // as created.
  if (image && colour) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) zemv_image_set_pixel(image.get(), int16_t(x), int16_t(y), colour(x, y));
    }
  }
  return image;
}

inline ZEM_COLOR pixel(const Image& image, int x, int y) {
  return zemv_image_get_pixel(image.get(), static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Clears everything above the low 24 bits: 0x01123456 gives 0x123456.
inline ZEM_COLOR rgb_of(ZEM_COLOR c) { return c & 0xFFFFFF; }

}  // namespace test
