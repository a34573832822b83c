// Presentation spaces: the one place where drawing gets a PM presentation space for an object.
#pragma once

#include "pm/base.h"
#include "zem/base.h"
#include "zem/font.h"
#include "zem/palet.h"

// The presentation space (and device context, when dc is not NULL) of record or of a printer; both out
// values are 0 first. FALSE when none can be had.
BOOLEAN pm_ps_acquire(WINDOW record, const PRINT_RECORD* print, HPS* ps, HDC* dc);

// Gives back a presentation space of pm_ps_acquire: with really FALSE it stays with the record for the
// next call; with really TRUE it goes. NULL gives back the printer's information context.
BOOLEAN pm_ps_release(WINDOW record, BOOLEAN really);

// Releases the current drawing record when the palette that applies to it has this kernel part, so
// that a changed or destroyed palette is selected nowhere. TRUE when it released one.
BOOLEAN pm_ps_release_for_palette(PALET_KERNEL_DATA* kernel);

// The device font resolution of record (NULL: the screen), in dots per inch. FALSE without a
// presentation space.
BOOLEAN pm_device_resolution(WINDOW record, int32_t* x, int32_t* y);

// Makes the logical font of font (its FATTRS and character box) the font of text in ps. FALSE, after a
// report, when the platform refuses it.
BOOLEAN pm_ps_select_font(WINDOW record, HPS ps, ZEM_FONT* font);
