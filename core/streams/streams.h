// Whole transfers over I/O streams: the operations move at most ZEM_IOSTR_MAX_COUNT bytes a call, so
// these split longer ones, and a line of any length is put together from the pieces of the line read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zem/iostr.h"

namespace zem {

// Reads exactly n bytes; false when the stream has no block read or gives fewer.
bool iostr_read_exact(ZEM_IOSTR* s, void* buf, size_t n);

// Writes exactly n bytes; false when the stream has no block write or any call falls short.
bool iostr_write_exact(ZEM_IOSTR* s, const void* buf, size_t n);

// The stream's total size in bytes, or -1 when it cannot tell.
int64_t iostr_size(ZEM_IOSTR* s);

// Reads whole lines, without their newline, whatever their length up to a limit.
class LineReader {
 public:
  // The longest line taken; a longer one is a failure.
  static constexpr size_t kMaxLine = size_t{1} << 22;

  explicit LineReader(ZEM_IOSTR* s) : stream_(s) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  // The next line, NUL-terminated, in storage that the next call reuses; false at the end of the input,
  // when the stream has no line read, or when memory fails (failed() tells the last two apart).
  bool next();
  char* text() { return buffer_; }
  size_t length() const { return length_; }
  bool failed() const { return failed_; }

 private:
  bool grow(size_t need);

  ZEM_IOSTR* stream_;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t length_ = 0;
  bool failed_ = false;
};

}  // namespace zem
