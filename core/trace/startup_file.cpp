// Full paths of the files that the library keeps in the start-up directory.
#include "core/trace/startup_file.h"

#include <cstdio>
#include <cstring>

#include "core/files/startup_dir.h"

namespace zem {

bool startup_path(const char* name, char* out, size_t cap) {
  const char* dir = fsys_startup_dir();
  int written = 0;
  if (name[0] == '/' || !dir || !*dir) {
    written = std::snprintf(out, cap, "%s", name);
  } else {
    const size_t len = std::strlen(dir);
    const bool has_slash = dir[len - 1] == '/' || dir[len - 1] == '\\';
    written = std::snprintf(out, cap, "%s%s%s", dir, has_slash ? "" : "/", name);
  }
  return written >= 0 && static_cast<size_t>(written) < cap;
}

}  // namespace zem
