/* The about box, from its definition in the resource file. */
#include "studio.h"

static int32_t about_handler(WINDOW dialog, EVENT* event) {
  if (event->type == E_CREATE) studio_centre_dialog(dialog);
  if ((event->type == E_CONTROL && event->data.control.id == CTL_OK) || event->type == E_CLOSE)
    zemk_vobj_destroy(dialog);
  return 0;
}

void about_box_run(void) {
  if (!studio_run_dialog(STUDIO_ABOUT_DLG, about_handler, NULL))
    zemv_dm_post_error_va("The about box is missing.");
}
