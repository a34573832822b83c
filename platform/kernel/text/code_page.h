// Text is code page 850 inside the platform and UTF-8 at the host: keys, titles, the clipboard. This is
// the one conversion between the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// kHost also converts line ends: CR LF inside is LF at the host, and a LF from the host is CR LF inside.
enum class LineEnds : uint8_t { kKeep, kHost };

// Every byte has a character, so nothing is lost.
std::string cp850_to_utf8(std::string_view text, LineEnds ends = LineEnds::kKeep);

// A character that the code page lacks, and each malformed sequence of UTF-8, becomes '?'.
std::string utf8_to_cp850(std::string_view utf8, LineEnds ends = LineEnds::kKeep);

// One character: its code page byte, or '?'.
char cp850_of(char32_t code);

// The code point at utf8[at], or -1 for a malformed sequence; at moves past what was read. at must lie
// inside utf8.
int32_t utf8_next_code(std::string_view utf8, size_t& at);

}  // namespace pm
