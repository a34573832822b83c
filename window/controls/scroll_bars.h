// Scroll bars: the conversion of PM scroll codes that the translation of messages uses.
#pragma once

#include "zem/base.h"

// Converts a PM scroll command and position of the bar selected by selector (2 for scroll-bar controls)
// into the toolkit's scroll type and position.
void pm_scroll_code_convert(WINDOW record, int32_t selector, uint16_t command, int16_t position,
                            SCROLL_TYPE* what, int16_t* pos);
