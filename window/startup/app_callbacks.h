// The application's three callbacks, kept at start-up.
#pragma once

#include "zem/app.h"

// Slot 0: makes a text edit for a WO_TE item of a definition being made into window.
TX_HANDLE app_callback_create_tx_def(WIN_DEF* item, WINDOW window, intptr_t data);

// Slot 1: the text edit of window with the control id cid.
TX_HANDLE app_callback_get_tx(WINDOW window, int32_t cid);

// Slot 2: stores a converted form of font in *field (the font field of an E_FONT event).
void app_callback_convert_font(ZEM_FONT* font, ZEM_FONT** field);
