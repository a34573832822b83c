// Stand-in for the text edits' creation callback until edits can be created in windows: it makes no
// edit.
#include "zem/tx.h"

// TODO: interim
TX_HANDLE zemv_tx_create_def(WIN_DEF*, WINDOW, intptr_t) { return -1; }
