/* ZEM objects: what applies to every window, dialog, control, pixmap, print window and the screen
 * (validity, type, parent, application data, title, position, visibility, destruction), and the kernel
 * attributes, the numbered process-wide values through which an application configures the system
 * and reads its environment.
 *
 * Objects are used on the GUI thread. The attributes are read there too, and by the print thread while
 * a print job runs. */
#ifndef ZEM_VOBJ_H
#define ZEM_VOBJ_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Kernel attributes. Computed ones are measured afresh on every read; read-only ones are set by the
 * system alone; the others are stored and may be set by the application, also before zemk_app_dllmain.
 * Hooks and handles come back in the value as they were stored. */
#define ATTR_BACK_COLOR 100           /* computed: the system's window colour, 0x00RRGGBB */
#define ATTR_HAS_COLOR 101            /* computed: the display has more than 2 colours */
#define ATTR_HAS_MOUSE 102            /* computed */
#define ATTR_TIMER_COUNT 103          /* computed: timers the system offers */
#define ATTR_APP_CONFIG 104           /* read-only: the library's copy of the APP_CONFIG (zem/app.h) */
#define ATTR_COLOR_CLASS 105          /* computed: 5 above 256 colours, 4 above 16, 3 above 2, else 0 */
#define ATTR_CTL_METRIC_0 200         /* read-only: 12 vertical semichars in pixels */
#define ATTR_CTL_METRIC_1 201         /* read-only: 8 vertical semichars in pixels */
#define ATTR_EDIT_HEIGHT 202          /* read-only: default height of WC_EDIT controls */
#define ATTR_HSCROLL_HEIGHT 203       /* computed: default height of WC_HSCROLL controls */
#define ATTR_VSCROLL_WIDTH 204        /* computed: default width of WC_VSCROLL controls */
#define ATTR_CTL_METRIC_5 205         /* read-only: 8 vertical semichars in pixels */
#define ATTR_CTL_METRIC_6 206         /* read-only: 8 vertical semichars in pixels */
#define ATTR_ICON_WIDTH 207           /* computed */
#define ATTR_ICON_HEIGHT 208          /* computed */
#define ATTR_SCREEN_WIN 300           /* read-only: the screen object */
#define ATTR_TASK_WIN 301             /* read-only: the task window or the pseudo task object */
#define ATTR_SCREEN_HEIGHT 400        /* computed, pixels */
#define ATTR_SCREEN_WIDTH 401         /* computed, pixels */
#define ATTR_SCREEN_HRES 402          /* computed: horizontal font resolution of the screen */
#define ATTR_SCREEN_VRES 403          /* computed: vertical font resolution of the screen */
#define ATTR_PRINTER_WIDTH 404        /* computed: page width of the default printer; 100 without one */
#define ATTR_PRINTER_HEIGHT 405       /* computed: page height of the default printer; 100 without one */
#define ATTR_PRINTER_HRES 406         /* computed: horizontal font resolution of the default printer */
#define ATTR_PRINTER_VRES 407         /* computed: vertical font resolution of the default printer */
#define ATTR_FRAME_X_INSET 408        /* computed: the title-bar height */
#define ATTR_FRAME_Y_INSET 409        /* computed: the title-bar height */
#define ATTR_SIZEBORDER_WIDTH 500     /* computed */
#define ATTR_SIZEBORDER_HEIGHT 501    /* computed */
#define ATTR_BORDER_WIDTH 502         /* computed */
#define ATTR_BORDER_HEIGHT 503        /* computed */
#define ATTR_DLGBORDER_WIDTH 504      /* computed */
#define ATTR_DLGBORDER_HEIGHT 505     /* computed */
#define ATTR_MENU_HEIGHT 506          /* computed */
#define ATTR_TITLE_HEIGHT 507         /* computed */
#define ATTR_NATIVE_HPS 601           /* computed from the object given: its presentation space */
#define ATTR_NATIVE_HWND 602          /* computed from the object given: its PM window */
#define ATTR_DEBUG_FILE 700           /* name of the debug trace file, default "debug" */
#define ATTR_MEM_FAIL_HOOK 701        /* a MEM_FAIL_HOOK, NULL */
#define ATTR_CHAR_HOOK 702            /* a CHAR_HOOK, NULL */
#define ATTR_NATIVE_MSG_HOOK 703      /* a NATIVE_MSG_HOOK, NULL */
#define ATTR_ERRMSG_NO_DEFER 704      /* nonzero shows warnings and errors at once, also while painting */
#define ATTR_FATAL_HOOK 705           /* a FATAL_HOOK, NULL */
#define ATTR_ERRMSG_HOOK 706          /* an ERRMSG_HANDLER (zem/errmsg.h) on the base error frame, NULL */
#define ATTR_SPARE_707 707            /* 0; the system does not read it */
#define ATTR_DEFAULT_PALET_TYPE 708   /* 1: the palette type of the default palette */
#define ATTR_SPARE_709 709            /* 0; the system does not read it */
#define ATTR_EVENT_HOOK 710           /* an EVENT_HOOK (zem/win.h), NULL */
#define ATTR_EVENT_HOOK_DATA 711      /* 0: the data passed to the event hook */
#define ATTR_FONT_MAPPER 800          /* a FONT_MAPPER, NULL; set it with zemv_vobj_set_attr */
#define ATTR_FONT_DIALOG 801          /* a FONT_DIALOG_HOOK, NULL */
#define ATTR_FONT_CACHE_SIZE 802      /* 0: start-up makes it 10; the cache has at least 4 slots */
#define ATTR_PM_HAB 11000             /* read-only: the PM anchor block */
#define ATTR_PM_TASK_DRAWABLE 11001   /* 0; nonzero: the task window draws and gets every event */
#define ATTR_PM_SPARE_11002 11002     /* 0; the system does not read it */
#define ATTR_PM_NO_TASK_WIN 11003     /* 0; nonzero: no task window, a pseudo task object instead */
#define ATTR_PM_TASK_DATA 11004       /* 0: application data of the task window */
#define ATTR_PM_TASK_EVENT_MASK 11005 /* -1: event mask of the task window */
#define ATTR_PM_TASK_FLAGS 11008      /* 0x83: creation flags (WIN_FLAG_) of the task window */
#define ATTR_PM_HMQ 11009             /* read-only: the PM message queue */
#define ATTR_PM_MSG_FILTER 11010      /* a MSG_FILTER, NULL */
/* A ZEM_RECT pointer, NULL: the task window's rectangle (it stays the application's); NULL lets the
 * shell place it. */
#define ATTR_PM_TASK_RECT 11011
#define ATTR_PM_ICON_ID 11012       /* 0: pointer resource put on frames made with WIN_FLAG_ICONIZABLE */
#define ATTR_PM_QUEUE_SIZE 11013    /* 64: size of the PM message queue */
#define ATTR_PM_OWNER_UTILITY 11014 /* 1: top-level frames are owned by the library's utility window */

/* Hooks kept in attributes. Every BOOLEAN answer is read in its low 16 bits. */

/* An allocation of size bytes failed in the default allocator; TRUE retries it once. Any thread. */
typedef BOOLEAN (*MEM_FAIL_HOOK)(int32_t size);

/* Asked first about every keystroke, with PM's key flags (low 16 bits), repeat count and scan code in
 * flags and the character (low 16 bits) and virtual key (high 16 bits) in keys; TRUE when it stored the
 * E_CHAR code in *key. */
typedef BOOLEAN (*CHAR_HOOK)(uint32_t flags, uint32_t keys, uint16_t* key);

/* Asked first about every message of every window procedure of the system: dialog_id is the resource id
 * of a resource dialog, else 0; object is NULL while the window has no record yet; hwnd is the PM
 * window. FALSE leaves the message to PM's default processing. */
typedef BOOLEAN (*NATIVE_MSG_HOOK)(int32_t dialog_id, WINDOW object, uintptr_t hwnd, uint32_t message,
                                   intptr_t param1, intptr_t param2);

/* Called first by the fatal exit. */
typedef void (*FATAL_HOOK)(void);

/* Offered every font to map; TRUE when the application mapped it. */
typedef BOOLEAN (*FONT_MAPPER)(ZEM_FONT* font);

/* Replaces the system's font dialog for zemv_dm_post_font_sel, whose result is its answer; print is
 * NULL for screen fonts, reserved is 0. */
typedef BOOLEAN (*FONT_DIALOG_HOOK)(WINDOW window, ZEM_FONT* font, PRINT_RECORD* print, int32_t reserved);

/* Asked about every message the main loop takes from the queue, given as the address of PM's queue
 * message record; FALSE drops the message. */
typedef BOOLEAN (*MSG_FILTER)(void* message);

/* The value of an attribute. object is NULL except for ATTR_NATIVE_HPS and ATTR_NATIVE_HWND. An unknown
 * id is reported (0x122000B "Invalid Attribute") and gives 0; an object given to a stored attribute is
 * a fatal report and gives 0. Any thread. */
ZEM_API intptr_t zemk_vobj_get_attr(WINDOW object, int32_t id);

/* Sets a stored attribute; object is NULL. An unknown id is reported and changes nothing; setting a
 * read-only or computed attribute, or passing an object, is a fatal report and changes nothing. */
ZEM_API void zemk_vobj_set_attr(WINDOW object, int32_t id, intptr_t value);

/* As zemk_vobj_set_attr; for ATTR_FONT_MAPPER it first empties the font cache, so that no font stays
 * mapped by the previous mapper. */
ZEM_API void zemv_vobj_set_attr(WINDOW object, int32_t id, intptr_t value);

/* TRUE when the handle is a live object of the library; NULL and the handles of destroyed objects give
 * FALSE. Reports nothing. */
ZEM_API BOOLEAN zemk_vobj_is_valid(WINDOW object);

/* TRUE for a live object that can be drawn into: a drawing task window, document, detached document
 * or child window, a print window or a pixmap. */
ZEM_API BOOLEAN zemk_vobj_is_drawable(WINDOW object);

/* TRUE for WC_LBOX, WC_LISTBUTTON and WC_LISTEDIT controls; the handle is not checked. */
ZEM_API BOOLEAN zemk_vobj_is_list(WINDOW object);

/* TRUE for the task window and the screen, and for W_DOC, W_PLAIN and W_DBL windows whose parent is
 * one of them. */
ZEM_API BOOLEAN zemv_vobj_is_topwin(WINDOW object);

/* Capability n (taken modulo 32) of the object's type; NULL has type W_NONE and no capability. */
ZEM_API BOOLEAN zemv_vobj_has_func(WINDOW object, int32_t n);

/* The object's type; W_NONE for NULL. */
ZEM_API WIN_TYPE zemk_vobj_get_type(WINDOW object);

/* The parent of a live object; NULL for the screen and print windows. */
ZEM_API WINDOW zemk_vobj_get_parent(WINDOW object);

/* The application data of a live object. */
ZEM_API intptr_t zemk_vobj_get_data(WINDOW object);

/* Stores the application data of a live object; gives it back. */
ZEM_API intptr_t zemk_vobj_set_data(WINDOW object, intptr_t data);

/* Attaches a palette to a live object without counting a reference on it (NULL detaches); gives it
 * back. */
ZEM_API ZEM_PALET* zemk_vobj_set_palet(WINDOW object, ZEM_PALET* palet);

/* The palette that applies to the object: its own or the nearest one up its parents, the default
 * palette for print windows and wherever the screen's applies. Not a new reference. */
ZEM_API ZEM_PALET* zemv_vobj_get_palet(WINDOW object);

/* Copies the title of a window, dialog, control or the pseudo task object into buffer (at most
 * length - 1 characters and a NUL; empty when it has none); gives buffer. A wrong or dead object, a
 * NULL buffer or a length below 1 is a fatal report; the result is then the emptied buffer, NULL, or
 * the untouched buffer. */
ZEM_API char* zemk_vobj_get_title(WINDOW object, char* buffer, int32_t length);

/* Sets the title of a window, dialog or control, and of a top-level window's entry in the window list;
 * a WC_LISTBUTTON keeps its text. Raises no E_CONTROL. */
ZEM_API void zemk_vobj_set_title(WINDOW object, const char* title);

/* Shows or hides an object; TRUE when PM did. */
ZEM_API BOOLEAN zemk_vobj_set_visible(WINDOW object, BOOLEAN visible);

/* Enables or disables an object. Disabling the window that holds the focus moves the focus to its
 * nearest enabled ancestor. */
ZEM_API void zemk_vobj_set_enabled(WINDOW object, BOOLEAN enabled);

/* Brings the object to the top of the z-order; TRUE when PM did. */
ZEM_API BOOLEAN zemk_vobj_raise(WINDOW object);

/* Moves and sizes an object to rect, in its parent's client coordinates: the client area of a window
 * gets the rectangle (NULL: the window fills its parent's client area); a control gets its default
 * thickness or height where rect has none (NULL for a control is a fatal report and gives FALSE). TRUE
 * when PM did. */
ZEM_API BOOLEAN zemk_vobj_move(WINDOW object, const ZEM_RECT* rect);

/* Fills rect with the object's client rectangle (top and left 0) and gives rect. */
ZEM_API ZEM_RECT* zemk_vobj_get_client_rect(WINDOW object, ZEM_RECT* rect);

/* Fills rect with the object's outer rectangle, frame included, in its parent's client coordinates (the
 * client rectangle for objects that are no window, dialog or control) and gives rect. */
ZEM_API ZEM_RECT* zemk_vobj_get_outer_rect(WINDOW object, ZEM_RECT* rect);

/* Translates count points in place from the client coordinates of one object to those of another
 * (windows, dialogs, controls, the screen or the pseudo task object). A wrong or dead object is a fatal
 * report and leaves the points. */
ZEM_API void zemk_vobj_translate_points(WINDOW from, WINDOW to, ZEM_POINT* points, int32_t count);

/* Destroys an object: its child windows first (newest first), then the object; a window's last event
 * is E_DESTROY, and its pixmaps go with it. Destroying the task window or the pseudo task object ends
 * the application. A second call on an object being destroyed does nothing. */
ZEM_API void zemk_vobj_destroy(WINDOW object);

ZEM_EXTERN_C_END

#endif
