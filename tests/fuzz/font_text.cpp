// Feeds any bytes to the reader of the font text form, exactly as long as they are, then writes the
// font back and reads that again: the text it writes must read back as the same font.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/scope.h"
#include "graphics/fonts/fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  std::vector<char> bytes(data, data + size);  // no NUL after them: a read past the end is caught
  ZEM_FONT* font = zemv_font_create();
  ZEM_FONT* again = zemv_font_create();
  if (font && again && zem::font_text_read(font, bytes.data(), bytes.size())) {
    const int32_t n = zemv_font_serialize(font, nullptr, 0);
    std::vector<char> text(static_cast<size_t>(n));
    if (n > 0 && zemv_font_serialize(font, text.data(), n) == n &&
        zemv_font_deserialize(again, text.data()) && !zem::font_equal(font, again)) {
      std::abort();
    }
  }
  zemv_font_destroy(again);
  zemv_font_destroy(font);
  return 0;
}
