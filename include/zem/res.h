/* ZEM resources: window and dialog definitions, menu trees, and the loaders that build them, fonts and
 * images from the application's binary resource file; strings from its string resources.
 *
 * Everything a loader gives is new and belongs to the caller. Loaders run on the GUI thread. A
 * resource that is missing is reported as "Failed to find resource" (0x1530003); a damaged one gives
 * NULL without a report of its own. */
#ifndef ZEM_RES_H
#define ZEM_RES_H

#include "zem/base.h"
#include "zem/dlg.h"

ZEM_EXTERN_C_BEGIN

/* One item of a window or dialog definition. An array of them ends with an item of type W_NONE; item 0
 * is the window or dialog, the items after it its controls and text edits. The member of u that holds
 * is chosen by wtype. The values 24 and 25 of wtype come only from resource files and no creation
 * function takes them. */
struct zem_win_def {
  int32_t wtype; /* a WIN_TYPE */
  ZEM_RECT rect; /* in the parent's client area, in units */
  char* title;   /* title, control text or a text edit's first paragraph; NULL = none */
  int32_t units; /* a UNIT_TYPE */
  union {
    struct {             /* W_DOC, W_PLAIN, W_DBL, W_NO_BORDER */
      int16_t menu_rid;  /* menu resource for the menu bar, 0 = none */
      MENU_ITEM* menu_p; /* menu tree for the menu bar, NULL = none */
      uint32_t flags;    /* WIN_FLAG bits */
    } win;
    struct {          /* WD_MODAL, WD_MODELESS */
      uint32_t flags; /* DLG_FLAG bits */
    } dlg;
    struct {           /* WC_PUSHBUTTON to WC_GROUPBOX, WC_ICON, 24, 25 */
      int16_t ctrl_id; /* reported in E_CONTROL */
      int16_t icon_id; /* icon resource of a WC_ICON control */
      uint32_t flags;  /* CTL_FLAG bits */
    } ctl;
    struct {           /* WO_TE */
      uint16_t attrib; /* TX_ATTR bits */
      ZEM_FONT* font;  /* the edit's font, NULL = the default */
      int16_t margin;  /* wrap width in pixels, 0 = the view's width */
      int16_t limit;   /* most characters a paragraph, 0 = no limit */
      int16_t id;      /* the edit's application id */
    } te;
  } u;
};

/* The state bits of a menu item. */
#define MENU_ITEM_ENABLED 0x1
#define MENU_ITEM_CHECKED 0x2
#define MENU_ITEM_CHECKABLE 0x4 /* zemk_menu_set_item_checked acts only on such items */
#define MENU_ITEM_SEPARATOR 0x8

/* One item of a menu level. An array of them ends with an item whose tag is 0. */
struct zem_menu_item {
  int16_t tag;          /* the command of E_COMMAND; -1 marks a separator read back from the menu */
  char* text;           /* owned by the tree; NULL for a separator */
  int16_t mnemonic;     /* the character to underline */
  uint16_t state;       /* MENU_ITEM_ bits */
  MENU_ITEM* submenu;   /* the submenu's array, NULL = none */
  uint32_t extra_style; /* menu item style bits passed through (mask 0x0E0A) */
  uint32_t extra_attr;  /* menu item attribute bits passed through (mask 0x1000) */
};

/* Frees a menu tree: every text, every submenu and the array. NULL is ignored. */
ZEM_API void zemv_res_free_menu_tree(MENU_ITEM* tree);

/* Frees a definition: every title, the menu tree of each W_DOC, W_PLAIN and W_DBL item (that of a
 * W_NO_BORDER item stays its owner's), the font of each text-edit item and the array. A text-edit
 * font that is not a live font is reported as "Invalid Font handle" (0x1220003) and left alone.
 * NULL is ignored. */
ZEM_API void zemv_res_free_win_def(WIN_DEF* def);

/* The menu tree of menu resource menu_id; NULL when it is missing, damaged or memory runs out. Free
 * with zemv_res_free_menu_tree. */
ZEM_API MENU_ITEM* zemv_res_get_menu(int32_t menu_id);

/* The extension text tagged data_tag of the item with tag item_tag anywhere in menu menu_id; NULL when
 * there is none. Free with zemv_mem_free. */
ZEM_API char* zemv_res_get_menu_data(int32_t menu_id, int32_t item_tag, int32_t data_tag);

/* The definition of window resource win_id (or dialog resource dlg_id); NULL when it is missing,
 * damaged or memory runs out. Free with zemv_res_free_win_def. */
ZEM_API WIN_DEF* zemv_res_get_win_def(int32_t win_id);
ZEM_API WIN_DEF* zemv_res_get_dlg_def(int32_t dlg_id);

/* The extension text tagged tag of the control with control id ctrl_id (0: the window or dialog
 * itself) in a window or dialog resource; NULL when there is none. Free with zemv_mem_free. */
ZEM_API char* zemv_res_get_win_data(int32_t win_id, int32_t ctrl_id, int32_t tag);
ZEM_API char* zemv_res_get_dlg_data(int32_t dlg_id, int32_t ctrl_id, int32_t tag);

/* A new font from font resource font_id; NULL when it is missing or damaged. Free with
 * zemv_font_destroy. */
ZEM_API ZEM_FONT* zemv_res_get_font(int32_t font_id);

/* A new image from image resource image_id: read from the file that it names, or from the BMP bytes
 * that it holds. NULL when it is missing or cannot be read. Free with zemv_image_destroy. */
ZEM_API ZEM_IMAGE* zemv_res_get_image(int32_t image_id);

/* The extension text tagged tag of image resource image_id; NULL when there is none. Free with
 * zemv_mem_free. */
ZEM_API char* zemv_res_get_image_data(int32_t image_id, int32_t tag);

/* Copies string resource str_id into buf (at most size - 2 characters and a NUL); gives buf, or NULL
 * after "Failed to find resource" when the string is missing or empty. */
ZEM_API char* zemv_res_get_str(int32_t str_id, char* buf, int32_t size);

/* A new list of the string resources from the smaller to the larger of id1 and id2, in id order, each
 * with reference value 0; NULL after a report when one is missing or memory runs out. Destroy with
 * zemv_slist_destroy. */
ZEM_API SLIST* zemv_res_get_str_list(int32_t id1, int32_t id2);

ZEM_EXTERN_C_END

#endif
