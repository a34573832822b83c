/* ZEM clipboard: text, pictures and application formats known by name.
 *
 * Writing: zemk_cb_open(TRUE), zemk_cb_alloc_data, fill the block, zemk_cb_put_data, zemk_cb_close.
 * Reading: zemk_cb_open(FALSE), zemk_cb_has_format or zemk_cb_get_data, use the data, zemk_cb_close.
 * The library frees what it allocated at the next clipboard call. Opening twice, PM refusing to open,
 * empty or close, an unknown format and a named format without a name are fatal reports. GUI thread
 * only. */
#ifndef ZEM_CB_H
#define ZEM_CB_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Clipboard formats. */
#define CLIP_FMT_TEXT 0    /* NUL-terminated 8-bit text */
#define CLIP_FMT_PICTURE 1 /* a PICTURE to put; read back as a picture block */
#define CLIP_FMT_NAMED 2   /* the application's bytes under a format name */

/* Opens the clipboard, with empty TRUE also emptying it; TRUE. */
ZEM_API BOOLEAN zemk_cb_open(BOOLEAN empty);

/* Closes the clipboard if open, freeing what the library holds; FALSE when PM refuses to close. TRUE
 * without an open. */
ZEM_API BOOLEAN zemk_cb_close(void);

/* A zero-filled block of length + 1 bytes of shared memory to fill before zemk_cb_put_data (room for a
 * text of length characters and its NUL); it replaces any block not yet put. NULL when none can be had,
 * and the clipboard is then closed. */
ZEM_API void* zemk_cb_alloc_data(int32_t length);

/* Frees the block of zemk_cb_alloc_data when it was not put. */
ZEM_API void zemk_cb_free_data(void);

/* Puts the block of zemk_cb_alloc_data on the clipboard as format (CLIP_FMT_TEXT, or CLIP_FMT_NAMED
 * with its name), or for CLIP_FMT_PICTURE the picture. The block then belongs to the clipboard. unused
 * is not read; a picture with another format is a fatal report. FALSE when PM refuses the data, which
 * is then freed. */
ZEM_API BOOLEAN zemk_cb_put_data(int32_t format, const char* name, int32_t unused, PICTURE picture);

/* TRUE when the clipboard holds data of format (name for CLIP_FMT_NAMED); it need not be open. */
ZEM_API BOOLEAN zemk_cb_has_format(int32_t format, const char* name);

/* The clipboard's data of format (name for CLIP_FMT_NAMED) and its size in *size: the text and its
 * length; a new picture block and its size, freed by the library at the next clipboard call; a named
 * format's memory and the size of its region. Text and named data are the clipboard's, valid until it
 * is closed; do not free them. NULL when there is none, *size then untouched. */
ZEM_API void* zemk_cb_get_data(int32_t format, const char* name, uint32_t* size);

ZEM_EXTERN_C_END

#endif
