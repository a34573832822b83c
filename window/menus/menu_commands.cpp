// Menu commands: what a chosen item or accelerator does (the about box, the font menu, the Edit
// commands of a focused edit field, else E_COMMAND), and copies and searches of menu trees.
#include "core/base/memory.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/menus/menus.h"
#include "window/records/window_record.h"
#include "zem/dm.h"
#include "zem/font.h"
#include "zem/menu.h"
#include "zem/scr.h"
#include "zem/vobj.h"

namespace {

// PM's own commands lie above this.
constexpr int32_t kLastOwnTag = 65000;

constexpr ULONG kEditMessages[] = {EM_CUT, EM_COPY, EM_PASTE, EM_CLEAR};

// The nearest record from hwnd upward whose menu has a tree; NULL at the screen.
MENU_STATE* menu_holding(HWND hwnd) {
  const auto screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));  // NOLINT
  for (WINDOW at = pm_obj_from_hwnd(hwnd); at && at != screen && zemk_vobj_is_valid(at);
       at = zemk_vobj_get_parent(at)) {
    MENU_STATE* state = pm_obj_get_menu_rec(at);
    if (state && state->tree) return state;
  }
  return nullptr;
}

bool is_edit_field(WINDOW object) {
  return object && zemk_vobj_is_valid(object) && (object->kind & WK_CONTROL) &&
         (object->type == WC_EDIT || object->type == WC_LISTEDIT);
}

// The font that the font menu starts from: a copy of the window's font-selection font, else the
// default one bound to the window.
ZEM_FONT* font_to_change(WINDOW window) {
  if (ZEM_FONT* copy = zemk_menu_get_font_sel(window, TRUE)) return copy;
  ZEM_FONT* font = zemv_font_create();
  if (!font) return nullptr;
  zemv_font_set_family(font, "system");
  zemv_font_set_size(font, 12);
  zemv_font_set_style(font, 0);
  zemv_font_set_win(font, window);
  return font;
}

// Applies a font command; false for a tag that changes nothing.
bool apply_font_command(ZEM_FONT* font, int16_t tag) {
  static const char* const kFamilies[] = {"fixed", "helvetica", "times", "system"};
  if (tag == FONT_CMD_PLAIN) {
    zemv_font_set_style(font, 0);
  } else if (tag >= FONT_CMD_BOLD && tag <= FONT_CMD_UNDERLINE) {
    static const uint32_t kBits[] = {FONT_STYLE_BOLD, FONT_STYLE_ITALIC, FONT_STYLE_UNDERLINE};
    zemv_font_set_style(font, zemv_font_get_style(font) ^ kBits[tag - FONT_CMD_BOLD]);
  } else if (tag >= FONT_CMD_FIXED && tag <= FONT_CMD_SYSTEM) {
    zemv_font_set_family(font, kFamilies[tag - FONT_CMD_FIXED]);
  } else if (tag >= FONT_CMD_SIZE_FIRST && tag <= FONT_CMD_SIZE_LAST) {
    zemv_font_set_size(font, kFontMenuSizes[tag - FONT_CMD_SIZE_FIRST]);
  } else {
    return false;
  }
  return true;
}

int32_t tree_count(const MENU_ITEM* tree) {
  int32_t n = 0;
  while (tree[n].tag != 0) ++n;
  return n + 1;
}

bool copy_item(const MENU_ITEM& from, MENU_ITEM* to) {
  to->tag = from.tag;
  to->mnemonic = from.mnemonic;
  to->state = from.state;
  to->extra_style = from.extra_style;
  to->extra_attr = from.extra_attr;
  if (from.text && !(from.state & MENU_ITEM_SEPARATOR)) {
    to->text = zem::copy_string(from.text);
    if (!to->text) return false;
  }
  if (from.submenu) {
    to->submenu = pm_menu_tree_copy(from.submenu);
    if (!to->submenu) return false;
  }
  return true;
}

}  // namespace

void pm_menu_dispatch_command(HWND hwnd, int32_t tag, BOOLEAN shift, BOOLEAN control) {
  MENU_STATE* state = menu_holding(hwnd);
  if (!state) return;
  const WINDOW target = state->shown_doc ? state->shown_doc->owner : state->owner;
  if (tag > kLastOwnTag) return;
  const auto command = static_cast<int16_t>(tag);
  if (!pm_menu_item_is_enabled(target, command)) return;
  if (tag == ABOUT_CMD || tag == HELP_ABOUT_CMD) {
    pm_about_box();
    return;
  }
  if (tag >= FONT_CMD_DIALOG && tag <= FONT_CMD_SIZE_LAST) {
    pm_font_menu_command(target, command);
    return;
  }
  const WINDOW focus = zemk_scr_get_focus_vobj();
  if (is_edit_field(focus) && tag >= EDIT_CMD_CUT && tag <= EDIT_CMD_CLEAR) {
    WinSendMsg(pm_obj_get_hwnd(focus), kEditMessages[tag - EDIT_CMD_CUT], nullptr, nullptr);
    return;
  }
  EVENT event{};
  event.type = E_COMMAND;
  event.data.command.tag = command;
  event.data.command.shift = shift;
  event.data.command.control = control;
  zemk_win_dispatch_event(target, &event);
}

void pm_font_menu_command(WINDOW record, int16_t tag) {
  ZEM_FONT* font = font_to_change(record);
  if (!font) return;
  if (tag == FONT_CMD_DIALOG) {
    zemv_dm_post_font_sel(record, font, nullptr, 0);
  } else if (apply_font_command(font, tag)) {
    EVENT event{};
    event.type = E_FONT;
    event.data.font.font = font;
    zemk_win_dispatch_event(record, &event);
  }
  zemv_font_destroy(font);
}

MENU_ITEM* pm_menu_tree_copy(MENU_ITEM* tree) {
  if (!tree) return nullptr;
  const int32_t count = tree_count(tree);
  MENU_ITEM* copy = zem::allocate_zeroed<MENU_ITEM>(static_cast<size_t>(count)).release();
  if (!copy) return nullptr;
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (!copy_item(tree[i], &copy[i])) {
      copy[i].tag = 0;  // the partial copy ends here; what this item got is freed with it
      if (copy[i].text || copy[i].submenu) {
        zemv_mem_free(copy[i].text);
        zemv_res_free_menu_tree(copy[i].submenu);
      }
      zemv_res_free_menu_tree(copy);
      return nullptr;
    }
  }
  return copy;
}

MENU_ITEM* pm_menu_find_item(MENU_ITEM* tree, int16_t tag) {
  for (MENU_ITEM* item = tree; item && item->tag != 0; ++item) {
    if (item->tag == tag) return item;
    if (MENU_ITEM* found = pm_menu_find_item(item->submenu, tag)) return found;
  }
  return nullptr;
}

BOOLEAN pm_menu_item_is_enabled(WINDOW record, int16_t tag) {
  MENU_STATE* state = zemk_vobj_is_valid(record) ? pm_obj_get_menu_rec(record) : nullptr;
  const MENU_ITEM* item = state ? pm_menu_find_item(state->tree, tag) : nullptr;
  return item && (item->state & MENU_ITEM_ENABLED) ? TRUE : FALSE;
}
