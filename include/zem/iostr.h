/* ZEM I/O streams: the byte streams through which images are read and written.
 *
 * A stream is made over the caller's functions and context, which it never opens, closes or owns.
 * Readers call a stream's block read, line read and size; writers its block write. A count moves at
 * most 32767 bytes per call; longer transfers are split by the caller of the operation. */
#ifndef ZEM_IOSTR_H
#define ZEM_IOSTR_H

#include <stddef.h>

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The most bytes that one call of a stream operation moves. */
#define ZEM_IOSTR_MAX_COUNT 32767

/* The caller's stdio-shaped functions: fread, fgets, fseek, ftell and fwrite of the standard library can
 * be passed with a FILE as the context. */
typedef size_t (*ZEM_IOSTR_FREAD)(void* buf, size_t size, size_t count, void* ctx);
typedef int (*ZEM_IOSTR_FSEEK)(void* ctx, long offset, int whence);
typedef long (*ZEM_IOSTR_FTELL)(void* ctx);
typedef char* (*ZEM_IOSTR_FGETS)(char* buf, int n, void* ctx);
typedef size_t (*ZEM_IOSTR_FWRITE)(const void* buf, size_t size, size_t count, void* ctx);

/* The operations that readers and writers call; each gets the stream itself. */
/* Reads n bytes into buf: the number read, or -1 (or 0) when none could be read. */
typedef int16_t (*ZEM_IOSTR_READ)(ZEM_IOSTR* s, uint16_t n, uint8_t* buf);
/* Reads one line into buf without its newline, at most n - 1 characters and a NUL: its length, or -1
 * at the end of the input. A result of n - 1 means that the line may go on in the next call. */
typedef int16_t (*ZEM_IOSTR_LINE)(ZEM_IOSTR* s, uint16_t n, char* buf);
/* The total size in bytes, or -1 when the stream cannot tell. */
typedef int32_t (*ZEM_IOSTR_SIZE)(ZEM_IOSTR* s);
/* Writes n bytes from buf: n when all were written, else -1. */
typedef int16_t (*ZEM_IOSTR_WRITE)(ZEM_IOSTR* s, uint16_t n, const uint8_t* buf);

/* A stream. Slots that its kind does not use are NULL. */
struct zem_iostr {
  ZEM_IOSTR_FREAD fread_fn;
  ZEM_IOSTR_FSEEK fseek_fn;
  ZEM_IOSTR_FTELL ftell_fn;
  ZEM_IOSTR_FGETS fgets_fn;
  ZEM_IOSTR_FWRITE fwrite_fn;
  void* context;
  ZEM_IOSTR_READ read_block;
  ZEM_IOSTR_LINE read_line;
  ZEM_IOSTR_SIZE get_size;
  ZEM_IOSTR_WRITE write_block;
};

/* A read stream over stdio-shaped functions. NULL when the record cannot be allocated (nothing is
 * reported). Destroy with zemv_iostr_destroy. Any thread. */
ZEM_API ZEM_IOSTR* zemv_iostr_create_fread(void* ctx, ZEM_IOSTR_FREAD fread_fn, ZEM_IOSTR_FGETS fgets_fn,
                                           ZEM_IOSTR_FSEEK fseek_fn, ZEM_IOSTR_FTELL ftell_fn);

/* A write stream over an fwrite-shaped function. NULL when the record cannot be allocated. */
ZEM_API ZEM_IOSTR* zemv_iostr_create_fwrite(void* ctx, ZEM_IOSTR_FWRITE fwrite_fn);

/* A read stream over the caller's block read, which gives the number of bytes read (0 when none), and
 * size (may be NULL). Lines are read byte by byte through the block read, and a block read that gives
 * 0 or less ends a line read with -1, so a last line without its newline is not read. NULL when the
 * record cannot be allocated. */
ZEM_API ZEM_IOSTR* zemv_iostr_create_read(void* ctx, ZEM_IOSTR_READ read_block, ZEM_IOSTR_SIZE get_size);

/* A write stream over the caller's block write, which gives n when all n bytes were written, else -1.
 * NULL when the record cannot be allocated. */
ZEM_API ZEM_IOSTR* zemv_iostr_create_write(void* ctx, ZEM_IOSTR_WRITE write_block);

/* The context that the stream was made with. */
ZEM_API void* zemv_iostr_get_context(ZEM_IOSTR* s);

/* Frees the stream; its context is not touched. NULL is ignored. */
ZEM_API void zemv_iostr_destroy(ZEM_IOSTR* s);

ZEM_EXTERN_C_END

#endif
