// The drive-and-path mapping that every file call of the platform goes through.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "pm/files.h"

namespace pm::files {

constexpr int kDriveCount = 26;
constexpr int kDriveC = 3;

// A path of this system taken apart: a drive (1 = A) and the names below its root, "." and ".."
// resolved, each name that exists in the case in which it exists.
struct Path {
  int drive = 0;
  std::vector<std::string> names;

  bool at_root() const { return names.empty(); }
  // "C:\work\notes"
  std::string text() const;
};

// The lock that every call holds while it reads or changes the drives.
std::unique_lock<std::mutex> lock_drives();

// Resolves path against the drives and their current directories. An empty path is the current
// directory. The lock must be held. Gives NO_ERROR, ERROR_INVALID_DRIVE or ERROR_FILENAME_EXCED_RANGE.
APIRET resolve(const char* path, Path& out);

// The host's path of a resolved path. The lock must be held.
std::string host_path(const Path& path);

// Compares two names without regard to the case of ASCII letters, as every lookup does.
bool same_name(const char* a, const char* b);

// Matches a name against a search pattern: "*", "?", other characters without regard to case, and a
// trailing ".*" that also matches a name without a dot.
bool matches_pattern(const char* name, const char* pattern);

// Runs f, turning any exception into ERROR_NOT_ENOUGH_MEMORY: nothing escapes the platform.
template <class F>
APIRET guarded(F&& f) {
  try {
    return f();
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace pm::files
