// What the printing tests share: a changed environment variable, a scratch directory, and the bytes
// and names of files.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zem::test {

// Sets (or, with NULL, removes) a variable for the life of the guard.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { old_ ? setenv(name_.c_str(), old_->c_str(), 1) : unsetenv(name_.c_str()); }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Every name in a directory, hidden ones too, sorted.
inline std::vector<std::string> names_in(const std::string& path) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/zem-print-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() { std::filesystem::remove_all(path_); }

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Every name in the directory, hidden ones too, sorted.
  std::vector<std::string> names() const { return names_in(path_); }

 private:
  std::string path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A CUPS server that cannot be reached: a socket name where there is none.
inline constexpr const char* kNoCupsServer = "/nonexistent/zem-no-cups.sock";

}  // namespace zem::test
