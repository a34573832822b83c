/* ZEM standard dialogs: message boxes, the ask dialog, the string prompt, the about box, the file, font
 * and page-setup dialogs, and the fatal exit.
 *
 * Each dialog runs modally inside the call, with the application's other top-level windows and
 * modeless dialogs disabled, and sets its help id for its duration: a help request meanwhile reaches the
 * task window's handler as E_HELP with that topic. The _va forms take the arguments themselves; the
 * plain forms take a va_list. Messages and button texts are shown whole, however long. Any thread: the
 * boxes and dialogs, and the fatal exit, are shown and carried out by the GUI thread, while a calling
 * thread of its own waits for the answer. */
#ifndef ZEM_DM_H
#define ZEM_DM_H

#include <stdarg.h>

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The help topics of the standard dialogs. */
#define HELP_ID_ABOUT_BOX 32007
#define HELP_ID_FILE_OPEN 32030
#define HELP_ID_FILE_SAVE 32040
#define HELP_ID_ASK 32050
#define HELP_ID_NOTE 32060
#define HELP_ID_ERROR 32070
#define HELP_ID_WARNING 32080
#define HELP_ID_STRING_PROMPT 32090
#define HELP_ID_FONT_SEL 32100
#define HELP_ID_PAGE_SETUP 32110
#define HELP_ID_MESSAGE 32120
#define HELP_ID_FATAL_EXIT 32130

/* Control ids that the application's ask dialog (RID_ASK_DLG) and string prompt (RID_STRING_PROMPT_DLG)
 * must hold. The help button is hidden; the measuring field is a hidden multi-line edit in which the
 * message is laid out to grow the dialog; the anchor keeps its distance from the top as it grows. */
#define DM_ASK_BUTTON1 1
#define DM_ASK_BUTTON2 4
#define DM_ASK_BUTTON3 2
#define DM_ASK_MESSAGE 5
#define DM_ASK_ANCHOR 6
#define DM_ASK_HELP 7
#define DM_ASK_MEASURE 10
#define DM_PROMPT_OK 1
#define DM_PROMPT_CANCEL 2
#define DM_PROMPT_MESSAGE 5
#define DM_PROMPT_ANCHOR 6
#define DM_PROMPT_HELP 7
#define DM_PROMPT_ENTRY 8
#define DM_PROMPT_MEASURE 10

/* The results of the file dialogs. */
#define DM_FILE_ERROR 0
#define DM_FILE_CANCELLED 1
#define DM_FILE_OK 2

/* Message boxes with an OK button, captioned with the application's name: an error, a note, a warning
 * and a plain message. */
ZEM_API void zemv_dm_post_error(const char* format, va_list args) ZEM_PRINTF(1, 0);
ZEM_API void zemv_dm_post_note(const char* format, va_list args) ZEM_PRINTF(1, 0);
ZEM_API void zemv_dm_post_warning(const char* format, va_list args) ZEM_PRINTF(1, 0);
ZEM_API void zemv_dm_post_message(const char* format, va_list args) ZEM_PRINTF(1, 0);
ZEM_API void zemv_dm_post_error_va(const char* format, ...) ZEM_PRINTF(1, 2);
ZEM_API void zemv_dm_post_note_va(const char* format, ...) ZEM_PRINTF(1, 2);
ZEM_API void zemv_dm_post_warning_va(const char* format, ...) ZEM_PRINTF(1, 2);
ZEM_API void zemv_dm_post_message_va(const char* format, ...) ZEM_PRINTF(1, 2);

/* The ask dialog (resource RID_ASK_DLG) with the message and up to three buttons (button2 and button3
 * may be NULL; a text gets a "~" before it unless it starts with "&" or "~" or is the standard OK or
 * Cancel text). Gives 0, 1 or 2 for the first, second or third button; closing the dialog gives 2. A
 * dialog that cannot be made is a fatal report. */
ZEM_API int32_t zemv_dm_post_ask(const char* button1, const char* button2, const char* button3,
                                 const char* format, va_list args) ZEM_PRINTF(4, 0);
ZEM_API int32_t zemv_dm_post_ask_va(const char* button1, const char* button2, const char* button3,
                                    const char* format, ...) ZEM_PRINTF(4, 5);

/* Shows the message (as it stands, not formatted) and asks for a text, starting from the one in buffer.
 * OK copies the answer into buffer (at most size - 1 characters and a NUL) and gives buffer; Cancel
 * gives NULL and leaves buffer; closing the dialog gives buffer unchanged. A dialog that cannot be made
 * is a fatal report. */
ZEM_API char* zemv_dm_post_string_prompt(const char* message, char* buffer, int32_t size);

/* The application's about dialog (APP_CONFIG about_dialog, else RID_ABOUT_DLG); a warning box when it
 * cannot be shown. */
ZEM_API void zemv_dm_post_about_box(void);

/* The file dialogs, starting from spec's directory, name (save only: open starts without one) and type.
 * DM_FILE_OK writes the chosen directory, name and type (at most 5 characters) back into spec;
 * DM_FILE_CANCELLED leaves it; DM_FILE_ERROR when the dialog cannot run or spec's directory is empty
 * (reported). */
ZEM_API int32_t zemv_dm_post_file_open(FILE_SPEC* spec, const char* title);
ZEM_API int32_t zemv_dm_post_file_save(FILE_SPEC* spec, const char* title);

/* Lets the user choose a font for font: screen fonts, or with print the printer's fonts (reserved is
 * passed on, 0). Uses the application's FONT_DIALOG_HOOK when attribute ATTR_FONT_DIALOG holds one.
 * TRUE when the font was changed; window, when not NULL, then gets E_FONT with it. */
ZEM_API BOOLEAN zemv_dm_post_font_sel(WINDOW window, ZEM_FONT* font, PRINT_RECORD* print, int32_t reserved);

/* The page-setup dialog for a print record (resource RID_PAGE_SETUP_DLG); TRUE when the user confirmed
 * and the record was changed. */
ZEM_API BOOLEAN zemv_dm_post_page_setup(PRINT_RECORD* print);

/* Ends the application after a last message: calls the FATAL_HOOK of ATTR_FATAL_HOOK, writes the
 * message to the debug trace and to stderr, shows it in a box captioned "System Error" (string
 * STR_SYSTEM_ERROR) and destroys the task object, then returns; the shut-down follows with exit code 0.
 * Before the task object exists the process ends with exit code 1, as it does at once for a fatal exit
 * during a fatal exit. */
ZEM_API void zemv_dm_post_fatal_exit(const char* format, va_list args) ZEM_PRINTF(1, 0);
ZEM_API void zemv_dm_post_fatal_exit_va(const char* format, ...) ZEM_PRINTF(1, 2);

ZEM_EXTERN_C_END

#endif
