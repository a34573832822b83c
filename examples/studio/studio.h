/* Studio: a small application with text documents, an image viewer, a sheet of shapes and a dialog
 * with every control. What its windows share: the command tags of its menu bar, the ids of its own
 * resources, and the calls that one window makes to open another.
 *
 * Every window lives in the task window and shows the one menu bar of the resource file; a command
 * goes to the window that has the focus, which carries out what concerns it and hands the rest to
 * studio_command. */
#ifndef STUDIO_H
#define STUDIO_H

#include "zem/zem.h"

/* Ids of studio's own resources (studio_resources, made at build time). */
#define STUDIO_MENU_BAR 1     /* the menu bar of every window, in the resource file */
#define STUDIO_CONTROLS_DLG 2 /* the dialog with every control, in the resource file */
#define STUDIO_ABOUT_DLG 3    /* the about box, in the resource file */
#define STUDIO_TEXT_FONT 4    /* the font of new text documents, in the resource file */

/* The controls of the dialog with every control. */
#define CTL_OK 1
#define CTL_CANCEL 2
#define CTL_NAME 10
#define CTL_NAME_LABEL 11
#define CTL_KIND_GROUP 12
#define CTL_KIND_TEXT 13
#define CTL_KIND_IMAGE 14
#define CTL_KIND_SHEET 15
#define CTL_WRAP 16
#define CTL_READ_ONLY 17
#define CTL_COLOURS 18
#define CTL_SIZE 19
#define CTL_FAMILY 20
#define CTL_LEVEL 21
#define CTL_LEVEL_LABEL 22
#define CTL_ZOOM 23
#define CTL_ICON 24
#define CTL_SUMMARY 25

/* Command tags of the menu bar; the Edit and Font menus use the library's own. */
enum {
  CMD_NEW = 100,
  CMD_OPEN,
  CMD_SAVE,
  CMD_SAVE_AS,
  CMD_CLOSE,
  CMD_PAGE_SETUP,
  CMD_PRINT,
  CMD_QUIT,
  CMD_SELECT_ALL,
  CMD_WINDOW_IMAGE,
  CMD_WINDOW_SHEET,
  CMD_WINDOW_CONTROLS,
  CMD_ABOUT
};

/* The task window, and the menu bar that every window shows (the library's copy is the window's own). */
WINDOW studio_task(void);
MENU_ITEM* studio_menu_bar(void);

/* A length in pixels at the screen's resolution, given as it is at 96 dots per inch. */
int16_t studio_scaled(int16_t pixels);

/* The client rectangle of a document whose frame has its top left corner at (left, top) in the task
 * window, width by height pixels, or less where the task window has not the room. */
ZEM_RECT studio_doc_rect(int16_t left, int16_t top, int16_t width, int16_t height);

/* Carries out a command that no document took: new, open, the windows, about, quit. */
void studio_command(WINDOW from, int16_t tag);

/* The one print record of the application: made on first use, changed by page setup. NULL when there
 * is no printer (the user has been told). */
PRINT_RECORD* studio_print_record(void);

/* The host's path of a file description, for fopen; FALSE when it does not fit. */
BOOLEAN studio_host_path(const FILE_SPEC* spec, char* path, size_t size);

/* The last component of a path, for titles. */
const char* studio_base_name(const char* path);

/* Text documents (text_window.c). path NULL: a new, untitled one. NULL when it cannot be opened (the
 * user has been told why). */
WINDOW text_window_open(const char* path);
/* TRUE when every text document may close: each with unsaved text has been saved or let go. */
BOOLEAN text_windows_may_close(void);

/* The image viewer (image_window.c): a BMP, XBM or XPM file, or the built-in test card for NULL. */
WINDOW image_window_open(const char* path);

/* The sheet of shapes, pens, brushes, modes and fonts (sheet_window.c). */
WINDOW sheet_window_open(void);
/* Draws the sheet into any drawable object whose client area is width by height pixels. */
void sheet_draw(WINDOW target, int16_t width, int16_t height);

/* The dialog with every control (controls_dialog.c) and the about box (about_box.c), both modal. */
void controls_dialog_run(void);
void about_box_run(void);

/* Runs the modal dialog of definition id of the resource file, with handler and data; FALSE when the
 * definition is missing. */
BOOLEAN studio_run_dialog(int32_t id, EVENT_HANDLER handler, void* data);
/* Moves a dialog, which a definition places by its own rectangle, to the middle of the task window. */
void studio_centre_dialog(WINDOW dialog);

/* Code page 850, in which the libraries hold text, and the UTF-8 of files (codepage.c). Each gives the
 * length written, or -1 when the text does not fit or holds a character that the other side lacks. */
int32_t studio_utf8_to_cp850(const char* utf8, size_t length, char* out, size_t size);
int32_t studio_cp850_to_utf8(const char* text, size_t length, char* out, size_t size);

/* The most characters that a paragraph of a text edit holds. */
#define STUDIO_LINE_MAX 65518

/* Why the bytes of a file, read as lines of UTF-8, could not be saved back unchanged from a text edit;
 * NULL when they can be. */
const char* studio_text_problem(const char* bytes, size_t length);

#endif
