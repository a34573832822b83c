// Full paths of the files that the library keeps in the start-up directory: the trace and the
// message texts.
#pragma once

#include <cstddef>

namespace zem {

// Writes the full path of name in the start-up directory into out (cap bytes); a name that is already
// a full path stands as it is. FALSE when the path does not fit.
bool startup_path(const char* name, char* out, size_t cap);

}  // namespace zem
