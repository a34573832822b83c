// Checked handles, one table for every kind of object of the platform. A handle holds a slot's index, the
// kind of object and the slot's generation, so that a stale handle, a null one or one of another kind
// finds nothing and the call gives its failure value. Values 0 to 15 are never given (small numbers
// stand for fixed objects: HWND_DESKTOP, the system pointers' SPTR_ numbers).
//
// Finding takes no lock (slots never move); adding and removing take the table's own lock. The table
// owns its objects. An object found by one thread and removed by another is the callers' matter: each
// kind says which thread may remove it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace pm::kernel {

// The kinds of handles, all different, so that no handle of one kind is taken for another.
enum class HandleKind : uint8_t {
  kWindow = 1,
  kQueue,
  kAccelTable,
  kEnumeration,
  kPointer,
  kSwitchEntry,
  kWindowDc,
  kDeviceContext = 0x41,
  kPresentationSpace,
  kBitmap,
  kPalette,
  kRegion,
  kPrinterDc = 0x51,
};

constexpr uint32_t kFirstHandleIndex = 16;

constexpr uintptr_t make_handle(HandleKind kind, uint32_t index, uint32_t generation) {
  return (static_cast<uintptr_t>(generation) << 32) | (static_cast<uintptr_t>(kind) << 24) |
         (index + kFirstHandleIndex);
}
constexpr HandleKind handle_kind(uintptr_t handle) { return static_cast<HandleKind>((handle >> 24) & 0xFF); }
// The slot of a handle; meaningful only after its kind was checked.
constexpr uint32_t handle_index(uintptr_t handle) {
  return static_cast<uint32_t>(handle & 0xFFFFFF) - kFirstHandleIndex;
}
constexpr uint32_t handle_generation(uintptr_t handle) { return static_cast<uint32_t>(handle >> 32); }

template <class T, HandleKind kKind>
class HandleTable {
 public:
  HandleTable() = default;
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  // Frees the objects still in the table. The platform's own tables are never destroyed: what still
  // runs at exit (another thread, a static of the libraries) may look a handle up then.
  ~HandleTable() {
    for (auto& held : chunks_) {
      Slot* chunk = held.load(std::memory_order_relaxed);
      if (!chunk) continue;
      for (uint32_t i = 0; i < kChunk; ++i) delete chunk[i].object.load(std::memory_order_relaxed);
      delete[] chunk;
    }
  }

  // Takes the object and gives its handle; 0 (and the object deleted) when the table is full or memory
  // cannot be had.
  uintptr_t add(std::unique_ptr<T> object) {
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
    return make_handle(kKind, index, generation);
  }

  // The object of a handle; null for a stale, null or foreign handle.
  T* find(uintptr_t handle) const {
    const Slot* slot = slot_of(handle);
    return slot ? slot->object.load(std::memory_order_acquire) : nullptr;
  }

  // Gives the object back to the caller, the handle going stale; null for a stale handle.
  std::unique_ptr<T> take(uintptr_t handle) {
    std::lock_guard lock(mutex_);
    Slot* slot = const_cast<Slot*>(slot_of(handle));
    if (!slot) return nullptr;
    T* object = slot->object.exchange(nullptr, std::memory_order_acq_rel);
    if (!object) return nullptr;
    slot->generation.fetch_add(1, std::memory_order_release);
    free_.push_back(handle_index(handle));
    return std::unique_ptr<T>(object);
  }
  bool remove(uintptr_t handle) { return take(handle) != nullptr; }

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
  static constexpr uint32_t kChunks = 4096;
  struct Slot {
    std::atomic<uint32_t> generation{1};
    std::atomic<T*> object{nullptr};
  };

  Slot& slot_at(uint32_t index) const {
    return chunks_[index / kChunk].load(std::memory_order_acquire)[index % kChunk];
  }
  const Slot* slot_of(uintptr_t handle) const {
    if (handle_kind(handle) != kKind) return nullptr;
    const uint32_t low = static_cast<uint32_t>(handle & 0xFFFFFF);
    if (low < kFirstHandleIndex) return nullptr;
    const uint32_t index = low - kFirstHandleIndex;
    if (index >= kChunk * kChunks) return nullptr;
    const Slot* chunk = chunks_[index / kChunk].load(std::memory_order_acquire);
    if (!chunk) return nullptr;
    const Slot& slot = chunk[index % kChunk];
    if (slot.generation.load(std::memory_order_acquire) != handle_generation(handle)) return nullptr;
    return &slot;
  }

  mutable std::atomic<Slot*> chunks_[kChunks] = {};
  std::mutex mutex_;
  std::vector<uint32_t> free_;
  uint32_t next_ = 0;
};

}  // namespace pm::kernel
