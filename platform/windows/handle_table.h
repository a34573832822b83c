// Checked handles: an index, a kind and a generation in one value, so that a stale, null or foreign
// handle finds nothing. Values 0 to 15 and ~0 are never given.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pm::win {

constexpr uintptr_t make_handle(uint32_t kind, uint32_t index, uint32_t generation) {
  return (static_cast<uintptr_t>(generation) << 32) | (static_cast<uintptr_t>(kind) << 24) | (index + 16);
}
constexpr uint32_t handle_kind(uintptr_t handle) { return static_cast<uint32_t>(handle >> 24) & 0xFF; }
constexpr uint32_t handle_index(uintptr_t handle) { return static_cast<uint32_t>(handle & 0xFFFFFF) - 16; }
constexpr uint32_t handle_generation(uintptr_t handle) { return static_cast<uint32_t>(handle >> 32); }

enum HandleKind : uint32_t {
  kWindowHandle = 1,
  kQueueHandle,
  kAccelHandle,
  kEnumHandle,
  kPointerHandle,
  kSwitchHandle,
  kPsHandle,
  kRegionHandle,
  kDcHandle,
};

// Objects of one kind, owned by the table; any thread (the lock is the table's own).
template <class T, uint32_t Kind>
class HandleTable {
 public:
  uintptr_t add(std::unique_ptr<T> object) {
    std::lock_guard lock(lock_);
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(entries_.size());
      entries_.emplace_back();
    }
    entries_[index].object = std::move(object);
    return make_handle(Kind, index, entries_[index].generation);
  }
  T* find(uintptr_t handle) {
    std::lock_guard lock(lock_);
    Entry* entry = entry_of(handle);
    return entry ? entry->object.get() : nullptr;
  }
  // Gives the object up to the caller, the handle going stale; null for a stale handle.
  std::unique_ptr<T> take(uintptr_t handle) {
    std::lock_guard lock(lock_);
    Entry* entry = entry_of(handle);
    if (!entry) return nullptr;
    std::unique_ptr<T> object = std::move(entry->object);
    ++entry->generation;
    free_.push_back(handle_index(handle));
    return object;
  }
  bool remove(uintptr_t handle) { return take(handle) != nullptr; }

 private:
  struct Entry {
    std::unique_ptr<T> object;
    uint32_t generation = 1;
  };
  Entry* entry_of(uintptr_t handle) {
    if (handle_kind(handle) != Kind) return nullptr;
    const uint32_t index = handle_index(handle);
    if (index >= entries_.size()) return nullptr;
    Entry& entry = entries_[index];
    return entry.object && entry.generation == handle_generation(handle) ? &entry : nullptr;
  }
  std::mutex lock_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
};

// Runs call, giving its result, or fallback when it throws: no exception leaves the platform.
template <class Result, class Call>
Result guarded(Result fallback, Call call) {
  try {
    return call();
  } catch (...) {
    return fallback;
  }
}

}  // namespace pm::win
