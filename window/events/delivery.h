// The delivery of events to handlers, and the application unit's update depth. GUI thread.
#pragma once

#include "zem/win.h"

// Delivers event to handler for window through the window's mask, the event hook and the help
// redirection, inside an error frame opened on the window (algorithm of the delivery routine); gives
// the handler's result, -1 when nothing was called. The handler, the hook and the error handlers
// that run first may destroy the window: once it is gone nothing more touches it.
int32_t win_call_event_handler(WINDOW window, EVENT* event, EVENT_HANDLER handler);

// Sets the help topic of the standard dialog now shown (0: none) and gives the previous one.
int32_t set_current_help_id(int32_t id);

// Adds one running E_UPDATE handler when enter is nonzero in its low 16 bits, else takes one away.
// Error deferral reads the depth (zemv_app_proc_update).
void app_update_depth_adjust(BOOLEAN enter);
