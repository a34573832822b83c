// Working memory that drawing calls keep per thread and only grow, so that a call allocates nothing once
// the memory has reached the size it needs.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace pm::raster {

// At least n elements of v, or null when memory is short (the caller then draws nothing).
template <class T>
T* grow(std::vector<T>& v, size_t n) {
  if (v.size() < n) {
    try {
      v.resize(n);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return v.data();
}

}  // namespace pm::raster
