// Opening the resource file, and the strings that come from the application's string resources.
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"
#include "core/upcalls.h"

BOOLEAN res_open(const char*) { return zem::resfile_open(); }

char* zemv_res_get_str(int32_t str_id, char* buf, int32_t size) {
  return pm_res_load_string(str_id, buf, size);
}

SLIST* zemv_res_get_str_list(int32_t id1, int32_t id2) { return pm_res_load_string_list(id1, id2); }
