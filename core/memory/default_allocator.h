// The default allocator functions, over the standard library's heap.
#pragma once

#include <cstdint>

namespace zem {

// malloc; when it fails, the low-memory hook (attribute ATTR_MEM_FAIL_HOOK) may ask for one more try.
// A negative size gives NULL.
void* mem_default_alloc(int32_t size);

// free; NULL is ignored.
void mem_default_free(void* p);

// realloc: NULL p allocates, a size of 0 frees p and gives NULL; a failure asks the hook as alloc does
// and leaves p as it was.
void* mem_default_realloc(void* p, int32_t size);

// mem_default_alloc, the block cleared.
void* mem_default_zalloc(int32_t size);

}  // namespace zem
