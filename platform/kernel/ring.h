// Items in order of arrival, in storage that grows by doubling and is then reused: a queue that never
// drops an item and, once it has grown to its steady size, never allocates. For one thread, or under
// its owner's lock.
#pragma once

#include <cstddef>
#include <vector>

namespace pm::kernel {

template <class T>
class Ring {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  T& at(size_t i) { return items_[(head_ + i) & (items_.size() - 1)]; }
  T& front() { return at(0); }
  T* back() { return count_ ? &at(count_ - 1) : nullptr; }

  void push_back(const T& item) {
    if (count_ == items_.size()) grow();
    items_[(head_ + count_) & (items_.size() - 1)] = item;
    ++count_;
  }
  void pop_front() { erase(0); }
  // Removes the item at i, keeping the order of the rest.
  void erase(size_t i) {
    if (i == 0) {
      head_ = (head_ + 1) & (items_.size() - 1);
    } else {
      for (size_t j = i; j + 1 < count_; ++j) at(j) = at(j + 1);
    }
    --count_;
  }
  template <class Predicate>
  void erase_if(Predicate drop) {
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
      if (!drop(at(i))) at(kept++) = at(i);
    }
    count_ = kept;
  }

 private:
  static constexpr size_t kFirstSize = 64;  // a power of two, as every size after it
  void grow() {
    std::vector<T> grown(items_.empty() ? kFirstSize : items_.size() * 2);
    for (size_t i = 0; i < count_; ++i) grown[i] = at(i);
    items_.swap(grown);
    head_ = 0;
  }
  std::vector<T> items_;
  size_t head_ = 0, count_ = 0;
};

}  // namespace pm::kernel
