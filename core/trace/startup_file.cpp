// Full paths of the files that the library keeps in the start-up directory.
#include "core/trace/startup_file.h"

#include <cstdio>
#include <cstring>

#include "core/files/file_system.h"
#include "core/files/startup_dir.h"
#include "pm/files.h"

namespace zem {

namespace {

// A name with a drive, or one from the root of the current drive.
bool is_full(const char* name) { return name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':'); }

}  // namespace

bool startup_path(const char* name, char* out, size_t cap) {
  // The path is put together as this system names files, so that the host's path comes from the one
  // mapping of drives and names that every file access goes through.
  const char* dir = fsys_startup_directory();
  char path[kPathRoom + kPathRoom];
  int written = 0;
  if (is_full(name) || !dir || !*dir) {
    written = std::snprintf(path, sizeof path, "%s", name);
  } else {
    const size_t length = std::strlen(dir);
    const bool has_separator = dir[length - 1] == '\\' || dir[length - 1] == '/';
    written = std::snprintf(path, sizeof path, "%s%s%s", dir, has_separator ? "" : "\\", name);
  }
  if (written < 0 || static_cast<size_t>(written) >= sizeof path || cap > UINT32_MAX) return false;
  return pm_host_path(path, out, static_cast<ULONG>(cap)) != 0;
}

}  // namespace zem
