// The messages of menus (MM_): their items inserted, removed, asked for and changed.
#include <algorithm>
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/controls/menu.h"

namespace pm::controls {

// Answers the MM_ messages: item_message looks an item up with find_item, reads or changes its
// MenuEntry, and packs the result with answer. The item may sit in a submenu of the menu that got
// the message, so the code works on the state of found.menu rather than on hwnd's. Inserting,
// removing or changing an item goes through menu_changed, which redoes the layout, while a change
// of attributes only repaints the item. A search takes a menu's own items before its submenus, so
// with duplicate ids the outer item wins.
ItemRef find_item(HWND menu, USHORT id, bool deep) {
  MenuState* state = menu_state(menu);
  if (!state) return {};
  for (size_t i = 0; i < state->items.size(); ++i) {
    if (state->items[i].id == id) return {menu, static_cast<int>(i)};
  }
  if (!deep) return {};
  for (const MenuEntry& entry : state->items) {
    if (entry.submenu) {
      if (ItemRef found = find_item(entry.submenu, id, true)) return found;
    }
  }
  return {};
}

namespace {

MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

// Gives the position the item landed at. The entry keeps its own copy of the text, so the caller's
// buffer may go once this returns; the template reader relies on that.
LONG insert(HWND menu, MenuState& state, const MENUITEM* item, const char* text) {
  if (!item) return MIT_ERROR;
  MenuEntry entry;
  entry.style = item->afStyle;
  entry.attr = item->afAttribute;
  entry.id = item->id;
  // The window handle counts only with MIS_SUBMENU; in any other item it is ignored, so it is
  // neither reparented here nor destroyed with the item.
  entry.submenu = (item->afStyle & MIS_SUBMENU) ? item->hwndSubMenu : 0;
  entry.handle = item->hItem;
  // A bitmap item keeps its text too: it shows when the bitmap is not one, and reads back.
  if (text && !(item->afStyle & MIS_SEPARATOR)) entry.text = text;
  if (entry.submenu) {
    // A submenu belongs to the menu from now on and answers to the same owner.
    WinSetParent(entry.submenu, HWND_OBJECT, FALSE);
    WinSetOwner(entry.submenu, WinQueryWindow(menu, QW_OWNER));
  }
  // A negative position (MIT_END) or one past the end appends: with 3 items, -1 and 7 both give 3,
  // while 1 puts the new item before the second.
  const size_t at = (item->iPosition < 0 || static_cast<size_t>(item->iPosition) > state.items.size())
                        ? state.items.size()
                        : static_cast<size_t>(item->iPosition);
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  // The selection is an index and has to follow its item: with 2 selected, inserting at 1 or 2
  // makes it 3, and inserting at 3 leaves it. No selection (-1) is below every position and stays.
  if (state.selected >= static_cast<int>(at)) ++state.selected;
  menu_changed(menu, state);
  return static_cast<LONG>(at);
}

// The index must be one that find_item gave for this menu; neither it nor the state is checked
// here.
void remove(HWND menu, int index, bool destroy) {
  MenuState* state = menu_state(menu);
  // A copy, not a reference: its submenu is still needed after the erase.
  const MenuEntry entry = state->items[static_cast<size_t>(index)];
  // Closed while the item is still in the list. A plain item's submenu is 0, and so is open when
  // nothing is open, hence the first test.
  if (state->open && state->open == entry.submenu) close_popup(menu);
  state->items.erase(state->items.begin() + index);
  // The order matters: with 3 selected and 2 removed, decrementing first would give 2, which the
  // other test would then clear.
  if (state->selected == index) state->selected = -1;
  if (state->selected > index) --state->selected;
  menu_changed(menu, *state);
  // Last, when no item refers to the window any more. MM_REMOVEITEM skips this and leaves the
  // submenu alive for the caller.
  if (destroy && entry.submenu) WinDestroyWindow(entry.submenu);
}

// Without a buffer it gives the full length; otherwise it cuts the text to fit and gives the bytes
// copied, without the NUL. A text of 6 bytes and a size of 5 copy 4 and return 4.
LONG copy_text(const std::string& text, ULONG size, char* buffer) {
  if (!buffer || size == 0) return static_cast<LONG>(text.size());
  const size_t length = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
  return static_cast<LONG>(length);
}

}  // namespace

MRESULT item_message(HWND hwnd, MenuState& state, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // These readings of mp1 hold only in the cases that use them: MM_INSERTITEM passes a pointer
  // there, and the text query has its buffer size in the upper half, which is why it searches deep
  // without a flag.
  const USHORT id = SHORT1FROMMP(mp1);
  const bool deep = SHORT2FROMMP(mp1) != 0;
  switch (msg) {
    case MM_INSERTITEM:
      return answer(insert(hwnd, state, static_cast<const MENUITEM*>(mp1), static_cast<const char*>(mp2)));
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
      const ItemRef found = find_item(hwnd, id, deep);
      if (found) remove(found.menu, found.index, msg == MM_DELETEITEM);
      // The count is that of the menu that got the message, even when the item came out of a
      // submenu or was not found.
      return answer(static_cast<LONG>(state.items.size()));
    }
    case MM_QUERYITEM: {
      const ItemRef found = find_item(hwnd, id, deep);
      auto* item = static_cast<MENUITEM*>(mp2);
      if (!found || !item) return answer(FALSE);
      const MenuEntry& entry = menu_state(found.menu)->items[static_cast<size_t>(found.index)];
      *item = {
          static_cast<SHORT>(found.index), entry.style, entry.attr, entry.id, entry.submenu, entry.handle};
      return answer(TRUE);
    }
    case MM_SETITEM: {
      const auto* item = static_cast<const MENUITEM*>(mp2);
      if (!item) return answer(FALSE);
      // The id comes from the record and mp1 gives only the deep flag. The record's position is
      // not used, and the text stays as it was.
      const ItemRef found = find_item(hwnd, item->id, deep);
      if (!found) return answer(FALSE);
      MenuState* owner_state = menu_state(found.menu);
      MenuEntry& entry = owner_state->items[static_cast<size_t>(found.index)];
      entry.style = item->afStyle;
      entry.attr = item->afAttribute;
      entry.handle = item->hItem;
      // The comparison lets a caller query an item, change its style and set it back without
      // losing its submenu; only a different window replaces, and destroys, the old one.
      if ((item->afStyle & MIS_SUBMENU) && item->hwndSubMenu != entry.submenu) {
        if (entry.submenu) WinDestroyWindow(entry.submenu);
        entry.submenu = item->hwndSubMenu;
        WinSetParent(entry.submenu, HWND_OBJECT, FALSE);
        WinSetOwner(entry.submenu, WinQueryWindow(found.menu, QW_OWNER));
      }
      menu_changed(found.menu, *owner_state);
      return answer(TRUE);
    }
    case MM_QUERYITEMCOUNT:
      return answer(static_cast<LONG>(state.items.size()));
    case MM_QUERYITEMTEXT:
    case MM_QUERYITEMTEXTLENGTH: {
      const ItemRef found = find_item(hwnd, id, true);
      if (!found) return answer(0);
      const std::string& text = menu_state(found.menu)->items[static_cast<size_t>(found.index)].text;
      if (msg == MM_QUERYITEMTEXTLENGTH) return answer(static_cast<LONG>(text.size()));
      return answer(copy_text(text, SHORT2FROMMP(mp1), static_cast<char*>(mp2)));
    }
    case MM_SETITEMTEXT:
    case MM_SETITEMHANDLE: {
      const ItemRef found = find_item(hwnd, id, true);
      if (!found) return answer(FALSE);
      MenuState* owner_state = menu_state(found.menu);
      MenuEntry& entry = owner_state->items[static_cast<size_t>(found.index)];
      if (msg == MM_SETITEMTEXT) {
        entry.text = mp2 ? static_cast<const char*>(mp2) : "";
      } else {
        entry.handle = reinterpret_cast<uintptr_t>(mp2);
      }
      menu_changed(found.menu, *owner_state);
      return answer(TRUE);
    }
    case MM_ITEMPOSITIONFROMID: {
      // Not deep: a position inside a submenu would mean nothing to a caller asking about this
      // menu.
      const ItemRef found = find_item(hwnd, id, false);
      return answer(found ? found.index : MIT_NONE);
    }
    case MM_ITEMIDFROMPOSITION: {
      const LONG position = LONGFROMMP(mp1);
      if (position < 0 || position >= static_cast<LONG>(state.items.size())) return answer(MIT_ERROR);
      return answer(state.items[static_cast<size_t>(position)].id);
    }
    case MM_QUERYITEMATTR: {
      const ItemRef found = find_item(hwnd, id, deep);
      if (!found) return answer(0);
      return answer(menu_state(found.menu)->items[static_cast<size_t>(found.index)].attr & SHORT1FROMMP(mp2));
    }
    case MM_SETITEMATTR: {
      const ItemRef found = find_item(hwnd, id, deep);
      if (!found) return answer(FALSE);
      MenuState* owner_state = menu_state(found.menu);
      MenuEntry& entry = owner_state->items[static_cast<size_t>(found.index)];
      const USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
      // Only bits in the mask change: 0x2001 with mask 0x2000 and value 0 becomes 0x0001. Value
      // bits outside the mask are dropped.
      const USHORT attr = static_cast<USHORT>((entry.attr & ~mask) | (value & mask));
      // The layout does not read attributes, so the item is repainted in place, and not at all
      // when nothing changed.
      if (attr != entry.attr) {
        entry.attr = attr;
        invalidate_item(found.menu, *owner_state, found.index);
      }
      return answer(TRUE);
    }
    case MM_SELECTITEM: {
      // MIT_NONE is negative and id is unsigned, so without the cast the two would never be equal.
      if (static_cast<SHORT>(id) == MIT_NONE) {
        select_item(hwnd, -1, false);
        return answer(TRUE);
      }
      const ItemRef found = find_item(hwnd, id, deep);
      if (!found) return answer(FALSE);
      select_item(found.menu, found.index, false);
      return answer(TRUE);
    }
    case MM_QUERYSELITEMID:
      return answer(state.selected >= 0 ? state.items[static_cast<size_t>(state.selected)].id : MIT_NONE);
    case MM_STARTMENUMODE:
      menu_start(hwnd, SHORT1FROMMP(mp1) != 0);
      return answer(TRUE);
    case MM_ENDMENUMODE:
      // Any menu of the open chain may get this message, but the mode is kept on the root.
      leave_mode(root_of(hwnd));
      return answer(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
