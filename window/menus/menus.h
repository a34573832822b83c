// Menu records, the PM menu bars that show them, and menu commands.
#pragma once

#include "pm/controls.h"
#include "pm/win.h"
#include "zem/base.h"
#include "zem/font.h"
#include "zem/menu.h"
#include "zem/res.h"

// --- Menu records -------------------------------------------------------------------------------------

// The menu of a window that may carry one, zero-filled at creation and freed with the window's record.
struct zem_menu_state {
  uint16_t owner_kind;  // the owner's kind bits at creation
  WINDOW owner;
  MENU_ITEM* tree;        // the record's own copy
  HWND bar;               // the PM menu bar of a record whose owner has a frame of its own, else 0
  MENU_STATE* shown_doc;  // on the task object's record: the document whose tree its bar shows
  ZEM_FONT* font;         // the font-selection font, bound to the owner
  BOOLEAN font_valid;     // TRUE while the application has set a font-selection font
};

// A frame-owning record has a PM menu bar; a document's inside the task window shows in the task's.
inline bool menu_owns_bar(const MENU_STATE* state) { return (state->owner_kind & 0x000F) != 0; }

MENU_STATE* menu_state_create(WINDOW record, MENU_ITEM* tree, int16_t menu_id);
void menu_state_destroy(MENU_STATE* state);

// A menu tree read back from a PM menu; NULL when it cannot be made.
MENU_ITEM* menu_tree_from_pm(HWND menu);
BOOLEAN menu_item_from_pm(HWND menu, int16_t position, MENU_ITEM* out);

// The point sizes of the font menu's size items, FONT_CMD_SIZE_FIRST onward.
inline constexpr int32_t kFontMenuSizes[] = {7,  8,  9,  10, 11, 12, 14, 16, 18,
                                             20, 22, 24, 26, 28, 36, 48, 60, 72};

// Tags of the font-selection menu, 0 when none.
int16_t fontsel_size_tag(int32_t points, char* family);
int16_t fontsel_family_tag(char* family);

// --- Menu bars ----------------------------------------------------------------------------------------

BOOLEAN pm_menu_fill(HWND menu, MENU_ITEM* items, BOOLEAN submenus);
BOOLEAN pm_menu_clear(HWND menu);
void pm_menu_detach(HWND bar);
void pm_menu_attach(HWND bar);

HWND pm_menu_bar_make(MENU_STATE* state);
BOOLEAN pm_menu_bar_create(MENU_STATE* state);
void pm_menu_bar_destroy(MENU_STATE* state);
void pm_menu_bar_show(MENU_STATE* state, BOOLEAN full);
// With the window that now has the focus, whenever the top window changes.
void pm_menu_focus_swap(WINDOW record, BOOLEAN force);
BOOLEAN pm_menu_bar_refresh(MENU_STATE* state);
HWND pm_menu_bar_of(MENU_STATE* state);

void pm_menu_item_set_checked(MENU_STATE* state, int16_t tag, BOOLEAN checked);
void pm_menu_item_set_enabled(MENU_STATE* state, int16_t tag, BOOLEAN enabled);
void pm_menu_item_set_title(MENU_STATE* state, int16_t tag, char* text);
void pm_menu_update(MENU_STATE* state);

// --- Commands -----------------------------------------------------------------------------------------

// A command from a menu or an accelerator, with the key states at that moment.
void pm_menu_dispatch_command(HWND hwnd, int32_t tag, BOOLEAN shift, BOOLEAN control);
void pm_font_menu_command(WINDOW record, int16_t tag);

// A copy of a tree (free with zemv_res_free_menu_tree), an item of it by tag, and whether a window's
// item is enabled.
MENU_ITEM* pm_menu_tree_copy(MENU_ITEM* tree);
MENU_ITEM* pm_menu_find_item(MENU_ITEM* tree, int16_t tag);
BOOLEAN pm_menu_item_is_enabled(WINDOW record, int16_t tag);
