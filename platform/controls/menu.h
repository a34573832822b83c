// The records of a menu window (WC_MENU), shared by its behaviour, its layout and its painter.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/drawing.h"
#include "pm/controls.h"

namespace pm::controls {

struct MenuEntry {
  USHORT style = 0;
  USHORT attr = 0;
  USHORT id = 0;
  std::string text;  // "~" marks the mnemonic; "\t" starts the accelerator text
  HWND submenu = 0;
  uintptr_t handle = 0;
  RECTL rect = {};  // where the layout put it, in the menu's coordinates
};

struct MenuState {
  std::vector<MenuEntry> items;
  int selected = -1;
  bool laid_out = false;
  LONG laid_out_width = -1, laid_out_height = -1;
  // Menu mode, kept on the menu that started it (the root of the open chain).
  bool mode = false;
  bool pressed = false;  // button 1 is down in menu mode
  HWND focus_before = 0;
  // An open submenu: the menu that opened it; a menu with a submenu open: that submenu.
  HWND opener = 0;
  HWND open = 0;
};

MenuState* menu_state(HWND menu);
bool is_bar(HWND menu);
// A bar of glyphs only (the system menu, the frame's buttons): drawn as title-bar buttons.
bool is_button_bar(const MenuState& state);
inline Glyph glyph_of(const MenuEntry& entry) {
  return (entry.style & MIS_BITMAP) && entry.handle <= static_cast<uintptr_t>(Glyph::kSubmenu)
             ? static_cast<Glyph>(entry.handle)
             : Glyph::kNone;
}
inline bool selectable(const MenuEntry& entry) { return !(entry.style & MIS_SEPARATOR); }
// The size of an item's own bitmap (MIS_BITMAP with a bitmap handle); 0 by 0 for any other item, which
// shows its text.
SIZEL picture_of(const MenuEntry& entry);

// A menu item's place: the menu that holds it and its position there.
struct ItemRef {
  HWND menu = 0;
  int index = -1;
  explicit operator bool() const { return menu != 0; }
};
// The item with an id, looking into submenus when deep; empty when there is none.
ItemRef find_item(HWND menu, USHORT id, bool deep);
// Answers the MM_ messages.
MRESULT item_message(HWND hwnd, MenuState& state, ULONG msg, MPARAM mp1, MPARAM mp2);

// Behaviour the messages share with the mouse and keys. The root is the menu in menu mode.
HWND root_of(HWND menu);
// The items changed: laid out again, repainted, and the frame told when a bar's height changed.
void menu_changed(HWND menu, MenuState& state);
void invalidate_item(HWND menu, const MenuState& state, int index);
void close_popup(HWND menu);
// Selects an item (-1: none); with open its submenu opens, with select_first at its first item.
void select_item(HWND menu, int index, bool open, bool select_first = false);
void leave_mode(HWND root);

// Layout: places the items of a bar in rows wrapped at width (giving its height), or of a submenu in
// columns (giving its size).
LONG lay_out_bar(MenuState& state, LONG width, LONG height);
SIZEL lay_out_popup(MenuState& state);
// The item at a point of the menu, -1 when none.
int item_at(const MenuState& state, POINTL point);

// Painters: a rectangle and a state.
void paint_bar(HPS hps, const RECTL& rect, const MenuState& state, bool frame_active);
void paint_button_bar(HPS hps, const RECTL& rect, const MenuState& state, bool frame_active);
void paint_popup(HPS hps, const RECTL& rect, const MenuState& state);

// Reads a menu template into the menu; FALSE (with what was read so far left in it) when the bytes
// do not read. Submenus are made as hidden menus owned by owner.
bool read_menu_template(HWND menu, HWND owner, const void* bytes, size_t size);

}  // namespace pm::controls
