// Images inside the library: what the transfer engine, the palettes and the file readers share.
#pragma once

#include <cstdint>
#include <cstdio>

#include "zem/image.h"
#include "zem/iostr.h"

// The colour table of a format-1 image, NULL for other formats.
ZEM_COLOR* image_get_clut_ptr(ZEM_IMAGE* image);

// The image's row stride in bytes, 0 for NULL.
int32_t image_get_row_bytes(ZEM_IMAGE* image);

// The byte multiple of image rows, so that they match the platform's bitmap rows.
int32_t image_row_align(IMAGE_FORMAT format);

// The probes of the format sniffer: TRUE when the stream begins like a file of the format. Nothing is
// reported.
BOOLEAN image_probe_bmp(ZEM_IOSTR* stream);
BOOLEAN image_probe_xbm(ZEM_IOSTR* stream);
BOOLEAN image_probe_xpm(ZEM_IOSTR* stream);

// The functions that read streams over standard-library files take.
size_t image_stdio_fread(void* buf, size_t size, size_t count, void* file);
char* image_stdio_fgets(char* buf, int n, void* file);
int image_stdio_fseek(void* file, long offset, int whence);
long image_stdio_ftell(void* file);

// The colour of one XPM colour definition ("c red m black") as a display of the given colour class
// chooses it; FALSE when the definition is malformed or offers nothing that the class can use.
BOOLEAN xpm_read_colour(const char* definition, int32_t colour_class, ZEM_COLOR* colour);
