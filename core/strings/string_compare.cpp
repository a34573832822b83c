// Wildcard matching and comparison without regard to case.
#include "core/strings/ascii.h"
#include "core/upcalls.h"
#include "zem/slist.h"

// Settles wildcard matches with a NULL or empty side before the matcher is called, and orders
// strings by their upper-cased ASCII bytes.
BOOLEAN zemv_str_match(const char* string, const char* pattern, BOOLEAN case_sensitive) {
  const bool no_string = !string || !*string;
  const bool no_pattern = !pattern || !*pattern;
  if (no_string || no_pattern) return no_string && no_pattern;
  return pm_str_match(string, pattern, case_sensitive);
}

int32_t zemv_str_compare_ignoring_case(const char* a, const char* b) {
  // Signed, so bytes from 0x80 up sort before the ASCII characters and even before the terminator.
  const auto upper = [](char c) { return static_cast<signed char>(zem::ascii_upper(c)); };
  for (;; ++a, ++b) {
    const signed char x = upper(*a), y = upper(*b);
    if (x != y || x == 0) return x - y;
  }
}
