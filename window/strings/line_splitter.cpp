// Splitting a text into lines at CR, LF, CR LF or LF CR, one line a call.
#include <cstring>

#include "window/strings/text_utilities.h"
#include "zem/slist.h"

namespace zem {

namespace {

// One text at a time, for the process.
struct Splitter {
  const char* text = nullptr;
  int32_t length = 0;
  int32_t position = 0;
  char form[2] = {};  // the text's own line end, once the first one is met
  int32_t form_length = 0;
};

Splitter splitter;

bool is_line_end(char c) { return c == '\r' || c == '\n'; }
char other_end(char c) { return c == '\r' ? '\n' : '\r'; }

bool pair_follows(const Splitter& s, char c) {
  return s.position + 1 < s.length && s.text[s.position + 1] == other_end(c);
}

// Steps over the line end at the position, leaving the position on its last character; how it ended.
int32_t step_over_line_end(Splitter& s) {
  const char c = s.text[s.position];
  if (s.form_length == 0) {
    s.form[0] = c;
    s.form_length = 1;
    if (pair_follows(s, c)) {
      s.form[1] = other_end(c);
      s.form_length = 2;
      ++s.position;
    }
    return 0;
  }
  if (s.length - s.position >= s.form_length &&
      std::memcmp(s.text + s.position, s.form, s.form_length) == 0) {
    s.position += s.form_length - 1;
    return 0;
  }
  if (pair_follows(s, c)) ++s.position;
  return 1;
}

}  // namespace

char* pm_str_find_eol(const char* text, int32_t length, int32_t* line_length, int32_t* kind) {
  Splitter& s = splitter;
  if (text) {
    if (length < 0) return nullptr;
    s = Splitter{text, length, 0, {}, 0};
  } else {
    if (!s.text || s.position >= s.length) return nullptr;
    ++s.position;
  }
  const int32_t start = s.position;
  int32_t how = 2;
  while (s.position < s.length) {
    if (is_line_end(s.text[s.position])) {
      if (line_length) *line_length = s.position - start;
      how = step_over_line_end(s);
      break;
    }
    ++s.position;
  }
  if (how == 2 && line_length) *line_length = s.length - start;
  if (kind) *kind = how;
  return const_cast<char*>(s.text + start);
}

}  // namespace zem

char* zemk_str_find_eol(char* text, int32_t length, int32_t* line_length, int32_t* kind) {
  return zem::pm_str_find_eol(text, length, line_length, kind);
}
