/* Errors: a handler on the base frame that writes warnings to stderr and takes them, so that no box
 * shows them; errors and fatal errors go on to the library's own handling. Set it before start-up. */
#include <stdio.h>

#include "zem/zem.h"

static BOOLEAN log_warnings(ZEM_ERRMSG* message, intptr_t data) {
  (void)data;
  if (zemv_errmsg_get_sev_id(message) != SEV_WARNING) return FALSE;
  fprintf(stderr, "warning %#x: %s\n", (unsigned)zemv_errmsg_get_msg_id(message),
          zemv_errmsg_get_msg_text(message));
  return TRUE;
}

void install_error_handler(void) { zemk_vobj_set_attr(NULL, ATTR_ERRMSG_HOOK, (intptr_t)log_warnings); }
