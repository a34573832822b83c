// Creating and destroying windows.
#pragma once

#include "pm/win.h"
#include "zem/base.h"
#include "zem/res.h"
#include "zem/win.h"

// Makes a window with an optional menu tree (copied); NULL on failure.
WINDOW pm_win_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, int16_t menu_id,
                     MENU_ITEM* menu_tree, WINDOW parent, uint32_t flags, uint32_t event_mask,
                     EVENT_HANDLER handler, intptr_t data);

// Frees a window's record when PM destroys its window (after E_DESTROY).
void pm_win_destroy_record(WINDOW record);

// Without a PM task window: shows the utility window's switch entry while no top-level window lives.
void pm_utility_switch_update();

// Copies title, cut to 63 characters, into the record's switch entry.
void pm_win_set_switch_title(WINDOW record, const char* title);

HPOINTER pm_obj_get_pointer(WINDOW record);
// Stores the pointer and makes it the current one.
void pm_obj_set_pointer(WINDOW record, HPOINTER pointer);
void pm_obj_set_cursor_id(WINDOW record, int16_t cursor);

// The system menu of a document frame.
BOOLEAN pm_doc_sysmenu_setup(HWND frame);
