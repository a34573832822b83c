// Owned memory over the allocator functions: a block that frees itself unless it is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "zem/mem.h"

namespace zem {

// The byte count of count elements of size bytes, or -1 when it does not fit the allocator's i32.
constexpr int32_t byte_count(size_t count, size_t size) {
  constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  if (size != 0 && count > kMax / size) return -1;
  return static_cast<int32_t>(count * size);
}

template <class T>
class Owned {
 public:
  Owned() = default;
  explicit Owned(T* p) : p_(p) {}
  Owned(Owned&& other) noexcept : p_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { zemv_mem_free(p_); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  T& operator[](size_t i) const { return p_[i]; }
  explicit operator bool() const { return p_ != nullptr; }

  // Hands the block over to the caller, who frees it.
  [[nodiscard]] T* release() { return std::exchange(p_, nullptr); }
  void reset(T* p = nullptr) { zemv_mem_free(std::exchange(p_, p)); }

 private:
  T* p_ = nullptr;
};

// count zero-filled elements of T; empty when the size overflows or memory cannot be had. T must be a
// plain record.
template <class T>
Owned<T> allocate_zeroed(size_t count = 1) {
  const int32_t bytes =
      byte_count(count, sizeof(T));  // NOLINT(bugprone-sizeof-expression): T may be a pointer
  if (bytes < 0) return {};
  return Owned<T>(static_cast<T*>(zemv_mem_zalloc(bytes)));
}

// A copy of the NUL-terminated text s through the allocator functions; NULL when memory cannot be had.
inline char* copy_string(const char* s) {
  const size_t n = std::strlen(s) + 1;
  const int32_t bytes = byte_count(n, 1);
  if (bytes < 0) return nullptr;
  char* copy = static_cast<char*>(zemv_mem_alloc(bytes));
  if (copy) std::memcpy(copy, s, n);
  return copy;
}

}  // namespace zem
