// Stand-ins for the image readers until their own code arrives.
#include "zem/image.h"
#include "zem/mem.h"

// TODO: interim
ZEM_IMAGE* zemv_image_read(const char*) { return nullptr; }
// TODO: interim
ZEM_IMAGE* zemv_image_read_bmp(ZEM_IOSTR*) { return nullptr; }
