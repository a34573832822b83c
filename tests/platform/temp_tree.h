// A temporary directory tree for tests, reached through drive C:. It puts the current drive and
// directory back and removes the tree when it ends.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "pm/files.h"

namespace zem::test {

class TempTree {
 public:
  TempTree() {
    char pattern[] = "/tmp/zem-files-XXXXXX";
    char real[PATH_MAX];
    root_ = ::realpath(::mkdtemp(pattern), real);
    ULONG drive = 0, map = 0, length = sizeof saved_dir_;
    DosQueryCurrentDisk(&drive, &map);
    saved_drive_ = drive;
    DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(saved_dir_), &length);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ~TempTree() {
    DosSetDefaultDisk(saved_drive_);
    DosSetCurrentDir((std::string("\\") + saved_dir_).c_str());
    std::filesystem::remove_all(root_);
  }

  // Makes a file (its directories first) holding text.
  void file(const std::string& relative, const std::string& text = "") {
    std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
    std::ofstream(host(relative)) << text;
  }
  void dir(const std::string& relative) { std::filesystem::create_directories(host(relative)); }

  // The host path of a name in the tree, and the same through drive C: ("C:\tmp\zem-files-1\a.txt").
  std::string host(const std::string& relative = "") const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }
  std::string pm(const std::string& relative = "") const {
    std::string s = "C:" + host(relative);
    for (char& c : s) {
      if (c == '/') c = '\\';
    }
    return s;
  }

 private:
  std::string root_;
  ULONG saved_drive_ = 3;
  char saved_dir_[CCHMAXPATH] = {};
};

}  // namespace zem::test
