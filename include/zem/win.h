/* ZEM windows: events and their delivery, window creation, handlers and masks, the caret and the mouse
 * pointer of a window.
 *
 * Everything here runs on the GUI thread, the thread that called zemk_app_dllmain, unless a function
 * says otherwise. */
#ifndef ZEM_WIN_H
#define ZEM_WIN_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The kind of an event; a 32-bit value. */
typedef enum {
  E_CREATE = 0,
  E_DESTROY = 1,
  E_FOCUS = 2,
  E_SIZE = 3,
  E_UPDATE = 4,
  E_CLOSE = 5,
  E_MOUSE_DOWN = 6,
  E_MOUSE_UP = 7,
  E_MOUSE_MOVE = 8,
  E_MOUSE_DBL = 9,
  E_CHAR = 10,
  E_VSCROLL = 11,
  E_HSCROLL = 12,
  E_COMMAND = 13,
  E_FONT = 14,
  E_CONTROL = 15,
  E_TIMER = 16,
  E_QUIT = 17,
  E_HELP = 18,
  E_USER = 19
} EVENT_TYPE;

/* Event masks: an event of type t reaches a window's handler only when bit (1 << t) of the window's
 * mask is set. */
#define EVENT_MASK(type) ((uint32_t)1u << (type))
#define EVENT_MASK_ALL 0xFFFFFFFFu

/* Key codes of E_CHAR above 256; codes up to 256 are characters. Shift+Delete gives 127 and Esc 27. */
#define CH_UP 301
#define CH_DOWN 302
#define CH_RIGHT 303
#define CH_LEFT 304
#define CH_PAGE_UP 305
#define CH_PAGE_DOWN 306
#define CH_HOME 307
#define CH_END 308
#define CH_CTRL_HOME 309
#define CH_CTRL_END 310
#define CH_INSERT 312
#define CH_CTRL_LEFT 313
#define CH_CTRL_RIGHT 314
#define CH_BACKTAB 315
#define CH_DELETE 317
#define CH_F1 331
#define CH_F2 332
#define CH_F3 333
#define CH_F4 334
#define CH_F5 335
#define CH_F6 336
#define CH_F7 337
#define CH_F8 338
#define CH_F9 339
#define CH_F10 340
#define CH_F11 341
#define CH_F12 342
#define CH_F13 343
#define CH_F14 344
#define CH_F15 345
#define CH_F16 346
#define CH_F17 347
#define CH_F18 348
#define CH_F19 349
#define CH_F20 350
#define CH_F21 351
#define CH_F22 352
#define CH_F23 353
#define CH_F24 354

/* The mouse buttons of E_MOUSE_DOWN, E_MOUSE_UP and E_MOUSE_DBL. */
#define MOUSE_BUTTON_1 0
#define MOUSE_BUTTON_2 1
#define MOUSE_BUTTON_3 2

/* The data of E_FOCUS: TRUE when the window gains the focus or becomes active. */
typedef struct {
  BOOLEAN gained;
} EVENT_FOCUS;

/* The data of E_SIZE: the new client size in pixels. */
typedef struct {
  int16_t height;
  int16_t width;
} EVENT_SIZE;

/* The data of the four mouse events, where in client coordinates. While the pointer is captured it may
 * lie outside the client area. button is 0 for E_MOUSE_MOVE. */
typedef struct {
  ZEM_POINT where;
  BOOLEAN shift;
  BOOLEAN control;
  int16_t button;
} EVENT_MOUSE;

/* The data of E_CHAR: a character, or one of the CH_ codes. */
typedef struct {
  int16_t ch;
  BOOLEAN shift;
  BOOLEAN control;
} EVENT_KEY;

/* The data of E_VSCROLL and E_HSCROLL; pos is the thumb position for SC_THUMB and SC_THUMBTRACK, else
 * 0. */
typedef struct {
  SCROLL_TYPE what;
  int16_t pos;
} EVENT_SCROLL;

/* The data of E_COMMAND: the tag of the menu item. */
typedef struct {
  int16_t tag;
  BOOLEAN shift;
  BOOLEAN control;
} EVENT_COMMAND;

/* The data of E_FONT. font is the caller's font object (answer with zemv_win_set_curr_fntid); in the old
 * font mode the handler sees the converted font there and converted is 1. */
typedef struct {
  ZEM_FONT* font;
  intptr_t unused;
  uint32_t converted;
} EVENT_FONT;

/* The data of E_CONTROL: id, type and record of the control, then what its type adds: detail.scroll for
 * scroll bars, detail.edit for WC_EDIT and WC_LISTEDIT, detail.list for WC_LBOX; buttons, check boxes,
 * radio buttons and WC_LISTBUTTON add nothing. */
typedef struct {
  int16_t id;
  WIN_TYPE type;
  WINDOW ctlwin;
  union {
    EVENT_SCROLL scroll;
    struct {
      BOOLEAN focus_change;
      BOOLEAN active;
    } edit;
    struct {
      BOOLEAN dbl_click;
    } list;
  } detail;
} EVENT_CONTROL;

/* The data of E_TIMER: the timer id, which is the window whose timer fired (zemk_timer_create). */
typedef struct {
  intptr_t timer;
} EVENT_TIMER;

/* The data of E_QUIT: with query TRUE the task handler may refuse; it agrees by calling
 * zemk_app_allow_quit. */
typedef struct {
  BOOLEAN query;
} EVENT_QUIT;

/* The data of E_HELP: the window the request is about (NULL when a standard dialog redirected it to the
 * task window), the menu command of menu help (else 0) and the help topic (0 when none). */
typedef struct {
  WINDOW window;
  int16_t command;
  int32_t topic;
} EVENT_HELP;

/* The data of E_USER: the application's own. */
typedef struct {
  int32_t id;
  void* ptr;
} EVENT_USER;

/* An event as handlers see it: its type, then the data of that type; the rest of the data is zero. The
 * caller that builds an event owns it, usually on its stack, and clears it to zero before filling it.
 * 24 bytes where pointers have 32 bits. */
struct zem_event {
  EVENT_TYPE type;
  union {
    EVENT_FOCUS focus;
    EVENT_SIZE size;
    ZEM_RECT update; /* E_UPDATE: the area to draw, client coordinates */
    EVENT_MOUSE mouse;
    EVENT_KEY key;
    EVENT_SCROLL scroll;
    EVENT_COMMAND command;
    EVENT_FONT font;
    EVENT_CONTROL control;
    EVENT_TIMER timer;
    EVENT_QUIT quit;
    EVENT_HELP help;
    EVENT_USER user;
  } data;
};

/* A window's event handler. What it returns is what the delivery returns; the system gives it no
 * meaning except where a function says so. */
typedef int32_t (*EVENT_HANDLER)(WINDOW window, EVENT* event);

/* The application's event hook, kept in attribute ATTR_EVENT_HOOK with its data in ATTR_EVENT_HOOK_DATA
 * (zem/vobj.h). It runs before every handler, inside the handler's error frame; FALSE drops the event
 * (the handler is not called, the delivery gives -1). */
typedef BOOLEAN (*EVENT_HOOK)(intptr_t data, WINDOW window, EVENT* event);

/* Window creation flags. */
#define WIN_FLAG_SIZABLE 0x1u      /* sizing border and maximize button */
#define WIN_FLAG_SYSMENU 0x2u      /* system menu */
#define WIN_FLAG_HSCROLL 0x4u      /* horizontal frame scroll bar */
#define WIN_FLAG_VSCROLL 0x8u      /* vertical frame scroll bar */
#define WIN_FLAG_INVISIBLE 0x10u   /* created hidden and without the focus */
#define WIN_FLAG_DISABLED 0x20u    /* disabled after creation, without the focus */
#define WIN_FLAG_ICONIZABLE 0x80u  /* minimize button and icon */
#define WIN_FLAG_MINIMIZED 0x100u  /* minimized after creation */
#define WIN_FLAG_NO_MENU 0x800u    /* no menu bar */
#define WIN_FLAG_MAXIMIZED 0x1000u /* maximized after creation */

/* Cursor ids of zemk_win_set_cursor; any other id names a pointer resource of the application. */
#define CURSOR_ARROW 0
#define CURSOR_TEXT 1
#define CURSOR_WAIT 4

/* Creates a window: W_DOC, W_PLAIN, W_DBL or W_NO_BORDER, or W_TASK on the screen. rect is the client
 * rectangle in the parent's client coordinates, in pixels; with NULL a task window is placed by the
 * shell and any other window fills its parent's client area. A window inside a document or child window
 * must be W_PLAIN, W_DBL or W_NO_BORDER and gets no title. menu_id names a menu resource for the bar, 0
 * for none; flags are WIN_FLAG_ bits. The handler receives E_CREATE and then E_SIZE before the call
 * returns. NULL when PM makes no window (nothing reported) or the menu cannot be made; a parent that
 * cannot hold windows is a fatal report. The window lives until zemk_vobj_destroy; E_DESTROY is its last
 * event. */
ZEM_API WINDOW zemk_win_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, int32_t menu_id,
                               WINDOW parent, uint32_t flags, uint32_t event_mask, EVENT_HANDLER handler,
                               intptr_t data);

/* Creates a window with its controls and text edits from a definition: item 0 is the window (W_DOC,
 * W_PLAIN, W_DBL or W_NO_BORDER), the items after it controls and WO_TE text edits, up to an item of
 * type W_NONE. Text edits are made through the first of the application's callbacks. The handler
 * receives E_CREATE, the first E_SIZE and whatever else creation raised (at most ten events; an
 * E_UPDATE among them only as a fresh paint) once everything exists, before the call returns; if it
 * destroys the window meanwhile the handle returned is no longer valid. NULL for a NULL definition or
 * a wrong item 0 (fatal reports) or when the window cannot be made. The definition stays the caller's. */
ZEM_API WINDOW zemk_win_create_def(WIN_DEF* def, WINDOW parent, uint32_t event_mask, EVENT_HANDLER handler,
                                   intptr_t data);

/* As zemk_win_create_def, with the window definition of that id in the resource file, which is freed
 * again whatever the outcome. A missing definition is a fatal report and gives NULL. */
ZEM_API WINDOW zemk_win_create_res(int32_t res_id, WINDOW parent, uint32_t event_mask, EVENT_HANDLER handler,
                                   intptr_t data);

/* Delivers an event to the window's handler through the window's mask and the event hook, inside an
 * error frame opened on the window; afterwards shows the caret again if the window still lives. After
 * E_DESTROY the window's mask is 0. An E_HELP without a topic while a standard dialog is up goes to the
 * task window's handler with the dialog's topic instead. Returns what the handler returned, -1 when the
 * event was masked, dropped by the hook or the window has no handler. The event stays the caller's. */
ZEM_API int32_t zemk_win_dispatch_event(WINDOW window, EVENT* event);

/* The handler of a live window. */
ZEM_API EVENT_HANDLER zemk_win_get_handler(WINDOW window);

/* Stores the handler of a live window (NULL: events reach nothing); gives it back. */
ZEM_API EVENT_HANDLER zemk_win_set_handler(WINDOW window, EVENT_HANDLER handler);

/* The event mask of a live window. */
ZEM_API uint32_t zemk_win_get_event_mask(WINDOW window);

/* Stores the event mask of a live window; gives it back. */
ZEM_API uint32_t zemk_win_set_event_mask(WINDOW window, uint32_t mask);

/* The event being delivered, NULL when no handler runs. Deliveries nest: each handler sees its own. */
ZEM_API EVENT* zemv_win_get_curr_event(void);

/* The font object of the E_FONT event being delivered (as the event was built, not converted); NULL in
 * every other handler. */
ZEM_API ZEM_FONT* zemv_win_get_curr_fntid(void);

/* Answers an E_FONT with another font: copies every property of font into the event's font. Outside
 * an E_FONT delivery it copies nothing and reports a warning (0x22753B). */
ZEM_API void zemv_win_set_curr_fntid(ZEM_FONT* font);

/* The text edit of a window with the control id cid, through the second of the application's
 * callbacks; -1 (TX_NONE) when there is none. */
ZEM_API TX_HANDLE zemv_win_get_tx(WINDOW window, int32_t cid);

/* The control of a window, dialog or control with the control id, NULL when there is none or it is no
 * object of the library. */
ZEM_API WINDOW zemk_win_get_ctl(WINDOW window, int32_t id);

/* TRUE when the window holds a menu (windows made without WIN_FLAG_NO_MENU on the screen or in the task
 * window); FALSE for every other object. */
ZEM_API BOOLEAN zemk_win_has_menu(WINDOW window);

/* Sets a window's title to the document title: "name - title", where name is the application's name;
 * a title equal to the name stands alone, one that begins like the untitled text (STR_UNTITLED) is put
 * in parentheses, NULL counts as "". */
ZEM_API void zemk_win_set_doc_title(WINDOW window, const char* title);

/* Shows or hides the window's caret. Making it visible takes the line height of the window's font for a
 * caret of height 0. The caret shows only while the window has the focus, and again after each event.
 * TRUE when the screen's cursor changed. */
ZEM_API BOOLEAN zemk_win_set_caret_visible(WINDOW window, BOOLEAN visible);

/* Moves the window's caret: its left edge to where.h; where.v is its bottom row, or for a caret of
 * height 0 the baseline it stands on. TRUE when the screen's cursor changed. */
ZEM_API BOOLEAN zemk_win_set_caret_pos(WINDOW window, ZEM_POINT where);

/* Sizes the window's caret in pixels; height 0 takes the line height of the window's font. TRUE when
 * the screen's cursor changed. */
ZEM_API BOOLEAN zemk_win_set_caret_size(WINDOW window, int16_t width, int16_t height);

/* Sets the window's mouse pointer and makes it current: a CURSOR_ id, or the id of a pointer resource
 * of the application (each loaded once). Gives the id back; a pointer that cannot be had is a fatal
 * report and leaves the window without one. */
ZEM_API int16_t zemk_win_set_cursor(WINDOW window, int16_t cursor);

/* The cursor id last set for the window. */
ZEM_API int16_t zemk_win_get_cursor(WINDOW window);

/* Captures the mouse for a live window: its mouse events arrive also from outside it, and the last one
 * is repeated as E_MOUSE_MOVE every 50 ms until zemk_win_release_pointer. A window that is not live is
 * a fatal report. */
ZEM_API void zemk_win_trap_pointer(WINDOW window);

/* Ends the capture of zemk_win_trap_pointer; without one only releases any capture. */
ZEM_API void zemk_win_release_pointer(void);

ZEM_EXTERN_C_END

#endif
