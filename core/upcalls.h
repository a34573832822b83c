// The calls that core services make upward, into the window system and graphics, on one page. Each is
// defined by the folder named above it; everything else that core calls upward is exported and
// declared in include/zem/.
#pragma once

#include "zem/base.h"

// window/

// Wildcard match of a whole text ("*", "?", "\" quoting the next character); case_sensitive FALSE
// compares ASCII letters without regard to case.
BOOLEAN pm_str_match(const char* text, const char* pattern, BOOLEAN case_sensitive);

// Splits path in place into drive, directory, name and extension; each output may be NULL.
void pm_path_split(char* path, char** drive, char** directory, char** name, char** extension);

// graphics/
