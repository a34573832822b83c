// The command-line file list: the program's arguments, expanded against the file system at start-up.
#pragma once

#include "zem/fsys.h"

namespace zem {

// Builds the list from the arguments after the program's name; called once by the start-up.
void app_cmdline_parse(int32_t argc, char** argv);

// Empties the list; called by the shut-down.
void app_cmdline_free();

// Fills spec's name and type from an entry of the list; NULL, after the "too long" error box, when
// the entry does not fit the name.
FILE_SPEC* pm_arg_to_file_spec(FILE_SPEC* spec, const char* text);

}  // namespace zem
