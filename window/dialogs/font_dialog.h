// The font dialog as the window system runs it: the application's own dialog when it has installed
// one, else the platform's, whose choice is written back into the font object.
#pragma once

#include "pm/dialogs.h"
#include "zem/base.h"

// The platform's font dialog for font, with the screen's fonts or, with print, that printer's; TRUE when
// the user chose a font other than the font's own (window, when not NULL, then gets E_FONT).
BOOLEAN pm_font_dialog(WINDOW window, ZEM_FONT* font, PRINT_RECORD* print, int32_t reserved);

// The procedure given to the platform's dialog: the dialog becomes the modal window and its display and
// printer filters are hidden; all else is the platform's.
MRESULT font_dialog_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);

// The FONT_STYLE_ bits of the dialog's choice.
uint32_t pm_fontdlg_style(const FONTDLG* dialog);

// The native descriptor of the dialog's choice: a new text of 512 bytes that the caller frees with
// zemv_mem_free; NULL when memory cannot be had.
char* pm_fontdlg_descriptor(const FONTDLG* dialog);
