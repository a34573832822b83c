// The one way that outside bytes are read: a cursor over a bounded span that never reads past its end.
// A read that would cross the end fails, gives zeros, and leaves the reader failed for good, so a
// parser may read a whole record and test ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zem {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  bool ok() const { return ok_; }
  size_t size() const { return size_; }
  size_t offset() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  const uint8_t* here() const { return data_ + pos_; }

  uint8_t u8() {
    uint8_t b[1];
    return take(b, 1) ? b[0] : 0;
  }
  uint16_t be16() {
    uint8_t b[2];
    return take(b, 2) ? static_cast<uint16_t>(b[0] << 8 | b[1]) : 0;
  }
  uint32_t be32() {
    uint8_t b[4];
    return take(b, 4) ? uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3] : 0;
  }
  uint16_t le16() {
    uint8_t b[2];
    return take(b, 2) ? static_cast<uint16_t>(b[1] << 8 | b[0]) : 0;
  }
  uint32_t le32() {
    uint8_t b[4];
    return take(b, 4) ? uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0] : 0;
  }

  // Copies n bytes out; on failure out is zeroed.
  bool read(void* out, size_t n) {
    if (!take(out, n)) {
      std::memset(out, 0, n);
      return false;
    }
    return true;
  }
  bool skip(size_t n) { return take(nullptr, n); }
  bool seek(size_t offset) {
    if (!ok_ || offset > size_) return ok_ = false;
    pos_ = offset;
    return true;
  }
  // A reader over the next n bytes, which this one steps over.
  ByteReader sub(size_t n) {
    if (!ok_ || n > remaining()) {
      ok_ = false;
      return ByteReader(nullptr, 0).failed();
    }
    ByteReader part(data_ + pos_, n);
    pos_ += n;
    return part;
  }

 private:
  ByteReader failed() {
    ok_ = false;
    return *this;
  }
  bool take(void* out, size_t n) {
    if (!ok_ || n > remaining()) return ok_ = false;
    if (out && n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace zem
