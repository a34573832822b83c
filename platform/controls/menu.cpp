// Menus (WC_MENU): menu bars that wrap, submenus that cascade as popups kept on the screen, and menu
// mode, in which the menu that started it holds the mouse and the keyboard for its whole open chain.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/controls/controls.h"
#include "platform/controls/menu.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"
#include "pm/resources.h"

namespace pm::controls {

// Null for a window of another class, whose words hold something else: the window that gains the focus
// from a menu, say, may be any window.
MenuState* menu_state(HWND menu) {
  char name[8] = {};
  if (WinQueryClassName(menu, sizeof name, name) <= 0 || std::strcmp(name, "#4") != 0) return nullptr;
  return static_cast<MenuState*>(WinQueryWindowPtr(menu, kMenuStateWord));
}

bool is_bar(HWND menu) { return WinQueryWindowULong(menu, QWL_STYLE) & MS_ACTIONBAR; }

namespace {

MPARAM from2(LONG low, LONG high) {
  return MPFROM2SHORT(static_cast<USHORT>(low), static_cast<USHORT>(high));
}
MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

}  // namespace

// The menu whose chain this one belongs to: the one in menu mode.
HWND root_of(HWND menu) {
  // Climbs the opener links, which are set only while a popup is open. A window that is not a menu
  // comes back unchanged, so any handle may be passed.
  for (MenuState* state = menu_state(menu); state && state->opener; state = menu_state(menu))
    menu = state->opener;
  return menu;
}

namespace {

// The deepest open menu of the chain.
HWND deepest(HWND root) {
  // The way down, by the open links that open_popup sets and close_popup clears.
  for (MenuState* state = menu_state(root); state && state->open; state = menu_state(root))
    root = state->open;
  return root;
}

void lay_out(HWND menu, MenuState& state) {
  SWP swp = {};
  WinQueryWindowPos(menu, &swp);
  // The layout is kept for as long as the window has the size it was made for. Whoever changes the
  // items must clear laid_out, or the old rectangles stay in use.
  if (state.laid_out && state.laid_out_width == swp.cx && state.laid_out_height == swp.cy) return;
  if (is_bar(menu)) {
    lay_out_bar(state, swp.cx, swp.cy);
  } else {
    lay_out_popup(state);
  }
  state.laid_out = true;
  state.laid_out_width = swp.cx;
  state.laid_out_height = swp.cy;
}

}  // namespace

// The items changed: lay out again, repaint, and let the frame know when a bar's height changed.
void menu_changed(HWND menu, MenuState& state) {
  SWP swp = {};
  WinQueryWindowPos(menu, &swp);
  state.laid_out = false;
  WinInvalidateRect(menu, nullptr, FALSE);
  if (is_bar(menu) && !is_button_bar(state)) {
    const HWND frame = frame_of(menu);
    // A bar wraps, so one more item may add a row. The height is measured at the present width,
    // and the frame is troubled only when it differs from the window's.
    if (frame && menu_bar_height(menu, swp.cx) != swp.cy) {
      WinSendMsg(frame, WM_UPDATEFRAME, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(FCF_MENU)), nullptr);
    }
  }
}

void invalidate_item(HWND menu, const MenuState& state, int index) {
  // An index of -1 stands for no item, so callers may pass the selection without testing it.
  if (index < 0 || index >= static_cast<int>(state.items.size())) return;
  WinInvalidateRect(menu, &state.items[static_cast<size_t>(index)].rect, FALSE);
}

void close_popup(HWND menu) {
  MenuState* state = menu_state(menu);
  if (!state || !state->open) return;
  const HWND sub = state->open;
  state->open = 0;
  // Closes from the deepest popup upward. The link was cleared first, so this menu already counts
  // as having nothing open.
  close_popup(sub);
  if (MenuState* sub_state = menu_state(sub)) {
    sub_state->opener = 0;
    sub_state->selected = -1;
  }
  WinShowWindow(sub, FALSE);
  // The popup is parked among the object windows rather than destroyed, so that it can be opened
  // again with its items.
  WinSetParent(sub, HWND_OBJECT, FALSE);
}

namespace {

// Where a submenu opens: below a bar item or beside a submenu item, moved back onto the screen.
POINTL popup_place(HWND menu, const RECTL& item, SIZEL size, bool below) {
  // With y running upward these are the item's bottom left and top right corners, which are all
  // that the choices below need.
  POINTL corners[2] = {{item.xLeft, item.yBottom}, {item.xRight, item.yTop}};
  WinMapWindowPoints(menu, HWND_DESKTOP, corners, 2);
  const LONG screen_cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screen_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  POINTL at;
  if (below) {
    // A window is placed by its bottom left corner, so the height comes off. Under an item whose
    // bottom is at 700, a popup 200 high goes to 500; under one at 150 it would start at -50, and
    // so goes above the item instead.
    at = {corners[0].x, corners[0].y - size.cy};
    if (at.y < 0) at.y = corners[1].y;  // no room below: above the bar
  } else {
    // The popup overlaps the item's right edge by one pixel.
    at = {corners[1].x - 1, corners[1].y - size.cy + theme::popup_padding() + theme::border()};
    if (at.x + size.cx > screen_cx) at.x = corners[0].x - size.cx;  // no room right: to the left
  }
  // A popup larger than the screen starts at 0. The inner max keeps the upper bound of the clamp
  // from falling below the lower one.
  at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, screen_cx - size.cx));
  at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, screen_cy - size.cy));
  return at;
}

// The first item to select on opening: an enabled one where there is any.
int first_selectable(const MenuState& state) {
  int first = -1;
  for (size_t i = 0; i < state.items.size(); ++i) {
    if (!selectable(state.items[i])) continue;
    if (!(state.items[i].attr & MIA_DISABLED)) return static_cast<int>(i);
    // The first disabled item is only a fallback, returned when no enabled one follows. With
    // nothing selectable the result stays -1.
    if (first < 0) first = static_cast<int>(i);
  }
  return first;
}

void open_popup(HWND menu, int index, bool select_first) {
  MenuState* state = menu_state(menu);
  if (!state || index < 0 || index >= static_cast<int>(state->items.size())) return;
  const HWND sub = state->items[static_cast<size_t>(index)].submenu;
  MenuState* sub_state = menu_state(sub);
  // Nothing happens for an item without a submenu, or for one whose submenu is already open.
  if (!sub_state || state->open == sub) return;
  // A menu has at most one submenu open, so the one beside it must close before the links are set
  // anew.
  close_popup(menu);
  sub_state->opener = menu;
  sub_state->selected = select_first ? first_selectable(*sub_state) : -1;
  sub_state->laid_out = false;
  // The size is needed before the window can be placed, so the popup is laid out while it is still
  // hidden.
  const SIZEL size = lay_out_popup(*sub_state);
  // The item's rectangle is read next, and it holds good only once this menu is laid out too.
  lay_out(menu, *state);
  const POINTL at = popup_place(menu, state->items[static_cast<size_t>(index)].rect, size, is_bar(menu));
  state->open = sub;
  // Moved to the desktop while hidden, then placed, sized and shown in one call, so it does not
  // appear first in a wrong place.
  WinSetParent(sub, HWND_DESKTOP, FALSE);
  WinSetWindowPos(sub, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  sub_state->laid_out = false;
  WinInvalidateRect(sub, nullptr, FALSE);
}

}  // namespace

// The one way to move the selection. It also keeps the open submenu in step: whatever the new item
// does not open is closed, and an index of -1 clears the selection and closes the submenu.
void select_item(HWND menu, int index, bool open, bool select_first) {
  MenuState* state = menu_state(menu);
  if (!state) return;
  if (state->selected != index) {
    invalidate_item(menu, *state, state->selected);
    state->selected = index;
    invalidate_item(menu, *state, index);
  }
  const bool has_submenu = index >= 0 && index < static_cast<int>(state->items.size()) &&
                           (state->items[static_cast<size_t>(index)].style & MIS_SUBMENU) &&
                           state->items[static_cast<size_t>(index)].submenu;
  if (open && has_submenu) {
    // A submenu that is already open is left alone, which keeps the selection inside it.
    if (state->open != state->items[static_cast<size_t>(index)].submenu)
      open_popup(menu, index, select_first);
  } else {
    close_popup(menu);
  }
}

namespace {

void enter_mode(HWND root) {
  MenuState* state = menu_state(root);
  if (!state || state->mode) return;
  state->mode = true;
  // Must be read before the menu takes the focus, or there would be nothing to give it back to.
  state->focus_before = WinQueryFocus(HWND_DESKTOP);
  WinSetFocus(HWND_DESKTOP, root);
  // With the capture, the mouse messages for the whole chain come to the root, which is why hit
  // looks through every open popup itself.
  WinSetCapture(HWND_DESKTOP, root);
  WinInvalidateRect(root, nullptr, FALSE);
}

}  // namespace

void leave_mode(HWND root) {
  MenuState* state = menu_state(root);
  if (!state || !state->mode) return;
  close_popup(root);
  // Cleared before the focus moves below. That change sends WM_SETFOCUS to this menu, which would
  // otherwise leave menu mode a second time.
  state->mode = false;
  state->pressed = false;
  state->selected = -1;
  WinSetCapture(HWND_DESKTOP, 0);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  // The focus goes back only if the menu still has it, so a window that has taken it meanwhile
  // keeps it. The earlier window may also be gone by now.
  if (focus == root && WinIsWindow(0, state->focus_before)) WinSetFocus(HWND_DESKTOP, state->focus_before);
  state->focus_before = 0;
  WinInvalidateRect(root, nullptr, FALSE);
}

namespace {

// Carries an item out: a submenu opens; a command leaves menu mode and goes to the menu's owner.
// A disabled item or a separator does nothing.
void choose(HWND menu, int index, bool by_mouse) {
  MenuState* state = menu_state(menu);
  if (!state || index < 0 || index >= static_cast<int>(state->items.size())) return;
  // A copy, because the entry is still needed after leave_mode, whose focus change sends messages
  // to other windows.
  const MenuEntry entry = state->items[static_cast<size_t>(index)];
  if ((entry.attr & MIA_DISABLED) || !selectable(entry)) return;
  if ((entry.style & MIS_SUBMENU) && entry.submenu) {
    select_item(menu, index, true, true);
    return;
  }
  // Found before leave_mode, which closes the popups and with them clears the opener links that
  // lead to the root.
  const HWND root = root_of(menu);
  const HWND owner = WinQueryWindow(root, QW_OWNER);
  // An item marked MIA_NODISMISS sends its command and leaves the menu open.
  if (!(entry.attr & MIA_NODISMISS)) leave_mode(root);
  const ULONG msg = (entry.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND
                    : (entry.style & MIS_HELP)     ? WM_HELP
                                                   : WM_COMMAND;
  // Posted, so the owner acts on the command after the menu has finished with the click or key.
  if (owner) WinPostMsg(owner, msg, MPFROMSHORT(entry.id), from2(CMDSRC_MENU, by_mouse ? TRUE : FALSE));
}

// The menu of the open chain and the item under a desktop point, deepest first.
ItemRef hit(HWND root, POINTL desktop_point) {
  std::vector<HWND> chain;
  for (HWND menu = root; menu; menu = menu_state(menu) ? menu_state(menu)->open : 0) chain.push_back(menu);
  // Popups can overlap the menus that opened them, so the deepest is asked first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    POINTL point = desktop_point;
    WinMapWindowPoints(HWND_DESKTOP, *it, &point, 1);
    RECTL rect;
    WinQueryWindowRect(*it, &rect);
    if (point.x < rect.xLeft || point.x >= rect.xRight || point.y < rect.yBottom || point.y >= rect.yTop)
      continue;
    MenuState* state = menu_state(*it);
    // The item rectangles must be current before item_at compares the point with them.
    lay_out(*it, *state);
    // A point on a menu but on none of its items still names the menu, with a negative index.
    // Callers tell this from a point outside the whole chain.
    return {*it, item_at(*state, point)};
  }
  return {};
}

void mouse(HWND root, ULONG msg, MPARAM mp1) {
  MenuState* state = menu_state(root);
  if (!state) return;
  POINTL point = {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
  WinMapWindowPoints(root, HWND_DESKTOP, &point, 1);
  const ItemRef found = hit(root, point);
  switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
      if (!state->mode) {
        // Outside menu mode only a press on an item of the root itself starts anything.
        if (found.menu != root || found.index < 0) return;
        enter_mode(root);
        state->pressed = true;
        select_item(root, found.index, true);
        return;
      }
      if (!found) {
        // A press outside every open menu ends menu mode.
        leave_mode(root);
        return;
      }
      state->pressed = true;
      if (found.index >= 0) {
        MenuState* menu = menu_state(found.menu);
        if (found.menu == root && menu->selected == found.index && menu->open) {
          leave_mode(root);  // a second click on the open bar item closes it
          return;
        }
        select_item(found.menu, found.index, true);
      }
      return;
    }
    case WM_MOUSEMOVE: {
      if (!state->mode || !found || found.index < 0) return;
      MenuState* menu = menu_state(found.menu);
      // Over the bar, an item follows the pointer only while a submenu is open or the button is down.
      if (found.menu == root && !state->open && !state->pressed) return;
      // Going back to an item whose submenu is open changes nothing, since select_item leaves that
      // submenu as it is.
      if (menu->selected != found.index || menu->open) {
        const bool open = found.menu != root || state->open || state->pressed;
        select_item(found.menu, found.index, open);
      }
      return;
    }
    case WM_BUTTON1UP: {
      if (!state->mode) return;
      const bool was_pressed = state->pressed;
      state->pressed = false;
      if (found && found.index >= 0) {
        const MenuEntry& entry = menu_state(found.menu)->items[static_cast<size_t>(found.index)];
        // The press or the move has already opened a submenu, so releasing over its item leaves it
        // open. That lets a user either click twice or drag to a command.
        if (!(entry.style & MIS_SUBMENU)) {
          choose(found.menu, found.index, true);
        }
        return;
      }
      // Released away from every item after a press on a button: nothing is done.
      if (was_pressed && (!found || is_button_bar(*state)) && !state->open) leave_mode(root);
      return;
    }
    default:
      return;
  }
}

int step(const MenuState& state, int from, int by) {
  const int count = static_cast<int>(state.items.size());
  if (count == 0) return -1;
  int at = from;
  for (int tries = 0; tries < count; ++tries) {
    // Wraps at both ends, and adding count keeps the remainder from being negative. With 5 items,
    // 4 forward gives 0. With no selection, forward starts at 0 and backward at 4.
    at = ((at < 0 ? (by > 0 ? -1 : 0) : at) + by + count) % count;
    if (selectable(state.items[static_cast<size_t>(at)])) return at;
  }
  // A whole round without a selectable item gives -1, which select_item takes as no selection.
  return -1;
}

// Moves along the bar from the keyboard; a submenu that was open opens at the new item.
void bar_step(HWND root, int by) {
  MenuState* state = menu_state(root);
  // Read before select_item, which may close the submenu.
  const bool was_open = state->open != 0;
  select_item(root, step(*state, state->selected, by), was_open, true);
}

void help(HWND menu, const MenuEntry& entry) {
  win::Queue* queue = win::current_queue();
  if (!queue) return;
  // Hooks are asked from the end of the list to its start, until one returns nonzero.
  for (size_t i = queue->hooks.size(); i-- > 0;) {
    if (queue->hooks[i].kind != HK_HELP || !queue->hooks[i].hook) continue;
    auto hook = reinterpret_cast<PFN_HELP_HOOK>(queue->hooks[i].hook);
    if (hook(win::hab_of(queue->tid), HLPM_MENU, static_cast<SHORT>(WinQueryWindowUShort(menu, QWS_ID)),
             static_cast<SHORT>(entry.id), nullptr)) {
      return;
    }
    // A hook may have removed others while it ran. If it was called at index 2 and one hook is
    // left, i becomes 1 and the loop goes on with index 0.
    if (i > queue->hooks.size()) i = queue->hooks.size();
  }
}

bool key(HWND root, MPARAM mp1, MPARAM mp2) {
  MenuState* state = menu_state(root);
  const USHORT flags = SHORT1FROMMP(mp1);
  if (!state || !state->mode) return false;
  if (flags & KC_KEYUP) {
    // Alt pressed and released with no other key between ends menu mode. Every other key release
    // is swallowed.
    if ((flags & KC_LONEKEY) && SHORT2FROMMP(mp2) == VK_ALT) leave_mode(root);
    return true;
  }
  // The root has the focus, but keys act on the deepest open menu.
  const HWND current = deepest(root);
  MenuState* menu = menu_state(current);
  const bool in_bar = current == root && is_bar(root);
  // Stays 0 for a character key, which then falls through the switch to the mnemonic search.
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  switch (vk) {
    case VK_LEFT:
      if (in_bar) {
        bar_step(root, -1);
      } else if (menu->opener && menu->opener != root) {
        // Closing the opener's submenu closes the current menu itself, one level up. From a popup
        // opened straight by the root, Left moves along the root instead.
        close_popup(menu->opener);
      } else {
        bar_step(root, -1);
      }
      return true;
    case VK_RIGHT:
      if (!in_bar && menu->selected >= 0 &&
          (menu->items[static_cast<size_t>(menu->selected)].style & MIS_SUBMENU)) {
        // Goes through choose, so a disabled submenu item stays closed.
        choose(current, menu->selected, false);
      } else {
        bar_step(root, 1);
      }
      return true;
    case VK_UP:
    case VK_DOWN:
      if (in_bar) {
        // On the bar, Up and Down act like Enter on the selected item, which opens its submenu.
        if (state->selected >= 0) choose(root, state->selected, false);
      } else {
        // Moving within a popup only selects. A submenu waits for Right, Enter or its mnemonic.
        select_item(current, step(*menu, menu->selected, vk == VK_DOWN ? 1 : -1), false);
      }
      return true;
    case VK_NEWLINE:
    case VK_ENTER:
      if (menu->selected >= 0) choose(current, menu->selected, false);
      return true;
    case VK_ESC:
      if (current == root) {
        leave_mode(root);
      } else {
        // Esc goes back one level at a time, and leaves menu mode only from the root.
        close_popup(menu->opener);
      }
      return true;
    case VK_F10:
      leave_mode(root);
      return true;
    case VK_F1:
      if (menu->selected >= 0) help(current, menu->items[static_cast<size_t>(menu->selected)]);
      return true;
    default:
      break;
  }
  // Lower case on this side, to match what mnemonic_of returns. The unsigned cast is there because
  // tolower is not defined for negative values.
  const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(SHORT1FROMMP(mp2))));
  if (ch) {
    for (size_t i = 0; i < menu->items.size(); ++i) {
      if (mnemonic_of(menu->items[i].text) == ch) {
        // The first item with the mnemonic wins. It is selected even if it is disabled, in which
        // case choose does nothing more.
        select_item(current, static_cast<int>(i), false);
        choose(current, static_cast<int>(i), false);
        return true;
      }
    }
  }
  return true;  // menu mode takes every key
}

void paint(HWND hwnd, MenuState& state) {
  // Done before painting starts, because the painters draw from the item rectangles.
  lay_out(hwnd, state);
  RECTL update;
  const HPS hps = WinBeginPaint(hwnd, 0, &update);
  if (!hps) return;
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  const HWND frame = frame_of(hwnd);
  const bool active = frame && frame_is_active(frame);
  if (!is_bar(hwnd)) {
    paint_popup(hps, rect, state);
  } else if (is_button_bar(state)) {
    paint_button_bar(hps, rect, state, active);
  } else {
    paint_bar(hps, rect, state, active);
  }
  WinEndPaint(hps);
}

}  // namespace

LONG menu_bar_height(HWND menu, LONG width) {
  MenuState* state = menu_state(menu);
  if (!state) return 0;
  // An empty bar still takes the height of one row.
  if (state->items.empty()) return theme::menu_row() + 2 * theme::border();
  MenuState copy = *state;  // measuring leaves the menu's own layout alone
  return lay_out_bar(copy, width, 0);
}

bool menu_mnemonic(HWND menu, char ch) {
  MenuState* state = menu_state(menu);
  if (!state || !ch) return false;
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (size_t i = 0; i < state->items.size(); ++i) {
    if (mnemonic_of(state->items[i].text) != ch) continue;
    // Entered only once an item matches, so a character that is no mnemonic leaves focus and
    // capture untouched.
    enter_mode(menu);
    select_item(menu, static_cast<int>(i), false);
    choose(menu, static_cast<int>(i), false);
    return true;
  }
  return false;
}

void menu_help(HWND menu) {
  // Any menu of the chain may be given: this climbs to the root, then goes down to the deepest
  // open menu, where the user's selection is.
  const HWND current = deepest(root_of(menu));
  MenuState* state = menu_state(current);
  if (state && state->selected >= 0) help(current, state->items[static_cast<size_t>(state->selected)]);
}

bool menu_in_mode(HWND menu) {
  MenuState* state = menu_state(menu);
  return state && state->mode;
}

void menu_start(HWND menu, bool open) {
  MenuState* state = menu_state(menu);
  if (!state) return;
  enter_mode(menu);
  const int first = first_selectable(*state);
  if (open && first >= 0) {
    // Selected with its submenu closed. choose then opens the submenu with its first item
    // selected.
    select_item(menu, first, false);
    choose(menu, first, false);
  } else {
    select_item(menu, first, false);
  }
}

MRESULT menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MenuState* state = menu_state(hwnd);
  switch (msg) {
    case WM_CREATE:
      WinSetWindowPtr(hwnd, kMenuStateWord, new (std::nothrow) MenuState);
      // Returning TRUE from WM_CREATE stops the window from being created, here when the state
      // could not be allocated.
      return answer(menu_state(hwnd) ? FALSE : TRUE);
    case WM_DESTROY: {
      if (!state) return nullptr;
      // Must come while the state is still in place, as it gives back the capture and the focus
      // and closes the popups.
      if (state->mode) leave_mode(hwnd);
      // Cleared before the submenus go and the state is deleted, so that a message arriving
      // meanwhile finds no state rather than freed memory.
      WinSetWindowPtr(hwnd, kMenuStateWord, nullptr);
      for (const MenuEntry& entry : state->items) {
        // The menu owns its submenus. Their parent is the object window or the desktop, so they do
        // not go away as children of this window.
        if (entry.submenu) WinDestroyWindow(entry.submenu);
      }
      delete state;
      return nullptr;
    }
    case WM_PAINT:
      if (state) paint(hwnd, *state);
      return nullptr;
    case WM_SIZE:
      // The rectangles depend on the width, so the next paint or hit test lays the items out
      // again.
      if (state) state->laid_out = false;
      return nullptr;
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
      // Handed to the root, since mode, pressed and the start of the chain are kept there.
      if (state) mouse(root_of(hwnd), msg, mp1);
      if (msg == WM_MOUSEMOVE)
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return answer(TRUE);
    case WM_CHAR:
      // Outside menu mode key refuses the key, and it takes the default path.
      if (state && key(root_of(hwnd), mp1, mp2)) return answer(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
      // Losing the focus to another window ends menu mode.
      if (state && !SHORT1FROMMP(mp2) && state->mode) {
        const HWND gaining = HWNDFROMMP(mp1);
        // The focus may pass to a popup of this menu's own chain without ending menu mode. Any
        // other window, or none, ends it.
        if (!gaining || root_of(gaining) != hwnd) leave_mode(hwnd);
      }
      return nullptr;
    default:
      if (state && msg >= MM_INSERTITEM && msg <= MM_SETITEMATTR)
        return item_message(hwnd, *state, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::controls

using namespace pm::controls;

extern "C" {

PM_API HWND WinCreateMenu(HWND frame, const void* menuTemplate) {
  // The menu class must be registered before a window of it can be created.
  register_controls();
  if (!menuTemplate || !WinIsWindow(0, frame)) return 0;
  const auto* bytes = static_cast<const uint8_t*>(menuTemplate);
  // The template begins with its length, low byte first: 34 12 00 00 in hex is 0x1234, or 4660.
  // The last byte is widened before its shift so that it cannot run into the sign bit of an int.
  const size_t size =
      static_cast<size_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<size_t>(bytes[3]) << 24);
  const HWND menu = WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame,
                                    HWND_TOP, FID_MENU, nullptr, nullptr);
  if (!menu) return 0;
  if (!read_menu_template(menu, frame, menuTemplate, size)) {
    // A template that cannot be read leaves no half-filled menu behind.
    WinDestroyWindow(menu);
    return 0;
  }
  // The bar was created with no size. This tells the frame that its menu has changed.
  WinSendMsg(frame, WM_UPDATEFRAME, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(FCF_MENU)), nullptr);
  return menu;
}

PM_API HWND WinLoadMenu(HWND frame, HMODULE module, ULONG id) {
  register_controls();
  PVOID bytes = nullptr;
  ULONG size = 0;
  if (DosQueryResourceSize(module, RT_MENU, id, &size) != 0 ||
      DosGetResource(module, RT_MENU, id, &bytes) != 0) {
    return 0;
  }
  // A menu only read (for its items) lives among the object windows; any other is the frame's bar.
  const HWND menu =
      frame == HWND_OBJECT
          ? WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP, id, nullptr, nullptr)
          : WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame, HWND_TOP,
                            FID_MENU, nullptr, nullptr);
  // A menu in HWND_OBJECT is read without a frame. If the window was not created, the template is
  // not read at all.
  const bool read = menu && read_menu_template(menu, frame == HWND_OBJECT ? 0 : frame, bytes, size);
  // Freed whether or not the reading worked, and before either return.
  DosFreeResource(bytes);
  if (!read) {
    if (menu) WinDestroyWindow(menu);
    return 0;
  }
  if (frame != HWND_OBJECT) {
    WinSendMsg(frame, WM_UPDATEFRAME, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(FCF_MENU)), nullptr);
  }
  return menu;
}

}  // extern "C"
