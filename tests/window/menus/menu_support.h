// What the menu tests share: trees written as tables, menu records on real frames, and what a PM menu
// holds, read item by item.
#pragma once

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "window/window_support.h"
#include "zem/menu.h"
#include "zem/res.h"

namespace zem::test {

// One item of a tree as a test writes it; a submenu is a nested list.
struct Item {
  int16_t tag;
  std::string text;
  uint16_t state = MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE;
  std::vector<Item> submenu = {};
  int16_t mnemonic = 0;
  uint32_t extra_style = 0;
  uint32_t extra_attr = 0;
};

inline Item separator() { return Item{-1, "", MENU_ITEM_SEPARATOR}; }

// A tree in zemv_mem_* memory, as the resource loaders make them; free with zemv_res_free_menu_tree.
inline MENU_ITEM* make_tree(const std::vector<Item>& items) {
  auto* tree =
      static_cast<MENU_ITEM*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(MENU_ITEM) * (items.size() + 1))));
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& from = items[i];
    MENU_ITEM& to = tree[i];
    to.tag = from.tag;
    to.state = from.state;
    to.mnemonic = from.mnemonic;
    to.extra_style = from.extra_style;
    to.extra_attr = from.extra_attr;
    if (!(from.state & MENU_ITEM_SEPARATOR) && !from.text.empty()) {
      to.text = static_cast<char*>(zemv_mem_alloc(static_cast<int32_t>(from.text.size() + 1)));
      std::memcpy(to.text, from.text.c_str(), from.text.size() + 1);
    }
    if (!from.submenu.empty()) to.submenu = make_tree(from.submenu);
  }
  return tree;
}

// A tree back as a table, to compare whole.
inline std::vector<Item> items_of(const MENU_ITEM* tree) {
  std::vector<Item> out;
  for (const MENU_ITEM* at = tree; at && at->tag != 0; ++at) {
    out.push_back({at->tag, at->text ? at->text : "", at->state, items_of(at->submenu), at->mnemonic,
                   at->extra_style, at->extra_attr});
  }
  return out;
}

inline bool operator==(const Item& a, const Item& b) {
  return a.tag == b.tag && a.text == b.text && a.state == b.state && a.submenu == b.submenu &&
         a.mnemonic == b.mnemonic && a.extra_style == b.extra_style && a.extra_attr == b.extra_attr;
}
inline std::ostream& operator<<(std::ostream& out, const Item& i) {
  out << "{" << i.tag << " '" << i.text << "' state " << i.state << " mn " << i.mnemonic << " style "
      << i.extra_style << " attr " << i.extra_attr;
  if (!i.submenu.empty()) {
    out << " [";
    for (const Item& s : i.submenu) out << s;
    out << "]";
  }
  return out << "}";
}

// An item of a PM menu as PM keeps it.
struct PmItem {
  USHORT id;
  USHORT style;
  USHORT attr;
  std::string text;
  HWND submenu;
};

inline std::vector<PmItem> pm_items(HWND menu) {
  std::vector<PmItem> out;
  const auto count = reinterpret_cast<intptr_t>(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr));
  for (LONG i = 0; i < count; ++i) {
    const auto id = static_cast<USHORT>(
        reinterpret_cast<intptr_t>(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMLONG(i), nullptr)));
    MENUITEM item{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &item);
    char text[512] = "";
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), text);
    out.push_back({id, item.afStyle, item.afAttribute, text, item.hwndSubMenu});
  }
  return out;
}

inline std::vector<std::string> pm_texts(HWND menu) {
  std::vector<std::string> out;
  for (const PmItem& item : pm_items(menu)) out.push_back(item.text);
  return out;
}

// The attributes of an item anywhere in a menu and its submenus.
inline USHORT pm_attr(HWND menu, int16_t tag, USHORT mask = 0xFFFF) {
  return static_cast<USHORT>(reinterpret_cast<intptr_t>(
      WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(tag, TRUE), MPFROMSHORT(mask))));
}

// Gives a window record a menu record as window creation does, and takes it away again first when
// the record goes.
class Menus {
 public:
  MENU_STATE* attach(WINDOW window, const std::vector<Item>& items) {
    MENU_ITEM* tree = make_tree(items);
    MENU_STATE* state = menu_state_create(window, tree, 0);
    zemv_res_free_menu_tree(tree);
    static_cast<WindowRecord*>(window)->menu = state;
    if (state) held_.push_back(window);
    return state;
  }
  // Lets go of a window whose menu went with it.
  void forget(WINDOW window) { std::erase(held_, window); }
  void detach(WINDOW window) {
    std::erase(held_, window);
    menu_state_destroy(pm_obj_get_menu_rec(window));
    static_cast<WindowRecord*>(window)->menu = nullptr;
  }
  ~Menus() {
    while (!held_.empty()) detach(held_.back());
  }

 private:
  std::vector<WINDOW> held_;
};

}  // namespace zem::test
