// Feeds any bytes as the message text file and looks texts up in it. Whatever the file holds, a lookup
// gives a terminated text within its buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/scope.h"
#include "core/errors/errors.h"

namespace {

const std::string& file_name() {
  static const std::string name = [] {
    char pattern[] = "/tmp/zem-errcodes-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    return std::string(pattern);
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  if (FILE* out = std::fopen(file_name().c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  // A new name forgets what the last file gave.
  zem::errcodes_set_file_name(nullptr);
  zem::errcodes_set_file_name(file_name().c_str());
  for (uint32_t id : {0x1210001u, 0x1510001u, 0x347595u, 0x72D782u, 0u, 0xFFFFFFFFu}) {
    char text[80];
    std::memset(text, 'x', sizeof text);
    zem::errcodes_file_lookup(id, text, sizeof text);
    if (!std::memchr(text, 0, sizeof text)) std::abort();
    zem::errmsg_lookup_text(id, text, 7);
    if (!std::memchr(text, 0, 7)) std::abort();
  }
  return 0;
}
