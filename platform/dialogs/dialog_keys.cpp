// A dialog's default processing: the keyboard among its controls (Tab and Shift+Tab over the tab
// stops, the arrows within a group, mnemonics, Enter for the default push button, Esc for
// DID_CANCEL), push buttons that dismiss it, and the frame's own behaviour for the rest.
#include <cctype>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/dialogs/dialogs.h"

namespace pm::dialogs {
namespace {

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// The class index of a built-in class, or 0.
USHORT class_index(HWND hwnd) {
  char name[16] = {};
  if (WinQueryClassName(hwnd, sizeof name, name) <= 1 || name[0] != '#') return 0;
  return static_cast<USHORT>(std::atoi(name + 1));
}

bool is_button(HWND hwnd) { return class_index(hwnd) == PM_CLASS_INDEX(WC_BUTTON); }
bool is_push_button(HWND hwnd) { return is_button(hwnd) && (style_of(hwnd) & BS_KIND_MASK) == BS_PUSHBUTTON; }
bool is_static(HWND hwnd) { return class_index(hwnd) == PM_CLASS_INDEX(WC_STATIC); }

bool usable(HWND hwnd) { return WinIsWindowVisible(hwnd) && WinIsWindowEnabled(hwnd); }

std::vector<HWND> items_of(HWND dialog) {
  std::vector<HWND> items;
  const HENUM henum = WinBeginEnumWindows(dialog);
  for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
    if (is_dialog_item(child)) items.push_back(child);
  }
  WinEndEnumWindows(henum);
  return items;
}

// The item of the dialog that holds hwnd (a control's own children count as the control).
HWND item_holding(HWND dialog, HWND hwnd) {
  for (HWND at = hwnd; at; at = WinQueryWindow(at, QW_PARENT)) {
    if (WinQueryWindow(at, QW_PARENT) == dialog) return at;
  }
  return 0;
}

// The group of items around at: from the item with WS_GROUP at or before it to the last before the next.
std::pair<size_t, size_t> group_of(const std::vector<HWND>& items, size_t at) {
  size_t first = at;
  while (first > 0 && !(style_of(items[first]) & WS_GROUP)) --first;
  size_t last = at;
  while (last + 1 < items.size() && !(style_of(items[last + 1]) & WS_GROUP)) ++last;
  return {first, last};
}

HWND step(const std::vector<HWND>& items, size_t from, size_t first, size_t last, bool forward,
          bool tab_stops) {
  const size_t n = last - first + 1;
  for (size_t k = 1; k <= n; ++k) {
    const size_t offset = ((from - first) + (forward ? k : n * k - k)) % n;
    const HWND candidate = items[first + offset];
    if (!usable(candidate)) continue;
    if (tab_stops && !(style_of(candidate) & WS_TABSTOP)) continue;
    return candidate;
  }
  return 0;
}

// A radio button reached by the arrows is chosen, unless it asks not to be.
// The focus moved by the keyboard: an entry field that gets it (a combo box's too) holds its whole text
// selected, so that typing replaces it.
void focus_by_key(HWND item) {
  WinSetFocus(HWND_DESKTOP, item);
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (LONGFROMMR(WinSendMsg(focus, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_ENTRYFIELD) {
    WinSendMsg(focus, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
  }
}

void arrive(HWND item) {
  focus_by_key(item);
  const ULONG style = style_of(item);
  if (is_button(item) && (style & BS_KIND_MASK) == BS_AUTORADIOBUTTON && !(style & BS_NOCURSORSELECT)) {
    WinSendMsg(item, BM_CLICK, nullptr, nullptr);
  }
}

void press_button(HWND dialog, HWND button) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(button, QWS_ID)),
             MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

std::string text_of(HWND hwnd) {
  char text[256] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  return text;
}

// The item whose "~" letter is ch: a button is pressed or chosen, a label gives the focus to the next
// item that takes it.
bool mnemonic(HWND dialog, char ch) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::vector<HWND> items = items_of(dialog);
  for (size_t i = 0; i < items.size(); ++i) {
    const HWND item = items[i];
    if (!usable(item) || controls::mnemonic_of(text_of(item)) != wanted) continue;
    if (is_static(item)) {
      for (size_t j = i + 1; j < items.size(); ++j) {
        if (usable(items[j]) && !is_static(items[j])) {
          focus_by_key(items[j]);
          return true;
        }
      }
      continue;
    }
    if (!is_button(item)) continue;
    if (is_push_button(item)) {
      press_button(dialog, item);
    } else {
      WinSetFocus(HWND_DESKTOP, item);
      WinSendMsg(item, BM_CLICK, nullptr, nullptr);
    }
    return true;
  }
  return false;
}

enum class Key { kNone, kTab, kBackTab, kPrevious, kNext, kEnter, kEscape };

Key key_of(USHORT flags, USHORT ch, USHORT vk) {
  if (flags & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_TAB:
        return (flags & KC_SHIFT) ? Key::kBackTab : Key::kTab;
      case VK_BACKTAB:
        return Key::kBackTab;
      case VK_UP:
      case VK_LEFT:
        return Key::kPrevious;
      case VK_DOWN:
      case VK_RIGHT:
        return Key::kNext;
      case VK_NEWLINE:
      case VK_ENTER:
        return Key::kEnter;
      case VK_ESC:
        return Key::kEscape;
      default:
        break;
    }
  }
  if (flags & KC_CHAR) {
    if (ch == '\t') return (flags & KC_SHIFT) ? Key::kBackTab : Key::kTab;
    if (ch == '\r') return Key::kEnter;
    if (ch == 27) return Key::kEscape;
  }
  return Key::kNone;
}

bool key(HWND dialog, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return false;
  const USHORT ch = USHORT1FROMMP(mp2), vk = static_cast<USHORT>(SHORT2FROMMP(mp2));
  const HWND focus = item_holding(dialog, WinQueryFocus(HWND_DESKTOP));
  switch (key_of(flags, ch, vk)) {
    case Key::kTab:
    case Key::kBackTab:
    case Key::kPrevious:
    case Key::kNext: {
      const Key k = key_of(flags, ch, vk);
      const ULONG code = k == Key::kTab       ? EDI_NEXTTABITEM
                         : k == Key::kBackTab ? EDI_PREVTABITEM
                         : k == Key::kNext    ? EDI_NEXTGROUPITEM
                                              : EDI_PREVGROUPITEM;
      if (const HWND next = enum_dlg_item(dialog, focus, code)) {
        if (k == Key::kTab || k == Key::kBackTab) {
          focus_by_key(next);
        } else {
          arrive(next);
        }
      }
      return true;
    }
    case Key::kEnter:
      if (const HWND button = default_button(dialog)) press_button(dialog, button);
      return true;
    case Key::kEscape:
      // Esc is the Cancel button where there is one, as if it were pressed.
      if (const HWND cancel = WinWindowFromID(dialog, DID_CANCEL); cancel && is_push_button(cancel)) {
        press_button(dialog, cancel);
      } else {
        WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      }
      return true;
    case Key::kNone:
      break;
  }
  const char typed = static_cast<char>(ch);
  if (((flags & KC_CHAR) || (flags & KC_ALT)) && !(flags & KC_CTRL) &&
      std::isalnum(static_cast<unsigned char>(typed))) {
    return mnemonic(dialog, typed);
  }
  return false;
}

}  // namespace

HWND default_button(HWND dialog) {
  const HWND focus = item_holding(dialog, WinQueryFocus(HWND_DESKTOP));
  if (focus && is_push_button(focus) && usable(focus)) return focus;
  for (HWND item : items_of(dialog)) {
    if (is_push_button(item) && (style_of(item) & BS_DEFAULT) && usable(item)) return item;
  }
  return 0;
}

HWND enum_dlg_item(HWND dialog, HWND item, ULONG code) {
  const std::vector<HWND> items = items_of(dialog);
  if (items.empty()) return 0;
  size_t at = 0;
  const HWND held = item_holding(dialog, item);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == held) at = i;
  }
  const bool known = held != 0;
  switch (code) {
    case EDI_FIRSTTABITEM:
      return step(items, items.size() - 1, 0, items.size() - 1, true, true);
    case EDI_LASTTABITEM:
      return step(items, 0, 0, items.size() - 1, false, true);
    case EDI_NEXTTABITEM:
      return known ? step(items, at, 0, items.size() - 1, true, true)
                   : step(items, items.size() - 1, 0, items.size() - 1, true, true);
    case EDI_PREVTABITEM:
      return known ? step(items, at, 0, items.size() - 1, false, true)
                   : step(items, 0, 0, items.size() - 1, false, true);
    case EDI_FIRSTGROUPITEM:
      return items[group_of(items, at).first];
    case EDI_LASTGROUPITEM:
      return items[group_of(items, at).second];
    case EDI_NEXTGROUPITEM:
    case EDI_PREVGROUPITEM: {
      const auto [first, last] = group_of(items, at);
      return step(items, at, first, last, code == EDI_NEXTGROUPITEM, false);
    }
    default:
      return 0;
  }
}

}  // namespace pm::dialogs

using namespace pm::dialogs;

extern "C" {

PM_API MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return nullptr;
    case WM_CHAR:
      if (dialog_of(hwnd) && key(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
      break;
    case WM_COMMAND:
      if (dialog_of(hwnd)) {
        WinDismissDlg(hwnd, USHORT1FROMMP(mp1));
        return nullptr;
      }
      break;
    case WM_CLOSE:
      if (dialog_of(hwnd)) {
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
      }
      break;
    case WM_QUERYFOCUSCHAIN: {
      const MRESULT chosen = pm::controls::frame_proc(hwnd, msg, mp1, mp2);
      if (chosen || !dialog_of(hwnd)) return chosen;
      return reinterpret_cast<MRESULT>(first_tab_stop(hwnd));
    }
    default:
      break;
  }
  return pm::controls::frame_proc(hwnd, msg, mp1, mp2);
}

}  // extern "C"
