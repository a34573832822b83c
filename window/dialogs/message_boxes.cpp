// The message boxes: error, warning, note and plain message, each captioned with the application's
// name. While a box is up it is the current modal window and the application's other top-level
// windows are disabled. The process-wide critical section is held from before the box until the box
// starts, where the send-message hook leaves it, and never across the box's own message loop.
#include "core/base/scope.h"
#include "pm/dialogs.h"
#include "pm/sync.h"
#include "window/attributes/attributes.h"
#include "window/dialogs/box_text.h"
#include "window/dialogs/modal.h"
#include "window/dialogs/standard_dialogs.h"
#include "zem/dm.h"
#include "zem/slist.h"

namespace {

using zem::BoxText;

constexpr ULONG kErrorStyle = MB_OK | MB_ICONHAND | MB_MOVEABLE;
constexpr ULONG kWarningStyle = MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE;
constexpr ULONG kMessageStyle = kWarningStyle;
constexpr ULONG kNoteStyle = MB_OK | MB_ICONASTERISK | MB_MOVEABLE;

PFN as_hook(PFN_SENDMSG_HOOK hook) { return reinterpret_cast<PFN>(hook); }  // NOLINT

// The box has started: it is the modal window now, and the critical section ends here.
void msgbox_sendmsg_hook(HAB hab, SMHSTRUCT* message, BOOL) {
  if (!message || message->msg != WM_INITDLG) return;
  pm_modal_set(message->hwnd);
  WinReleaseHook(hab, HMQ_CURRENT, HK_SENDMSG, as_hook(msgbox_sendmsg_hook), 0);
  DosExitCritSec();
}

ULONG show_text(ULONG style, const char* text) {
  DosEnterCritSec();
  HWND owner = 0;
  pm_dlg_find_owner(WD_MODAL, nullptr, &owner);
  SLIST* disabled = pm_list_enabled_tops(0);
  const zem::ScopeExit enable_again([disabled] {
    pm_enable_list(disabled, TRUE);
    zemv_slist_destroy(disabled);
  });
  pm_enable_list(disabled, FALSE);
  const HWND remembered = pm_modal_get();
  const HAB hab = pm_anchor_block();
  WinSetHook(hab, HMQ_CURRENT, HK_SENDMSG, as_hook(msgbox_sendmsg_hook), 0);
  const ULONG result = WinMessageBox(HWND_DESKTOP, owner, text, zem::app_name(), 0, style);
  if (pm_modal_get() == remembered) {
    // The box never started, so the hook never ran.
    WinReleaseHook(hab, HMQ_CURRENT, HK_SENDMSG, as_hook(msgbox_sendmsg_hook), 0);
    DosExitCritSec();
  } else {
    pm_modal_set(remembered);
  }
  return result;
}

using BoxFunction = ULONG (*)(const char* format, va_list args);

void post_box(int32_t help_id, BoxFunction box, const char* format, va_list args) {
  zem::show_on_gui_thread(
      help_id, [box](const char* f, va_list a) { box(f, a); }, format, args);
}

}  // namespace

ULONG pm_msgbox_show(ULONG style, const char* format, va_list args) {
  const BoxText text(format, args);
  return show_text(style, text.get());
}

ULONG pm_error_box(const char* format, va_list args) { return pm_msgbox_show(kErrorStyle, format, args); }
ULONG pm_warning_box(const char* format, va_list args) { return pm_msgbox_show(kWarningStyle, format, args); }
ULONG pm_message_box(const char* format, va_list args) { return pm_msgbox_show(kMessageStyle, format, args); }
ULONG pm_note_box(const char* format, va_list args) { return pm_msgbox_show(kNoteStyle, format, args); }

extern "C" {

ZEM_API void zemv_dm_post_error(const char* format, va_list args) {
  post_box(HELP_ID_ERROR, pm_error_box, format, args);
}
ZEM_API void zemv_dm_post_note(const char* format, va_list args) {
  post_box(HELP_ID_NOTE, pm_note_box, format, args);
}
ZEM_API void zemv_dm_post_warning(const char* format, va_list args) {
  post_box(HELP_ID_WARNING, pm_warning_box, format, args);
}
ZEM_API void zemv_dm_post_message(const char* format, va_list args) {
  post_box(HELP_ID_MESSAGE, pm_message_box, format, args);
}

ZEM_API void zemv_dm_post_error_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_dm_post_error(format, args);
  va_end(args);
}
ZEM_API void zemv_dm_post_note_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_dm_post_note(format, args);
  va_end(args);
}
ZEM_API void zemv_dm_post_warning_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_dm_post_warning(format, args);
  va_end(args);
}
ZEM_API void zemv_dm_post_message_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_dm_post_message(format, args);
  va_end(args);
}

}  // extern "C"
