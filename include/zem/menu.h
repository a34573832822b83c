/* ZEM menus: the menu of a window (a MENU_ITEM tree that the window keeps a copy of), its items, the
 * commands with a fixed meaning, and the check marks of the font menu.
 *
 * A window made with a menu holds one; a document window inside the task window shows its tree in the
 * task window's bar while it has the focus. Objects without a menu (controls, dialogs, the screen, the
 * pseudo task object) make every call do nothing and the getters give NULL. GUI thread only. */
#ifndef ZEM_MENU_H
#define ZEM_MENU_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The menu that a window holds: its tree, its bar and its font-selection font. Only the library looks
 * inside. */
typedef struct zem_menu_state MENU_STATE;

/* Menu command tags with a fixed meaning. The library carries out the about box, the font commands and,
 * with an edit field holding the focus, the Edit commands; every other tag of an enabled item reaches
 * the window as E_COMMAND. */
#define ABOUT_CMD 32010
#define HELP_ABOUT_CMD 32459
#define EDIT_CMD_CUT 32027
#define EDIT_CMD_COPY 32028
#define EDIT_CMD_PASTE 32029
#define EDIT_CMD_CLEAR 32030
#define FONT_CMD_DIALOG 32050     /* the font dialog */
#define FONT_CMD_PLAIN 32052      /* style 0 */
#define FONT_CMD_BOLD 32053       /* toggles bold */
#define FONT_CMD_ITALIC 32054     /* toggles italic */
#define FONT_CMD_UNDERLINE 32055  /* toggles underline */
#define FONT_CMD_FIXED 32056      /* family "fixed" */
#define FONT_CMD_HELVETICA 32057  /* family "helvetica" */
#define FONT_CMD_TIMES 32058      /* family "times" */
#define FONT_CMD_SYSTEM 32059     /* family "system" */
#define FONT_CMD_SIZE_FIRST 32060 /* sizes 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, */
#define FONT_CMD_SIZE_LAST 32077  /* 60 and 72 points, in that order */
#define HELP_CMD 32450            /* without a submenu: a button item at the end of the bar */
/* zemk_menu_set_item_enabled with this tag acts on FONT_CMD_DIALOG. */
#define FONT_CMD_DIALOG_ALIAS 32766

/* Replaces the window's tree by a copy of tree and shows it; the old tree is freed. NULL or a copy that
 * fails keeps the old tree. tree stays the caller's. */
ZEM_API void zemk_menu_set_tree(WINDOW window, MENU_ITEM* tree);

/* A new copy of the window's tree, which the caller frees with zemv_res_free_menu_tree; NULL when the
 * window has none. A menu from a resource reads back without "~" and with separators tagged -1. */
ZEM_API MENU_ITEM* zemk_menu_get_tree(WINDOW window);

/* Checks or unchecks the item of that tag; items that are missing or not checkable are left alone. */
ZEM_API void zemk_menu_set_item_checked(WINDOW window, int16_t tag, BOOLEAN checked);

/* Enables or disables the item of that tag; separators are left alone. A command of a disabled item is
 * dropped. */
ZEM_API void zemk_menu_set_item_enabled(WINDOW window, int16_t tag, BOOLEAN enabled);

/* Sets the text of the item of that tag (copied; "~" marks the mnemonic); separators are left alone.
 * Without memory the old text stays (reported). */
ZEM_API void zemk_menu_set_item_title(WINDOW window, int16_t tag, const char* text);

/* Brings the menu on screen up to date; nothing is needed on this platform. */
ZEM_API void zemk_menu_update(WINDOW window);

/* The window's font-selection font, NULL when none is set. With copy FALSE the window's own (do not
 * free it); with copy TRUE a new font that the caller destroys, NULL when it cannot be made. */
ZEM_API ZEM_FONT* zemk_menu_get_font_sel(WINDOW window, BOOLEAN copy);

/* Makes font (copied) the window's font-selection font and moves the check marks of the font menu's
 * style, size and family items to it; NULL clears it. */
ZEM_API void zemk_menu_set_font_sel(WINDOW window, ZEM_FONT* font);

ZEM_EXTERN_C_END

#endif
