/* The kernel's shared memory: blocks that one user hands to another (the clipboard takes the blocks
 * that its writers fill).
 *
 * There is one process here, so a block is ordinary memory; what stays is the lifetime rule. A block
 * is held by every party that allocated, was given or got it; DosFreeMem gives up one hold, and the
 * block is freed when the last hold is given up. Blocks are zero-filled, and their size is rounded up
 * to whole pages of PM_PAGE_SIZE bytes. Any thread may call these functions. */
#ifndef PM_SHMEM_H
#define PM_SHMEM_H

#include "pm/base.h"
#include "pm/sync.h"

PM_EXTERN_C_BEGIN

#define PM_PAGE_SIZE 4096u

/* Flags of a block. The memory is always readable, writable and committed; the flags are kept and
 * reported back by DosQueryMem. */
#define PAG_READ 0x0001u
#define PAG_WRITE 0x0002u
#define PAG_EXECUTE 0x0004u
#define PAG_COMMIT 0x0010u
#define OBJ_GIVEABLE 0x0200u /* DosGiveSharedMem may hand the block on */
#define OBJ_GETTABLE 0x0100u /* DosGetSharedMem may take a hold on it */
#define PAG_SHARED 0x2000u   /* reported by DosQueryMem for every block */

/* Allocates a block of at least size bytes (size > 0) and stores its address in *block. name is NULL
 * for an unnamed block, or a name that no live block carries (else ERROR_DUPLICATE_NAME), which
 * DosGetNamedSharedMem finds. The caller holds the block once. ERROR_NOT_ENOUGH_MEMORY,
 * ERROR_INVALID_PARAMETER (size 0, a NULL block pointer). */
PM_API APIRET DosAllocSharedMem(PVOID* block, PCSZ name, ULONG size, ULONG flags);

/* Takes one more hold on a gettable block given by its address. ERROR_INVALID_PARAMETER when the
 * address is not the start of a live block or the block is not gettable. */
PM_API APIRET DosGetSharedMem(PVOID block, ULONG flags);

/* Finds a live named block and takes one more hold on it; ERROR_INVALID_PARAMETER for an unknown name. */
PM_API APIRET DosGetNamedSharedMem(PVOID* block, PCSZ name, ULONG flags);

/* Hands a giveable block to the process pid (here always the calling process): the receiver holds it
 * once more and frees it with DosFreeMem. ERROR_INVALID_PARAMETER for a block that is not giveable or
 * another pid. */
PM_API APIRET DosGiveSharedMem(PVOID block, PID pid, ULONG flags);

/* Gives up one hold on the block at block (the start of a live block); the last one frees it and its
 * name. ERROR_INVALID_PARAMETER for any other address. */
PM_API APIRET DosFreeMem(PVOID block);

/* For an address anywhere inside a live block: *size := the bytes from address to the end of the
 * block's last page, *flags := the block's flags with PAG_SHARED. ERROR_INVALID_PARAMETER for an
 * address in no live block (*size and *flags are then left as they were). */
PM_API APIRET DosQueryMem(PVOID address, ULONG* size, ULONG* flags);

PM_EXTERN_C_END

#endif
