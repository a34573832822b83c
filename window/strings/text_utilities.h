// Text routines that the portable layer and the kernel share: formatting with patterns that may come
// from resources, wildcard matching, line splitting, path splitting and replacing.
#pragma once

#include <cstddef>

#include "core/base/format.h"
#include "core/upcalls.h"
#include "zem/base.h"

namespace zem {

// The longest pattern of pm_sprintf, its NUL included.
constexpr size_t kFormatRoom = 256;

// Copies format into out (size bytes, cut there) without the far-pointer size letter "F" inside its
// conversions: "%Fs" becomes "%s".
void pm_strip_far_size(char* out, size_t size, const char* format);

// Formats into out (size bytes, always terminated and cut there) with a pattern that may come from
// outside: each conversion takes the next argument only when its kind fits, and any other shows as
// text. Gives the number of characters written.
template <class... Args>
int32_t pm_sprintf(char* out, size_t size, const char* format, const Args&... args) {
  char pattern[kFormatRoom];
  pm_strip_far_size(pattern, sizeof pattern, format);
  return static_cast<int32_t>(zem::format(out, size, pattern, args...));
}

// The line splitter behind zemk_str_find_eol; see there.
char* pm_str_find_eol(const char* text, int32_t length, int32_t* line_length, int32_t* kind);

// out := text with the first occurrence of find replaced by replacement (a copy of text when find does
// not occur), cut to size bytes and terminated.
void pm_str_replace_first(char* out, size_t size, const char* text, const char* find,
                          const char* replacement);

}  // namespace zem
