// Streams over bytes in memory for tests: a read stream that may or may not tell its size, and a
// write stream that can be made to fall short.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zem/iostr.h"

namespace test {

class BytesIn {
 public:
  explicit BytesIn(std::vector<uint8_t> bytes, bool tells_size = true)
      : bytes_(std::move(bytes)), stream_(zemv_iostr_create_read(this, read, tells_size ? size : nullptr)) {}
  explicit BytesIn(const std::string& text, bool tells_size = true)
      : BytesIn(std::vector<uint8_t>(text.begin(), text.end()), tells_size) {}
  BytesIn(const BytesIn&) = delete;
  BytesIn& operator=(const BytesIn&) = delete;
  ~BytesIn() { zemv_iostr_destroy(stream_); }

  ZEM_IOSTR* get() const { return stream_; }
  size_t position() const { return at_; }
  // The largest count that one block read asked for.
  uint16_t largest_read() const { return largest_; }

 private:
  static int16_t read(ZEM_IOSTR* s, uint16_t n, uint8_t* buf) {
    auto* self = static_cast<BytesIn*>(zemv_iostr_get_context(s));
    self->largest_ = std::max(self->largest_, n);
    const size_t k = std::min<size_t>(n, self->bytes_.size() - self->at_);
    if (k) std::memcpy(buf, self->bytes_.data() + self->at_, k);
    self->at_ += k;
    return static_cast<int16_t>(k);
  }
  static int32_t size(ZEM_IOSTR* s) {
    return static_cast<int32_t>(static_cast<BytesIn*>(zemv_iostr_get_context(s))->bytes_.size());
  }

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  uint16_t largest_ = 0;
  ZEM_IOSTR* stream_;
};

class BytesOut {
 public:
  // room: how many bytes are taken before every write falls short.
  explicit BytesOut(size_t room = SIZE_MAX) : room_(room), stream_(zemv_iostr_create_write(this, write)) {}
  BytesOut(const BytesOut&) = delete;
  BytesOut& operator=(const BytesOut&) = delete;
  ~BytesOut() { zemv_iostr_destroy(stream_); }

  ZEM_IOSTR* get() const { return stream_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint16_t largest_write() const { return largest_; }

 private:
  static int16_t write(ZEM_IOSTR* s, uint16_t n, const uint8_t* buf) {
    auto* self = static_cast<BytesOut*>(zemv_iostr_get_context(s));
    self->largest_ = std::max(self->largest_, n);
    const size_t k = std::min<size_t>(n, self->room_ - self->bytes_.size());
    self->bytes_.insert(self->bytes_.end(), buf, buf + k);
    return k == n ? static_cast<int16_t>(n) : int16_t{-1};
  }

  size_t room_;
  std::vector<uint8_t> bytes_;
  uint16_t largest_ = 0;
  ZEM_IOSTR* stream_;
};

}  // namespace test
