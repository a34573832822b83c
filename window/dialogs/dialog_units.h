// Dialog units: pixels, characters and semicharacters on the dialog-unit scale of the system font, and
// the run-time dialog templates built from definitions.
#pragma once

#include "pm/dialogs.h"
#include "zem/dlg.h"
#include "zem/res.h"

// Converts each value that is given (NULL: none) in place from one unit to another. A semichar is one
// dialog unit; a character is 4 units wide and 8 high.
void pm_units_convert(int16_t* horizontal, int16_t* vertical, UNIT_TYPE from, UNIT_TYPE to);

// A PM dialog template of a definition whose item 0 is a WD_MODAL or WD_MODELESS dialog, in one block
// that the caller frees with zemv_mem_free; NULL, reported, when it cannot be made.
DLGTEMPLATE* pm_dlg_template_build(const WIN_DEF* def);
