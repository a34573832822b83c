/* ZEM timers: one timer per window, delivered as E_TIMER to the window's handler.
 *
 * GUI thread only. */
#ifndef ZEM_TIMER_H
#define ZEM_TIMER_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Starts the timer of a window, dialog or the pseudo task object: an E_TIMER every interval
 * milliseconds (at most 65535) until zemk_timer_destroy. Gives the timer id, which is the window
 * itself, or -1 when the window's timer already runs or PM refuses. An interval below 1 or an object of
 * another kind is a fatal report. */
ZEM_API intptr_t zemk_timer_create(WINDOW window, int32_t interval);

/* Stops the timer of a window; harmless when none runs or the handle is not live. */
ZEM_API void zemk_timer_destroy(WINDOW window);

ZEM_EXTERN_C_END

#endif
