/* ZEM screen: the keyboard focus, the mouse pointer as a whole, the list of windows and the warning
 * beep.
 *
 * GUI thread only. */
#ifndef ZEM_SCR_H
#define ZEM_SCR_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The object that holds the keyboard focus, NULL when the focus lies in no object of the library. */
ZEM_API WINDOW zemk_scr_get_focus_vobj(void);

/* Gives an object the keyboard focus; a group box never takes it, nor an object inside a disabled
 * window. Only edit fields and list edits raise E_CONTROL for it. */
ZEM_API void zemk_scr_set_focus_vobj(WINDOW object);

/* The top-level window that holds the focus (the focus object or its ancestor just below the task
 * window or the screen); NULL when none, or when a dialog holds it. */
ZEM_API WINDOW zemv_scr_get_focus_topwin(void);

/* A new list of the drawing task window, the document windows and the dialogs, each element keyed by
 * the object's title and carrying the object as its value, sorted ignoring case; NULL when it cannot be
 * made. The caller destroys it with zemv_slist_destroy. */
ZEM_API SLIST* zemk_scr_list_wins(void);

/* Hides the mouse pointer until it next moves over a window of the library; TRUE when it is hidden. */
ZEM_API BOOLEAN zemk_scr_hide_cursor(void);

/* Shows the wait pointer until the main loop gets back to work; calls do not nest. */
ZEM_API void zemk_scr_set_busy_cursor(void);

/* Sounds the warning beep; TRUE when PM did. */
ZEM_API BOOLEAN zemk_scr_beep(void);

ZEM_EXTERN_C_END

#endif
