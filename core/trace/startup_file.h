// Full paths of the files that the library keeps in the start-up directory: the trace and the
// message texts.
#pragma once

#include <cstddef>

namespace zem {

// Writes the full path of name in the start-up directory into out (cap bytes); a name that is already
// a full path stands as it is. Names are found as every file access of the library finds them:
// without regard to case when they do not exist as written. FALSE when the path does not fit or its
// drive does not exist.
bool startup_path(const char* name, char* out, size_t cap);

}  // namespace zem
