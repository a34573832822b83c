// Small routines on texts in place.
#include "window/strings/text_routines.h"

#include <cstring>

#include "core/strings/ascii.h"

namespace zem {

namespace {

// Edits and scans NUL-terminated texts in the caller's own memory; the tokenizer alone keeps state
// between calls, in token_cursor.
constexpr size_t kTabWidth = 8;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

char* token_cursor = nullptr;

}  // namespace

char* pm_str_upper(char* text) {
  for (char* p = text; *p; ++p) *p = ascii_upper(*p);
  return text;
}

char* pm_str_lower(char* text) {
  for (char* p = text; *p; ++p) *p = ascii_lower(*p);
  return text;
}

int32_t pm_str_compare_lower(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Bytes from 0x80 up count as negative and sort before ASCII: 0xE4 is -28, so "a" (97) against
    // it gives 125.
    const auto x = static_cast<signed char>(ascii_lower(*a)), y = static_cast<signed char>(ascii_lower(*b));
    if (x != y || x == 0) return x - y;
  }
}

char* pm_str_next_token(char* text) {
  char* p = text ? text : token_cursor;
  if (!p) return nullptr;
  while (is_blank(*p)) ++p;
  if (!*p) {
    token_cursor = nullptr;
    return nullptr;
  }
  char* start = p;
  while (*p && !is_blank(*p)) ++p;
  // Steps past the NUL it writes; at the end of the text the cursor stays on the final NUL, so the
  // next call finds nothing. The text must stay alive and writable between calls.
  if (*p) *p++ = '\0';
  token_cursor = p;
  return start;
}

BOOLEAN pm_dir_add_wildcard(char* dir, size_t size, const char* extension) {
  const size_t length = std::strlen(dir);
  const char* ext = extension && *extension ? extension : "*";
  // Three characters for "\*.", then the extension and the NUL: a directory of 4 characters
  // without an extension needs 4 + 3 + 1 + 1 = 9 bytes.
  const size_t needed = length + 3 + std::strlen(ext) + 1;
  if (needed > size) return FALSE;
  std::snprintf(dir + length, size - length, "\\*.%s", ext);
  return TRUE;
}

void pm_name_cut_dot(char* name) {
  const size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] == '.') name[length - 1] = '\0';
}

void pm_str_at_to_blank(char* text) {
  if (!*text) return;
  if (char* at = std::strchr(text + 1, '@')) *at = ' ';
}

const char* pm_str_skip_blanks(const char* text) {
  if (!*text) return text;
  const char* p = text + 1;
  while (is_blank(*p)) ++p;
  return p;
}

BOOLEAN pm_read_line(FILE* stream, char* line, size_t size) {
  if (size == 0) return FALSE;
  size_t at = 0;
  int c = std::fgetc(stream);
  if (c == EOF) return FALSE;
  for (; c != EOF && c != '\n'; c = std::fgetc(stream)) {
    // Characters beyond the room are still read, so the next call starts at the next line.
    if (at + 1 < size) line[at++] = static_cast<char>(c);
  }
  if (at > 0 && line[at - 1] == '\r') --at;
  line[at] = '\0';
  return TRUE;
}

void pm_expand_leading_tabs(char* text, size_t size) {
  size_t length = std::strlen(text);
  for (size_t at = 0; at < length && is_blank(text[at]); ++at) {
    if (text[at] != '\t') continue;
    // A tab at column 2 becomes 6 blanks and ends at column 8.
    const size_t blanks = kTabWidth - at % kTabWidth;
    if (length + blanks - 1 + 1 > size) return;
    // Moves the tail together with its NUL, which is why the count is length - at.
    std::memmove(text + at + blanks, text + at + 1, length - at);
    std::memset(text + at, ' ', blanks);
    length += blanks - 1;
    at += blanks - 1;
  }
}

}  // namespace zem
