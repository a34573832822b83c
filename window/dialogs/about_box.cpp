// The application's about box: its own dialog resource, which any of its controls ends.
#include "window/dialogs/box_text.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/procedures/window_procedures.h"
#include "window/strings/resource_strings.h"
#include "zem/dlg.h"
#include "zem/dm.h"

namespace {

// The dialog's data pointer leads to an int32_t on pm_about_box's stack, which the handler fills
// before it destroys the dialog. It starts at -1, and every ending handled here replaces that
// value, so a -1 still there afterwards means that no box came up, and a warning is shown instead.
int32_t* result_slot(WINDOW dialog) { return reinterpret_cast<int32_t*>(zemk_vobj_get_data(dialog)); }

int32_t about_dialog_id() {
  const auto* config = reinterpret_cast<const APP_CONFIG*>(  // NOLINT(performance-no-int-to-ptr)
      zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG));
  // An about_dialog of 0 falls back to RID_ABOUT_DLG, as does a missing configuration.
  return config && config->about_dialog ? config->about_dialog : RID_ABOUT_DLG;
}

void warn_no_about_box() {
  char text[104];
  zem::with_va_list([](const char* f, va_list a) { pm_warning_box(f, a); }, "%s",
                    zem::pm_res_get_text(STR_NO_ABOUT_BOX, text, sizeof text));
}

}  // namespace

int32_t about_dialog_handler(WINDOW dialog, EVENT* event) {
  int32_t* slot = result_slot(dialog);
  if (!slot) return TRUE;
  switch (event->type) {
    case E_CREATE:
      pm_obj_center_on_screen(dialog);
      zemk_vobj_set_title(dialog, zem::app_name());
      break;
    case E_CONTROL:
      *slot = event->data.control.id;
      zemk_vobj_destroy(dialog);
      break;
    case E_CLOSE:
      *slot = 0;
      zemk_vobj_destroy(dialog);
      break;
    case E_DESTROY:
      // A dialog destroyed without a control or close event still holds -1; 0 keeps pm_about_box
      // from warning about a box that was shown.
      if (*slot == -1) *slot = 0;
      break;
    default:
      break;
  }
  return TRUE;
}

void pm_about_box() {
  int32_t slot = -1;
  zemk_dlg_create_res(WD_MODAL, about_dialog_id(), EVENT_MASK_ALL, about_dialog_handler,
                      reinterpret_cast<intptr_t>(&slot));
  if (slot == -1) warn_no_about_box();
}

extern "C" {

ZEM_API void zemv_dm_post_about_box(void) {
  auto task = [] {
    // Set inside the task, so the id changes on the GUI thread and is restored once the box
    // returns.
    const zem::HelpIdScope help(HELP_ID_ABOUT_BOX);
    pm_about_box();
  };
  zem::run_on_gui_thread(task);
}

}  // extern "C"
