// The file dialogs of the window system, on the platform's file dialog.
#pragma once

#include "pm/win.h"
#include "zem/fsys.h"

// The open and save dialogs on spec: 0 error, 1 cancelled, 2 OK (the DM_FILE_ results). The open
// dialog clears the record's name first; the save dialog starts from it.
int32_t pm_file_open_dialog(FILE_SPEC* spec, const char* title);
int32_t pm_file_save_dialog(FILE_SPEC* spec, const char* title);

// The part both share: ok_text (NULL: the platform's own) on the OK button, flags the FDS_ options.
// OK writes the chosen directory, name and type into spec; any other result leaves them.
int32_t pm_file_dialog(FILE_SPEC* spec, const char* title, const char* ok_text, uint32_t flags);

// The dialog procedure given to the platform: it makes the dialog the modal window and leaves the
// critical section as the dialog starts.
MRESULT file_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
