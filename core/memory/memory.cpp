// The allocator functions and global memory blocks.
//
// The installed set is published by its alloc function: the other three are written first, so a
// thread that sees alloc sees the whole set.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/base/report.h"
#include "core/memory/default_allocator.h"
#include "core/statics/statics.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vmem"};
constexpr Report kIncompleteSet = kUnit.error(kNullObject, 273);

// A global block's size sits in front of its data, in a prefix that keeps the data aligned for any type.
constexpr int32_t kPrefix = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;
constexpr int32_t kMaxBlock = INT32_MAX - kPrefix;

struct MemState {
  MEM_FUNCTIONS installed;
  MEM_FUNCTIONS handed_out;
};

MemState mem_storage;

void mem_static_init(void* instance) {
  MemState* state = static_cast<MemState*>(instance);
  state->installed = {};
  state->handed_out = {};
}

ZEM_STATIC mem_static{nullptr, nullptr, mem_static_init, nullptr, nullptr, &mem_storage, sizeof(MemState), 0};

MemState* state() { return static_cast<MemState*>(static_instance(&mem_static)); }

std::atomic_ref<decltype(MEM_FUNCTIONS::alloc)> published(MemState* s) {
  return std::atomic_ref<decltype(MEM_FUNCTIONS::alloc)>(s->installed.alloc);
}

bool is_installed(MemState* s) { return published(s).load(std::memory_order_acquire) != nullptr; }

void install(MemState* s, const MEM_FUNCTIONS& f) {
  s->installed.free = f.free;
  s->installed.realloc = f.realloc;
  s->installed.zalloc = f.zalloc;
  published(s).store(f.alloc, std::memory_order_release);
}

constexpr MEM_FUNCTIONS kDefaults{mem_default_alloc, mem_default_free, mem_default_realloc,
                                  mem_default_zalloc};

// The installed set, installing the defaults first when nothing is installed.
const MEM_FUNCTIONS& functions() {
  MemState* s = state();
  if (!is_installed(s)) {
    StaticLock lock(&mem_static);
    if (!is_installed(s)) install(s, kDefaults);
  }
  return s->installed;
}

// Asks the application's low-memory hook whether an allocation of size bytes should be tried again.
bool retry_after_failure(int32_t size) {
  // Attributes carry functions and texts as their values.
  const auto hook = reinterpret_cast<MEM_FAIL_HOOK>(  // NOLINT(performance-no-int-to-ptr)
      zemk_vobj_get_attr(nullptr, ATTR_MEM_FAIL_HOOK));
  return hook && (hook(size) & 0xFFFF) != 0;
}

// A request of 0 bytes still gets a block of its own.
size_t heap_size(int32_t size) { return size > 0 ? static_cast<size_t>(size) : 1; }

char* data_of(void* block) { return static_cast<char*>(block) + kPrefix; }
void* block_of(ZEM_GMEM handle) { return static_cast<char*>(handle) - kPrefix; }
int32_t& size_of(void* block) { return *static_cast<int32_t*>(block); }

}  // namespace

void* mem_default_alloc(int32_t size) {
  if (size < 0) return nullptr;
  void* p = std::malloc(heap_size(size));
  if (!p && retry_after_failure(size)) p = std::malloc(heap_size(size));
  return p;
}

void mem_default_free(void* p) {
  if (p) std::free(p);
}

void* mem_default_realloc(void* p, int32_t size) {
  if (!p) return mem_default_alloc(size);
  if (size == 0) {
    mem_default_free(p);
    return nullptr;
  }
  if (size < 0) return nullptr;
  void* moved = std::realloc(p, heap_size(size));
  // A realloc that fails leaves p as it was, so the retry may pass it again.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
  if (!moved && retry_after_failure(size)) moved = std::realloc(p, heap_size(size));
#pragma GCC diagnostic pop
  return moved;
}

// calloc: a large block comes zeroed from the system, with no pass over it.
void* mem_default_zalloc(int32_t size) {
  if (size < 0) return nullptr;
  void* p = std::calloc(1, heap_size(size));
  if (!p && retry_after_failure(size)) p = std::calloc(1, heap_size(size));
  return p;
}

}  // namespace zem

using namespace zem;

extern "C" {

ZEM_API void* zemv_mem_alloc(int32_t size) { return functions().alloc(size); }

ZEM_API void* zemv_mem_zalloc(int32_t size) { return functions().zalloc(size); }

ZEM_API void* zemv_mem_realloc(void* p, int32_t size) { return functions().realloc(p, size); }

ZEM_API void zemv_mem_free(void* p) { functions().free(p); }

ZEM_API void zemv_mem_set_functions(MEM_FUNCTIONS* f) {
  MemState* s = state();
  if (f && (!f->alloc || !f->free || !f->realloc || !f->zalloc)) {
    if (!is_installed(s)) report(kIncompleteSet);
    return;
  }
  StaticLock lock(&mem_static);
  if (!is_installed(s)) install(s, f ? *f : kDefaults);
}

ZEM_API MEM_FUNCTIONS* zemv_mem_get_functions(void) {
  MemState* s = state();
  if (!is_installed(s)) return nullptr;
  s->handed_out = s->installed;
  return &s->handed_out;
}

ZEM_API void* zemv_mem_rep(void* dest, const void* src, int32_t size, int32_t count) {
  if (!dest || !src || size <= 0) return dest;
  char* to = static_cast<char*>(dest);
  for (int32_t k = 0; k < count; ++k, to += size) std::memcpy(to, src, static_cast<size_t>(size));
  return dest;
}

ZEM_API ZEM_GMEM zemv_gmem_alloc(int32_t size) {
  if (size < 0 || size > kMaxBlock) return nullptr;
  void* block = zemv_mem_alloc(size + kPrefix);
  if (!block) return nullptr;
  size_of(block) = size;
  return data_of(block);
}

ZEM_API ZEM_GMEM zemv_gmem_realloc(ZEM_GMEM handle, int32_t size) {
  if (!handle) return zemv_gmem_alloc(size);
  if (size < 0 || size > kMaxBlock) return nullptr;
  void* block = zemv_mem_realloc(block_of(handle), size + kPrefix);
  if (!block) return nullptr;
  size_of(block) = size;
  return data_of(block);
}

ZEM_API BOOLEAN zemv_gmem_free(ZEM_GMEM handle) {
  if (handle) zemv_mem_free(block_of(handle));
  return TRUE;
}

ZEM_API void* zemv_gmem_lock(ZEM_GMEM handle) { return handle; }

ZEM_API BOOLEAN zemv_gmem_unlock(ZEM_GMEM) { return TRUE; }

ZEM_API int32_t zemv_gmem_get_size(ZEM_GMEM handle) { return handle ? size_of(block_of(handle)) : 0; }

}  // extern "C"
