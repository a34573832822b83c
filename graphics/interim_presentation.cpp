// Stand-ins for the caret and the print queues that presentation spaces call, until they arrive.
#include "graphics/printing/print_windows.h"
#include "window/painting/caret.h"

// TODO: interim: no caret is shown yet, so there is none to hide.
void pm_caret_hide_for_drawing(WINDOW) {}

// TODO: interim: there is no print queue, so no printer can be opened.
DEVOPENSTRUC* pm_print_devopen_data(const PRINT_RECORD*) { return nullptr; }
