// PM menu bars: filling a PM menu from a menu tree, the bar of each frame-owning window, which tree a
// bar shows (a document inside the task window shows its tree in the task window's bar while it has
// the focus), and the item changes on PM.
#include <cctype>
#include <cstring>

#include "core/base/memory.h"
#include "pm/frame.h"
#include "window/menus/menus.h"
#include "window/records/window_record.h"
#include "zem/menu.h"
#include "zem/vobj.h"

namespace {

constexpr USHORT kBreakColumn = MIS_BREAK | MIS_BREAKSEPARATOR;
constexpr int kMarkBuffer = 100;

// The smallest bar template: one empty item, which the first fill clears away.
constexpr unsigned char kBarTemplate[20] = {0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0x20, 0, 0, 0};

// The window whose menu was last shown in full, and the one shown before it. A record that goes
// leaves both, so that a later window at the same address is not taken for it.
WINDOW g_shown_full = nullptr;
WINDOW g_shown_before = nullptr;

void forget_removed(WINDOW record) {
  pm_obj_clear_slot(&g_shown_full, record);
  pm_obj_clear_slot(&g_shown_before, record);
}
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_removed), true);

MENU_STATE* task_state() {
  auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
  return zemk_vobj_is_valid(task) ? pm_obj_get_menu_rec(task) : nullptr;
}

// The text of an item as PM shows it: "~" before the first character that matches the mnemonic,
// ignoring case. Short texts use the buffer; longer ones memory of their own size.
class MarkedText {
 public:
  MarkedText(const char* text, int16_t mnemonic) : text_(text) {
    if (mnemonic == 0) return;
    const char* at = text;
    const int wanted = std::tolower(static_cast<unsigned char>(mnemonic));
    while (*at && std::tolower(static_cast<unsigned char>(*at)) != wanted) ++at;
    if (!*at) return;
    const size_t length = std::strlen(text);
    char* out = buffer_;
    if (length + 2 > sizeof buffer_) {
      large_.reset(static_cast<char*>(zemv_mem_alloc(zem::byte_count(length + 2, 1))));
      if (!large_) return;  // without memory the item shows no mnemonic
      out = large_.get();
    }
    const size_t before = static_cast<size_t>(at - text);
    std::memcpy(out, text, before);
    out[before] = '~';
    std::memcpy(out + before + 1, at, length - before + 1);
    text_ = out;
  }
  const char* text() const { return text_; }

 private:
  char buffer_[kMarkBuffer] = {};
  zem::Owned<char> large_;
  const char* text_;
};

bool insert_item(HWND menu, const MENU_ITEM& item, BOOLEAN submenus) {
  MENUITEM pm{};
  pm.iPosition = MIT_END;
  pm.afStyle = static_cast<USHORT>(((item.state & MENU_ITEM_SEPARATOR) ? MIS_SEPARATOR : MIS_TEXT) |
                                   (item.extra_style & 0x0E0A));
  pm.afAttribute =
      static_cast<USHORT>(((item.state & MENU_ITEM_CHECKED) ? MIA_CHECKED : 0) |
                          ((item.state & MENU_ITEM_ENABLED) ? 0 : MIA_DISABLED) | (item.extra_attr & 0x1000));
  const char* text = item.text ? item.text : "";
  if (item.state & MENU_ITEM_SEPARATOR) {
    pm.id = 0;
  } else {
    pm.id = static_cast<USHORT>(item.tag);
    if (text[0] == '|') {
      pm.afStyle |= kBreakColumn;
      ++text;
    } else if (item.tag == HELP_CMD && !item.submenu) {
      pm.afStyle = MIS_TEXT | MIS_BUTTONSEPARATOR;
      pm.afAttribute = 0;
    }
    if (submenus && item.submenu && item.submenu[0].tag != 0) {
      pm.afStyle |= MIS_SUBMENU;
      pm.hwndSubMenu =
          WinCreateWindow(menu, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP, pm.id, nullptr, nullptr);
      if (!pm.hwndSubMenu || !pm_menu_fill(pm.hwndSubMenu, item.submenu, TRUE)) {
        if (pm.hwndSubMenu) WinDestroyWindow(pm.hwndSubMenu);
        return false;
      }
    }
  }
  const MarkedText marked(text, (item.state & MENU_ITEM_SEPARATOR) ? 0 : item.mnemonic);
  const MRESULT at = WinSendMsg(menu, MM_INSERTITEM, &pm, const_cast<char*>(marked.text()));
  return static_cast<LONG>(reinterpret_cast<intptr_t>(at)) != MIT_ERROR;
}

void rebuild(HWND bar, MENU_ITEM* tree, BOOLEAN submenus) {
  if (!bar) return;
  pm_menu_detach(bar);
  pm_menu_clear(bar);
  if (tree) pm_menu_fill(bar, tree, submenus);
  pm_menu_attach(bar);
}

void set_attr(HWND bar, int16_t tag, USHORT mask, USHORT value) {
  WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(tag, TRUE), MPFROM2SHORT(mask, value));
}

}  // namespace

BOOLEAN pm_menu_fill(HWND menu, MENU_ITEM* items, BOOLEAN submenus) {
  for (const MENU_ITEM* item = items; item && item->tag != 0; ++item) {
    if (!insert_item(menu, *item, submenus)) return FALSE;
  }
  return TRUE;
}

BOOLEAN pm_menu_clear(HWND menu) {
  while (static_cast<LONG>(
             reinterpret_cast<intptr_t>(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr))) > 0) {
    const MRESULT id = WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMLONG(0), nullptr);
    WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(static_cast<USHORT>(reinterpret_cast<intptr_t>(id)), TRUE),
               nullptr);
  }
  return TRUE;
}

void pm_menu_detach(HWND bar) { WinSetParent(bar, HWND_OBJECT, FALSE); }

void pm_menu_attach(HWND bar) {
  WinSetWindowPos(bar, 0, 0, 0, 0, 0, SWP_SIZE);
  const HWND owner = WinQueryWindow(bar, QW_OWNER);
  WinSetParent(bar, owner, FALSE);
  WinSendMsg(owner, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), nullptr);
}

HWND pm_menu_bar_make(MENU_STATE* state) {
  if (!menu_owns_bar(state)) return 0;
  const HWND bar = WinCreateMenu(pm_obj_get_frame_hwnd(state->owner), kBarTemplate);
  if (!bar) return 0;
  pm_menu_detach(bar);
  pm_menu_clear(bar);
  if (!pm_menu_fill(bar, state->tree, FALSE)) {
    WinDestroyWindow(bar);
    return 0;
  }
  pm_menu_attach(bar);
  state->bar = bar;
  return bar;
}

BOOLEAN pm_menu_bar_create(MENU_STATE* state) {
  return !menu_owns_bar(state) || pm_menu_bar_make(state) ? TRUE : FALSE;
}

void pm_menu_bar_destroy(MENU_STATE* state) {
  if (!menu_owns_bar(state)) {
    MENU_STATE* task = task_state();
    if (task && task->shown_doc == state) {
      task->shown_doc = nullptr;
      // The bar goes back to the task window's own tree rather than keep a gone document's items.
      pm_menu_bar_refresh(task);
    }
  }
  if (state->bar) WinDestroyWindow(state->bar);
  state->bar = 0;
}

void pm_menu_bar_show(MENU_STATE* state, BOOLEAN full) {
  if (menu_owns_bar(state)) {
    if (full) {
      state->shown_doc = nullptr;
    } else if (state->shown_doc) {
      return;
    }
    rebuild(state->bar, state->tree, full);
    return;
  }
  MENU_STATE* task = task_state();
  if (!task) return;
  if (full) {
    task->shown_doc = state;
  } else if (task->shown_doc != state) {
    return;
  }
  rebuild(task->bar, state->tree, full);
}

void pm_menu_focus_swap(WINDOW record, BOOLEAN force) {
  WINDOW top = pm_obj_get_top(record);
  if (!zemk_vobj_is_valid(top)) return;
  MENU_STATE* state = pm_obj_get_menu_rec(top);
  if (!state && top->kind == WK_DOC) {
    top = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
    state = zemk_vobj_is_valid(top) ? pm_obj_get_menu_rec(top) : nullptr;
  }
  if (!state) return;
  if (top == g_shown_full && !force) return;
  g_shown_full = top;
  // A rebuilt bar resizes the client, whose handler may destroy any window: ask again after each.
  const ObjRef shown = pm_obj_ref(top);
  pm_menu_bar_show(state, TRUE);
  if (g_shown_before != top && zemk_vobj_is_valid(g_shown_before)) {
    if (MENU_STATE* before = pm_obj_get_menu_rec(g_shown_before)) pm_menu_bar_show(before, FALSE);
  }
  g_shown_before = pm_obj_ref_is_live(shown) ? top : nullptr;
}

BOOLEAN pm_menu_bar_refresh(MENU_STATE* state) {
  if (state->owner == g_shown_full) {
    pm_menu_bar_show(state, TRUE);
  } else if (menu_owns_bar(state)) {
    pm_menu_bar_show(state, FALSE);
  }
  return TRUE;
}

HWND pm_menu_bar_of(MENU_STATE* state) {
  if (menu_owns_bar(state)) return state->shown_doc ? 0 : state->bar;
  MENU_STATE* task = task_state();
  return task && task->shown_doc == state ? task->bar : 0;
}

void pm_menu_item_set_checked(MENU_STATE* state, int16_t tag, BOOLEAN checked) {
  if (const HWND bar = pm_menu_bar_of(state)) set_attr(bar, tag, MIA_CHECKED, checked ? MIA_CHECKED : 0);
}

void pm_menu_item_set_enabled(MENU_STATE* state, int16_t tag, BOOLEAN enabled) {
  if (const HWND bar = pm_menu_bar_of(state)) set_attr(bar, tag, MIA_DISABLED, enabled ? 0 : MIA_DISABLED);
}

void pm_menu_item_set_title(MENU_STATE* state, int16_t tag, char* text) {
  if (const HWND bar = pm_menu_bar_of(state)) WinSendMsg(bar, MM_SETITEMTEXT, MPFROMSHORT(tag), text);
}

// The bar is always up to date on this platform.
void pm_menu_update(MENU_STATE*) {}
