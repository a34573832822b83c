/* ZEM applications: the one call that starts an application, and the resources it brings.
 *
 * An application links libzemapp.a, fills an APP_CONFIG and calls zem_app_run from main:
 *
 *   static APP_CONFIG config = {0, 0, 0, "Hello", "Hello, world"};
 *   int main(int argc, char** argv) {
 *     zem_app_run(argc, argv, hello_task_handler, &config, NULL);
 *   }
 *
 * The libraries load a few resources by fixed ids (their texts, the standard dialogs, brush patterns,
 * pointers, the frame's icon and accelerators, the binary resource file). libzemapp.a brings a standard
 * set of all of them, and a menu bar (Edit, Font, Help) for a configuration that names none. An
 * application's own resources are plain C tables of ZEM_RESOURCE records; each lies over the standard
 * resource of the same type and id. There is no resource language: the records hold the bytes that the
 * platform reads. */
#ifndef ZEM_ZEM_APP_H
#define ZEM_ZEM_APP_H

#include "zem/app.h"
#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Resource types. The data of each is the platform's form: a string resource is its text; a dialog a
 * dialog template (little-endian, every byte kept); a bitmap a 64-byte bitmap header, its colour table
 * and its rows from the bottom up; a pointer the hot spot (two 32-bit values from the lower left
 * corner), a colour bitmap and a 1-bit mask bitmap whose 1 bits are transparent; a menu a menu
 * template; an accelerator table a count, a code page and three 16-bit values for each key; binary
 * data (ZEM_RT_RCDATA) any bytes, among them the blocks of the binary resource file. */
#define ZEM_RT_POINTER 1
#define ZEM_RT_BITMAP 2
#define ZEM_RT_MENU 3
#define ZEM_RT_DIALOG 4
#define ZEM_RT_STRING 5
#define ZEM_RT_ACCELTABLE 8
#define ZEM_RT_RCDATA 9

/* One resource: size bytes at data. A string resource's size counts its characters without the
 * terminator, or is 0 to take the text up to its NUL. The data must stay in place for the life of the
 * program (static tables do). */
typedef struct {
  uint32_t type;
  uint32_t id;
  const void* data;
  uint32_t size;
} ZEM_RESOURCE;

/* The application's resources: count records at table, then those of next (NULL ends the chain). A later
 * record lies over an earlier one of the same type and id, and every one over the standard resources. */
typedef struct zem_resources {
  const ZEM_RESOURCE* table;
  uint32_t count;
  const struct zem_resources* next;
} ZEM_RESOURCES;

/* The menu bar of the task window when the configuration names none (menu_bar 0): Edit (Cut, Copy,
 * Paste, Clear), Font (the font dialog, the styles, the families and the sizes) and Help (About). */
#define RID_STANDARD_MENU_BAR 9000

/* Pointers of the standard resources, for zemk_win_set_cursor beside the CURSOR_ ids of zem/win.h: a
 * thin cross-hair and a thick plus, both with their hot spot at the centre. */
#define CURSOR_CROSS 2
#define CURSOR_PLUS 3

/* Installs the standard resources and then own (NULL: none) over them, and starts the application with
 * zemk_app_dllmain: the interface version of zem/app.h, the text-edit library's zemv_tx_create_def and
 * zemv_tx_get_tx, the font conversion below, task_handler and a copy of config in which a menu_bar of
 * 0 becomes RID_STANDARD_MENU_BAR (config itself is not changed; config->app_name is required).
 *
 * The font conversion serves E_FONT events in the old font mode (zemv_font_set_mode(0) before the
 * first event): the handler then finds in the event a copy of the font, mapped for the font's window,
 * which it may read until the next E_FONT and must not destroy.
 *
 * Does not return: the process ends inside, with the exit codes of zemk_app_dllmain. When the resources
 * cannot be installed (no memory) it says so on stderr and exits with 1. Call it once, from the
 * program's first thread, which becomes the GUI thread. */
__attribute__((noreturn)) void zem_app_run(int argc, char** argv, EVENT_HANDLER task_handler,
                                           APP_CONFIG* config, const ZEM_RESOURCES* own);

ZEM_EXTERN_C_END

#endif
