// Shared memory blocks, held by each party that allocated, got or was given them.
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "no_exceptions.h"
#include "pm/shmem.h"

namespace pm::kernel {
namespace {

// A block lives in the table while holds is at least 1. Allocation counts as the first hold.
struct Block {
  void* memory;
  ULONG size;  // whole pages
  ULONG flags;
  ULONG holds;
  std::string name;
};

// Blocks are keyed by start address. The public methods take mutex_ themselves, so none of them
// may call another while holding it.
class BlockTable {
 public:
  APIRET allocate(PVOID* out, PCSZ name, ULONG size, ULONG flags) {
    std::lock_guard lock(mutex_);
    // An empty name counts as no name, so it never clashes with another block's.
    if (name && *name && find_named(name)) return ERROR_DUPLICATE_NAME;
    // The sum is done in 64 bits because rounding up can pass the 32-bit range: a size of
    // 0xFFFFFFFF would otherwise wrap to a tiny block. A size of 1 takes one whole page.
    const uint64_t pages = (static_cast<uint64_t>(size) + PM_PAGE_SIZE - 1) / PM_PAGE_SIZE;
    const uint64_t bytes = pages * PM_PAGE_SIZE;
    if (bytes > 0xFFFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
    void* memory = std::calloc(1, static_cast<size_t>(bytes));
    if (!memory) return ERROR_NOT_ENOUGH_MEMORY;
    blocks_[reinterpret_cast<uintptr_t>(memory)] =
        Block{memory, static_cast<ULONG>(bytes), flags, 1, name ? name : ""};
    *out = memory;
    return NO_ERROR;
  }

  APIRET hold(PVOID address, ULONG required_flag) {
    std::lock_guard lock(mutex_);
    // Only the exact start address matches here; an address further inside a block is refused,
    // unlike in query().
    const auto it = blocks_.find(reinterpret_cast<uintptr_t>(address));
    if (it == blocks_.end() || !(it->second.flags & required_flag)) return ERROR_INVALID_PARAMETER;
    ++it->second.holds;
    return NO_ERROR;
  }

  APIRET hold_named(PVOID* out, PCSZ name) {
    std::lock_guard lock(mutex_);
    const auto it = name && *name ? find_named(name) : nullptr;
    if (!it) return ERROR_INVALID_PARAMETER;
    ++it->second.holds;
    *out = it->second.memory;
    return NO_ERROR;
  }

  APIRET release(PVOID address) {
    // Stays null while other holds remain, and free(nullptr) does nothing. The entry leaves the
    // table under the lock, so the memory can be freed after it without any lookup still finding
    // the block.
    void* freed = nullptr;
    {
      std::lock_guard lock(mutex_);
      const auto it = blocks_.find(reinterpret_cast<uintptr_t>(address));
      if (it == blocks_.end()) return ERROR_INVALID_PARAMETER;
      if (--it->second.holds == 0) {
        freed = address;
        blocks_.erase(it);
      }
    }
    std::free(freed);
    return NO_ERROR;
  }

  APIRET query(PVOID address, ULONG* size, ULONG* flags) {
    std::lock_guard lock(mutex_);
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    // upper_bound gives the first block that starts after the address, so the one before it is the
    // only candidate. At begin() there is none.
    auto it = blocks_.upper_bound(at);
    if (it == blocks_.begin()) return ERROR_INVALID_PARAMETER;
    --it;
    if (at >= it->first + it->second.size) return ERROR_INVALID_PARAMETER;
    // Counts from the address to the block's end: 4096 bytes into a block of 8192 gives 4096.
    if (size) *size = static_cast<ULONG>(it->first + it->second.size - at);
    if (flags) *flags = it->second.flags | PAG_SHARED;
    return NO_ERROR;
  }

 private:
  // The caller must hold mutex_, and the pointer is good only until the entry is erased.
  std::map<uintptr_t, Block>::value_type* find_named(PCSZ name) {
    for (auto& entry : blocks_) {
      if (entry.second.name == name) return &entry;
    }
    return nullptr;
  }

  std::mutex mutex_;
  std::map<uintptr_t, Block> blocks_;
};

// The table is never destroyed, so calls made during static destruction still find it.
BlockTable& blocks() {
  static BlockTable* const instance = new BlockTable;
  return *instance;
}

}  // namespace
}  // namespace pm::kernel

using namespace pm::kernel;

extern "C" {

PM_API APIRET DosAllocSharedMem(PVOID* block, PCSZ name, ULONG size, ULONG flags) {
  if (!block || size == 0) return ERROR_INVALID_PARAMETER;
  return without_exceptions([&] { return blocks().allocate(block, name, size, flags); });
}

PM_API APIRET DosGetSharedMem(PVOID block, ULONG) { return blocks().hold(block, OBJ_GETTABLE); }

PM_API APIRET DosGetNamedSharedMem(PVOID* block, PCSZ name, ULONG) {
  if (!block) return ERROR_INVALID_PARAMETER;
  return without_exceptions([&] { return blocks().hold_named(block, name); });
}

PM_API APIRET DosGiveSharedMem(PVOID block, PID pid, ULONG) {
  // Only the caller's own process id is accepted. Success adds a hold, which needs its own
  // DosFreeMem.
  if (pid != static_cast<PID>(getpid())) return ERROR_INVALID_PARAMETER;
  return blocks().hold(block, OBJ_GIVEABLE);
}

PM_API APIRET DosFreeMem(PVOID block) { return blocks().release(block); }

PM_API APIRET DosQueryMem(PVOID address, ULONG* size, ULONG* flags) {
  return blocks().query(address, size, flags);
}

}  // extern "C"
