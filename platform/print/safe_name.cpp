// Turning titles into names of files: a title is the user's text, a file name must never be a path.
#include "platform/print/safe_name.h"

#include <strings.h>

#include <cstring>

#include "platform/kernel/text/code_page.h"

namespace pm::print {
namespace {

// Makes a title into a file name in a fixed order: drop the extension, replace refused bytes,
// convert to UTF-8, trim, cut, then handle empty and device names. Replacement comes first, while
// a character is still one byte; cutting follows conversion, which can lengthen the text.
constexpr const char* kUntitled = "Untitled";
constexpr std::string_view kExtension = ".pdf";
constexpr std::string_view kRefused = "/\\:*?\"<>|";
constexpr const char* kDeviceNames[] = {"CON", "PRN", "AUX", "NUL"};
constexpr const char* kNumberedDevices[] = {"COM", "LPT"};

bool is_device_name(const std::string& name) {
  const std::string stem = name.substr(0, name.find('.'));
  for (const char* device : kDeviceNames) {
    if (strcasecmp(stem.c_str(), device) == 0) return true;
  }
  for (const char* device : kNumberedDevices) {
    // Only the part before the first dot counts: "com1.txt" matches, while "COM10" has a five-byte
    // stem and does not.
    if (stem.size() == 4 && strncasecmp(stem.c_str(), device, 3) == 0 && stem[3] >= '1' && stem[3] <= '9') {
      return true;
    }
  }
  return false;
}

void trim(std::string& name) {
  const size_t first = name.find_first_not_of(". ");
  if (first == std::string::npos) {
    name.clear();
    return;
  }
  const size_t last = name.find_last_not_of(". ");
  name = name.substr(first, last - first + 1);
}

// Cuts UTF-8 text to at most size bytes, never inside a character.
void cut(std::string& text, size_t size) {
  // Past this test text[size] exists and is the first byte to be dropped. If it continues a
  // character, the loop backs up to that character's lead byte, so the whole character goes.
  if (text.size() <= size) return;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  text.resize(size);
}

}  // namespace

std::string safe_file_name(std::string_view title) {
  if (title.size() >= kExtension.size() && strncasecmp(title.data() + title.size() - kExtension.size(),
                                                       kExtension.data(), kExtension.size()) == 0) {
    title.remove_suffix(kExtension.size());
  }
  std::string plain(title);
  for (char& c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kRefused.find(c) != std::string_view::npos) c = '_';
  }
  std::string name = cp850_to_utf8(plain);
  trim(name);
  cut(name, kLongestName);
  // The cut can expose a new dot or space at the end.
  trim(name);
  if (name.empty()) return kUntitled;
  if (is_device_name(name)) return "_" + name;
  return name;
}

}  // namespace pm::print
