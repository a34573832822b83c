// Statics: the locks and per-thread instances behind ZEM_STATIC records.
#pragma once

#include <atomic>

#include "zem/static.h"

namespace zem {

// Takes the static's mutex, creating it (owned) on first use. Recursive for its owner. A request that
// waits longer than ten seconds goes on without the mutex.
void static_lock(ZEM_STATIC* s);

// Releases the static's mutex; nothing while it has none.
void static_unlock(ZEM_STATIC* s);

// The calling thread's instance of a per-thread static, made on its first request; NULL when none can
// be made (no memory, or 40 threads hold one already).
void* static_get_thread_instance(ZEM_STATIC* s);

// Drops the calling thread's instances of every per-thread static, running their clean-ups. A thread
// other than the first that ends without calling it has it called as it ends.
void static_thread_cleanup();

// Runs the clean-up of every process-wide static that registered one, in registration order.
void static_cleanup_all();

// The instance of a process-wide static: the cheap read once it exists, zemv_static_init before.
inline void* static_instance(ZEM_STATIC* s) {
  void* instance = std::atomic_ref<void*>(s->instance).load(std::memory_order_acquire);
  return instance ? instance : zemv_static_init(s);
}

// Holds a static's mutex for the length of a scope.
class StaticLock {
 public:
  explicit StaticLock(ZEM_STATIC* s) : s_(s) { static_lock(s_); }
  StaticLock(const StaticLock&) = delete;
  StaticLock& operator=(const StaticLock&) = delete;
  ~StaticLock() { static_unlock(s_); }

 private:
  ZEM_STATIC* s_;
};

}  // namespace zem
