// Dialog units: pixels, characters and semicharacters of the system font.
#pragma once

#include "zem/dlg.h"

// Converts each value that is given (NULL: none) in place from one unit to another; a character row is
// 8 vertical semichars.
void pm_units_convert(int16_t* horizontal, int16_t* vertical, UNIT_TYPE from, UNIT_TYPE to);
