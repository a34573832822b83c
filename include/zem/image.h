/* ZEM images: image objects and the readers of image files. */
#ifndef ZEM_IMAGE_H
#define ZEM_IMAGE_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The image in the file name, its format found from its first bytes; NULL after a report when the file
 * cannot be opened or read. */
ZEM_API ZEM_IMAGE* zemv_image_read(const char* name);

/* The image in the BMP bytes of a read stream; NULL on any failure, nothing reported. */
ZEM_API ZEM_IMAGE* zemv_image_read_bmp(ZEM_IOSTR* stream);

ZEM_EXTERN_C_END

#endif
