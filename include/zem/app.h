/* ZEM application: start-up, the main loop, quitting and the end of the application; the records an
 * application hands in at start-up; the resource ids it provides; the command-line file list.
 *
 * zemk_app_dllmain makes the calling thread the GUI thread; everything here runs on it. */
#ifndef ZEM_APP_H
#define ZEM_APP_H

#include "zem/base.h"
#include "zem/win.h"

ZEM_EXTERN_C_BEGIN

/* The version of the interface that this header describes; zemk_app_dllmain refuses a caller whose
 * versions do not meet its own. */
#define ZEM_API_VERSION_MAJOR 4
#define ZEM_API_VERSION_MINOR 3
#define ZEM_API_VERSION_PATCH 0

/* One version. Its value is major * 100000 + minor * 1000 + patch. */
typedef struct {
  int16_t major;
  int16_t minor;
  int16_t patch;
} API_VERSION_NUMBER;

/* The caller's interface version and the oldest version it works with. The pair is compatible with the
 * library's when the older side's current version reaches the newer side's minimum. */
typedef struct {
  API_VERSION_NUMBER current;
  API_VERSION_NUMBER minimum;
} API_VERSION;

/* The application's configuration, copied whole at start-up (the copy is attribute ATTR_APP_CONFIG).
 * 16 bytes where pointers have 32 bits. */
typedef struct {
  int16_t menu_bar;       /* resource id of the task window's menu bar */
  int16_t about_dialog;   /* resource id of the about dialog; 0 means RID_ABOUT_DLG */
  uint32_t unread;        /* the library does not read it */
  const char* app_name;   /* required: prefix of the window class names, used in captions and titles */
  const char* task_title; /* title of the task window and of the application's entry in the window list */
} APP_CONFIG;

/* Makes a text edit for a WO_TE item of a definition being made into window; the result is not used.
 * zemv_tx_create_def of the text-edit library has this shape. */
typedef TX_HANDLE (*APP_CREATE_TX_DEF)(WIN_DEF* item, WINDOW window, intptr_t data);

/* The text edit of a window with the control id cid, -1 for none. zemv_tx_get_tx has this shape. */
typedef TX_HANDLE (*APP_GET_TX)(WINDOW window, int32_t cid);

/* Stores a converted form of font in *field, the font field of an E_FONT event being delivered in the
 * old font mode; the library puts the font back after the handler ran. */
typedef void (*APP_CONVERT_FONT)(ZEM_FONT* font, ZEM_FONT** field);

/* The three ways in which the core library reaches the application's text edits and fonts; copied at
 * start-up. */
typedef struct {
  APP_CREATE_TX_DEF create_tx_def;
  APP_GET_TX get_tx;
  APP_CONVERT_FONT convert_font;
} APP_CALLBACKS;

/* Resources with fixed ids that the application provides. */
#define RID_APP_FRAME 9001          /* icon and accelerators of every frame */
#define RID_ABOUT_DLG 9050          /* the about dialog unless the configuration names another */
#define RID_ASK_DLG 9051            /* the three-button ask dialog */
#define RID_PRINT_PROGRESS_DLG 9055 /* the print progress dialog */
#define RID_STRING_PROMPT_DLG 9059  /* the string prompt */
#define RID_BRUSH_BITMAP1 9071      /* brush pattern PAT_BITMAP1 */
#define RID_BRUSH_BITMAP2 9072      /* brush pattern PAT_BITMAP2 */
#define RID_PAGE_SETUP_DLG 9075     /* the page-setup dialog */
#define RID_RESOURCE_FILE 10000     /* the first binary data block of the resource file */

/* Strings that the library shows on its own: the application's string resource of that id when it has
 * one, else the default in quotes. Those without a default are used only when present. */
#define STR_OK 30001               /* "OK" */
#define STR_CANCEL 30002           /* "Cancel" */
#define STR_NO_ABOUT_BOX 30004     /* "Can't show the about box" */
#define STR_CANCELLING 30005       /* "Cancelling..." */
#define STR_INITIALIZING 30006     /* "Initializing" */
#define STR_UNTITLED 30007         /* "(Untitled)" */
#define STR_STARTING_DOC 30008     /* "(Starting Document)" */
#define STR_STARTED_DOC 30009      /* "(Started Document)" */
#define STR_ENDING_DOC 30010       /* "(Ending Document)" */
#define STR_PRINTING_PAGE 30012    /* "(Printing Page %d)" */
#define STR_FINISHING_PAGE 30013   /* "(Finishing Page %d)" */
#define STR_SYSTEM_ERROR 30019     /* "System Error" */
#define STR_PICT_LOCKED 30021      /* "Picture still locked." */
#define STR_CANNOT_PRINT 30022     /* "Cannot Print" */
#define STR_OPENING_PRINTER 30023  /* "(Opening Printer)" */
#define STR_PRINTING_ERROR 30033   /* "Printing Error" */
#define STR_NO_PRINT_THREAD 30035  /* "Could not create print thread" */
#define STR_ESCAPE_FAILED 30040    /* "Printer Escape Failed" */
#define STR_ALT 30041              /* "Alt" */
#define STR_CTRL 30042             /* "Ctrl" */
#define STR_NEXT_WINDOW 30043      /* "~Next Window\tCtrl+F6" */
#define STR_FILE_OPEN_BUTTON 30044 /* OK button of the open-file dialog */
#define STR_FILE_SAVE_BUTTON 30045 /* OK button of the save-file dialog */
#define STR_FACE_PREFIX 30046      /* prefix of the font mapper's face names */
#define STR_FACE_COURIER 30047     /* the face for "courier" */
#define STR_FACE_FIXED 30048       /* the face for "fixed" */
#define STR_FACE_HELVETICA 30049   /* the face for "helvetica" */
#define STR_FACE_SYSTEM 30050      /* the face for "system" */
#define STR_FACE_TIMES 30051       /* the face for "times" */

/* The escape code of zemk_app_escape: page metrics of a printer. Its arguments are a PRINT_RECORD*
 * (NULL: the current print window) and four int32_t* for the page width, page height, vertical and
 * horizontal font resolution, each of them NULL when not wanted. */
#define ESCAPE_PAGE_METRICS 5001

/* Starts and runs the application; does not return: the process ends inside it, with exit code 0 (1
 * only after a fatal error during the fatal exit). The calling thread becomes the GUI thread. It checks
 * version against the library's (an incompatible one gets a message box and ends at once), builds the
 * command-line file list from argc and argv, copies callbacks and config (config->app_name is
 * required), opens the resource file, creates the task window with task_handler (or, with attribute
 * ATTR_PM_NO_TASK_WIN set, a pseudo task object that at once gets E_CREATE and E_SIZE of the screen)
 * and runs the main loop until the task object is destroyed or a quit is confirmed. reserved is kept
 * and never read. Every failure before the first event is fatal. */
ZEM_API __attribute__((noreturn)) void zemk_app_dllmain(int32_t argc, char** argv,
                                                        const APP_CALLBACKS* callbacks,
                                                        const API_VERSION* version, int32_t reserved,
                                                        EVENT_HANDLER task_handler, const APP_CONFIG* config);

/* Dispatches every message waiting in the queue; may be called from inside a handler. 0 when the queue
 * is empty; nonzero at once while a fatal exit is in progress. */
ZEM_API int16_t zemk_app_process_pending_events(void);

/* Agrees to quit: meaningful only inside the task handler's E_QUIT with query TRUE, which is then
 * followed by E_QUIT with query FALSE and the end of the application. */
ZEM_API void zemk_app_allow_quit(void);

/* Ends the application by destroying the task object; the shut-down follows. Does nothing while
 * there is no task object (before it exists, or once it is gone). */
ZEM_API void zemv_app_destroy(void);

/* TRUE while an E_UPDATE handler runs. */
ZEM_API BOOLEAN zemv_app_is_update_in_progress(void);

/* TRUE while an E_UPDATE handler runs and ATTR_ERRMSG_NO_DEFER is 0: warnings and errors are then held
 * back until the painting ends. */
ZEM_API BOOLEAN zemv_app_proc_update(void);

/* Fills tools with the default drawing tools (black solid pen of width 1, white solid brush, overpaint,
 * black on white text, not opaque) and gives tools. Any thread. */
ZEM_API DRAW_CTOOLS* zemv_app_get_default_ctools(DRAW_CTOOLS* tools);

/* Asks a platform-specific question (code ESCAPE_PAGE_METRICS, with its arguments after it). FALSE when
 * it cannot be answered; an unknown code is reported (0x122000A "Invalid Escape Code") and gives FALSE
 * without writing anything. */
ZEM_API BOOLEAN zemk_app_escape(int32_t code, ...);

/* The PM window of the library's utility window (a uintptr_t HWND), which owns the top-level frames. */
ZEM_API uintptr_t zempi_get_utility_hwnd(void);

/* The command-line file list: the program's arguments after its name, each one that names files
 * ("*.txt", "notes.txt") replaced by the full paths of the files that it matches, sorted; the others as
 * they were given. Built at start-up, freed at shut-down; GUI thread. FILE_SPEC is in zem/fsys.h. */

/* The next entry of the list, once each, as a FILE_SPEC of the library's that the next call
 * overwrites: name = the entry, type = up to 3 characters after its first "."; directory and creator
 * empty. NULL after the last entry, and for an entry too long for the name (after an error box). */
ZEM_API FILE_SPEC* zemk_app_get_file(void);

/* Stores FALSE in *flag and the number of entries in *count, and gives that number. */
ZEM_API int32_t zemk_app_get_files_count(int16_t* flag, int32_t* count);

/* Does nothing: an entry needs no marking. */
ZEM_API void zemk_app_set_file_processed(void);

ZEM_EXTERN_C_END

#endif
