/* ZEM: the types that every family of the interface shares.
 *
 * Every header of the interface compiles on its own, as C99 and as C++. Objects are handed out as
 * pointers to records that the library owns; their layout is the library's business unless a family's
 * header spells it out. */
#ifndef ZEM_BASE_H
#define ZEM_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZEM_EXTERN_C_BEGIN extern "C" {
#define ZEM_EXTERN_C_END }
#else
#define ZEM_EXTERN_C_BEGIN
#define ZEM_EXTERN_C_END
#endif

/* Marks a function that one of the two libraries exports. */
#define ZEM_API __attribute__((visibility("default")))

/* Checks the arguments of a printf-style function (format at F, arguments from A; 0 for a va_list). */
#define ZEM_PRINTF(F, A) __attribute__((format(printf, F, A)))

ZEM_EXTERN_C_BEGIN

/* The truth value of every yes/no result, argument and field. */
typedef int16_t BOOLEAN;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* A colour 0x00RRGGBB. The standard colours carry their index (7 to 11) in the top byte. */
typedef uint32_t ZEM_COLOR;
#define ZEM_BLACK ((ZEM_COLOR)0x07000000u)
#define ZEM_DARK_GRAY ((ZEM_COLOR)0x08404040u)
#define ZEM_GRAY ((ZEM_COLOR)0x09808080u)
#define ZEM_LIGHT_GRAY ((ZEM_COLOR)0x0ACCCCCCu)
#define ZEM_WHITE ((ZEM_COLOR)0x0BFFFFFFu)

/* A point: row v, then column h, in pixels from the top left corner; y grows downward. Passed by
 * value. */
typedef struct {
  int16_t v;
  int16_t h;
} ZEM_POINT;

/* A rectangle; right and bottom are exclusive. */
typedef struct {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
} ZEM_RECT;

/* The rectangle that stands for "no clipping". */
#define ZEM_NO_CLIP_COORD 25000

/* A window, dialog, control, pixmap, print window or the screen. Opaque: the address of a record that
 * the library owns. */
typedef struct zem_window* WINDOW;

/* The kind of window that a creator asks for. */
typedef enum {
  W_NONE = 0,
  W_DOC = 1,
  W_PLAIN = 2,
  W_DBL = 3,
  W_PRINT = 4,
  W_TASK = 5,
  W_SCREEN = 6,
  W_NO_BORDER = 7,
  W_PIXMAP = 8,
  WD_MODAL = 9,
  WD_MODELESS = 10,
  WC_PUSHBUTTON = 11,
  WC_RADIOBUTTON = 12,
  WC_CHECKBOX = 13,
  WC_HSCROLL = 14,
  WC_VSCROLL = 15,
  WC_EDIT = 16,
  WC_TEXT = 17,
  WC_LBOX = 18,
  WC_LISTEDIT = 19,
  WC_LISTBUTTON = 20,
  WC_GROUPBOX = 21,
  WO_TE = 22,
  WC_ICON = 23
} WIN_TYPE;

/* A scroll action. */
typedef enum {
  SC_NONE = 0,
  SC_LINE_UP = 1,
  SC_LINE_DOWN = 2,
  SC_PAGE_UP = 3,
  SC_PAGE_DOWN = 4,
  SC_THUMB = 5,
  SC_THUMBTRACK = 6
} SCROLL_TYPE;

/* A text edit: a small index, -1 for none. */
typedef int16_t TX_HANDLE;
#define TX_NONE ((TX_HANDLE)-1)

/* Records of the other families, declared here so that any header may name them. */
typedef struct zem_font ZEM_FONT;
typedef struct zem_image ZEM_IMAGE;
typedef struct zem_palet ZEM_PALET;
typedef struct zem_slist SLIST;
typedef struct zem_slist_elt SLIST_ELT;
typedef struct zem_iostr ZEM_IOSTR;
typedef struct zem_errmsg ZEM_ERRMSG;
typedef struct zem_static ZEM_STATIC;
typedef struct zem_event EVENT;
typedef struct zem_win_def WIN_DEF;
typedef struct zem_menu_item MENU_ITEM;
typedef struct zem_print_record PRINT_RECORD;
typedef struct zem_draw_ctools DRAW_CTOOLS;
typedef struct zem_file_spec FILE_SPEC;

/* A picture: the handle of the bitmap it was recorded into; 0 for none. */
typedef uintptr_t PICTURE;

ZEM_EXTERN_C_END

#endif
