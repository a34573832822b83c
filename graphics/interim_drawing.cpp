// Stand-in for the caret's part in drawing, until it arrives.
#include "window/painting/caret.h"

// TODO: interim: no caret is shown yet, so there is none to hide.
void pm_caret_hide_for_drawing(WINDOW) {}
