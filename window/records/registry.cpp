// The registry of live records: a list, newest first, for walks, and a hash of the addresses, so that
// asking whether a handle is live takes constant time whatever number of records there are. One lock
// guards both, since the print thread registers its print window while the GUI thread walks.
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "core/base/report.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace {

using zem::Unit;

constexpr Unit kUnit{"panywin"};
constexpr zem::Report kNotRegistered = kUnit.fatal(0x347594, 126);

constexpr int kFirstBuckets = 256;  // a power of two
constexpr int kMaxHooks = 16;

struct Registry {
  std::recursive_mutex lock;  // a filter may ask the registry again
  WINDOW head = nullptr;
  int count = 0;
  WINDOW first_buckets[kFirstBuckets] = {};
  WINDOW* buckets = first_buckets;
  int bucket_count = kFirstBuckets;
  uint32_t next_serial = 0;
  ObjCursor* cursors = nullptr;  // the walks under way
  ObjRemovalHook hooks[kMaxHooks] = {};
  std::atomic<int> hook_count = 0;
};

Registry& registry() {
  // Never destroyed: records may still be unregistered while the process ends.
  alignas(Registry) static unsigned char storage[sizeof(Registry)];
  static Registry* const r = new (storage) Registry;
  return *r;
}

size_t bucket_of(WINDOW record, int bucket_count) {
  const auto bits = reinterpret_cast<uintptr_t>(record) >> 4;
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & static_cast<size_t>(bucket_count - 1);
}

// Lock held.
bool hashed(const Registry& r, WINDOW record) {
  for (WINDOW at = r.buckets[bucket_of(record, r.bucket_count)]; at; at = at->hash_next) {
    if (at == record) return true;
  }
  return false;
}

// Lock held.
void hash_insert(Registry& r, WINDOW record) {
  WINDOW& chain = r.buckets[bucket_of(record, r.bucket_count)];
  record->hash_next = chain;
  chain = record;
}

// Lock held.
bool hash_remove(Registry& r, WINDOW record) {
  for (WINDOW* link = &r.buckets[bucket_of(record, r.bucket_count)]; *link; link = &(*link)->hash_next) {
    if (*link == record) {
      *link = record->hash_next;
      record->hash_next = nullptr;
      return true;
    }
  }
  return false;
}

// Lock held. Moves every record into the new buckets and keeps them.
void rehash(Registry& r, WINDOW* fresh, int fresh_count) {
  std::memset(fresh, 0, sizeof(WINDOW) * static_cast<size_t>(fresh_count));
  WINDOW* old = r.buckets;
  const int old_count = r.bucket_count;
  r.buckets = fresh;
  r.bucket_count = fresh_count;
  for (int i = 0; i < old_count; ++i) {
    for (WINDOW at = old[i]; at;) {
      WINDOW following = at->hash_next;
      hash_insert(r, at);
      at = following;
    }
  }
  if (old != r.first_buckets) zemv_mem_free(old);
}

// More buckets once chains would grow past two on average. Memory comes outside the lock (the
// allocator may call the application's low-memory hook); without it the chains only grow longer.
void grow_when_crowded(Registry& r) {
  int wanted = 0;
  {
    const std::lock_guard guard(r.lock);
    if (r.count < r.bucket_count * 2) return;
    wanted = r.bucket_count * 4;
  }
  auto* fresh = static_cast<WINDOW*>(zemv_mem_alloc(static_cast<int32_t>(sizeof(WINDOW) * wanted)));
  if (!fresh) return;
  const std::lock_guard guard(r.lock);
  if (r.bucket_count >= wanted) {
    zemv_mem_free(fresh);
    return;
  }
  rehash(r, fresh, wanted);
}

BOOLEAN live(WINDOW record) {
  if (!record) return FALSE;
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return hashed(r, record) ? TRUE : FALSE;
}

}  // namespace

// Lock held: walks that stand on the removed record go on from its successor.
void registry_step_cursors(WINDOW removed) {
  for (ObjCursor* c = registry().cursors; c; c = c->next_) {
    if (c->at_ == removed) c->at_ = removed->next;
  }
}

ObjCursor::ObjCursor() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  next_ = r.cursors;
  r.cursors = this;
}

ObjCursor::~ObjCursor() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  for (ObjCursor** link = &r.cursors; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

void pm_obj_iter_first(ObjCursor* cursor) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  cursor->at_ = r.head;
}

// The filter runs under the lock, so that the print thread cannot free the record it reads.
WINDOW pm_obj_iter_next(ObjCursor* cursor, ObjFilter filter, intptr_t data) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  while (WINDOW record = cursor->at_) {
    cursor->at_ = record->next;
    if (!filter || (filter(record, data) & 0xFFFF) != 0) return record;
  }
  return nullptr;
}

void pm_obj_register(WINDOW record) {
  Registry& r = registry();
  {
    const std::lock_guard guard(r.lock);
    if (hashed(r, record)) return;  // a second registration would tie the list into a loop
    record->serial = ++r.next_serial;
    record->prev = nullptr;
    record->next = r.head;
    if (r.head) r.head->prev = record;
    r.head = record;
    hash_insert(r, record);
    ++r.count;
  }
  grow_when_crowded(r);
}

void pm_obj_unregister(WINDOW record) {
  Registry& r = registry();
  {
    const std::lock_guard guard(r.lock);
    if (!record || !hash_remove(r, record)) {
      zem::report(kNotRegistered);
      return;
    }
    registry_step_cursors(record);
    if (record->prev) {
      record->prev->next = record->next;
    } else {
      r.head = record->next;
    }
    if (record->next) record->next->prev = record->prev;
    record->next = record->prev = nullptr;
    --r.count;
  }
  const int hooks = r.hook_count.load(std::memory_order_acquire);
  for (int i = 0; i < hooks; ++i) r.hooks[i](record);
}

void pm_obj_add_removal_hook(ObjRemovalHook hook) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  const int n = r.hook_count.load(std::memory_order_relaxed);
  for (int i = 0; i < n; ++i) {
    if (r.hooks[i] == hook) return;
  }
  if (n == kMaxHooks) return;
  r.hooks[n] = hook;
  r.hook_count.store(n + 1, std::memory_order_release);
}

void pm_obj_clear_slot(WINDOW* slot, WINDOW record) {
  std::atomic_ref<WINDOW> ref(*slot);
  WINDOW expected = record;
  ref.compare_exchange_strong(expected, nullptr);
}

ObjRef pm_obj_ref(WINDOW record) {
  if (!record) return {};
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return hashed(r, record) ? ObjRef{record, record->serial} : ObjRef{};
}

BOOLEAN pm_obj_ref_is_live(ObjRef ref) {
  if (!ref.record) return FALSE;
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return hashed(r, ref.record) && ref.record->serial == ref.serial ? TRUE : FALSE;
}

int32_t pm_obj_filter_kind(WINDOW record, intptr_t mask) {
  return (record->kind & static_cast<WIN_KIND>(mask)) != 0 ? TRUE : FALSE;
}

int32_t pm_obj_filter_identity(WINDOW record, intptr_t other) {
  return record == reinterpret_cast<WINDOW>(other) ? TRUE : FALSE;  // NOLINT(performance-no-int-to-ptr)
}

int32_t pm_obj_filter_hwnd(WINDOW record, intptr_t hwnd) {
  return record->client == static_cast<HWND>(hwnd) ? TRUE : FALSE;
}

int32_t pm_obj_filter_pixmap_child(WINDOW record, intptr_t parent) {
  return record->kind == WK_PIXMAP && pm_obj_filter_identity(record->parent, parent) ? TRUE : FALSE;
}

int32_t pm_obj_filter_child_window(WINDOW record, intptr_t parent) {
  return (record->kind & WK_MASK_WINDOW) != 0 && pm_obj_filter_identity(record->parent, parent) ? TRUE
                                                                                                : FALSE;
}

WINDOW pm_obj_from_hwnd(HWND hwnd) {
  if (!pm_hwnd_is_own(hwnd)) return nullptr;
  auto* word = static_cast<WINDOW>(WinQueryWindowPtr(hwnd, QWP_USER));
  if (word && live(word)) return word;
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  return pm_obj_iter_next(&cursor, pm_obj_filter_hwnd, static_cast<intptr_t>(hwnd));
}

extern "C" ZEM_API BOOLEAN zemk_vobj_is_valid(WINDOW object) { return live(object); }
