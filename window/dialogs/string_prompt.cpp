// The string prompt: a message and an entry field that starts with the caller's answer.
#include "core/base/report.h"
#include "window/dialogs/box_text.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/procedures/window_procedures.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/dm.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pstd_dlg"};
constexpr Report kPromptNotMade = kUnit.fatal(0x3476C5, 797);

// Selects the whole answer, however long.
constexpr int32_t kWholeText = 32767;

struct PROMPT_STATE {
  const char* message;
  char* buffer;  // NULL after Cancel
  int32_t size;
};

PROMPT_STATE* prompt_state(WINDOW dialog) {
  return reinterpret_cast<PROMPT_STATE*>(zemk_vobj_get_data(dialog));
}

void start_prompt(WINDOW dialog, const PROMPT_STATE& state) {
  if (WINDOW message = zemk_win_get_ctl(dialog, DM_PROMPT_MESSAGE))
    zemk_vobj_set_title(message, state.message);
  if (WINDOW entry = zemk_win_get_ctl(dialog, DM_PROMPT_ENTRY)) {
    zemk_vobj_set_title(entry, state.buffer);
    zemk_ctl_set_text_sel(entry, 0, kWholeText);
  }
  if (WINDOW help = zemk_win_get_ctl(dialog, DM_PROMPT_HELP)) zemk_vobj_set_visible(help, FALSE);
  WinAlarm(HWND_DESKTOP, WA_NOTE);
  zemk_vobj_set_title(dialog, zem::app_name());
  pm_dlg_fit_text(dialog, state.message);
  pm_obj_center_on_screen(dialog);
}

}  // namespace

int32_t string_prompt_handler(WINDOW dialog, EVENT* event) {
  PROMPT_STATE* state = prompt_state(dialog);
  if (!state) return TRUE;
  switch (event->type) {
    case E_CREATE:
      start_prompt(dialog, *state);
      break;
    case E_CONTROL:
      if (event->data.control.id == DM_PROMPT_OK) {
        if (WINDOW entry = zemk_win_get_ctl(dialog, DM_PROMPT_ENTRY)) {
          zemk_vobj_get_title(entry, state->buffer, state->size);
        }
        zemk_vobj_destroy(dialog);
      } else if (event->data.control.id == DM_PROMPT_CANCEL) {
        state->buffer = nullptr;
        zemk_vobj_destroy(dialog);
      }
      break;
    case E_CLOSE:
      zemk_vobj_destroy(dialog);
      break;
    default:
      break;
  }
  return TRUE;
}

char* pm_string_prompt_dialog(const char* message, char* buffer, int32_t size) {
  PROMPT_STATE state{message ? message : "", buffer, size};
  if (!zemk_dlg_create_res(WD_MODAL, RID_STRING_PROMPT_DLG, EVENT_MASK_ALL, string_prompt_handler,
                           reinterpret_cast<intptr_t>(&state))) {
    zem::report(kPromptNotMade);
  }
  return state.buffer;
}

extern "C" {

ZEM_API char* zemv_dm_post_string_prompt(const char* message, char* buffer, int32_t size) {
  char* result = nullptr;
  auto task = [&] {
    const zem::HelpIdScope help(HELP_ID_STRING_PROMPT);
    result = pm_string_prompt_dialog(message, buffer, size);
  };
  zem::run_on_gui_thread(task);
  return result;
}

}  // extern "C"
