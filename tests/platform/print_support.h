// What the printing tests share: a changed environment variable, a scratch directory, and the bytes
// and names of files.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// The output of a shell command.
inline std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  size_t n = 0;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

// A page rendered at 30 dots an inch (a tenth of the printer's), as 0xRRGGBB from its top-left corner.
struct PageImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline PageImage render(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string root = pdf + "-page" + n;
  run("pdftoppm -r 30 -f " + n + " -l " + n + " -singlefile '" + pdf + "' '" + root + "'");
  const std::string ppm = read_file(root + ".ppm");
  PageImage image;
  int max = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &max, &used) != 3) return image;
  const auto* bytes = reinterpret_cast<const unsigned char*>(ppm.data()) + used + 1;
  for (int i = 0; i < image.width * image.height; ++i) {
    image.pixels.push_back(uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2]);
  }
  return image;
}

// A CUPS server that cannot be reached: a socket name where there is none.
inline constexpr const char* kNoCupsServer = "/nonexistent/zem-no-cups.sock";

}  // namespace zem::test
