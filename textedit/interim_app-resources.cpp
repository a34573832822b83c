// Stand-ins for the text edits' two application callbacks until the text-edit library arrives: they
// make and find no edit.
#include "zem/tx.h"

// TODO: interim
TX_HANDLE zemv_tx_create_def(WIN_DEF*, WINDOW, intptr_t) { return -1; }

// TODO: interim
TX_HANDLE zemv_tx_get_tx(WINDOW, int32_t) { return -1; }
