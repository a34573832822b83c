// Calls of the font and palette code into presentation spaces, print windows, window records and the
// kernel's error hook, which are being written beside it. The lead moves each declaration to the
// header of its subject.
#pragma once

#include "pm/gpi.h"
#include "zem/font.h"
#include "zem/palet.h"

namespace zem {

// A presentation space and device context for a record (NULL: the screen) or, with a print record and
// no record, the printer's information context. Give it back with pm_ps_release.
BOOLEAN pm_ps_acquire(WINDOW record, PRINT_RECORD* print, HPS* ps, HDC* dc);
BOOLEAN pm_ps_release(WINDOW record, BOOLEAN really);
// Releases the current drawing record when the palette that applies to it has this kernel part.
BOOLEAN pm_ps_release_for_palette(PALET_KERNEL_DATA* kernel);
// The device font resolution of a record (NULL: the screen), in dots per inch.
BOOLEAN pm_device_resolution(WINDOW record, int32_t* x, int32_t* y);
// Makes the logical font of font (its FATTRS and character box) the font of text in ps.
BOOLEAN pm_ps_select_font(WINDOW record, HPS ps, ZEM_FONT* font);
// The print record of a print window.
PRINT_RECORD* pm_print_win_record(WINDOW print_window);
// Runs after each reported failure of a platform call.
void pm_error_hook();

}  // namespace zem

// The palette attached to the record itself, without walking up its parents.
ZEM_PALET* vobj_get_palet(WINDOW object);
