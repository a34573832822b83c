// Lists of the files of the current directory, and the expansion of a wildcard path.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/files/file_system.h"
#include "core/upcalls.h"
#include "pm/files.h"
#include "zem/slist.h"

namespace zem {

namespace {

constexpr Unit kUnit{"kfsys"};
constexpr Report kTypeTooLong = kUnit.error(kSizeTooBig, 208);

constexpr size_t kTypeRoom = 6;
constexpr size_t kExpandedDirRoom = 258;

// The type of a name: the text after the first dot that follows its first characters other than dots.
const char* type_of(const char* name) {
  while (*name == '.') ++name;
  while (*name && *name != '.') ++name;
  return *name ? name + 1 : name;
}

struct Search {
  ULONG attributes;
  bool with_dirs;
  bool dirs_only;
  const char* type;
  const char* pattern;

  bool wants(const FILEFINDBUF3& found) const {
    const bool is_dir = (found.attrFile & FILE_DIRECTORY) != 0;
    if (is_dir && !with_dirs) return false;
    if (!is_dir && dirs_only) return false;
    if (*pattern && !zemv_str_match(found.achName, pattern, FALSE)) return false;
    if (!is_dir && *type && zemv_str_compare_ignoring_case(type, type_of(found.achName)) != 0) return false;
    return true;
  }
};

// Adds every entry of the current directory that the search wants; false when memory ran out.
bool add_entries(SLIST* list, const Search& search) {
  HDIR handle = HDIR_CREATE;
  FILEFINDBUF3 found;
  ULONG count = 1;
  bool ok = true;
  for (APIRET rc =
           DosFindFirst("*.*", &handle, search.attributes, &found, sizeof found, &count, FIL_STANDARD);
       rc == NO_ERROR && ok; rc = DosFindNext(handle, &found, sizeof found, &count)) {
    if (search.wants(found)) ok = zemv_slist_add_sorted(list, found.achName, 0, FALSE, FALSE);
    count = 1;
  }
  DosFindClose(handle);
  return ok;
}

// Appends "X:" for every drive that can be made current.
bool add_drives(SLIST* list) {
  const DirectoryScope back;
  for (int32_t drive = 0; drive < 26; ++drive) {
    fsys_drive_set(drive);
    if (fsys_drive_get() != drive) continue;
    const char name[3] = {static_cast<char>('A' + drive), ':', '\0'};
    if (!zemv_slist_add_at_elt(list, nullptr, name, 0)) return false;
  }
  return true;
}

bool has_wildcard(const char* path) { return std::strpbrk(path, "*?") != nullptr; }

// The current drive as its letter.
char fsys_current_drive_letter() { return static_cast<char>('A' + fsys_drive_get()); }

// Makes the drive of letter current; false when it is not there.
bool fsys_set_drive_letter(char letter) {
  const int32_t wanted = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (wanted < 0 || wanted >= 26) return false;
  fsys_drive_set(wanted);
  return fsys_current_drive_letter() == 'A' + wanted;
}

}  // namespace

SLIST* fsys_expand_file_list(const char* path, char* dir_out) {
  Owned<char> copy(copy_string(path));
  if (!copy) return nullptr;
  char* drive = nullptr;
  char* directory = nullptr;
  char* name = nullptr;
  pm_path_split(copy.get(), &drive, &directory, &name, nullptr);
  if (!*name) return nullptr;

  const DirectoryScope back_to_drive;
  if (std::isalpha(static_cast<unsigned char>(*drive))) {
    *drive = static_cast<char>(std::toupper(static_cast<unsigned char>(*drive)));
    fsys_drive_set(*drive - 'A');
    // A drive that is not there must not be listed as the one that is current.
    if (fsys_drive_get() != *drive - 'A') return nullptr;
  }
  const DirectoryScope back_to_directory;
  if (*directory) {
    DIRECTORY dir;
    if (!zemk_fsys_convert_str_to_dir(directory, &dir) || !zemk_fsys_set_dir(&dir)) return nullptr;
  }
  SLIST* list = zemk_fsys_list_files("", name, FALSE);
  char listed[kPathRoom];
  if (!list || !fsys_get_cwd(listed, sizeof listed)) {
    zemv_slist_destroy(list);
    return nullptr;
  }
  const size_t length = std::strlen(listed);
  const char* separator = length > 0 && listed[length - 1] == '\\' ? "" : "\\";
  // A directory whose path cannot be written whole is not listed: a cut path would name another one.
  if (std::snprintf(dir_out, kExpandedDirRoom, "%s%s", listed, separator) >=
      static_cast<int>(kExpandedDirRoom)) {
    zemv_slist_destroy(list);
    dir_out[0] = '\0';
    return nullptr;
  }
  return list;
}

int32_t fsys_path_classify(const char* path) {
  if (has_wildcard(path)) return 2;
  Owned<char> copy(copy_string(path));
  if (!copy) return 0;
  char* drive = nullptr;
  char* directory = nullptr;
  char* name = nullptr;
  pm_path_split(copy.get(), &drive, &directory, &name, nullptr);
  if (*name == '.' || (!*directory && !*name) || *directory == '\\') return 0;

  const DirectoryScope back;
  if (*drive && !fsys_set_drive_letter(*drive)) return 3;
  if (*directory && DosSetCurrentDir(directory) != NO_ERROR) return 3;
  return DosSetCurrentDir(name) == NO_ERROR ? 0 : 1;
}

}  // namespace zem

using namespace zem;

SLIST* zemk_fsys_list_files(const char* type, const char* pattern, BOOLEAN with_dirs) {
  if (!type) type = "";
  if (!pattern) pattern = "";
  if (std::strlen(type) >= kTypeRoom) return fail(kTypeTooLong);
  SLIST* list = zemv_slist_create();
  if (!list) return nullptr;
  const bool dirs_asked = std::strcmp(type, DIR_TYPE_MARKER) == 0;
  if (dirs_asked && !with_dirs) return list;
  Search search{FILE_READONLY, with_dirs != 0, dirs_asked, dirs_asked ? "" : type, pattern};
  if (dirs_asked) {
    search.attributes = FILE_DIRECTORY;
  } else if (with_dirs && !*type) {
    search.attributes |= FILE_DIRECTORY;
  }
  if (!add_entries(list, search) || (dirs_asked && !add_drives(list))) {
    zemv_slist_destroy(list);
    return nullptr;
  }
  return list;
}
