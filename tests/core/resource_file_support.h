// Helpers of the resource tests: big-endian records spelled out byte by byte, a file installed as the
// application's binary data resources and opened.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/resources/resource_file.h"
#include "pm/resources.h"
#include "tests/support/reports.h"

namespace zem::test {

// Bytes of a record, appended in the file's order.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& u16(unsigned v) { return u8(v >> 8).u8(v); }
  Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
  Bytes& str(const std::string& s) {
    u16(static_cast<unsigned>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& add(const Bytes& other) {
    b.insert(b.end(), other.b.begin(), other.b.end());
    return *this;
  }
  Bytes& no_extensions() { return u16(0); }
  size_t size() const { return b.size(); }
};

struct Entry {
  uint16_t type;
  uint16_t id;
  Bytes data;
};

// A whole file: header, index right after it, then the data of each entry in the order given (the
// caller sorts them). A cut of the total length thus cuts resource data, never the index.
inline Bytes file_of(const std::vector<Entry>& entries, uint16_t version = 4, uint32_t magic = 0xDEADC0DE) {
  Bytes file;
  file.u32(magic).u16(version).u16(static_cast<unsigned>(entries.size())).u32(12);
  uint32_t at = 12 + 12 * static_cast<uint32_t>(entries.size());
  for (const Entry& e : entries) {
    file.u16(e.id).u16(e.type).u32(static_cast<uint32_t>(e.data.size())).u32(at);
    at += static_cast<uint32_t>(e.data.size());
  }
  for (const Entry& e : entries) file.add(e.data);
  return file;
}

// A menu entry with no extensions: tag, mnemonic, flags, text.
inline Bytes entry(unsigned tag, unsigned flags, const std::string& text, unsigned mnemonic = 0) {
  return Bytes().u16(tag).u16(mnemonic).u16(flags).str(text);
}

// A version-4 definition item before its extension list.
inline Bytes item_v4(unsigned code, unsigned id, unsigned flags, const std::string& title, unsigned font = 0,
                     unsigned units = 0, unsigned menu_or_icon = 0) {
  return Bytes()
      .u16(code)
      .u16(id)
      .u16(10)
      .u16(20)
      .u16(300)
      .u16(200)
      .u16(menu_or_icon)
      .u32(flags)
      .u16(units)
      .u16(font)
      .str(title);
}

// Installs bytes as the binary resource file in blocks and opens it; removes it again at the end.
class InstalledFile {
 public:
  explicit InstalledFile(const Bytes& file, uint16_t block_size = 16, int64_t total_length = -1,
                         uint16_t first_block = 10001)
      : bytes_(file.b) {
    info_ = std::to_string(total_length < 0 ? bytes_.size() : total_length) + " " +
            std::to_string(first_block) + " " + std::to_string(block_size);
    table_.push_back({RT_RCDATA, 10000, info_.c_str(), static_cast<ULONG>(info_.size() + 1)});
    for (size_t at = 0, id = first_block; at < bytes_.size(); at += block_size, ++id) {
      const size_t n = std::min<size_t>(block_size, bytes_.size() - at);
      table_.push_back({RT_RCDATA, static_cast<ULONG>(id), bytes_.data() + at, static_cast<ULONG>(n)});
    }
    pm_resources_install(table_.data(), static_cast<ULONG>(table_.size()));
  }
  ~InstalledFile() {
    resfile_close();
    pm_resources_remove(table_.data());
  }
  InstalledFile(const InstalledFile&) = delete;
  InstalledFile& operator=(const InstalledFile&) = delete;

  bool open() { return resfile_open() != 0; }

 private:
  std::vector<uint8_t> bytes_;
  std::string info_;
  std::vector<PM_RESOURCE> table_;
};

}  // namespace zem::test
