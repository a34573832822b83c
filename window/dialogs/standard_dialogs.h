// The standard dialogs and boxes as the rest of the window system sees them, with the hand-over that
// lets any thread report while only the GUI thread shows boxes.
#pragma once

#include <cstdarg>

#include "pm/base.h"
#include "pm/win.h"
#include "zem/win.h"

// Message boxes captioned with the application's name, each with an OK button and the icon of its
// kind; each gives the button that ended it (MBID_). The text is format with args, shown whole.
ULONG pm_error_box(const char* format, va_list args);
ULONG pm_warning_box(const char* format, va_list args);
ULONG pm_message_box(const char* format, va_list args);
ULONG pm_note_box(const char* format, va_list args);
// The box behind those four, of any MB_ style. The other top-level windows are disabled while it is up
// and it is the current modal window; the process-wide critical section is held from before the box
// until the box starts (or, when it never does, until the call ends).
ULONG pm_msgbox_show(ULONG style, const char* format, va_list args);

// The ask dialog (resource RID_ASK_DLG): 0, 1 or 2 for the first, second or third button (closing it
// counts as the third). button2 and button3 may be NULL.
int32_t pm_ask_dialog(const char* button1, const char* button2, const char* button3, const char* format,
                      va_list args);
// Runs an ask dialog from resource dialog_id; gives the id of the control that ended it, -1 when none
// did.
int32_t pm_ask_run(const char* button1, const char* button2, const char* button3, int32_t dialog_id,
                   const char* format, va_list args);
// Gives the button id of dialog the text of an ask button: "~" before it unless it names its own
// mnemonic or is the standard OK (first button) or Cancel (third button); with no text the button is
// hidden and disabled.
void pm_ask_set_button(WINDOW dialog, int32_t id, const char* text);
// Grows dialog for a message of more than two lines, as its hidden measuring edit lays it out: the
// message control and the dialog get taller, the buttons keep their place at the bottom and the icon
// its distance from the top.
void pm_dlg_fit_text(WINDOW dialog, const char* message);

// The string prompt (resource RID_STRING_PROMPT_DLG); see zemv_dm_post_string_prompt.
char* pm_string_prompt_dialog(const char* message, char* buffer, int32_t size);

// Runs the application's about box, modal; a warning box says so when it cannot be shown.
void pm_about_box();

// The fatal exit: the application's fatal hook, the trace and stderr, the "System Error" box, and the
// destruction of the task object, which ends the application; with no task object the process ends
// with exit code 1, as it does at once for a fatal exit during a fatal exit.
void pm_fatal_exit(const char* format, va_list args);

// The event handlers of the standard dialogs.
int32_t ask_dialog_handler(WINDOW dialog, EVENT* event);
int32_t string_prompt_handler(WINDOW dialog, EVENT* event);
int32_t about_dialog_handler(WINDOW dialog, EVENT* event);

// TRUE on the GUI thread, the thread of the utility window, and on any thread while no application
// runs.
BOOLEAN pm_on_gui_thread();
// Runs job(context) on the GUI thread: at once on it, else by handing it to the GUI thread and waiting
// until the GUI thread has done it. Nothing runs when the hand-over fails.
void pm_run_on_gui_thread(void (*job)(void* context), void* context);
// The utility window's part of the hand-over: runs the job that mp1 carries (none: nothing) and lets
// its thread go on.
void pm_serve_gui_request(MPARAM mp1);

// Waits on the GUI thread until thread has ended. Meanwhile it shows the boxes (and carries out the
// fatal exit) that other threads ask for, since only the GUI thread may show them: a thread that
// reports an error waits while the GUI thread answers it.
void pm_wait_for_thread(TID thread);
