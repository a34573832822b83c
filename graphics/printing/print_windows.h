// Print windows and the metrics of printers.
#pragma once

#include "pm/dev.h"
#include "zem/base.h"

// The page width and height in pixels and the vertical and horizontal font resolution of the printer
// of record (NULL: the current print window); FALSE when there is no such printer.
BOOLEAN pm_print_get_page_metrics(const PRINT_RECORD* record, int32_t* width, int32_t* height,
                                  int32_t* vertical_res, int32_t* horizontal_res);

// Ends a print window's document (unless the job was aborted) and frees the window.
void pm_print_win_destroy(WINDOW print_window);

// The page rectangle of a print window, in printer pixels: {0, 0, page height, page width}.
ZEM_RECT* pm_print_get_page_rect(WINDOW print_window, ZEM_RECT* out);

// The print record that a print window prints with.
PRINT_RECORD* pm_print_win_record(WINDOW print_window);

// What the platform needs to open a device context on the printer of record: one block from
// zemv_mem_zalloc, freed by the caller with zemv_mem_free; NULL when it cannot be had.
DEVOPENSTRUC* pm_print_devopen_data(const PRINT_RECORD* record);

// Ends the document of a print window and frees it: what zemk_vobj_destroy does for one.
void pm_print_win_destroy(WINDOW print_window);
