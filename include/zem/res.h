/* ZEM resources: window definitions and menu trees. */
#ifndef ZEM_RES_H
#define ZEM_RES_H

#include "zem/base.h"
#include "zem/dlg.h"

ZEM_EXTERN_C_BEGIN

/* One item of a window or dialog definition; an array ends with an item of wtype W_NONE. Item 0 is
 * the window or dialog, the following ones its controls and text edits. */
struct zem_win_def {
  WIN_TYPE wtype;
  ZEM_RECT rect; /* in units */
  char* title;   /* NULL: none */
  UNIT_TYPE units;
  union {
    struct {
      int16_t menu_rid;
      MENU_ITEM* menu_p;
      uint32_t flags;
    } win;
    struct {
      uint32_t flags;
    } dlg;
    struct {
      int16_t ctrl_id;
      int16_t icon_id;
      uint32_t flags;
    } ctl;
    struct {
      uint16_t attrib;
      ZEM_FONT* font;
      int16_t margin;
      int16_t limit;
      int16_t id;
    } te;
  } u;
};

ZEM_EXTERN_C_END

#endif
