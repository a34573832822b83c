// Small routines on texts in place: casing, comparing, tokens, names and lines.
#pragma once

#include <cstddef>
#include <cstdio>

#include "zem/base.h"

namespace zem {

// Upper- or lower-cases the ASCII letters of text in place; gives text.
char* pm_str_upper(char* text);
char* pm_str_lower(char* text);

// Compares a and b by the lower case of their bytes read as signed characters: negative, 0 or positive.
int32_t pm_str_compare_lower(const char* a, const char* b);

// Like strtok at blanks and tabs: with a text, its first run of other characters; with NULL, the next
// run of the same text. The run is ended in place with a NUL. NULL when none is left. One text at a
// time in the process.
char* pm_str_next_token(char* text);

// Appends "\*.extension" ("\*.*" without an extension) to a directory text of size bytes; FALSE, the
// text unchanged, when it would not fit.
BOOLEAN pm_dir_add_wildcard(char* dir, size_t size, const char* extension);

// Cuts one trailing "." from a name.
void pm_name_cut_dot(char* name);

// Turns the first "@" after the first character into a blank.
void pm_str_at_to_blank(char* text);

// The first character from the second one on that is neither a blank nor a tab.
const char* pm_str_skip_blanks(const char* text);

// Reads one line of stream into line (size bytes), without its line end; FALSE at the end of the stream.
// The rest of a line longer than the buffer is dropped.
BOOLEAN pm_read_line(FILE* stream, char* line, size_t size);

// Expands the leading tabs of text to blanks up to the next multiple of 8, keeping the whole within
// size bytes (a tab that would not fit stays).
void pm_expand_leading_tabs(char* text, size_t size);

}  // namespace zem
