/* ZEM I/O streams: byte streams over the caller's functions, through which images are read.
 *
 * A stream never opens, closes or owns its context. */
#ifndef ZEM_IOSTR_H
#define ZEM_IOSTR_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A read stream over the caller's block read (the bytes it read, 0 when none) and size (the total, or
 * -1; may be NULL). NULL when the record cannot be allocated. Free with zemv_iostr_destroy. */
ZEM_API ZEM_IOSTR* zemv_iostr_create_read(void* ctx, int16_t (*read)(ZEM_IOSTR* s, uint16_t n, uint8_t* buf),
                                          int32_t (*size)(ZEM_IOSTR* s));

/* The context the stream was made with. */
ZEM_API void* zemv_iostr_get_context(ZEM_IOSTR* s);

/* Frees the record; the context is not touched. NULL is ignored. */
ZEM_API void zemv_iostr_destroy(ZEM_IOSTR* s);

ZEM_EXTERN_C_END

#endif
