// Code page 850, the character set of all text inside the platform.
#pragma once

#include <cstdint>

namespace pm::fonts {

// The Unicode character of a byte of code page 850. Bytes below 128 are ASCII.
char32_t cp850_to_unicode(uint8_t byte);
// The byte of code page 850 for a Unicode character, or -1 when the code page has none.
int unicode_to_cp850(char32_t c);

}  // namespace pm::fonts
