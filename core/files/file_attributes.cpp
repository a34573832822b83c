// Attributes of a described file, and its removal.
#include <cstdio>
#include <cstring>

#include "core/base/report.h"
#include "core/files/file_system.h"
#include "core/statics/statics.h"
#include "pm/files.h"

using namespace zem;

namespace {

// Answers attribute queries on a file spec, sets its type or creator, and removes the file it
// describes. zemv_fsys_get_file_attr passes attributes that need the host's status to
// status_attribute and answers the others from the spec, with texts returned as pointers cast to
// intptr_t. Status queries and the directory name share one path buffer, so either overwrites a
// directory name handed out earlier.
constexpr Unit kUnit{"vfsys"};
constexpr Report kNoDirectory = kUnit.error(kFileNotFound, 57);
constexpr Report kNotRemoved = kUnit.error(kFileNotFound, 72);
constexpr Report kBadSetAttribute = kUnit.warning(kInvalidAttribute, 134);
constexpr Report kBadGetAttribute = kUnit.warning(kInvalidAttribute, 170);

// The paths that the attributes give out; shared by every caller, overwritten by the next call.
constexpr size_t kPathBufferRoom = 256;
char path_storage[kPathBufferRoom];
ZEM_STATIC path_static{nullptr, nullptr, nullptr, nullptr, nullptr, path_storage, sizeof path_storage, 0};

char* path_buffer() { return static_cast<char*>(static_instance(&path_static)); }

constexpr size_t kShortTextLength = 4;

void copy_short_text(char* field, const char* value) {
  // strncpy adds no NUL when value has four characters or more, hence the store below; field needs
  // five bytes. "TEXTS" is kept as "TEXT".
  std::strncpy(field, value, kShortTextLength);
  field[kShortTextLength] = '\0';
}

intptr_t status_attribute(FILE_SPEC* spec, int32_t attr) {
  char* path = path_buffer();
  // -1 means the path could not be built, 0 that no status was found, so a missing file and an
  // empty one both give 0 for FILE_ATTR_SIZE.
  if (!zemk_fsys_file_makepath(spec, path)) return -1;
  struct stat st;
  if (!fsys_stat(path, &st)) return 0;
  switch (attr) {
    case FILE_ATTR_EXISTS:
      return 1;
    case FILE_ATTR_READABLE:
      return (st.st_mode & S_IRUSR) != 0;
    case FILE_ATTR_WRITABLE:
      return (st.st_mode & S_IWUSR) != 0;
    case FILE_ATTR_EXECUTABLE:
      return (st.st_mode & S_IXUSR) != 0;
    case FILE_ATTR_IS_DIR:
      return S_ISDIR(st.st_mode) != 0;
    case FILE_ATTR_NLINK:
      return static_cast<intptr_t>(st.st_nlink);
    case FILE_ATTR_SIZE:
      return static_cast<intptr_t>(st.st_size);
    case FILE_ATTR_ATIME:
      return static_cast<intptr_t>(st.st_atime);
    case FILE_ATTR_MTIME:
      return static_cast<intptr_t>(st.st_mtime);
    // Only FILE_ATTR_CTIME gets here, because the caller lists the attributes it passes on; one
    // added there needs its own case.
    default:
      return static_cast<intptr_t>(st.st_ctime);
  }
}

}  // namespace

intptr_t zemv_fsys_get_file_attr(FILE_SPEC* spec, int32_t attr) {
  switch (attr) {
    case FILE_ATTR_EXISTS:
    case FILE_ATTR_READABLE:
    case FILE_ATTR_WRITABLE:
    case FILE_ATTR_EXECUTABLE:
    case FILE_ATTR_IS_DIR:
    case FILE_ATTR_NLINK:
    case FILE_ATTR_SIZE:
    case FILE_ATTR_ATIME:
    case FILE_ATTR_MTIME:
    case FILE_ATTR_CTIME:
      return status_attribute(spec, attr);
    case FILE_ATTR_CREATOR:
      return reinterpret_cast<intptr_t>(spec->creator);
    case FILE_ATTR_DIR_NAME: {
      char* path = path_buffer();
      return zemk_fsys_convert_dir_to_str(&spec->dir, path, kPathBufferRoom - 1)
                 ? reinterpret_cast<intptr_t>(path)
                 : -1;
    }
    case FILE_ATTR_NAME:
      return reinterpret_cast<intptr_t>(spec->name);
    case FILE_ATTR_TYPE:
      return reinterpret_cast<intptr_t>(spec->type);
    default:
      report(kBadGetAttribute);
      return -1;
  }
}

BOOLEAN zemv_fsys_set_file_attr(FILE_SPEC* spec, int32_t attr, const char* value) {
  // Tested before value, so an unsupported attribute takes this path even when value is null.
  if (attr != FILE_ATTR_TYPE && attr != FILE_ATTR_CREATOR) return fail(kBadSetAttribute);
  if (!value) return FALSE;
  copy_short_text(attr == FILE_ATTR_TYPE ? spec->type : spec->creator, value);
  return TRUE;
}

// Gives 0 on success, 1 when the directory cannot be entered, and otherwise -1 or the nonzero
// result of remove. The scope guard goes back to the previous directory on both returns.
int16_t zemv_fsys_rem_file(FILE_SPEC* spec) {
  const DirectoryScope back;
  DIRECTORY dir;
  // zemk_fsys_set_dir may cut a trailing backslash from its argument, so a copy keeps spec->dir
  // unchanged. An empty directory succeeds without a change, leaving the name to the current
  // directory.
  std::memcpy(dir, spec->dir, sizeof dir);
  dir[sizeof dir - 1] = '\0';
  if (!zemk_fsys_set_dir(&dir)) {
    report(kNoDirectory);
    return 1;
  }
  char host[4096];
  const int result = pm_host_path(spec->name, host, sizeof host) ? std::remove(host) : -1;
  if (result != 0) report(kNotRemoved);
  return static_cast<int16_t>(result);
}
