// The critical section and mutex semaphores.
//
// Both are recursive locks with an owner. The critical section is one lock for the process; it stops
// only the threads that enter it too. Mutexes live in one table, and a handle names a slot and the
// generation of that slot, so a closed handle stays stale when its slot is used again.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "no_exceptions.h"
#include "pm/sync.h"
#include "thread_identity.h"

namespace pm::kernel {
namespace {

// An owner and a count, waited for under the lock of whoever holds the record.
struct Ownership {
  TID owner = 0;
  ULONG count = 0;
  ULONG waiters = 0;
  std::condition_variable released;

  // Takes one request, waiting under lock until deadline (none: for ever). False on a time-out.
  template <class Deadline>
  bool take(std::unique_lock<std::mutex>& lock, TID me, const Deadline* deadline) {
    if (owner != 0 && owner != me) {
      ++waiters;
      const auto free = [&] { return owner == 0; };
      const bool got =
          deadline ? released.wait_until(lock, *deadline, free) : (released.wait(lock, free), true);
      --waiters;
      if (!got) return false;
    }
    owner = me;
    ++count;
    return true;
  }

  // Whether me can take it at once, with no wait.
  bool free_for(TID me) const { return owner == 0 || owner == me; }

  bool give(TID me) {
    if (owner != me || count == 0) return false;
    if (--count == 0) {
      owner = 0;
      if (waiters) released.notify_one();
    }
    return true;
  }
};

class CriticalSection {
 public:
  void enter() {
    std::unique_lock lock(mutex_);
    state_.take<std::chrono::steady_clock::time_point>(lock, current_thread_id(), nullptr);
  }
  bool exit() {
    std::lock_guard lock(mutex_);
    return state_.give(current_thread_id());
  }

 private:
  std::mutex mutex_;
  Ownership state_;
};

CriticalSection& critical_section() {
  static CriticalSection* const instance = new CriticalSection;
  return *instance;
}

struct MutexSlot {
  uint32_t generation = 0;
  bool open = false;
  std::string name;
  Ownership state;
};

class MutexTable {
 public:
  APIRET create(PCSZ name, HMTX* handle, BOOL owned) {
    std::lock_guard lock(mutex_);
    if (name && *name) {
      for (const auto& slot : slots_) {
        if (slot->open && slot->name == name) return ERROR_DUPLICATE_NAME;
      }
    }
    size_t index = 0;
    while (index < slots_.size() && slots_[index]->open) ++index;
    if (index == slots_.size()) {
      if (slots_.size() >= kMaxMutexes) return ERROR_TOO_MANY_SEMAPHORES;
      slots_.push_back(std::make_unique<MutexSlot>());
    }
    MutexSlot& slot = *slots_[index];
    slot.open = true;
    ++slot.generation;
    slot.name = name ? name : "";
    slot.state.owner = owned ? current_thread_id() : 0;
    slot.state.count = owned ? 1 : 0;
    *handle = (static_cast<HMTX>(slot.generation) << 32) | (index + 1);
    return NO_ERROR;
  }

  APIRET request(HMTX handle, ULONG timeout) {
    std::unique_lock lock(mutex_);
    MutexSlot* slot = find(handle);
    if (!slot) return ERROR_INVALID_HANDLE;
    const TID me = current_thread_id();
    // Most requests find the mutex free: only a wait needs to know the time.
    if (timeout == SEM_INDEFINITE_WAIT || slot->state.free_for(me)) {
      slot->state.take<std::chrono::steady_clock::time_point>(lock, me, nullptr);
    } else {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
      if (!slot->state.take(lock, me, &deadline)) return ERROR_TIMEOUT;
    }
    return NO_ERROR;
  }

  APIRET release(HMTX handle) {
    std::lock_guard lock(mutex_);
    MutexSlot* slot = find(handle);
    if (!slot) return ERROR_INVALID_HANDLE;
    return slot->state.give(current_thread_id()) ? NO_ERROR : ERROR_NOT_OWNER;
  }

  APIRET close(HMTX handle) {
    std::lock_guard lock(mutex_);
    MutexSlot* slot = find(handle);
    if (!slot) return ERROR_INVALID_HANDLE;
    if (slot->state.owner != 0 || slot->state.waiters != 0) return ERROR_SEM_BUSY;
    slot->open = false;
    slot->name.clear();
    slot->state.owner = 0;
    slot->state.count = 0;
    return NO_ERROR;
  }

 private:
  static constexpr size_t kMaxMutexes = 65535;

  MutexSlot* find(HMTX handle) {
    const size_t index = static_cast<size_t>(handle & 0xFFFFFFFFu);
    if (index == 0 || index > slots_.size()) return nullptr;
    MutexSlot* slot = slots_[index - 1].get();
    if (!slot->open || slot->generation != static_cast<uint32_t>(handle >> 32)) return nullptr;
    return slot;
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<MutexSlot>> slots_;
};

MutexTable& mutexes() {
  static MutexTable* const instance = new MutexTable;
  return *instance;
}

}  // namespace
}  // namespace pm::kernel

using namespace pm::kernel;

extern "C" {

PM_API APIRET DosEnterCritSec(void) {
  return without_exceptions([] {
    critical_section().enter();
    return APIRET{NO_ERROR};
  });
}

PM_API APIRET DosExitCritSec(void) { return critical_section().exit() ? NO_ERROR : ERROR_NOT_LOCKED; }

PM_API APIRET DosCreateMutexSem(PCSZ name, HMTX* mutex, ULONG, BOOL owned) {
  if (!mutex) return ERROR_INVALID_PARAMETER;
  *mutex = 0;
  return without_exceptions([&] { return mutexes().create(name, mutex, owned); });
}

PM_API APIRET DosRequestMutexSem(HMTX mutex, ULONG timeout) {
  return without_exceptions([&] { return mutexes().request(mutex, timeout); });
}

PM_API APIRET DosReleaseMutexSem(HMTX mutex) { return mutexes().release(mutex); }

PM_API APIRET DosCloseMutexSem(HMTX mutex) { return mutexes().close(mutex); }

}  // extern "C"
