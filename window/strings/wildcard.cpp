// The wildcard matcher behind zemv_str_match.
#include "core/strings/ascii.h"
#include "core/upcalls.h"

namespace {

char fold(char c, bool case_sensitive) { return case_sensitive ? c : zem::ascii_lower(c); }

// The length of the pattern token at p: a quoted character takes two.
int token_length(const char* p) { return *p == '\\' ? 2 : 1; }

bool token_matches(const char* p, char c, bool case_sensitive) {
  if (*p == '?') return true;
  const char literal = *p == '\\' ? p[1] : *p;
  return fold(literal, case_sensitive) == fold(c, case_sensitive);
}

// A lone backslash at the end makes a pattern that matches nothing.
bool ends_in_lone_backslash(const char* p) {
  while (*p) {
    if (*p == '\\' && !p[1]) return true;
    p += token_length(p);
  }
  return false;
}

}  // namespace

// Greedy: each star first takes nothing, and a mismatch goes back to the last star, which takes one
// character more. Stars before the last one never need to take more, so the time is proportional to
// the text's length times the pattern's.
BOOLEAN pm_str_match(const char* text, const char* pattern, BOOLEAN case_sensitive) {
  if (ends_in_lone_backslash(pattern)) return FALSE;
  const char* t = text;
  const char* p = pattern;
  const char* star = nullptr;
  const char* star_text = nullptr;
  while (*t) {
    if (*p == '*') {
      star = p++;
      star_text = t;
    } else if (*p && token_matches(p, *t, case_sensitive)) {
      p += token_length(p);
      ++t;
    } else if (star) {
      p = star + 1;
      t = ++star_text;
    } else {
      return FALSE;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}
