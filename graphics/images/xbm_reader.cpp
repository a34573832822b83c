// The XBM reader: the C text of an X bitmap, two or four defines and an array of bytes.
#include <algorithm>
#include <cstring>

#include "core/base/report.h"
#include "core/streams/streams.h"
#include "graphics/images/images.h"

namespace {

using namespace zem;

constexpr Unit kUnit{"vimgxbm"};
constexpr Report kNoClosingBrace = kUnit.warning(0x59791A, 227);

constexpr int32_t kMaxSide = 32767;
constexpr int kEnd = -1;

// The text of the stream as one run of characters, each line ending in '\n'. Lines come in pieces of
// the line buffer; a piece that fills it goes on in the next, so no token is ever cut.
class XbmText {
 public:
  explicit XbmText(ZEM_IOSTR* s) : stream_(s) {}

  int peek() {
    if (pos_ == len_ && !fill()) return kEnd;
    return static_cast<unsigned char>(line_[pos_]);
  }
  void take() {
    if (peek() != kEnd) ++pos_;
  }
  // The first character that is not a blank, tab or line end, not taken.
  int xbm_next_token() {
    for (;;) {
      const int c = peek();
      if (c != ' ' && c != '\t' && c != '\n') return c;
      take();
    }
  }
  void skip_line() {
    for (int c = peek(); c != kEnd; c = peek()) {
      take();
      if (c == '\n') return;
    }
  }
  size_t taken() const { return consumed_ + static_cast<size_t>(pos_); }

 private:
  static constexpr uint16_t kBuffer = 1024;

  bool fill() {
    if (ended_ || !stream_ || !stream_->read_line) return false;
    consumed_ += static_cast<size_t>(len_);
    const int16_t got = stream_->read_line(stream_, kBuffer, line_);
    if (got < 0) {
      ended_ = true;
      len_ = pos_ = 0;
      return false;
    }
    len_ = std::min<int>(got, kBuffer - 1);
    // A piece shorter than the buffer ends its line.
    if (len_ < kBuffer - 1) line_[len_++] = '\n';
    pos_ = 0;
    return true;
  }

  ZEM_IOSTR* stream_;
  char line_[kBuffer + 1] = {};
  int len_ = 0;
  int pos_ = 0;
  size_t consumed_ = 0;
  bool ended_ = false;
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Define { kFound, kNotADefine, kBroken };

// "#define NAME value": kNotADefine leaves the text at what stood in its place; kBroken has skipped
// the rest of its line.
Define xbm_parse_define(XbmText& text, int32_t* value) {
  if (text.xbm_next_token() != '#') return Define::kNotADefine;
  text.take();
  text.xbm_next_token();
  for (const char* word = "define"; *word; ++word) {
    if (text.peek() != *word) {
      text.skip_line();
      return Define::kBroken;
    }
    text.take();
  }
  text.xbm_next_token();
  for (int c = text.peek(); c != kEnd && c != ' ' && c != '\t' && c != '\n'; c = text.peek()) text.take();
  if (!is_digit(text.xbm_next_token())) {
    text.skip_line();
    return Define::kBroken;
  }
  int32_t v = 0;
  for (int c = text.peek(); is_digit(c); c = text.peek()) {
    if (v <= kMaxSide) v = v * 10 + (c - '0');
    text.take();
  }
  *value = v;
  return Define::kFound;
}

bool xbm_find_brace(XbmText& text) {
  for (int c = text.peek(); c != kEnd; c = text.peek()) {
    text.take();
    if (c == '{') return true;
  }
  return false;
}

bool xbm_next_hex(XbmText& text, uint8_t* out) {
  if (text.xbm_next_token() == ',') {
    text.take();
    text.xbm_next_token();
  }
  if (text.peek() != '0') return false;
  text.take();
  if (text.peek() != 'x' && text.peek() != 'X') return false;
  text.take();
  if (text.peek() != '\n' && hex_value(text.peek()) < 0) return false;
  uint32_t v = 0;
  for (int digit = hex_value(text.peek()); digit >= 0; digit = hex_value(text.peek())) {
    v = v << 4 | static_cast<uint32_t>(digit);
    text.take();
  }
  *out = static_cast<uint8_t>(v);
  return true;
}

// The size from the defines and the text at the first data byte.
bool read_head(XbmText& text, int32_t* width, int32_t* height) {
  if (xbm_parse_define(text, width) != Define::kFound) return false;
  if (xbm_parse_define(text, height) != Define::kFound) return false;
  int32_t hot_spot;
  if (xbm_parse_define(text, &hot_spot) == Define::kFound) xbm_parse_define(text, &hot_spot);
  return xbm_find_brace(text);
}

// Whether the stream could hold a byte of text for each data byte, when it can tell its size.
bool data_fits(ZEM_IOSTR* stream, const XbmText& text, int32_t width, int32_t height) {
  const int64_t size = iostr_size(stream);
  const int64_t bytes = int64_t{(width + 7) / 8} * height;
  return size < 0 || static_cast<int64_t>(text.taken()) + 2 * bytes <= size;
}

}  // namespace

BOOLEAN image_probe_xbm(ZEM_IOSTR* stream) {
  XbmText text(stream);
  int32_t width, height;
  return read_head(text, &width, &height);
}

ZEM_IMAGE* zemv_image_read_xbm(ZEM_IOSTR* stream) {
  XbmText text(stream);
  int32_t width, height;
  if (!read_head(text, &width, &height)) return nullptr;
  if (width > kMaxSide || height > kMaxSide || !data_fits(stream, text, width, height)) return nullptr;
  ZEM_IMAGE* image =
      zemv_image_create(IMAGE_FMT_INDEXED8, static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
  if (!image) return nullptr;
  image->ncolors = 2;
  image->clut[0] = COLOR_BLACK;
  image->clut[1] = COLOR_WHITE;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = zemv_image_get_scanline(image, static_cast<int16_t>(y));
    for (int32_t x = 0; x < width; x += 8) {
      uint8_t bits;
      if (!xbm_next_hex(text, &bits)) {
        zemv_image_destroy(image);
        return nullptr;
      }
      for (int32_t i = 0; i < 8 && x + i < width; ++i) row[x + i] = (bits >> i & 1) ? 0 : 1;
    }
  }
  if (text.xbm_next_token() != '}') report(kNoClosingBrace);
  return image;
}
