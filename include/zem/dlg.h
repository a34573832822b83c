/* ZEM dialogs: modal and modeless dialogs from definitions or from dialog resources of the application,
 * and the units in which definitions give their rectangles.
 *
 * GUI thread only. */
#ifndef ZEM_DLG_H
#define ZEM_DLG_H

#include "zem/base.h"
#include "zem/win.h"

ZEM_EXTERN_C_BEGIN

/* The units of a definition's rectangle (the units field of WIN_DEF). A semichar is one dialog unit on
 * each axis; a character is 4 dialog units wide and 8 high. A 32-bit value. */
typedef enum { U_PIXELS = 0, U_CHARS = 1, U_SEMICHARS = 2 } UNIT_TYPE;

/* Flags of a dialog item (WD_MODAL, WD_MODELESS) of a definition. */
#define DLG_FLAG_DISABLED 0x1u
#define DLG_FLAG_INVISIBLE 0x2u

/* Converts a rectangle in place from units to pixels, corner by corner, rounding halves of positive
 * values up; U_PIXELS leaves it as it is. The scale is measured once, on the first conversion. */
ZEM_API void zemk_rect_to_pixels(ZEM_RECT* rect, UNIT_TYPE units);

/* Creates a dialog from a definition: item 0 is WD_MODAL or WD_MODELESS, the items after it controls
 * (no text edits), up to an item of type W_NONE. The handler gets E_CREATE and E_SIZE as the dialog
 * starts. A modeless dialog is returned live. A modal one runs to its end inside the call, with the
 * other top-level windows and modeless dialogs disabled; the handler ends it with zemk_vobj_destroy,
 * and the call then returns a non-NULL value that designates no live object. NULL for a NULL definition
 * or a wrong item (fatal reports) or when PM makes no dialog. The definition stays the caller's. */
ZEM_API WINDOW zemk_dlg_create_def(WIN_DEF* def, uint32_t event_mask, EVENT_HANDLER handler, intptr_t data);

/* As zemk_dlg_create_def, with the application's dialog resource res_id and type WD_MODAL or
 * WD_MODELESS. Its controls of a kind the library knows get records of their own. res_id 0 is a fatal
 * report and gives NULL. */
ZEM_API WINDOW zemk_dlg_create_res(WIN_TYPE type, int32_t res_id, uint32_t event_mask, EVENT_HANDLER handler,
                                   intptr_t data);

ZEM_EXTERN_C_END

#endif
