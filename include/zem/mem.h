/* ZEM memory: the four allocator functions behind every record of both libraries, and global memory
 * blocks. */
#ifndef ZEM_MEM_H
#define ZEM_MEM_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The allocator functions. All four are called from every thread that uses the libraries. */
typedef struct {
  void* (*alloc)(int32_t size);
  void (*free)(void* p);
  void* (*realloc)(void* p, int32_t size);
  void* (*zalloc)(int32_t size);
} MEM_FUNCTIONS;

/* Allocates size bytes. NULL when memory cannot be had (after asking the low-memory hook of the
 * attribute ATTR_MEM_FAIL_HOOK once, for the default allocator); nothing is reported. Free with
 * zemv_mem_free. Any thread. */
ZEM_API void* zemv_mem_alloc(int32_t size);

/* As zemv_mem_alloc, the block cleared to zero. */
ZEM_API void* zemv_mem_zalloc(int32_t size);

/* Resizes p to size bytes, keeping its contents. NULL p allocates; with the default allocator a size of
 * 0 frees p and gives NULL. On failure NULL, and p is left as it was. */
ZEM_API void* zemv_mem_realloc(void* p, int32_t size);

/* Frees a block of the allocator functions; NULL is ignored. */
ZEM_API void zemv_mem_free(void* p);

/* Installs the application's allocator functions; only before the first allocation, and only once (a
 * later call does nothing). NULL installs the defaults. A set with a NULL function installs nothing and
 * reports "NULL Object handle" (0x1210001). The set is copied. */
ZEM_API void zemv_mem_set_functions(MEM_FUNCTIONS* functions);

/* The installed set, NULL when none is installed yet. Points into the library's storage, which each
 * call overwrites; do not free it. */
ZEM_API MEM_FUNCTIONS* zemv_mem_get_functions(void);

/* Writes count copies of the size bytes at src one after the other into dest (nothing when size or
 * count is 0 or less); gives dest. */
ZEM_API void* zemv_mem_rep(void* dest, const void* src, int32_t size, int32_t count);

/* A global memory block: a handle to size bytes that lock and unlock give access to. The handle is the
 * address of the data. */
typedef void* ZEM_GMEM;

/* A new block of size bytes, its data aligned for any type; NULL when size is negative or too large, or
 * when memory cannot be had. Free with zemv_gmem_free. Any thread. */
ZEM_API ZEM_GMEM zemv_gmem_alloc(int32_t size);

/* Resizes a block, keeping its contents; the new handle, or NULL with the old block left as it was
 * (also for a negative or too large size). A NULL handle allocates. */
ZEM_API ZEM_GMEM zemv_gmem_realloc(ZEM_GMEM handle, int32_t size);

/* Frees a block; NULL is ignored. TRUE. */
ZEM_API BOOLEAN zemv_gmem_free(ZEM_GMEM handle);

/* The address of the block's data (the handle itself); NULL for NULL. */
ZEM_API void* zemv_gmem_lock(ZEM_GMEM handle);

/* Ends a lock; TRUE. */
ZEM_API BOOLEAN zemv_gmem_unlock(ZEM_GMEM handle);

/* The size last asked for; 0 for NULL. */
ZEM_API int32_t zemv_gmem_get_size(ZEM_GMEM handle);

ZEM_EXTERN_C_END

#endif
