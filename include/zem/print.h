/* ZEM printing: print records, the print job with its progress dialog, print windows and pages.
 *
 * A print record describes a printer queue and its job properties. The application may keep, copy and
 * compare it byte for byte like any data, and store it: every one of its 8192 bytes is kept as it
 * stands. To print, the application hands a print function to zemk_print_start_thread; the function runs
 * on a print thread while the GUI thread shows a progress dialog that the user can cancel. Inside it the
 * application opens a print window, draws every page band by band with the ordinary drawing calls, and
 * destroys the window with zemk_vobj_destroy to end the document:
 *
 *   WINDOW w = zemk_print_create_win(record, "Letter");
 *   while (w && more pages && zemk_print_open_page(0)) {
 *     for (const ZEM_RECT* band; (band = zemk_print_get_next_band()) != NULL;) draw the page into w;
 *     zemk_print_close_page(0);
 *   }
 *   if (w) zemk_vobj_destroy(w);
 *
 * A FALSE or NULL at any step means that the job is over (cancelled or failed). */
#ifndef ZEM_PRINT_H
#define ZEM_PRINT_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

#define PRINT_RECORD_SIZE 8192

/* A print record: the length of the queue name (its NUL included; 0 marks an empty or cancelled
 * record), then the name and the queue's description and job properties, in the library's own form
 * that holds no addresses, so the record works the same wherever it is copied. The rest is 0. */
struct zem_print_record {
  int16_t name_length;
  char data[PRINT_RECORD_SIZE - 2];
};

/* A print function, run on the print thread with the argument given to zemk_print_start_thread. */
typedef void (*PRINT_FUNCTION)(intptr_t argument);

/* TRUE when there is a default print queue. GUI thread. */
ZEM_API BOOLEAN zemk_print_open(void);

/* Does nothing; the counterpart of zemk_print_open. */
ZEM_API void zemk_print_close(void);

/* A new print record for the default queue with its default job properties. Sets *size to
 * PRINT_RECORD_SIZE, also on failure. NULL when there is no default queue, memory cannot be had, or the
 * queue cannot be read (reported). Free with zemk_print_destroy. GUI thread. */
ZEM_API PRINT_RECORD* zemk_print_create(int32_t* size);

/* TRUE when record is not NULL, not empty, and its queue still exists with the same driver and
 * job-property version. GUI thread. */
ZEM_API BOOLEAN zemk_print_is_valid(PRINT_RECORD* record);

/* Frees a record of zemk_print_create; NULL is ignored. */
ZEM_API void zemk_print_destroy(PRINT_RECORD* record);

/* Runs a print job: shows the modal progress dialog (the application's other windows disabled) and runs
 * function(argument) on a new print thread. The dialog closes when the function has returned, or once
 * the first error of the job has been shown; the call returns when both the dialog and the print thread
 * have ended, so the function never outlives the call. Cancel in the dialog makes the next printing call
 * of the function fail. TRUE once the job is over; FALSE, after an error box, when the print thread
 * could not be started, and when the dialog could not be shown. A job started while another runs is a
 * fatal error. GUI thread. */
ZEM_API BOOLEAN zemk_print_start_thread(PRINT_FUNCTION function, intptr_t argument);

/* --- On the print thread ---------------------------------------------------------------------------------
 * Each of these is a fatal error on the process's first thread. */

/* Opens the printer of record (copied: the caller keeps it) and starts a document named title (an empty
 * title is shown as "(Untitled)"). The new print window's client rectangle is the page,
 * {0, 0, page height, page width} in printer pixels. NULL when the job is over or the printer cannot be
 * opened; the dialog then shows "Cannot Print" or "Printer Escape Failed". Destroy the window with
 * zemk_vobj_destroy, which ends the document. */
ZEM_API WINDOW zemk_print_create_win(const PRINT_RECORD* record, const char* title);

/* Starts the next page (ending the one before). The argument is not read. FALSE when the job is over. */
ZEM_API BOOLEAN zemk_print_open_page(int32_t reserved);

/* The band of the current page to draw: once per page, the no-clip rectangle (the whole page), a
 * constant that must not be changed; NULL on the next call of the page, before a page is opened, without
 * a print window, and when the job is over. */
ZEM_API const ZEM_RECT* zemk_print_get_next_band(void);

/* Ends the drawing of the current page. The argument is not read. FALSE when the job is over. */
ZEM_API BOOLEAN zemk_print_close_page(int32_t reserved);

ZEM_EXTERN_C_END

#endif
