// Page setup, until the library's own dialog arrives.
#include "zem/dm.h"

extern "C" {

// TODO: interim: no dialog; the record stays as it is, as after Cancel.
ZEM_API BOOLEAN zemv_dm_post_page_setup(PRINT_RECORD*) { return FALSE; }

}  // extern "C"
