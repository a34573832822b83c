// The dialogs of printing: page setup, which lets the user choose the queue and job properties of a
// print record, and the progress dialog that runs while a print thread prints.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// Runs the page-setup dialog (resource RID_PAGE_SETUP_DLG) on record; an invalid record is first
// refilled for the default queue. TRUE when the user confirmed and the record's bytes changed; after
// Cancel the record is as it was given. FALSE without a default queue or memory. GUI thread.
BOOLEAN pm_page_setup_dialog(PRINT_RECORD* record);

// The event handler of the page-setup dialog; its data is the dialog's context.
int32_t page_setup_handler(WINDOW dialog, EVENT* event);

// The dialog procedure of the progress dialog (resource RID_PRINT_PROGRESS_DLG), which starts the
// print thread as it opens.
MRESULT print_progress_dialog_proc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
