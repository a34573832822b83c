// Formatting patterns, path splitting and replacing.
#include "window/strings/text_utilities.h"

#include <cstdio>
#include <cstring>

namespace zem {

namespace {

// The characters that end a conversion.
bool ends_conversion(char c) { return c != '\0' && std::strchr("%EGOXcdefginopsux", c) != nullptr; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The empty parts of a split path and its root directory, shared by every split.
char empty_part[1];
char root_part[2] = "\\";

}  // namespace

// Drops "F" only between a "%" and the character that ends its conversion: "F%Fs" becomes "F%s".
// In "%%" the second sign ends the conversion, so text after it is copied as it stands. A null
// format gives an empty text.
void pm_strip_far_size(char* out, size_t size, const char* format) {
  if (size == 0) return;
  size_t at = 0;
  bool in_conversion = false;
  for (const char* p = format ? format : ""; *p && at + 1 < size; ++p) {
    if (in_conversion) {
      if (*p == 'F') continue;
      in_conversion = !ends_conversion(*p);
    } else if (*p == '%') {
      in_conversion = true;
    }
    out[at++] = *p;
  }
  out[at] = '\0';
}

// A null find gives a plain copy, while an empty one matches at the start and puts replacement in
// front. out must not overlap the texts it is built from.
void pm_str_replace_first(char* out, size_t size, const char* text, const char* find,
                          const char* replacement) {
  const char* found = find ? std::strstr(text, find) : nullptr;
  if (!found) {
    std::snprintf(out, size, "%s", text);
    return;
  }
  std::snprintf(out, size, "%.*s%s%s", static_cast<int>(found - text), text, replacement,
                found + std::strlen(find));
}

}  // namespace zem

// Cuts path in place, so the parts live as long as it does; empty parts and the root point to
// shared storage and must not be written to. "c:/os2/a.b.c" gives drive "c", directory "\os2",
// name "a.b.c" and extension "b.c": the name keeps its extension, which starts after the first
// dot.
void pm_path_split(char* path, char** drive, char** directory, char** name, char** extension) {
  using namespace zem;
  for (char* p = path; *p; ++p) {
    if (*p == '/') *p = '\\';
  }
  char* rest = path;
  char* drive_part = empty_part;
  if (is_letter(path[0]) && path[1] == ':') {
    path[1] = '\0';
    drive_part = path;
    rest = path + 2;
  }
  char* directory_part = empty_part;
  char* name_part = rest;
  char* last = std::strrchr(rest, '\\');
  if (last == rest) {
    directory_part = root_part;
    name_part = rest + 1;
  } else if (last) {
    *last = '\0';
    directory_part = rest;
    name_part = last + 1;
  }
  if (!*name_part) name_part = empty_part;
  char* dot = std::strchr(name_part, '.');
  if (drive) *drive = drive_part;
  if (directory) *directory = directory_part;
  if (name) *name = name_part;
  if (extension) *extension = dot ? dot + 1 : empty_part;
}
