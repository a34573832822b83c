// File search: the entries of one directory that match a pattern, handed out a few at a time.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "paths.h"

namespace pm::files {

namespace {

struct Entry {
  std::string name;
  ULONG attributes = 0;
  struct stat st = {};
};

struct Search {
  std::vector<Entry> entries;
  size_t next = 0;
};

constexpr ULONG kSelectiveAttributes = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
constexpr size_t kMaxName = 255;

std::mutex searches_mutex;
std::map<HDIR, std::unique_ptr<Search>> searches;
HDIR next_handle = 2;

ULONG attributes_of(const std::string& name, const struct stat& st) {
  ULONG a = FILE_NORMAL;
  if (S_ISDIR(st.st_mode)) a |= FILE_DIRECTORY;
  if (name[0] == '.' && name != "." && name != "..") a |= FILE_HIDDEN;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_READONLY;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) a |= FILE_SYSTEM;
  return a;
}

void to_pm_time(time_t t, FDATE& date, FTIME& time) {
  struct tm tm;
  date = {};
  time = {};
  if (!::localtime_r(&t, &tm) || tm.tm_year < 80) return;
  date.day = static_cast<USHORT>(tm.tm_mday);
  date.month = static_cast<USHORT>(tm.tm_mon + 1);
  date.year = static_cast<USHORT>(std::min(tm.tm_year - 80, 127));
  time.twosecs = static_cast<USHORT>(tm.tm_sec / 2);
  time.minutes = static_cast<USHORT>(tm.tm_min);
  time.hours = static_cast<USHORT>(tm.tm_hour);
}

size_t entry_size(const Entry& e) {
  const size_t raw = offsetof(FILEFINDBUF3, achName) + e.name.size() + 1;
  constexpr size_t align = alignof(FILEFINDBUF3);
  return (raw + align - 1) / align * align;
}

// Copies as many of the search's next entries as fit, up to *count of them.
APIRET fill(Search& search, PVOID buffer, ULONG length, PULONG count) {
  if (!buffer || !count || *count == 0) return ERROR_INVALID_PARAMETER;
  if (search.next >= search.entries.size()) return ERROR_NO_MORE_FILES;
  auto* out = static_cast<char*>(buffer);
  size_t used = 0;
  ULONG given = 0;
  FILEFINDBUF3* previous = nullptr;
  while (given < *count && search.next < search.entries.size()) {
    const Entry& e = search.entries[search.next];
    const size_t size = entry_size(e);
    if (used + size > length) break;
    auto* f = reinterpret_cast<FILEFINDBUF3*>(out + used);
    std::memset(f, 0, size);
    to_pm_time(e.st.st_ctime, f->fdateCreation, f->ftimeCreation);
    to_pm_time(e.st.st_atime, f->fdateLastAccess, f->ftimeLastAccess);
    to_pm_time(e.st.st_mtime, f->fdateLastWrite, f->ftimeLastWrite);
    const auto bytes = static_cast<unsigned long long>(e.st.st_size);
    f->cbFile = static_cast<ULONG>(std::min<unsigned long long>(bytes, 0xFFFFFFFFull));
    f->cbFileAlloc = static_cast<ULONG>(std::min<unsigned long long>(e.st.st_blocks * 512ull, 0xFFFFFFFFull));
    f->attrFile = e.attributes;
    f->cchName = static_cast<UCHAR>(e.name.size());
    std::memcpy(f->achName, e.name.c_str(), e.name.size() + 1);
    if (previous)
      previous->oNextEntryOffset =
          static_cast<ULONG>(reinterpret_cast<char*>(f) - reinterpret_cast<char*>(previous));
    previous = f;
    used += size;
    ++given;
    ++search.next;
  }
  if (given == 0) return ERROR_BUFFER_OVERFLOW;
  *count = given;
  return NO_ERROR;
}

// Reads the matching entries of the directory that spec names, sorted by name.
APIRET collect(const char* spec, ULONG attributes, std::vector<Entry>& entries) {
  const char* last = spec;
  for (const char* p = spec; *p; ++p) {
    if (*p == '\\' || *p == '/' || (p == spec + 1 && *p == ':')) last = p + 1;
  }
  const std::string directory(spec, static_cast<size_t>(last - spec));
  const std::string pattern = last;
  std::string host;
  bool at_root = false;
  {
    auto lock = lock_drives();
    Path resolved;
    if (const APIRET rc = resolve(directory.c_str(), resolved))
      return rc == ERROR_INVALID_DRIVE ? rc : ERROR_PATH_NOT_FOUND;
    host = host_path(resolved);
    at_root = resolved.at_root();
  }
  DIR* dir = ::opendir(host.c_str());
  if (!dir) return ERROR_PATH_NOT_FOUND;
  while (const dirent* d = ::readdir(dir)) {
    Entry e;
    e.name = d->d_name;
    if (e.name.size() > kMaxName) continue;
    if (at_root && (e.name == "." || e.name == "..")) continue;
    if (!matches_pattern(e.name.c_str(), pattern.c_str())) continue;
    const std::string full = (host == "/" ? "" : host) + "/" + e.name;
    if (::stat(full.c_str(), &e.st) != 0 && ::lstat(full.c_str(), &e.st) != 0) continue;
    e.attributes = attributes_of(e.name, e.st);
    if ((e.attributes & kSelectiveAttributes & ~attributes) != 0) continue;
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return NO_ERROR;
}

}  // namespace

bool matches_pattern(const char* name, const char* pattern) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Greedy match that goes back to the last star: time proportional to name times pattern.
  const char* n = name;
  const char* p = pattern;
  const char* star = nullptr;
  const char* star_name = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      star_name = n;
    } else if (*p && (*p == '?' || lower(*p) == lower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++star_name;
    } else {
      break;
    }
  }
  while (*p == '*') ++p;
  if (!*n && !*p) return true;
  // "name.*" also finds the name without any extension.
  const size_t len = std::strlen(pattern);
  if (len >= 2 && std::strcmp(pattern + len - 2, ".*") == 0 && !std::strchr(name, '.')) {
    const std::string stem(pattern, len - 2);
    return matches_pattern(name, stem.c_str());
  }
  return false;
}

}  // namespace pm::files

using namespace pm::files;

PM_API APIRET DosFindFirst(PCSZ spec, PHDIR dir, ULONG attributes, PVOID buffer, ULONG length, PULONG count,
                           ULONG level) {
  return guarded([&]() -> APIRET {
    if (level != FIL_STANDARD) return ERROR_INVALID_LEVEL;
    if (!spec || !dir || !buffer || !count || *count == 0) return ERROR_INVALID_PARAMETER;
    auto search = std::make_unique<Search>();
    if (const APIRET rc = collect(spec, attributes, search->entries)) return rc;
    if (search->entries.empty()) return ERROR_NO_MORE_FILES;
    if (const APIRET rc = fill(*search, buffer, length, count)) return rc;
    std::lock_guard<std::mutex> lock(searches_mutex);
    HDIR handle = *dir;
    if (handle != HDIR_CREATE && handle != HDIR_SYSTEM && !searches.count(handle))
      return ERROR_INVALID_HANDLE;
    if (handle == HDIR_CREATE) {
      while (next_handle < 2 || next_handle == HDIR_CREATE || searches.count(next_handle)) ++next_handle;
      handle = next_handle++;
    }
    searches[handle] = std::move(search);
    *dir = handle;
    return NO_ERROR;
  });
}

PM_API APIRET DosFindNext(HDIR dir, PVOID buffer, ULONG length, PULONG count) {
  return guarded([&]() -> APIRET {
    std::lock_guard<std::mutex> lock(searches_mutex);
    const auto it = searches.find(dir);
    if (it == searches.end()) return ERROR_INVALID_HANDLE;
    return fill(*it->second, buffer, length, count);
  });
}

PM_API APIRET DosFindClose(HDIR dir) {
  return guarded([&]() -> APIRET {
    std::lock_guard<std::mutex> lock(searches_mutex);
    return searches.erase(dir) ? NO_ERROR : ERROR_INVALID_HANDLE;
  });
}
