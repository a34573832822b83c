// Drives, their current directories, and the mapping of paths onto the host's files.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "paths.h"

namespace pm::files {

namespace {

struct Drive {
  std::string root;  // the host directory, without a trailing slash ("" for the host's root)
  bool exists = false;
  std::vector<std::string> current;  // the names of its current directory below its root
};

struct Drives {
  Drive drive[kDriveCount + 1];  // 1 = A
  int current = kDriveC;
};

std::mutex drives_mutex;

std::vector<std::string> split_host(const std::string& path) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) names.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

bool is_host_dir(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "/" : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ZEM_DRIVES=D=/some/dir:E=/other/dir. C: is always the host's root; an entry whose directory does not
// exist is left out.
void add_configured_drives(Drives& drives) {
  const char* spec = std::getenv("ZEM_DRIVES");
  if (!spec) return;
  std::string text = spec;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(':', at);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(at, end - at);
    at = end + 1;
    if (entry.size() < 3 || entry[1] != '=') continue;
    const char letter = entry[0];
    int n = 0;
    if (letter >= 'A' && letter <= 'Z') n = letter - 'A' + 1;
    if (letter >= 'a' && letter <= 'z') n = letter - 'a' + 1;
    if (n == 0 || n == kDriveC) continue;
    char real[PATH_MAX];
    if (!::realpath(entry.c_str() + 2, real) || !is_host_dir(real)) continue;
    Drive& d = drives.drive[n];
    d.root = std::strcmp(real, "/") == 0 ? "" : real;
    d.exists = true;
    d.current.clear();
  }
}

Drives& drives() {
  static Drives* table = [] {
    auto* t = new Drives;
    t->drive[kDriveC].exists = true;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) t->drive[kDriveC].current = split_host(cwd);
    add_configured_drives(*t);
    return t;
  }();
  return *table;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

int drive_of_letter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}

// The name as it is spelt in the host directory dir: exactly, else the first entry that differs only
// in case; empty when there is none.
std::string find_name(const std::string& dir, const std::string& name) {
  struct stat st;
  const std::string exact = dir + "/" + name;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return {};
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    if (same_name(e->d_name, name.c_str())) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

APIRET enter_current(Drives& table, int n) {
  Drive& d = table.drive[n];
  if (::chdir(host_path(Path{n, d.current}).c_str()) == 0) return NO_ERROR;
  // Its directory is gone: the drive's root stands in.
  if (::chdir(host_path(Path{n, {}}).c_str()) != 0) return ERROR_INVALID_DRIVE;
  d.current.clear();
  return NO_ERROR;
}

}  // namespace

std::string Path::text() const {
  std::string s;
  s += static_cast<char>('A' + drive - 1);
  s += ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) s += '\\';
    s += names[i];
  }
  return s;
}

std::unique_lock<std::mutex> lock_drives() { return std::unique_lock<std::mutex>(drives_mutex); }

bool same_name(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    if (x == 0) return true;
  }
}

APIRET resolve(const char* path, Path& out) {
  Drives& table = drives();
  const char* p = path ? path : "";
  out.drive = table.current;
  if (p[0] && p[1] == ':') {
    out.drive = drive_of_letter(p[0]);
    if (out.drive == 0) return ERROR_INVALID_DRIVE;
    p += 2;
  }
  const Drive& d = table.drive[out.drive];
  if (!d.exists) return ERROR_INVALID_DRIVE;
  out.names.clear();
  if (!is_separator(*p)) out.names = d.current;
  bool exists = true;  // whether every name so far exists, so that the next one is worth looking up
  while (*p) {
    while (is_separator(*p)) ++p;
    const char* end = p;
    while (*end && !is_separator(*end)) ++end;
    std::string name(p, static_cast<size_t>(end - p));
    p = end;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!out.names.empty()) out.names.pop_back();
      exists = true;
      continue;
    }
    if (exists) {
      const std::string found = find_name(host_path(out), name);
      if (found.empty()) {
        exists = false;
      } else {
        name = found;
      }
    }
    out.names.push_back(std::move(name));
  }
  if (out.text().size() >= CCHMAXPATH) return ERROR_FILENAME_EXCED_RANGE;
  return NO_ERROR;
}

std::string host_path(const Path& path) {
  std::string s = drives().drive[path.drive].root;
  for (const std::string& name : path.names) {
    s += '/';
    s += name;
  }
  if (s.empty()) s = "/";
  return s;
}

}  // namespace pm::files

using namespace pm::files;

PM_API APIRET DosQueryCurrentDisk(PULONG drive, PULONG drive_map) {
  return guarded([&]() -> APIRET {
    auto lock = lock_drives();
    Drives& table = drives();
    if (drive) *drive = static_cast<ULONG>(table.current);
    if (drive_map) {
      ULONG map = 0;
      for (int n = 1; n <= kDriveCount; ++n) {
        if (table.drive[n].exists) map |= 1u << (n - 1);
      }
      *drive_map = map;
    }
    return NO_ERROR;
  });
}

PM_API APIRET DosSetDefaultDisk(ULONG drive) {
  return guarded([&]() -> APIRET {
    auto lock = lock_drives();
    Drives& table = drives();
    if (drive < 1 || drive > kDriveCount || !table.drive[drive].exists) return ERROR_INVALID_DRIVE;
    const int n = static_cast<int>(drive);
    const APIRET rc = enter_current(table, n);
    if (rc == NO_ERROR) table.current = n;
    return rc;
  });
}

PM_API APIRET DosQueryCurrentDir(ULONG drive, PBYTE buffer, PULONG length) {
  return guarded([&]() -> APIRET {
    if (!length) return ERROR_INVALID_PARAMETER;
    auto lock = lock_drives();
    Drives& table = drives();
    const int n = drive == 0 ? table.current : static_cast<int>(drive);
    if (n < 1 || n > kDriveCount || !table.drive[n].exists) return ERROR_INVALID_DRIVE;
    const std::string text = Path{n, table.drive[n].current}.text().substr(3);
    if (!buffer || *length < text.size() + 1) {
      *length = static_cast<ULONG>(text.size() + 1);
      return ERROR_BUFFER_OVERFLOW;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return NO_ERROR;
  });
}

PM_API APIRET DosSetCurrentDir(PCSZ path) {
  return guarded([&]() -> APIRET {
    auto lock = lock_drives();
    Path resolved;
    if (const APIRET rc = resolve(path, resolved)) return rc;
    const std::string host = host_path(resolved);
    if (!is_host_dir(host)) return ERROR_PATH_NOT_FOUND;
    Drives& table = drives();
    if (resolved.drive == table.current && ::chdir(host.c_str()) != 0) return ERROR_ACCESS_DENIED;
    table.drive[resolved.drive].current = std::move(resolved.names);
    return NO_ERROR;
  });
}

PM_API APIRET DosQueryPathInfo(PCSZ path, ULONG level, PVOID buffer, ULONG length) {
  return guarded([&]() -> APIRET {
    if (level != FIL_QUERYFULLNAME) return ERROR_INVALID_LEVEL;
    if (!buffer) return ERROR_INVALID_PARAMETER;
    auto lock = lock_drives();
    Path resolved;
    if (const APIRET rc = resolve(path, resolved)) return rc;
    const std::string text = resolved.text();
    if (text.size() + 1 > length) return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return NO_ERROR;
  });
}

PM_API BOOL pm_host_path(PCSZ path, PSZ buffer, ULONG size) {
  const APIRET rc = guarded([&]() -> APIRET {
    if (!buffer) return ERROR_INVALID_PARAMETER;
    auto lock = lock_drives();
    Path resolved;
    if (const APIRET r = resolve(path, resolved)) return r;
    const std::string host = host_path(resolved);
    if (host.size() + 1 > size) return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buffer, host.c_str(), host.size() + 1);
    return NO_ERROR;
  });
  return rc == NO_ERROR;
}
