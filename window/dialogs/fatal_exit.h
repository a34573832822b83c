// The state of the fatal exit that other parts of the window system look at.
#pragma once

#include "zem/base.h"

// TRUE from the start of a fatal exit to the end of the process: the message loop dispatches nothing
// more and the library's windows get only PM's default processing.
BOOLEAN pm_fatal_exit_in_progress();
