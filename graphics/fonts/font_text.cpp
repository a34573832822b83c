// The text form of a font, "01\family\style\size\descriptor", that applications store and read back.
// It comes from outside, so the reader keeps to the bytes it is given.
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/fonts/fonts.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfont"};
constexpr uint32_t kWrongArgumentFormat = 0x240000;
constexpr Report kNoFirstBackslash = kUnit.error(kWrongArgumentFormat, 653);
constexpr Report kNoSecondBackslash = kUnit.error(kWrongArgumentFormat, 662);
constexpr Report kNoThirdBackslash = kUnit.error(kWrongArgumentFormat, 671);
constexpr Report kNoFourthBackslash = kUnit.error(kWrongArgumentFormat, 681);
constexpr Report kBufferTooSmallForText = kUnit.error(kBufferTooSmall, 1062);
constexpr Report kNoMemoryForText = kUnit.error(kNoHeapMemory, 1048);

constexpr Report kMissingBackslash[] = {kNoFirstBackslash, kNoSecondBackslash, kNoThirdBackslash,
                                        kNoFourthBackslash};
constexpr char kVersion[] = "01";
constexpr char kNone[] = "(null)";
constexpr size_t kWorkSize = 1024;

// The first c in bytes[from, to), or NULL.
char* find_byte(char* bytes, size_t from, size_t to, char c) {
  return from < to ? static_cast<char*>(std::memchr(bytes + from, c, to - from)) : nullptr;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal number at the start of a field: leading blanks and a sign allowed, up to the first other
// character; no digits read as 0. Values beyond 32 bits stop at the nearest end of the range.
int32_t read_decimal(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && is_blank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(value > kLimit - 1 ? kLimit - 1 : value);
}

}  // namespace

BOOLEAN font_text_read(ZEM_FONT* font, char* bytes, size_t length) {
  if (const char* nul = find_byte(bytes, 0, length, '\0')) length = static_cast<size_t>(nul - bytes);
  std::string_view fields[5];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const char* found = find_byte(bytes, start, length, '\\');
    if (!found) return fail(kMissingBackslash[i], font);
    const size_t at = static_cast<size_t>(found - bytes);
    bytes[at] = '\0';
    fields[i] = std::string_view(bytes + start, at - start);
    start = at + 1;
  }
  fields[4] = std::string_view(bytes + start, length - start);
  // The descriptor last: the other setters drop it.
  font_set_family_text(font, fields[1]);
  zemv_font_set_style(font, static_cast<uint32_t>(read_decimal(fields[2])));
  zemv_font_set_size(font, read_decimal(fields[3]));
  font_set_desc_text(font, fields[4]);
  return TRUE;
}

}  // namespace zem

using namespace zem;

int32_t zemv_font_serialize(const ZEM_FONT* font, char* buffer, int32_t size) {
  const char* family = zemv_font_get_family(font);
  const char* desc = zemv_font_get_native_desc(font, FALSE);
  const auto write = [&](char* out, size_t cap) {
    return std::snprintf(out, cap, "%s\\%s\\%ld\\%ld\\%s", kVersion, family ? family : kNone,
                         static_cast<long>(static_cast<int32_t>(font->style)), static_cast<long>(font->size),
                         desc ? desc : kNone);
  };
  char work[kWorkSize];
  const int n = write(work, sizeof work);
  if (n < 0 || n >= std::numeric_limits<int32_t>::max()) return 0;
  const int32_t needed = n + 1;
  if (!buffer) return needed;
  if (size < needed) {
    if (size >= 1) buffer[0] = '\0';
    report(kBufferTooSmallForText, font);
    return 0;
  }
  // A long family or descriptor is written again in a buffer of its own size.
  Owned<char> long_text;
  const char* text = work;
  if (static_cast<size_t>(n) >= sizeof work) {
    long_text.reset(static_cast<char*>(zemv_mem_alloc(needed)));
    if (!long_text) {
      buffer[0] = '\0';
      report(kNoMemoryForText, font);
      return 0;
    }
    write(long_text.get(), static_cast<size_t>(needed));
    text = long_text.get();
  }
  std::memcpy(buffer, text, static_cast<size_t>(needed));
  return needed;
}

BOOLEAN zemv_font_deserialize(ZEM_FONT* font, char* text) {
  return font_text_read(font, text, text ? std::strlen(text) : 0);
}
