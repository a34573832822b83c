// The standard dialogs that other parts of the window system run.
#pragma once

#include "pm/base.h"

// Runs the application's about box, modal; a warning box says so when it cannot be shown.
void pm_about_box();

// Waits on the GUI thread until thread has ended. Meanwhile it shows the boxes (and carries out the
// fatal exit) that other threads ask for, since only the GUI thread may show them: a thread that
// reports an error waits while the GUI thread answers it.
void pm_wait_for_thread(TID thread);
