// Feeds any bytes to the reader of the font text form, exactly as long as they are, then writes the
// font back and reads that again: what it writes must read back as a font that writes the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/scope.h"
#include "graphics/fonts/fonts.h"

namespace {

std::string text_of(const ZEM_FONT* font) {
  const int32_t n = zemv_font_serialize(font, nullptr, 0);
  std::vector<char> text(static_cast<size_t>(n > 0 ? n : 1));
  if (n <= 0 || zemv_font_serialize(font, text.data(), n) != n) return {};
  return text.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  std::vector<char> bytes(data, data + size);  // no NUL after them: a read past the end is caught
  ZEM_FONT* font = zemv_font_create();
  ZEM_FONT* again = zemv_font_create();
  if (font && again && zem::font_text_read(font, bytes.data(), bytes.size())) {
    const std::string written = text_of(font);
    std::vector<char> text(written.begin(), written.end() + 1);
    // A missing family or descriptor is written "(null)" and reads back as that text, so the font may
    // differ; its text may not.
    if (!written.empty() && zemv_font_deserialize(again, text.data()) && text_of(again) != written) {
      std::fprintf(stderr, "written \"%s\"\nread back as \"%s\"\n", written.c_str(), text_of(again).c_str());
      std::abort();
    }
  }
  zemv_font_destroy(again);
  zemv_font_destroy(font);
  return 0;
}
