// The file system's own steps: the current drive and directory, paths, and the guard that changes the
// current directory for the length of a scope.
#pragma once

#include <sys/stat.h>

#include "zem/fsys.h"

namespace zem {

// The room for a path of the platform, its NUL included.
constexpr int32_t kPathRoom = 261;

// Changes drive and directory: "X:" the drive alone, "X:\" its root, "X:\a\b" (a trailing backslash is
// cut from the caller's text) and "a\b" that directory. FALSE when the drive or directory is missing.
BOOLEAN fsys_change_dir(char* path);

// TRUE when path names a directory ("C:" and "C:\" included).
BOOLEAN fsys_is_dir(const char* path);

// The full path of path into buf (size bytes, its NUL included).
BOOLEAN fsys_full_path(char* buf, const char* path, int32_t size);

// The current drive, 0 = A; making a drive current, which may fail (see fsys_drive_get).
void fsys_drive_set(int32_t drive);
int32_t fsys_drive_get();

// The current drive and directory ("C:\work") into buf; FALSE when it does not fit size bytes.
BOOLEAN fsys_get_cwd(char* buf, int32_t size);

// The host's status of the file that path names.
bool fsys_stat(const char* path, struct stat* st);

// The names of the files that the name part of path matches in its directory, for the command line;
// dir_out (258 bytes) gets that directory's full path and a backslash. NULL without a name part, when
// the directory cannot be entered or memory runs out. The current drive and directory stay.
SLIST* fsys_expand_file_list(const char* path, char* dir_out);

// What path names: 2 a pattern (it holds "*" or "?"), 1 a file, 0 a directory or nothing to look at
// (a name beginning with ".", an empty path, a path from the root), 3 a drive or directory that cannot
// be entered. The current drive and directory stay.
int32_t fsys_path_classify(const char* path);

// Holds the current drive and directory for the length of a scope and puts them back when it ends.
class DirectoryScope {
 public:
  DirectoryScope() { saved_ = fsys_get_cwd(path_, sizeof path_); }
  DirectoryScope(const DirectoryScope&) = delete;
  DirectoryScope& operator=(const DirectoryScope&) = delete;
  ~DirectoryScope() {
    if (saved_) fsys_change_dir(path_);
  }

  // FALSE when the current directory could not be read, and so will not be put back.
  bool saved() const { return saved_; }

 private:
  char path_[kPathRoom];
  bool saved_;
};

}  // namespace zem
