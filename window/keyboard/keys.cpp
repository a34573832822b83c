// The key code of an E_CHAR from a PM keystroke.
#include "window/keyboard/keyboard.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

constexpr int32_t kShift = 1000;
constexpr int32_t kCtrl = 2000;

struct KeyRow {
  int16_t key;
  int32_t match;  // a virtual key, plus kShift and kCtrl for the modifiers that must be down
};

constexpr KeyRow kKeyTable[] = {
    {CH_F1, VK_F1},
    {CH_F1 + 1, VK_F1 + 1},
    {CH_F1 + 2, VK_F1 + 2},
    {CH_F1 + 3, VK_F1 + 3},
    {CH_F1 + 4, VK_F1 + 4},
    {CH_F1 + 5, VK_F1 + 5},
    {CH_F1 + 6, VK_F1 + 6},
    {CH_F1 + 7, VK_F1 + 7},
    {CH_F1 + 8, VK_F1 + 8},
    {CH_F1 + 9, VK_F1 + 9},
    {CH_F1 + 10, VK_F1 + 10},
    {CH_F1 + 11, VK_F1 + 11},
    {CH_F1 + 12, VK_F1 + 12},
    {CH_F1 + 13, VK_F1 + 13},
    {CH_F1 + 14, VK_F1 + 14},
    {CH_F1 + 15, VK_F1 + 15},
    {CH_F1 + 16, VK_F1 + 16},
    {CH_F1 + 17, VK_F1 + 17},
    {CH_F1 + 18, VK_F1 + 18},
    {CH_F1 + 19, VK_F1 + 19},
    {CH_F1 + 20, VK_F1 + 20},
    {CH_F1 + 21, VK_F1 + 21},
    {CH_F1 + 22, VK_F1 + 22},
    {CH_F1 + 23, VK_F1 + 23},
    {CH_UP, VK_UP},
    {CH_DOWN, VK_DOWN},
    {CH_RIGHT, VK_RIGHT},
    {CH_LEFT, VK_LEFT},
    {CH_PAGE_UP, VK_PAGEUP},
    {CH_PAGE_DOWN, VK_PAGEDOWN},
    {CH_HOME, VK_HOME},
    {CH_END, VK_END},
    {CH_CTRL_HOME, kCtrl + VK_HOME},
    {CH_CTRL_END, kCtrl + VK_END},
    {CH_CTRL_LEFT, kCtrl + VK_LEFT},
    {CH_CTRL_RIGHT, kCtrl + VK_RIGHT},
    {CH_CTRL_HOME, kCtrl + kShift + VK_HOME},
    {CH_CTRL_END, kCtrl + kShift + VK_END},
    {CH_CTRL_LEFT, kCtrl + kShift + VK_LEFT},
    {CH_CTRL_RIGHT, kCtrl + kShift + VK_RIGHT},
    {CH_BACKTAB, kShift + VK_BACKTAB},
    {CH_INSERT, VK_INSERT},
    {CH_DELETE, VK_DELETE},
    {127, kShift + VK_DELETE},
    {27, VK_ESC},
};

bool find_key(int32_t match, uint16_t* key) {
  for (const KeyRow& row : kKeyTable) {
    if (row.match == match) {
      *key = static_cast<uint16_t>(row.key);
      return true;
    }
  }
  return false;
}

// The editing keys that also carry a character: with a character of 127 or below (the keypad with Num
// Lock) the character wins.
bool is_keypad_key(uint32_t vk) {
  switch (vk) {
    case VK_PAGEUP:
    case VK_PAGEDOWN:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      return true;
    default:
      return false;
  }
}

}  // namespace

BOOLEAN pm_key_translate(ULONG mp1, ULONG mp2, uint16_t* key) {
  if (const auto hook = reinterpret_cast<CHAR_HOOK>(zemk_vobj_get_attr(nullptr, ATTR_CHAR_HOOK))) {  // NOLINT
    if (hook(mp1, mp2, key)) return TRUE;
  }
  const uint32_t flags = mp1 & 0xFFFF;
  const uint32_t ch = mp2 & 0xFFFF;
  const uint32_t vk = mp2 >> 16;
  if (flags & (KC_ALT | KC_KEYUP)) return FALSE;
  if ((flags & (KC_CHAR | KC_VIRTUALKEY)) && ch <= 127 && is_keypad_key(vk)) {
    *key = static_cast<uint16_t>(ch);
    return TRUE;
  }
  if (flags & KC_VIRTUALKEY) {
    const int32_t sought =
        static_cast<int32_t>(vk) + ((flags & KC_SHIFT) ? kShift : 0) + ((flags & KC_CTRL) ? kCtrl : 0);
    if (sought != static_cast<int32_t>(vk) && find_key(sought, key)) return TRUE;
    if (find_key(static_cast<int32_t>(vk), key)) return TRUE;
  }
  if (flags & KC_CHAR) {
    *key = static_cast<uint16_t>(ch);
    return TRUE;
  }
  if (!(flags & KC_VIRTUALKEY) && (flags & KC_CTRL) && ch != 0) {
    *key = static_cast<uint16_t>(ch & 0x1F);
    return TRUE;
  }
  return FALSE;
}
