// Macintosh picture files: present in the interface, neither read nor written.
#include "zem/image.h"

ZEM_IMAGE* zemv_image_read_macpict(ZEM_IOSTR*) { return nullptr; }

BOOLEAN zemv_image_write_macpict(ZEM_IMAGE*, ZEM_IOSTR*) { return FALSE; }
