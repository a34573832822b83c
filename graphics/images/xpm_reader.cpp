// The XPM reader: version 3 pixmaps, a C array of strings holding the values, the colours and the rows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/streams/streams.h"
#include "graphics/colors/colors.h"
#include "graphics/images/images.h"
#include "zem/vobj.h"

namespace {

using namespace zem;

// Reads an XPM pixmap from a stream into an 8-bit indexed image, one array string at a time. The
// steps share one line source and must run in file order: opening brace, values, colours, pixel
// rows, then extensions if the values announced them. The values and colour keys are kept in a
// context that the later steps consult, with a hash table turning the characters of each pixel
// into a colour index. A failure at any step reports its own message and gives up the image.
constexpr Unit kUnit{"vimgxpm"};
constexpr Report kNoStart = kUnit.error(0x59791B, 560);
constexpr Report kBadValues = kUnit.error(0x59791C, 566);
constexpr Report kBadCharsPerPixel = kUnit.error(0x59791D, 572);
constexpr Report kNoImage = kUnit.error(0x52791E, 581);
constexpr Report kBadColour = kUnit.error(0x59791F, 589);
constexpr Report kBadPixels = kUnit.error(0x597920, 596);
constexpr Report kNoExtensionsEnd = kUnit.error(0x597921, 604);

constexpr int kMaxCharsPerPixel = 10;
constexpr int kKeySlots = 512;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A view of characters that are neither owned nor ended by a zero byte. A null at marks a value
// that was not given.
struct Text {
  const char* at;
  size_t length;
  bool equals(const char* word) const {
    return length == std::strlen(word) && std::memcmp(at, word, length) == 0;
  }
};

// The keys of the colours, found in constant time: the first colour of a key wins.
class KeyTable {
 public:
  // Must run before the first add: the context starts zeroed, and a 0 in a slot would mean colour
  // 0, not an empty slot.
  void clear() { std::fill(std::begin(slot_), std::end(slot_), int16_t{-1}); }
  // Slots hold colour numbers, and the characters stay in the caller's key array at a stride of
  // kMaxCharsPerPixel, so a key must be copied there before it is added. Collisions go to the next
  // slot, wrapping at the end.
  void add(const char* keys, int chars, int16_t colour) {
    for (int i = hash(keys + ptrdiff_t{colour} * kMaxCharsPerPixel, chars);; i = (i + 1) % kKeySlots) {
      if (slot_[i] < 0) {
        slot_[i] = colour;
        return;
      }
      if (std::memcmp(keys + ptrdiff_t{slot_[i]} * kMaxCharsPerPixel,
                      keys + ptrdiff_t{colour} * kMaxCharsPerPixel, chars) == 0)
        return;
    }
  }
  int16_t xpm_find_key(const char* keys, int chars, const char* key) const {
    // The search stops at a match or an empty slot, so the table must always hold fewer keys than
    // it has slots.
    for (int i = hash(key, chars);; i = (i + 1) % kKeySlots) {
      if (slot_[i] < 0) return -1;
      if (std::memcmp(keys + ptrdiff_t{slot_[i]} * kMaxCharsPerPixel, key, chars) == 0) return slot_[i];
    }
  }

 private:
  static int hash(const char* key, int chars) {
    uint32_t h = 2166136261u;
    // The cast makes bytes above 127 hash alike whether or not char is signed; the unsigned
    // product is meant to wrap.
    for (int i = 0; i < chars; ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 16777619u;
    return static_cast<int>(h % kKeySlots);
  }
  int16_t slot_[kKeySlots];
};

struct XPM_READ_CTX {
  int16_t width, height, chars_per_pixel, hot_x, hot_y, colour_count;
  char keys[CTABLE_MAX_COLORS][kMaxCharsPerPixel];
  BOOLEAN extensions;
  ZEM_IMAGE* image;
  KeyTable key_table;
};

// Lines of the array: leading comments dropped and, when stripped, the quotes and comma around a string.
class XpmLines {
 public:
  explicit XpmLines(ZEM_IOSTR* s) : lines_(s) {}

  // Gives the next line with content. The result points into the reader's own text, so callers
  // finish with it or copy from it before asking for another line.
  bool xpm_next_line(bool strip, Text* out) {
    bool in_comment = false;
    while (lines_.next()) {
      char* start = lines_.text();
      char* end = start + lines_.length();
      char* p = start;
      while (p < end && is_blank(*p)) ++p;
      if (p == end) continue;
      if (!in_comment && end - p >= 2 && p[0] == '/' && p[1] == '*') {
        p += 2;
        in_comment = true;
      }
      // The flag outlives the line, so a comment may span several lines; text after its close is
      // used as the line.
      if (in_comment) {
        char* close = find_close(p, end);
        if (!close) continue;
        p = close + 2;
        in_comment = false;
      }
      if (p == end) continue;
      // Endings are trimmed if blanks, a comment or a quote came before the text. A bare line
      // starting in the first column keeps its tail.
      bool trim = strip && p != start;
      if (strip && *p == '"') {
        // Blanks after the quote are kept, since a blank can be part of a pixel's key.
        ++p;
        trim = true;
      }
      size_t length = static_cast<size_t>(end - p);
      // The comma stands outside the closing quote, so it has to go first: the string "ab", loses
      // its comma and then its quote, leaving ab.
      if (trim && length > 0 && p[length - 1] == ',') --length;
      if (trim && length > 0 && p[length - 1] == '"') --length;
      *out = {p, length};
      return true;
    }
    return false;
  }

 private:
  static char* find_close(char* p, char* end) {
    for (; end - p >= 2; ++p) {
      if (p[0] == '*' && p[1] == '/') return p;
    }
    return nullptr;
  }

  LineReader lines_;
};

bool xpm_find_start(XpmLines& lines) {
  Text line;
  while (lines.xpm_next_line(false, &line)) {
    size_t n = line.length;
    while (n > 0 && is_blank(line.at[n - 1])) --n;
    // The brace must end a line holding something before it, as in a declaration; a brace alone is
    // passed over.
    if (n > 1 && line.at[n - 1] == '{') return true;
  }
  return false;
}

enum class Bound { kRefuse, kSaturate };

// An unsigned decimal number after optional blanks. Beyond 16 bits it is refused, or, for a value that
// nothing uses, held at the largest.
bool xpm_parse_uint(const char*& p, const char* end, int32_t* value, Bound bound = Bound::kRefuse) {
  while (p < end && is_blank(*p)) ++p;
  if (p == end || !is_digit(*p)) return false;
  int32_t v = 0;
  for (; p < end && is_digit(*p); ++p) {
    // Holding the value at 65536 keeps the next multiplication by ten far from overflow, however
    // many digits follow.
    v = std::min<int32_t>(v * 10 + (*p - '0'), UINT16_MAX + 1);
    if (v > UINT16_MAX && bound == Bound::kRefuse) return false;
  }
  *value = std::min<int32_t>(v, UINT16_MAX);
  return true;
}

// The word must be followed by a blank or the end, so XPMEXTRA does not match XPMEXT.
bool xpm_match_word(const char* p, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  return static_cast<size_t>(end - p) >= n && std::memcmp(p, word, n) == 0 &&
         (p + n == end || is_blank(p[n]));
}

bool xpm_read_values(XpmLines& lines, XPM_READ_CTX& ctx) {
  Text line;
  if (!lines.xpm_next_line(true, &line)) return false;
  const char* p = line.at;
  const char* end = p + line.length;
  int32_t width, height, colours, chars, hot;
  if (!xpm_parse_uint(p, end, &width) || !xpm_parse_uint(p, end, &height) ||
      !xpm_parse_uint(p, end, &colours) || !xpm_parse_uint(p, end, &chars)) {
    return false;
  }
  if (colours > CTABLE_MAX_COLORS) return false;
  // The parser lets through values up to 65535, so a large one turns negative here: 40000 becomes
  // -25536. pixels_fit lets negative sides pass on to image creation.
  ctx.width = static_cast<int16_t>(width);
  ctx.height = static_cast<int16_t>(height);
  ctx.colour_count = static_cast<int16_t>(colours);
  ctx.chars_per_pixel = static_cast<int16_t>(chars);
  // The hot spot is optional. In "16 8 2 1 XPMEXT" no digit follows the fourth number, so the
  // position returns to just after it and the extension word is matched there; the hot spot keeps
  // its zeros.
  const char* before = p;
  if (xpm_parse_uint(p, end, &hot, Bound::kSaturate)) {
    ctx.hot_x = static_cast<int16_t>(hot);
    before = p;
    if (xpm_parse_uint(p, end, &hot, Bound::kSaturate)) {
      ctx.hot_y = static_cast<int16_t>(hot);
    } else {
      p = before;
    }
  } else {
    p = before;
  }
  while (p < end && is_blank(*p)) ++p;
  ctx.extensions = xpm_match_word(p, end, "XPMEXT");
  return true;
}

// The keys of a colour definition, in the order c, g4, g, m, s.
constexpr const char* kColourKeys[] = {"c", "g4", "g", "m", "s"};
constexpr int kKeyCount = 5;

// Splits a definition into pairs of a key and a one-word value. A repeated key keeps its last
// value; an unknown key, a key without a value or an empty definition refuses the whole.
bool xpm_split_keys(const char* p, const char* end, Text (&values)[kKeyCount]) {
  bool any = false;
  for (;;) {
    while (p < end && is_blank(*p)) ++p;
    if (p == end) return any;
    const char* word = p;
    while (p < end && !is_blank(*p)) ++p;
    const Text key{word, static_cast<size_t>(p - word)};
    int which = -1;
    for (int k = 0; k < kKeyCount; ++k) {
      if (key.equals(kColourKeys[k])) which = k;
    }
    if (which < 0) return false;
    while (p < end && is_blank(*p)) ++p;
    if (p == end) return false;
    const char* value = p;
    while (p < end && !is_blank(*p)) ++p;
    values[which] = {value, static_cast<size_t>(p - value)};
    any = true;
  }
}

// Also lowers the digits in place, which xpm_hex_scale needs because it knows only a to f in lower
// case.
int xpm_hex_check(char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char c =
        digits[i] >= 'A' && digits[i] <= 'F' ? static_cast<char>(digits[i] - 'A' + 'a') : digits[i];
    if (!is_digit(c) && !(c >= 'a' && c <= 'f')) return false;
    digits[i] = c;
  }
  return true;
}

// Maps the full range of n digits onto 0 to 255, so "f" gives 255 and "8" gives 255 * 8 / 15 =
// 136.
int32_t xpm_hex_scale(const char* digits, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i)
    v = v << 4 | static_cast<uint64_t>(is_digit(digits[i]) ? digits[i] - '0' : digits[i] - 'a' + 10);
  // The maximum is built as a double because 16 digits would need an integer shift by 64, which is
  // undefined.
  const double m = std::ldexp(1.0, static_cast<int>(4 * n)) - 1;
  return static_cast<int32_t>(std::lround(255.0 * static_cast<double>(v) / m));
}

bool xpm_parse_colour(Text text, ZEM_COLOR* colour) {
  // Up to 16 digits a channel, at least one.
  constexpr size_t kMostDigits = 48;
  char word[kMostDigits];
  if (text.length == 0) return false;
  if (text.at[0] == '#') {
    const size_t n = text.length - 1;
    // The digits must split evenly over three channels and fit the buffer copied into below.
    // "#f80" has one digit a channel and gives 0xFF8800.
    if (n == 0 || n % 3 != 0 || n > kMostDigits) return false;
    std::memcpy(word, text.at + 1, n);
    if (!xpm_hex_check(word, n)) return false;
    const size_t per = n / 3;
    *colour = static_cast<ZEM_COLOR>(xpm_hex_scale(word, per) << 16 | xpm_hex_scale(word + per, per) << 8 |
                                     xpm_hex_scale(word + 2 * per, per));
    return true;
  }
  if (text.at[0] == '%') return false;
  // The name lookup gets a zero-terminated copy, as the text is a slice of a longer line; the
  // extra zeroed byte ends it.
  Owned<char> name = allocate_zeroed<char>(text.length + 1);
  if (!name) return false;
  std::memcpy(name.get(), text.at, text.length);
  int16_t red, green, blue;
  if (!color_name_lookup(name.get(), &red, &green, &blue)) return false;
  *colour = static_cast<ZEM_COLOR>(red * 65536 + green * 256 + blue);
  return true;
}

bool choose_colour(const char* p, const char* end, int32_t colour_class, ZEM_COLOR* colour) {
  Text values[kKeyCount] = {};
  if (!xpm_split_keys(p, end, values)) return false;
  // The numbers index kColourKeys, from the preferred key to the last resort. Key s is accepted
  // when splitting but appears in no order, so it never supplies a colour.
  static constexpr int kColourOrder[] = {0, 1, 2, 3};
  static constexpr int kGrey4Order[] = {1, 2, 3};
  static constexpr int kGreyOrder[] = {2, 3};
  static constexpr int kMonoOrder[] = {3};
  const int* order;
  int count;
  switch (colour_class) {
    case 3:
    case 4:
    case 5:
      order = kColourOrder, count = 4;
      break;
    case 1:
      order = kGrey4Order, count = 3;
      break;
    case 2:
      order = kGreyOrder, count = 2;
      break;
    case 0:
      order = kMonoOrder, count = 1;
      break;
    default:
      return false;
  }
  for (int i = 0; i < count; ++i) {
    // The first key present decides. If its value cannot be parsed the colour fails and later keys
    // are not tried: for "c red m black", class 0 goes straight to black.
    if (values[order[i]].at) return xpm_parse_colour(values[order[i]], colour);
  }
  return false;
}

// The colours into table, which has room for the colour count.
bool xpm_read_colours(XpmLines& lines, XPM_READ_CTX& ctx, ZEM_COLOR* table) {
  const auto colour_class = static_cast<int32_t>(zemk_vobj_get_attr(nullptr, ATTR_COLOR_CLASS));
  ctx.key_table.clear();
  for (int16_t i = 0; i < ctx.colour_count; ++i) {
    Text line;
    // The key is taken by length before the rest is split, since its characters may be blanks. The
    // caller must already have limited the characters per pixel to the width of a key slot.
    if (!lines.xpm_next_line(true, &line) || line.length < static_cast<size_t>(ctx.chars_per_pixel))
      return false;
    std::memcpy(ctx.keys[i], line.at, static_cast<size_t>(ctx.chars_per_pixel));
    ctx.key_table.add(&ctx.keys[0][0], ctx.chars_per_pixel, i);
    ZEM_COLOR colour;
    if (!choose_colour(line.at + ctx.chars_per_pixel, line.at + line.length, colour_class, &colour))
      return false;
    table[i] = colour;
  }
  return true;
}

bool xpm_read_pixels(XpmLines& lines, XPM_READ_CTX& ctx) {
  const size_t chars = static_cast<size_t>(ctx.chars_per_pixel);
  for (int16_t y = 0; y < ctx.height; ++y) {
    Text line;
    // A row must have exactly the expected length, neither short nor long: 16 pixels of 2
    // characters need 32. This also keeps each key lookup inside the line.
    if (!lines.xpm_next_line(true, &line) || line.length != static_cast<size_t>(ctx.width) * chars)
      return false;
    uint8_t* row = zemv_image_get_scanline(ctx.image, y);
    for (int16_t x = 0; x < ctx.width; ++x) {
      const int16_t index =
          ctx.key_table.xpm_find_key(&ctx.keys[0][0], ctx.chars_per_pixel, line.at + x * chars);
      if (index < 0) return false;
      row[x] = static_cast<uint8_t>(index);
    }
  }
  return true;
}

bool xpm_skip_extensions(XpmLines& lines) {
  Text line;
  while (lines.xpm_next_line(true, &line)) {
    if (line.equals("XPMENDEXT")) return true;
  }
  return false;
}

// Whether the stream could hold the pixel rows, when it can tell its size. A size that no image can
// have is left for the creation to refuse.
bool pixels_fit(ZEM_IOSTR* stream, const XPM_READ_CTX& ctx) {
  const int64_t size = iostr_size(stream);
  return size < 0 || ctx.width < 0 || ctx.height < 0 ||
         int64_t{ctx.width} * ctx.height * ctx.chars_per_pixel <= size;
}

// Destroys the half-read image before reporting, so callers that have made one must leave through
// here.
ZEM_IMAGE* failed(const Report& r, ZEM_IMAGE* image) {
  if (image) zemv_image_destroy(image);
  return fail(r);
}

}  // namespace

BOOLEAN xpm_read_colour(const char* definition, int32_t colour_class, ZEM_COLOR* colour) {
  return choose_colour(definition, definition + std::strlen(definition), colour_class, colour);
}

// Consumes the stream up to the values line and does not rewind it. The characters per pixel,
// colours and rows are not examined, so a later read can still fail.
BOOLEAN image_probe_xpm(ZEM_IOSTR* stream) {
  XpmLines lines(stream);
  XPM_READ_CTX ctx{};
  return xpm_find_start(lines) && xpm_read_values(lines, ctx);
}

ZEM_IMAGE* zemv_image_read_xpm(ZEM_IOSTR* stream) {
  XpmLines lines(stream);
  Owned<XPM_READ_CTX> ctx = allocate_zeroed<XPM_READ_CTX>();
  if (!ctx) return fail(kNoImage);
  if (!xpm_find_start(lines)) return fail(kNoStart);
  if (!xpm_read_values(lines, *ctx)) return fail(kBadValues);
  // Has to come before the colours are read, since keys of this length are copied into slots of
  // kMaxCharsPerPixel bytes.
  if (ctx->chars_per_pixel < 1 || ctx->chars_per_pixel > kMaxCharsPerPixel) return fail(kBadCharsPerPixel);
  // Rows that the stream cannot hold get no image: their colours are read on their own, so that the
  // file fails at the same step as it would with the image made.
  if (!pixels_fit(stream, *ctx)) {
    ZEM_COLOR colours[CTABLE_MAX_COLORS];
    if (!xpm_read_colours(lines, *ctx, colours)) return fail(kBadColour);
    return fail(kBadPixels);
  }
  ZEM_IMAGE* image = zemv_image_create(IMAGE_FMT_INDEXED8, ctx->width, ctx->height, 0);
  if (!image) return fail(kNoImage);
  ctx->image = image;
  image->ncolors = ctx->colour_count;
  // Colours go straight into the image's own table, and their order in the file becomes the pixel
  // value. They must be complete before the rows, which look up their keys.
  if (!xpm_read_colours(lines, *ctx, image->clut)) return failed(kBadColour, image);
  if (!xpm_read_pixels(lines, *ctx)) return failed(kBadPixels, image);
  if (ctx->extensions && !xpm_skip_extensions(lines)) return failed(kNoExtensionsEnd, image);
  return image;
}
