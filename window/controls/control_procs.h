// The window procedures that stand between PM's controls and the application, and how a control gets
// its record and its procedure.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// Subclasses a control made by the library by its type, keeping the previous procedure in the record.
void pm_ctl_subclass(HWND control, WINDOW record);

// Gives a control that PM made inside a dialog a record of its own (origin 1) and its procedure; NULL
// when none can be made.
WINDOW pm_ctl_adopt_dialog_child(WIN_TYPE type, HWND control, WINDOW dialog);

// Subclasses the entry field of a combo box's record by the combo's kind.
void pm_combo_subclass_entry(WINDOW record);

// The common step of the control procedures: TRUE when the message was taken.
BOOLEAN pm_ctl_proc_common(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
