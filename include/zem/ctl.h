/* ZEM controls: push buttons, radio buttons, check boxes, scroll bars, edit fields, static texts, list
 * boxes, drop-down lists and combo boxes, group boxes and icons inside windows, and the operations of
 * check boxes, radio buttons and edit fields.
 *
 * GUI thread only. A control sends no E_CREATE; its notices reach its window as E_CONTROL, except those
 * that the library itself causes. */
#ifndef ZEM_CTL_H
#define ZEM_CTL_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Flags of a control (the flags argument of zemk_ctl_create, or the flags of a control item). */
#define CTL_FLAG_DISABLED 0x1u      /* every control */
#define CTL_FLAG_DEFAULT 0x8u       /* WC_PUSHBUTTON: the default button */
#define CTL_FLAG_INVISIBLE 0x10u    /* every control */
#define CTL_FLAG_GROUP 0x20u        /* WC_RADIOBUTTON: starts a group */
#define CTL_FLAG_MULTIPLE 0x400u    /* WC_LBOX: several items may be selected */
#define CTL_FLAG_SYSTEM_ICON 0x800u /* WC_ICON: a system icon */
#define CTL_FLAG_CENTER 0x4000u     /* WC_EDIT, WC_TEXT: centred text */
#define CTL_FLAG_RIGHT 0x8000u      /* WC_EDIT, WC_TEXT: right-aligned text */

/* Edit fields and list edits hold at most this many characters. */
#define CTL_TEXT_LIMIT 256

/* Creates a control of a control type (WC_PUSHBUTTON to WC_GROUPBOX, WC_ICON) in a live window. rect
 * is in pixels, in the window's client coordinates; a scroll bar of zero thickness and an edit field of
 * zero height get the defaults of ATTR_HSCROLL_HEIGHT, ATTR_VSCROLL_WIDTH and ATTR_EDIT_HEIGHT, and an
 * edit field lies 3 pixels inside rect. flags are CTL_FLAG_ bits; id (low 16 bits) is the control id
 * of its E_CONTROL events. A WC_ICON shows icon 0. NULL when PM makes no control (nothing reported);
 * a parent that is no live window (a dialog included), a NULL rect or a type that is no control is a
 * fatal report and gives NULL. The control goes with its window, or with zemk_vobj_destroy. */
ZEM_API WINDOW zemk_ctl_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, WINDOW parent,
                               uint32_t flags, intptr_t data, int32_t id);

/* As zemk_ctl_create, from one control item of a definition (its rectangle in its own units, title,
 * flags, control id and icon id). A NULL item is a fatal report and gives NULL. The item stays the
 * caller's. */
ZEM_API WINDOW zemk_ctl_create_def(WIN_DEF* item, WINDOW parent, intptr_t data);

/* The check state of a check box or radio button. Something that is no live control is a fatal report
 * and gives FALSE. */
ZEM_API BOOLEAN zemk_ctl_is_checked(WINDOW control);

/* Sets the check state of a check box or radio button; raises no E_CONTROL. The control is not
 * checked. */
ZEM_API void zemk_ctl_set_checked(WINDOW control, BOOLEAN checked);

/* Checks button and unchecks every other of the count buttons; raises no E_CONTROL. An element that is
 * no live control is a fatal report and is skipped. */
ZEM_API void zemk_ctl_check_radio_button(WINDOW button, WINDOW* buttons, int32_t count);

/* Gives an edit field the focus and selects its characters first to last (cut at the end of its text);
 * raises no E_CONTROL. Something that is no live control is a fatal report and has no effect. */
ZEM_API void zemk_ctl_set_text_sel(WINDOW control, int32_t first, int32_t last);

/* Stores the selection of an edit field in *first and *last, each only where its pointer is not NULL.
 * The control is not checked. */
ZEM_API void zemk_ctl_get_text_sel(WINDOW control, int32_t* first, int32_t* last);

ZEM_EXTERN_C_END

#endif
