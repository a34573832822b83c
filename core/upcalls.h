// The calls that core services make upward, into the window system and graphics, on one page. Each is
// defined by the folder named above it; everything else that core calls upward is exported and
// declared in include/zem/.
#pragma once

#include "zem/base.h"

// window/

// Wildcard match of a whole text ("*", "?", "\" quoting the next character); case_sensitive FALSE
// compares ASCII letters without regard to case.
BOOLEAN pm_str_match(const char* text, const char* pattern, BOOLEAN case_sensitive);

// Splits path in place into drive, directory, name and extension; each output may be NULL.
void pm_path_split(char* path, char** drive, char** directory, char** name, char** extension);

// Copies binary data resource id of the application, at most capacity bytes, into buffer; FALSE when
// there is no such resource (nothing reported). DosQueryResourceSize tells how much there was.
BOOLEAN pm_res_load_rcdata(int32_t id, void* buffer, int32_t capacity);
// Copies string resource id into buffer (a buffer length of size - 1); buffer, or NULL after a report.
char* pm_res_load_string(int32_t id, char* buffer, int32_t size);
// A new list of the string resources from the smaller to the larger id; NULL after a report.
SLIST* pm_res_load_string_list(int32_t first, int32_t last);
// Called for each item of a menu tree that is freed, after its text and before its submenu.
void menu_tree_free_hook(MENU_ITEM* item);
// graphics/
