// Tables of the graphics objects. A handle names a slot, the kind of object and the generation of the
// slot, so that a stale handle, or one of another kind, finds nothing. Finding takes no lock; adding and
// removing take the table's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "pm/base.h"

namespace pm::gpi {

// Kinds start at 0x41, apart from those of the window system's handles.
enum class Kind : uint8_t { DeviceContext = 0x41, PresentationSpace, Bitmap, Palette, Region };

template <class T, Kind kKind>
class HandleTable {
 public:
  HandleTable() = default;
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  ~HandleTable() {
    for (auto& chunk : chunks_) delete[] chunk.load(std::memory_order_relaxed);
  }

  // Takes ownership of object and gives its handle; 0 (and object deleted) when the table is full.
  LHANDLE add(std::unique_ptr<T> object) {
    if (!object) return 0;
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (next_ >= kChunk * kChunks) return 0;
      index = next_;
      Slot* chunk = chunks_[index / kChunk].load(std::memory_order_relaxed);
      if (!chunk) {
        chunk = new (std::nothrow) Slot[kChunk];
        if (!chunk) return 0;
        chunks_[index / kChunk].store(chunk, std::memory_order_release);
      }
      ++next_;
    }
    Slot& slot = slot_at(index);
    const uint32_t generation = slot.generation.load(std::memory_order_relaxed);
    slot.object.store(object.release(), std::memory_order_release);
    return (static_cast<LHANDLE>(generation) << 32) | (static_cast<LHANDLE>(kKind) << 24) | (index + 1);
  }

  T* find(LHANDLE handle) const {
    const Slot* slot = slot_of(handle);
    return slot ? slot->object.load(std::memory_order_acquire) : nullptr;
  }

  // Removes and gives back the object of a handle; null for a stale handle.
  std::unique_ptr<T> remove(LHANDLE handle) {
    std::lock_guard lock(mutex_);
    Slot* slot = const_cast<Slot*>(slot_of(handle));
    if (!slot) return nullptr;
    T* object = slot->object.exchange(nullptr, std::memory_order_acq_rel);
    if (!object) return nullptr;
    slot->generation.fetch_add(1, std::memory_order_release);
    free_.push_back(static_cast<uint32_t>((handle & 0xFFFFFFu) - 1));
    return std::unique_ptr<T>(object);
  }

  // Calls f(object) for every live object, under the table's lock.
  template <class F>
  void for_each(F f) {
    std::lock_guard lock(mutex_);
    for (uint32_t i = 0; i < next_; ++i) {
      if (T* object = slot_at(i).object.load(std::memory_order_acquire)) f(*object);
    }
  }

 private:
  static constexpr uint32_t kChunk = 1024;
  static constexpr uint32_t kChunks = 1024;
  struct Slot {
    std::atomic<uint32_t> generation{1};
    std::atomic<T*> object{nullptr};
  };

  Slot& slot_at(uint32_t index) const {
    return chunks_[index / kChunk].load(std::memory_order_acquire)[index % kChunk];
  }
  const Slot* slot_of(LHANDLE handle) const {
    if (((handle >> 24) & 0xFFu) != static_cast<LHANDLE>(kKind)) return nullptr;
    const uint64_t low = handle & 0xFFFFFFu;
    if (low == 0 || low > kChunk * kChunks) return nullptr;
    const uint32_t index = static_cast<uint32_t>(low - 1);
    const Slot* chunk = chunks_[index / kChunk].load(std::memory_order_acquire);
    if (!chunk) return nullptr;
    const Slot& slot = chunk[index % kChunk];
    if (slot.generation.load(std::memory_order_acquire) != static_cast<uint32_t>(handle >> 32))
      return nullptr;
    return &slot;
  }

  mutable std::atomic<Slot*> chunks_[kChunks] = {};
  std::mutex mutex_;
  std::vector<uint32_t> free_;
  uint32_t next_ = 0;
};

}  // namespace pm::gpi
