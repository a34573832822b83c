// Stand-ins for what scrolling needs of the caret, until it arrives.
#include "window/painting/caret.h"

// TODO: interim: no caret is shown yet, so there is none to place again.
BOOLEAN pm_caret_sync(WINDOW, BOOLEAN) { return TRUE; }
