/*
 * Converts text between code page 850 and UTF-8 through one table of the upper 128 characters and
 * a copy of it sorted by character. Towards UTF-8, a byte indexes the table directly and the
 * result is encoded in one to three bytes. The other way, utf8_next_code decodes one code point at
 * a time and cp850_of finds its byte by binary search. Both tables are constants, so the functions
 * share no changing state. Line ends are converted in the same pass, and only on request.
 */
#include "platform/kernel/text/code_page.h"

#include <algorithm>
#include <array>

namespace pm {
namespace {

// The characters of bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

struct Reverse {
  char16_t code;
  uint8_t byte;
};

// The upper half sorted by character, for the way back.
constexpr std::array<Reverse, 128> kByCharacter = [] {
  // Pairs are built in byte order, such as 0x00C7 with 0x80, then sorted by code, the order that
  // the binary search in cp850_of depends on.
  std::array<Reverse, 128> table{};
  for (int i = 0; i < 128; ++i) table[i] = Reverse{kUpperHalf[i], static_cast<uint8_t>(0x80 + i)};
  std::sort(table.begin(), table.end(), [](const Reverse& a, const Reverse& b) { return a.code < b.code; });
  return table;
}();

// Three bytes are enough because the codes come from ASCII or a char16_t table. For example,
// 0x2591 becomes E2 96 91.
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

int32_t utf8_next_code(std::string_view utf8, size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  int32_t code = 0;
  // The smallest code that needs this length; anything below it is an overlong form. E0 80 80
  // decodes to 0, under 0x800, and is refused.
  int32_t least = 0;
  // C0 and C1 could only start overlong forms, and leads above F4 would pass 0x10FFFF, so they
  // fall through to -1.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  for (int i = 0; i < length; ++i) {
    // The byte that breaks a sequence is not consumed, so the next call starts on it: E2 41 gives
    // -1, then 'A'.
    if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) return -1;
    code = code << 6 | (utf8[at++] & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  return code;
}

char cp850_of(char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  if (code > 0xFFFF) return '?';
  auto found = std::lower_bound(kByCharacter.begin(), kByCharacter.end(), code,
                                [](const Reverse& entry, char32_t c) { return entry.code < c; });
  // lower_bound stops at the first entry not below code, which may be a different character, hence
  // the test for equality.
  return found != kByCharacter.end() && found->code == code ? static_cast<char>(found->byte) : '?';
}

std::string cp850_to_utf8(std::string_view text, LineEnds ends) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Only a CR directly before a LF is dropped; a lone CR, even at the end of the text, is kept.
    if (ends == LineEnds::kHost && byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
    append_utf8(out, byte < 0x80 ? byte : kUpperHalf[byte - 0x80]);
  }
  return out;
}

std::string utf8_to_cp850(std::string_view utf8, LineEnds ends) {
  std::string out;
  out.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    const int32_t code = utf8_next_code(utf8, at);
    // The look back at out keeps an existing CR LF from becoming CR CR LF, while a bare LF gains
    // its CR.
    if (code == '\n' && ends == LineEnds::kHost && !(out.size() && out.back() == '\r')) out += '\r';
    out += code < 0 ? '?' : cp850_of(static_cast<char32_t>(code));
  }
  return out;
}

}  // namespace pm
