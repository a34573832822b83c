// Process-wide and per-thread statics.
//
// Process-wide instances are made under the static's own mutex; the mutex itself is made inside the
// critical section. Per-thread instances live in one table for each static, and the tables in one list;
// the tables are changed and searched under the mutex of an internal static, while each thread keeps
// the instances that it found in a small cache of its own (only the thread itself can drop them).
#include <cstdlib>
#include <cstring>

#include "core/statics/statics.h"
#include "pm/sync.h"

namespace zem {
namespace {

constexpr ULONG kLockTimeoutMs = 10000;
constexpr int kMaxThreads = 40;

struct ThreadPair {
  uint32_t thread;
  void* instance;
};

struct STATIC_THREAD_TABLE {
  STATIC_THREAD_TABLE* next;
  ZEM_STATIC* owner;
  uint32_t cached_thread;
  void* cached_instance;
  ThreadPair pairs[kMaxThreads + 1];
  uint16_t count;
};

// The chain of clean-ups, changed inside the critical section.
ZEM_STATIC* chain_head = nullptr;
ZEM_STATIC* chain_tail = nullptr;

// The list of thread tables and the static whose mutex guards it.
STATIC_THREAD_TABLE* thread_tables = nullptr;
ZEM_STATIC tables_guard{};

// The instances that this thread found, newest in the slot after the last one written.
struct CachedInstance {
  ZEM_STATIC* owner;
  void* instance;
};
constexpr int kCacheSlots = 4;
thread_local CachedInstance thread_cache[kCacheSlots];
thread_local int thread_cache_next = 0;

// A thread that ends without dropping its instances drops them as it goes, so that no later thread
// that gets the same id inherits them. The first thread's instances live as long as the process.
struct DropAtThreadEnd {
  bool armed = false;
  ~DropAtThreadEnd() {
    if (armed) static_thread_cleanup();
  }
};
thread_local DropAtThreadEnd drop_at_thread_end;

uint32_t calling_thread() {
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, nullptr);
  return tib ? tib->tid : 0;
}

void* find_cached(ZEM_STATIC* s, bool& found) {
  for (const CachedInstance& entry : thread_cache) {
    if (entry.owner == s) {
      found = true;
      return entry.instance;
    }
  }
  found = false;
  return nullptr;
}

void remember(ZEM_STATIC* s, void* instance) {
  thread_cache[thread_cache_next] = {s, instance};
  thread_cache_next = (thread_cache_next + 1) % kCacheSlots;
}

// A static enters the chain once, even when it has no instance to show for it.
void append_to_chain(ZEM_STATIC* s) {
  DosEnterCritSec();
  for (ZEM_STATIC* chained = chain_head; chained; chained = chained->next) {
    if (chained == s) {
      DosExitCritSec();
      return;
    }
  }
  s->next = nullptr;
  if (chain_tail) {
    chain_tail->next = s;
  } else {
    chain_head = s;
  }
  chain_tail = s;
  DosExitCritSec();
}

STATIC_THREAD_TABLE* table_of(ZEM_STATIC* s) { return static_cast<STATIC_THREAD_TABLE*>(s->instance); }

// What the calling thread gets under the tables' lock: the instance, and whether it is new.
struct Lookup {
  void* instance;
  bool created;
};

Lookup find_or_add(ZEM_STATIC* s, uint32_t thread) {
  STATIC_THREAD_TABLE* table = table_of(s);
  if (!table) {
    table = static_cast<STATIC_THREAD_TABLE*>(std::calloc(1, sizeof(STATIC_THREAD_TABLE)));
    if (!table) return {nullptr, false};
    table->owner = s;
    table->next = thread_tables;
    thread_tables = table;
    s->instance = table;
  }
  if (table->cached_thread == thread) return {table->cached_instance, false};
  for (int i = 0; i < kMaxThreads && table->pairs[i].thread != 0; ++i) {
    if (table->pairs[i].thread == thread) {
      table->cached_thread = thread;
      table->cached_instance = table->pairs[i].instance;
      return {table->cached_instance, false};
    }
  }
  if (table->count >= kMaxThreads) return {nullptr, false};
  ThreadPair& pair = table->pairs[table->count++];
  pair.thread = thread;
  pair.instance = s->create ? s->create() : std::calloc(1, s->size > 0 ? static_cast<size_t>(s->size) : 1);
  table->cached_thread = thread;
  table->cached_instance = pair.instance;
  return {pair.instance, true};
}

// Takes the calling thread's pair out of table; false when it has none.
bool take_pair(STATIC_THREAD_TABLE* table, uint32_t thread, void*& instance) {
  int at = 0;
  while (at < table->count && table->pairs[at].thread != thread) ++at;
  if (at == table->count) return false;
  instance = table->pairs[at].instance;
  std::memmove(&table->pairs[at], &table->pairs[at + 1], sizeof(ThreadPair) * (table->count - at - 1));
  --table->count;
  table->pairs[table->count] = {0, nullptr};
  if (table->cached_thread == thread) {
    table->cached_thread = 0;
    table->cached_instance = nullptr;
  }
  return true;
}

void unlink_table(STATIC_THREAD_TABLE* table) {
  for (STATIC_THREAD_TABLE** link = &thread_tables; *link; link = &(*link)->next) {
    if (*link == table) {
      *link = table->next;
      break;
    }
  }
  table->owner->instance = nullptr;
  std::free(table);
}

}  // namespace

void static_lock(ZEM_STATIC* s) {
  std::atomic_ref<uintptr_t> mutex(s->mutex);
  if (mutex.load(std::memory_order_acquire) == 0) {
    DosEnterCritSec();
    if (mutex.load(std::memory_order_relaxed) == 0) {
      HMTX created = 0;
      if (DosCreateMutexSem(nullptr, &created, 0, TRUE) != NO_ERROR) created = 0;
      mutex.store(created, std::memory_order_release);
      DosExitCritSec();
      return;  // made owned, or not made at all: either way nothing to request
    }
    DosExitCritSec();
  }
  DosRequestMutexSem(mutex.load(std::memory_order_acquire), kLockTimeoutMs);
}

void static_unlock(ZEM_STATIC* s) {
  const uintptr_t mutex = std::atomic_ref<uintptr_t>(s->mutex).load(std::memory_order_acquire);
  if (mutex) DosReleaseMutexSem(mutex);
}

void* static_get_thread_instance(ZEM_STATIC* s) {
  bool found = false;
  void* instance = find_cached(s, found);
  if (found) return instance;
  const uint32_t thread = calling_thread();
  static_lock(&tables_guard);
  const Lookup lookup = find_or_add(s, thread);
  static_unlock(&tables_guard);
  // A new instance is recorded before init runs, so init may ask for it again.
  if (lookup.created && lookup.instance && !s->create && s->init) s->init(lookup.instance);
  if (lookup.created && thread != 1) drop_at_thread_end.armed = true;
  if (lookup.instance || lookup.created) remember(s, lookup.instance);
  return lookup.instance;
}

void static_thread_cleanup() {
  const uint32_t thread = calling_thread();
  for (CachedInstance& entry : thread_cache) entry = {nullptr, nullptr};
  for (;;) {
    ZEM_STATIC* owner = nullptr;
    void* instance = nullptr;
    static_lock(&tables_guard);
    for (STATIC_THREAD_TABLE* table = thread_tables; table; table = table->next) {
      if (take_pair(table, thread, instance)) {
        owner = table->owner;
        if (table->count == 0) unlink_table(table);
        break;
      }
    }
    static_unlock(&tables_guard);
    if (!owner) return;
    // The clean-up runs outside the lock: it may use other statics.
    if (owner->cleanup) owner->cleanup(instance);
    if (!owner->create) std::free(instance);
  }
}

void static_cleanup_all() {
  DosEnterCritSec();
  ZEM_STATIC* s = chain_head;
  DosExitCritSec();
  for (; s; s = s->next) s->cleanup(s->instance);
}

}  // namespace zem

using namespace zem;

extern "C" ZEM_API void* zemv_static_init(ZEM_STATIC* s) {
  if (!s) return nullptr;
  static_lock(s);
  void* instance = std::atomic_ref<void*>(s->instance).load(std::memory_order_relaxed);
  if (!instance) {
    if (s->create) {
      instance = s->create();
    } else {
      instance = s->storage;
      if (s->init && instance) s->init(instance);
      if (s->cleanup) append_to_chain(s);
    }
    std::atomic_ref<void*>(s->instance).store(instance, std::memory_order_release);
  }
  static_unlock(s);
  return instance;
}
