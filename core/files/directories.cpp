// The current drive and directory, full paths, and the saved and start-up directories.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/files/file_system.h"
#include "core/files/startup_dir.h"
#include "pm/files.h"

namespace zem {

namespace {

// Tracks the process's current drive and directory through the Dos calls and turns paths into full
// or host ones. Directory changes here go through fsys_change_dir, which sets the drive before the
// directory, and status queries go through fsys_stat, which first translates the path for the
// host. Two directories are kept as process-wide state: the saved one is used up by a restore,
// while the start-up one is recorded by the first zemk_fsys_set_dir_startup call and returned to
// by later calls.
constexpr Unit kUnit{"kfsys"};
constexpr Report kNothingSaved = kUnit.warning(kWrongState, 342);
constexpr Report kRestoreFailed = kUnit.error(kDirectoryAccessFailed, 345);
constexpr Report kSaveFailed = kUnit.error(kDirectoryAccessFailed, 384);
constexpr Report kStartupSaveFailed = kUnit.error(kDirectoryAccessFailed, 442);
constexpr Report kStartupChangeFailed = kUnit.error(kDirectoryAccessFailed, 448);

// The conversions write at most this much, the NUL included.
constexpr int32_t kFullPathRoom = 256;

char* saved_dir = nullptr;
char* startup_dir = nullptr;
char startup_host_dir[4096];  // the same directory as the host names it, for the library's own files
// Set on the first attempt, even a failed one, so a later directory is never recorded as the
// start-up one.
bool startup_taken = false;

// A copy of the current directory through the allocator functions, NULL when there is none.
char* copy_cwd() {
  char cwd[kFullPathRoom];
  return fsys_get_cwd(cwd, sizeof cwd) ? copy_string(cwd) : nullptr;
}

// Changes to a directory kept as text, leaving the text as it is.
bool change_to(const char* path) {
  // fsys_change_dir may cut a trailing backslash from its argument, so it gets a copy; a path too
  // long for the copy is refused, not cut.
  char copy[kPathRoom];
  if (std::snprintf(copy, sizeof copy, "%s", path) >= static_cast<int>(sizeof copy)) return false;
  return fsys_change_dir(copy);
}

}  // namespace

BOOLEAN fsys_change_dir(char* path) {
  const size_t length = std::strlen(path);
  char* rest = path;
  if (length > 1 && path[1] == ':') {
    // The length test spares the root: "C:\" (3) keeps its backslash, while "C:\work\" (8) becomes
    // "C:\work".
    if (length > 3 && (path[length - 1] == '\\' || path[length - 1] == '/')) path[length - 1] = '\0';
    const int letter = std::toupper(static_cast<unsigned char>(path[0]));
    if (letter < 'A' || letter > 'Z') return FALSE;
    fsys_drive_set(letter - 'A');
    // fsys_drive_set returns nothing, so a failure shows only when the drive is read back. The new
    // drive stays current even if the directory step below fails.
    if (fsys_drive_get() != letter - 'A') return FALSE;
    rest = path + 2;
  }
  return !*rest || DosSetCurrentDir(rest) == NO_ERROR;
}

BOOLEAN fsys_is_dir(const char* path) {
  struct stat st;
  if (fsys_stat(path, &st)) return S_ISDIR(st.st_mode);
  // Second try with a dot added, so that "C:" is looked up as "C:." and "C:\" as "C:\.".
  char dotted[kPathRoom + 1];
  if (std::snprintf(dotted, sizeof dotted, "%s.", path) >= static_cast<int>(sizeof dotted)) return FALSE;
  return fsys_stat(dotted, &st) && S_ISDIR(st.st_mode);
}

BOOLEAN fsys_full_path(char* buf, const char* path, int32_t size) {
  return size > 0 && DosQueryPathInfo(path, FIL_QUERYFULLNAME, buf, static_cast<ULONG>(size)) == NO_ERROR;
}

// Drives count from 0 here but from 1 in the Dos calls: C is 2 here and 3 there.
void fsys_drive_set(int32_t drive) { DosSetDefaultDisk(static_cast<ULONG>(drive + 1)); }

int32_t fsys_drive_get() {
  ULONG drive = 0, map = 0;
  DosQueryCurrentDisk(&drive, &map);
  return static_cast<int32_t>(drive) - 1;
}

BOOLEAN fsys_get_cwd(char* buf, int32_t size) {
  if (size < 4) return FALSE;
  buf[0] = static_cast<char>('A' + fsys_drive_get());
  buf[1] = ':';
  buf[2] = '\\';
  // DosQueryCurrentDir leaves out the drive and leading backslash, hence the three bytes in front:
  // "work" becomes "C:\work".
  ULONG room = static_cast<ULONG>(size - 3);
  return DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buf + 3), &room) == NO_ERROR;
}

bool fsys_stat(const char* path, struct stat* st) {
  char host[4096];
  return path && pm_host_path(path, host, sizeof host) && ::stat(host, st) == 0;
}

}  // namespace zem

using namespace zem;

BOOLEAN zemk_fsys_get_dir(DIRECTORY* dir) { return fsys_get_cwd(*dir, sizeof *dir); }

void zemk_fsys_get_default_dir(DIRECTORY* dir) { std::snprintf(*dir, sizeof *dir, "."); }

BOOLEAN zemk_fsys_set_dir(DIRECTORY* dir) { return !(*dir)[0] || fsys_change_dir(*dir); }

BOOLEAN zemk_fsys_convert_str_to_dir(const char* path, DIRECTORY* dir) {
  return path && fsys_is_dir(path) && fsys_full_path(*dir, path, kFullPathRoom);
}

BOOLEAN zemk_fsys_convert_dir_to_str(const DIRECTORY* dir, char* buf, int32_t size) {
  return fsys_is_dir(*dir) && fsys_full_path(buf, *dir, size);
}

BOOLEAN zemk_fsys_file_makepath(const FILE_SPEC* spec, char* buf) {
  if (!fsys_full_path(buf, spec->dir, kFullPathRoom)) return FALSE;
  size_t length = std::strlen(buf);
  const size_t name_length = std::strlen(spec->name);
  // Counts a separator and the NUL even if the directory already ends in a backslash. After
  // "C:\work" (7) a name of 246 passes, since 255 is below 256, and one of 247 is refused.
  if (length + name_length + 2 >= static_cast<size_t>(kFullPathRoom)) return FALSE;
  if (length == 0 || buf[length - 1] != '\\') buf[length++] = '\\';
  std::memcpy(buf + length, spec->name, name_length + 1);
  return TRUE;
}

BOOLEAN zemk_fsys_file_exists(const char* path) {
  struct stat st;
  return fsys_stat(path, &st);
}

void zemk_fsys_save_dir() {
  // The old copy goes first, so a failed save leaves nothing to restore.
  zemv_mem_free(saved_dir);
  saved_dir = copy_cwd();
  if (!saved_dir) report(kSaveFailed);
}

void zemk_fsys_restore_dir() {
  if (!saved_dir) return report(kNothingSaved);
  if (!change_to(saved_dir)) report(kRestoreFailed);
  // Dropped even when the change failed: a save serves one restore, and a second reports
  // kNothingSaved.
  zemv_mem_free(saved_dir);
  saved_dir = nullptr;
}

void zemk_fsys_set_dir_startup() {
  if (!startup_taken) {
    startup_taken = true;
    startup_dir = copy_cwd();
    if (!startup_dir) return report(kStartupSaveFailed);
    if (!pm_host_path(startup_dir, startup_host_dir, sizeof startup_host_dir)) startup_host_dir[0] = '\0';
    return;
  }
  if (!startup_dir || !change_to(startup_dir)) report(kStartupChangeFailed);
}

const char* fsys_startup_dir() { return zem::startup_host_dir[0] ? zem::startup_host_dir : nullptr; }

const char* fsys_startup_directory() { return zem::startup_dir; }
