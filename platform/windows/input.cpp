// Input: the display's events become queued messages (mouse, keys, close, quit), and the focus,
// activation, capture and key state that decide where they go.
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/text/code_page.h"
#include "platform/windows/window_system.h"
#include "pm/controls.h"
#include "pm/frame.h"

namespace pm::win {

namespace {

// Nonzero on purpose: key_event sets KC_CHAR for a table row whose character is not 0, so cursor
// and editing keys go out with both KC_VIRTUALKEY and KC_CHAR.
constexpr uint8_t kEditCharacter = 0xE0;  // the character code of cursor and editing keys

// One row of the key table. key_event copies vk and character into WM_CHAR. A keysym without a row
// is tried as a function key, then as text.
struct KeyName {
  uint32_t keysym;
  uint8_t vk;
  uint8_t character;  // 0: none
};

// Keys with a virtual key code; those with a character carry KC_CHAR as well.
constexpr KeyName kKeys[] = {
    {XKB_KEY_Return, VK_NEWLINE, 13},
    {XKB_KEY_KP_Enter, VK_ENTER, 13},
    {XKB_KEY_Tab, VK_TAB, 9},
    {XKB_KEY_ISO_Left_Tab, VK_BACKTAB, 9},
    {XKB_KEY_BackSpace, VK_BACKSPACE, 8},
    {XKB_KEY_Escape, VK_ESC, 27},
    {XKB_KEY_space, VK_SPACE, ' '},
    {XKB_KEY_Page_Up, VK_PAGEUP, kEditCharacter},
    {XKB_KEY_Page_Down, VK_PAGEDOWN, kEditCharacter},
    {XKB_KEY_End, VK_END, kEditCharacter},
    {XKB_KEY_Home, VK_HOME, kEditCharacter},
    {XKB_KEY_Left, VK_LEFT, kEditCharacter},
    {XKB_KEY_Up, VK_UP, kEditCharacter},
    {XKB_KEY_Right, VK_RIGHT, kEditCharacter},
    {XKB_KEY_Down, VK_DOWN, kEditCharacter},
    {XKB_KEY_Insert, VK_INSERT, kEditCharacter},
    {XKB_KEY_Delete, VK_DELETE, kEditCharacter},
    {XKB_KEY_KP_Page_Up, VK_PAGEUP, kEditCharacter},
    {XKB_KEY_KP_Page_Down, VK_PAGEDOWN, kEditCharacter},
    {XKB_KEY_KP_End, VK_END, kEditCharacter},
    {XKB_KEY_KP_Home, VK_HOME, kEditCharacter},
    {XKB_KEY_KP_Left, VK_LEFT, kEditCharacter},
    {XKB_KEY_KP_Up, VK_UP, kEditCharacter},
    {XKB_KEY_KP_Right, VK_RIGHT, kEditCharacter},
    {XKB_KEY_KP_Down, VK_DOWN, kEditCharacter},
    {XKB_KEY_KP_Insert, VK_INSERT, kEditCharacter},
    {XKB_KEY_KP_Delete, VK_DELETE, kEditCharacter},
    {XKB_KEY_Shift_L, VK_SHIFT, 0},
    {XKB_KEY_Shift_R, VK_SHIFT, 0},
    {XKB_KEY_Control_L, VK_CTRL, 0},
    {XKB_KEY_Control_R, VK_CTRL, 0},
    {XKB_KEY_Alt_L, VK_ALT, 0},
    {XKB_KEY_Alt_R, VK_ALT, 0},
    {XKB_KEY_ISO_Level3_Shift, VK_ALTGRAF, 0},
    {XKB_KEY_Caps_Lock, VK_CAPSLOCK, 0},
    {XKB_KEY_Num_Lock, VK_NUMLOCK, 0},
    {XKB_KEY_Scroll_Lock, VK_SCRLLOCK, 0},
    {XKB_KEY_Pause, VK_PAUSE, 0},
    {XKB_KEY_Print, VK_PRINTSCRN, 0},
    {XKB_KEY_Break, VK_BREAK, 0},
};

// The one input state of the process. Windows are kept as handles, not pointers, and resolved with
// window_of at each use, so a window that has gone reads as none instead of leaving a dangling
// pointer.
struct InputState {
  HWND focus = 0, active = 0, capture = 0;
  // Indexed by virtual key: bit 0x80 means down, bit 0x01 toggled. note_key_state updates it from
  // messages, not from the display's events, so it can lag behind the keyboard while messages
  // wait.
  BYTE keys[256] = {};
  // The last button press, for double clicks.
  HWND click_window = 0;
  int click_button = 0;
  uint32_t click_time = 0;
  POINTL click_at = {};
  // True while the last press may still become the first half of a double click; the press that
  // completes a double click clears it.
  bool click_pending = false;
  uint32_t last_press = 0;  // keysym of the last key pressed, for KC_LONEKEY
  // A press not yet taken from its queue: until its window has seen it (and perhaps taken the mouse),
  // the moves and the release that follow belong to that window, however fast they came.
  HWND press_window = 0;
};
InputState g_input;

// Finds the top-level window drawn on a surface by walking the desktop's children. Surface 0 is
// turned away first, or it could match a window that has no surface.
Window* top_of_surface(SurfaceId surface) {
  Window* root = desktop();
  if (!root || !surface) return nullptr;
  for (Window* top : root->children) {
    if (top->surface == surface) return top;
  }
  return nullptr;
}

// A window counts as disabled when it or a parent below the desktop has WS_DISABLED, so disabling
// a frame also shuts off its controls. The desktop's own style is not looked at.
bool disabled(const Window* window) {
  for (; window && window != desktop(); window = window->parent) {
    if (window->style & WS_DISABLED) return true;
  }
  return false;
}

// A window is inside itself, which lets the callers treat a window and its descendants alike.
bool inside(const Window* window, const Window* ancestor) {
  for (; window; window = window->parent) {
    if (window == ancestor) return true;
  }
  return false;
}

ULONG modifier_flags(uint32_t modifiers) {
  return ((modifiers & kShift) ? KC_SHIFT : 0) | ((modifiers & kCtrl) ? KC_CTRL : 0) |
         ((modifiers & kAlt) ? KC_ALT : 0);
}

// Both halves are cut to 16 bits. A negative coordinate survives as two's complement: -5 is stored
// as 0xFFFB and reads back as -5 when taken as a SHORT. This happens when a captured mouse is left
// of or below the window.
MPARAM from2(LONG low, ULONG high) {
  return MPFROM2SHORT(static_cast<USHORT>(low), static_cast<USHORT>(high));
}

void post_input(Window* window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (window->queue) post_message(window->queue, window->handle, msg, mp1, mp2);
}

// The message names kFocusWindow instead of a window, so only the queue is settled here.
// key_window gives the focus window of a queue at the moment it is asked, which may be another one
// by then.
void post_key(Window* focus, MPARAM mp1, MPARAM mp2) {
  if (focus->queue) post_message(focus->queue, kFocusWindow, WM_CHAR, mp1, mp2);
}

void mouse_event(const Event& event) {
  Window* top = top_of_surface(event.surface);
  if (!top) return;
  // The display counts y down from the surface's top, the desktop counts it up from the bottom.
  // With top->y 100 and cy 200, event y 0 becomes 299 and event y 199 becomes 100.
  const POINTL point = {top->x + event.x, top->y + top->cy - 1 - event.y};
  // A new press is aimed afresh by position; moves, releases and the wheel stay with a window
  // whose press is still waiting.
  Window* pressed = event.type == EventType::kButtonPress ? nullptr : window_of(g_input.press_window);
  // Capture comes first, then the window of the waiting press, then whatever lies under the
  // pointer. A capture handle that no longer resolves gives no target, and the event is dropped.
  Window* target = g_input.capture ? window_of(g_input.capture) : pressed ? pressed : window_at(top, point);
  // Only a window found by position is refused for being disabled. One that has the capture or a
  // waiting press still gets its moves and release, so a drag can end.
  if (!target || (!g_input.capture && !pressed && disabled(target))) return;
  // The window itself may refuse the point. This is asked with send, since the answer is needed
  // before anything is posted; capture and a waiting press skip the question.
  if (!g_input.capture && !pressed && (target->cls->style & CS_HITTEST)) {
    const POINTL origin = to_desktop(target, POINTL{0, 0});
    const LONG hit =
        LONGFROMMR(send(target, WM_HITTEST, from2(point.x - origin.x, point.y - origin.y), nullptr));
    if (hit == HT_DISCARD || hit == HT_ERROR || window_of(target->handle) != target) return;
  }
  // Worked out after the hit test, whose handler may have moved the window. From here on the
  // position is relative to the target's bottom left corner.
  const POINTL origin = to_desktop(target, POINTL{0, 0});
  MPARAM where = from2(point.x - origin.x, point.y - origin.y);
  MPARAM flags = from2(HT_NORMAL, modifier_flags(event.modifiers));
  switch (event.type) {
    case EventType::kMotion: {
      // Moves that nobody has taken yet merge into the newest.
      QMSG* last = target->queue ? target->queue->messages.back() : nullptr;
      // Only the very last message in the queue is merged into, so order is kept: move, press,
      // move stays three messages, while two moves in a row become one with the newest position,
      // flags and time.
      if (last && last->msg == WM_MOUSEMOVE && last->hwnd == target->handle) {
        last->mp1 = where;
        last->mp2 = flags;
        last->time = event.time;
        return;
      }
      post_input(target, WM_MOUSEMOVE, where, flags);
      return;
    }
    case EventType::kButtonPress:
    case EventType::kButtonRelease: {
      if (event.button < 1 || event.button > 3) return;
      // Each button has three consecutive messages: down, up, double click. For button 2 the base
      // is WM_BUTTON1DOWN + 3, its release is base + 1 and its double click base + 2.
      const ULONG base = WM_BUTTON1DOWN + static_cast<ULONG>(event.button - 1) * 3;
      if (event.type == EventType::kButtonRelease) {
        post_input(target, base + 1, where, flags);
        g_input.press_window = 0;
        return;
      }
      // Not needed under capture, which already decides the target. Otherwise this holds the
      // following moves and release on this window until note_key_state sees the press or a
      // release is posted.
      if (!g_input.capture) g_input.press_window = target->handle;
      // The second press may be off by four border widths in each direction; with a border of 1
      // that is 4 pixels.
      const LONG distance = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER) * 4;
      const bool double_click = g_input.click_pending && g_input.click_window == target->handle &&
                                g_input.click_button == event.button &&
                                event.time - g_input.click_time <=
                                    static_cast<uint32_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) &&
                                std::abs(point.x - g_input.click_at.x) <= distance &&
                                std::abs(point.y - g_input.click_at.y) <= distance;
      // A double click uses up both presses. Four quick presses on one spot therefore give down,
      // double click, down, double click, and not a double click from the second press on.
      g_input.click_pending = !double_click;
      g_input.click_window = target->handle;
      g_input.click_button = event.button;
      g_input.click_time = event.time;
      g_input.click_at = point;
      post_input(target, double_click ? base + 2 : base, where, flags);
      return;
    }
    case EventType::kWheel: {
      // The wheel scrolls what is under the pointer, a line a step.
      const ULONG msg = event.horizontal ? WM_HSCROLL : WM_VSCROLL;
      const USHORT code = event.wheel < 0 ? SB_LINEUP : SB_LINEDOWN;
      // Each step is a complete scroll, a line message followed by SB_ENDSCROLL. A vertical wheel
      // value of -3 posts six messages: SB_LINEUP and SB_ENDSCROLL, three times over.
      for (int step = 0; step < std::abs(event.wheel); ++step) {
        post_input(target, msg, MPFROMSHORT(target->id), from2(0, code));
        post_input(target, msg, MPFROMSHORT(target->id), from2(0, SB_ENDSCROLL));
      }
      return;
    }
    default:
      return;
  }
}

const KeyName* key_name(uint32_t keysym) {
  for (const KeyName& name : kKeys) {
    if (name.keysym == keysym) return &name;
  }
  return nullptr;
}

void key_event(const Event& event) {
  // Taken before a press overwrites it. A release leaves last_press alone, so there previous is
  // the key pressed most recently, which the KC_LONEKEY test below needs. Presses are recorded
  // even when no window can take keys.
  const uint32_t previous = g_input.last_press;
  if (event.type == EventType::kKeyPress && !event.repeat) g_input.last_press = event.keysym;
  Window* focus = window_of(g_input.focus);
  if (!focus || disabled(focus)) return;
  const bool up = event.type == EventType::kKeyRelease;
  ULONG flags = modifier_flags(event.modifiers);
  if (up) flags |= KC_KEYUP;
  if (event.repeat) flags |= KC_PREVDOWN;
  ULONG scan = 0;
  // XKB keycodes lie 8 above the kernel's key codes: keycode 38 gives scan 30. A smaller keycode
  // has no scan code, and KC_SCANCODE stays off.
  if (event.keycode >= 8) {
    flags |= KC_SCANCODE;
    scan = (event.keycode - 8) & 0xFF;
  }
  USHORT vk = 0;
  USHORT character = 0;
  bool is_char = false;
  if (const KeyName* name = key_name(event.keysym)) {
    vk = name->vk;
    character = name->character;
    is_char = character != 0;
  } else if (event.keysym >= XKB_KEY_F1 && event.keysym <= XKB_KEY_F24) {
    // The keysyms F1 to F24 are consecutive, so the offset carries over: F5 becomes VK_F1 + 4.
    // character stays 0 and KC_CHAR off.
    vk = static_cast<USHORT>(VK_F1 + (event.keysym - XKB_KEY_F1));
  }
  const bool command = event.modifiers & (kCtrl | kAlt);
  // With Ctrl or Alt held, the space key keeps its virtual key and its character 32 but loses
  // KC_CHAR, so it does not count as typed text.
  if (command && vk == VK_SPACE) is_char = false;
  if (!vk) {
    if (command) {
      // Ctrl+letter (or Alt+letter) carries the letter, not as typed text.
      const uint32_t code = xkb_keysym_to_utf32(event.keysym);
      // Only ASCII goes out with Ctrl or Alt; a key without a Unicode value or with one from 0x80
      // up sends nothing at all.
      if (code == 0 || code >= 0x80) return;
      character = static_cast<USHORT>(code);
    } else if (!up && event.text[0]) {
      // Typed text, possibly composed: one message a character.
      const std::string text = utf8_to_cp850(event.text);
      // The layout of mp1: flags in the low 16 bits, a repeat count of 1 in the next 8, the scan
      // code in the top 8. Scan 0x1E makes the upper half 0x1E01.
      MPARAM mp1 =
          reinterpret_cast<MPARAM>(static_cast<uintptr_t>(flags | KC_CHAR) | (1u << 16) | (scan << 24));
      // The cast to uint8_t stops sign extension where char is signed: code page 850's 0x82 must
      // arrive as 0x0082, not 0xFF82. One key event may give several messages, all with the same
      // flags and scan code.
      for (char each : text) post_key(focus, mp1, from2(static_cast<uint8_t>(each), 0));
      return;
    } else {
      // Reached by the release of a text key, or by a press that brought no text. The character
      // comes from the keysym alone, so the release after a composed character need not carry that
      // character.
      const uint32_t code = xkb_keysym_to_utf32(event.keysym);
      if (code < 0x20) return;  // a dead key or one that types nothing
      character = static_cast<uint8_t>(cp850_of(code));
      is_char = true;
    }
  }
  if (vk) flags |= KC_VIRTUALKEY;
  if (is_char) flags |= KC_CHAR;
  // A modifier pressed and released with no other key between is a lone key.
  const bool modifier = vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT || vk == VK_ALTGRAF;
  // Alt down, Alt up is a lone key; Alt down, F down, Alt up is not, since last_press is then F.
  // Keysyms are compared, so left and right Shift count as different keys.
  if (up && modifier && previous == event.keysym) flags |= KC_LONEKEY;
  MPARAM mp1 = reinterpret_cast<MPARAM>(static_cast<uintptr_t>(flags) | (1u << 16) | (scan << 24));
  post_key(focus, mp1, from2(character, vk));
}

// Takes over a place and size set by the display. The vertical flip uses the rectangle's lower
// edge: on a screen 1000 high, y 100 with height 300 gives 1000 - 400 = 600. A report that matches
// the window's present place is ignored, so it sets off no further positioning.
void configure(const Event& event) {
  Window* top = top_of_surface(event.surface);
  if (!top || !display()) return;
  const Size screen = display()->screen_size();
  const LONG y = screen.height - (event.rect.y + event.rect.height);
  if (event.rect.x == top->x && y == top->y && event.rect.width == top->cx && event.rect.height == top->cy)
    return;
  WinSetWindowPos(top->handle, 0, event.rect.x, y, event.rect.width, event.rect.height, SWP_MOVE | SWP_SIZE);
}

// The focus moves to target (null: none) with the messages of WinSetFocus; tell_display makes the
// display follow, which it must not when the change came from it.
bool change_focus(Window* target, ULONG options, bool tell_display) {
  Window* old = window_of(g_input.focus);
  if (old && old->destroying && old == target) return false;
  if (target == old) return true;
  if (target && disabled(target)) return false;
  // Handles are saved before the first send because a handler may destroy either window. Past this
  // point each window is looked up again from its handle.
  const HWND old_handle = old ? old->handle : 0;
  const HWND new_handle = target ? target->handle : 0;
  const MPARAM gain = from2(TRUE, options), lose = from2(FALSE, options);
  // The order of messages: WM_FOCUSCHANGE to the loser and the gainer while the old focus still
  // stands, then the focus is recorded, WM_SETFOCUS to the loser, WM_ACTIVATE to both top-level
  // windows if they differ, and WM_SETFOCUS to the gainer last.
  if (old) send(old, WM_FOCUSCHANGE, MPFROMHWND(new_handle), lose);
  if (target && window_of(new_handle)) send(target, WM_FOCUSCHANGE, MPFROMHWND(old_handle), gain);
  // If the new window was destroyed by one of the handlers, the focus is recorded as none.
  g_input.focus = window_of(new_handle) ? new_handle : 0;
  if (window_of(old_handle) && !(options & FC_NOLOSEFOCUS)) {
    send(window_of(old_handle), WM_SETFOCUS, MPFROMHWND(new_handle), lose);
  }
  Window* new_top = window_of(new_handle) ? top_level_of(window_of(new_handle)) : nullptr;
  Window* old_top = window_of(g_input.active);
  if (new_top != old_top) {
    const HWND old_top_handle = old_top ? old_top->handle : 0;
    const HWND new_top_handle = new_top ? new_top->handle : 0;
    // Set before the WM_ACTIVATE messages, so a handler that calls WinQueryActiveWindow sees the
    // new window.
    g_input.active = new_top_handle;
    if (old_top && !(options & FC_NOLOSEACTIVE)) {
      send(old_top, WM_ACTIVATE, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(FALSE)),
           MPFROMHWND(new_top_handle));
    }
    if (window_of(new_top_handle) && !(options & FC_NOSETACTIVE)) {
      send(window_of(new_top_handle), WM_ACTIVATE, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(TRUE)),
           MPFROMHWND(old_top_handle));
      Window* top = window_of(new_top_handle);
      if (top && tell_display && top->surface && display()) {
        display()->raise(top->surface);
        display()->set_focus(top->surface);
      }
    }
  }
  if (Window* gained = window_of(new_handle)) {
    // The top-level window remembers which of its windows had the focus; focus_from_display and
    // WinSetActiveWindow go back to it.
    if (Window* top = top_level_of(gained)) top->focus_memory = new_handle;
    if (!(options & FC_NOSETFOCUS)) send(gained, WM_SETFOCUS, MPFROMHWND(old_handle), gain);
  }
  return true;
}

}  // namespace

void handle_event(const Event& event) {
  switch (event.type) {
    case EventType::kExpose:
      if (Window* top = top_of_surface(event.surface)) {
        top->damage.add(event.rect.x, event.rect.y, event.rect.width, event.rect.height);
      }
      return;
    case EventType::kConfigure:
      configure(event);
      return;
    case EventType::kClose:
      // The desktop's close button is the frame's own Close command, which asks its client.
      if (Window* top = top_of_surface(event.surface)) {
        if (is_frame(top)) {
          post_input(top, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        } else {
          post_input(top, WM_CLOSE, nullptr, nullptr);
        }
      }
      return;
    case EventType::kFocusIn:
    case EventType::kFocusOut:
      if (Window* top = top_of_surface(event.surface))
        focus_from_display(top, event.type == EventType::kFocusIn);
      return;
    case EventType::kMotion:
    case EventType::kButtonPress:
    case EventType::kButtonRelease:
    case EventType::kWheel:
      mouse_event(event);
      return;
    case EventType::kKeyPress:
    case EventType::kKeyRelease:
      key_event(event);
      return;
    case EventType::kQuit:
      post_shutdown_quit();
      return;
    case EventType::kSelectionLost:
      if (event.selection == Selection::kClipboard) clipboard_lost();
      return;
    default:
      return;
  }
}

// Follows a focus change the display has already made, hence tell_display false, which keeps it
// from being sent back. On a gain the remembered window is used only if it still exists inside
// top, otherwise top itself. A loss counts only while the focus is inside top: when B's gain
// arrives before A's loss, B keeps the focus.
void focus_from_display(Window* top, bool gained) {
  Window* focus = window_of(g_input.focus);
  if (gained) {
    if (focus && inside(focus, top)) return;
    Window* remembered = window_of(top->focus_memory);
    change_focus(remembered && inside(remembered, top) ? remembered : top, 0, false);
  } else if (focus && inside(focus, top)) {
    change_focus(nullptr, 0, false);
  }
}

// Clears what the input state holds on a window that is about to go, descendants included for
// focus, activation and capture. The focus passes to the parent, or to none when the parent is the
// desktop, the object window or going too.
void window_going(Window* window) {
  if (Window* focus = window_of(g_input.focus); focus && inside(focus, window)) {
    Window* heir = window->parent;
    if (!heir || heir == desktop() || heir == object_window() || heir->destroying) heir = nullptr;
    change_focus(heir, 0, true);
    // change_focus can refuse, for instance when the parent is disabled, and a handler can put the
    // focus back. Either way it must not stay inside the window, so it is cleared here without
    // messages.
    if (window_of(g_input.focus) && inside(window_of(g_input.focus), window)) g_input.focus = 0;
  }
  if (Window* active = window_of(g_input.active); active && inside(active, window)) g_input.active = 0;
  if (Window* capture = window_of(g_input.capture); capture && inside(capture, window)) {
    g_input.capture = 0;
    if (display()) display()->ungrab_pointer();
  }
  if (g_input.click_window == window->handle) g_input.click_pending = false;
}

// Brings the key table up to date with one message. The message must be WM_CHAR or a button
// message: whatever is not WM_CHAR is taken at the end as an offset from WM_BUTTON1DOWN.
void note_key_state(const QMSG& message) {
  // A remainder of 1 is a button's release; the other two are presses. Once the window's press has
  // come by, later events are aimed by capture or position again.
  if (message.hwnd == g_input.press_window && message.msg >= WM_BUTTON1DOWN &&
      message.msg <= WM_BUTTON3DBLCLK && (message.msg - WM_BUTTON1DOWN) % 3 != 1) {
    g_input.press_window = 0;
  }
  BYTE* keys = g_input.keys;
  if (message.msg == WM_CHAR) {
    const ULONG flags = USHORT1FROMMP(message.mp1);
    const USHORT vk = USHORT2FROMMP(message.mp2);
    const bool down = !(flags & KC_KEYUP);
    if (vk && vk < 256) {
      // Lock keys flip on the first press only, not on repeats or the release. Caps Lock from 0x00
      // goes to 0x81 on press and 0x01 on release, then to 0x80 and 0x00 the next time.
      if (down && !(flags & KC_PREVDOWN) && (vk == VK_CAPSLOCK || vk == VK_NUMLOCK || vk == VK_SCRLLOCK)) {
        keys[vk] ^= 0x01;
      }
      keys[vk] = static_cast<BYTE>(down ? keys[vk] | 0x80 : keys[vk] & ~0x80);
    }
    // The modifiers as the key saw them, so that a state missed while unfocused heals.
    if (vk != VK_SHIFT)
      keys[VK_SHIFT] = static_cast<BYTE>((flags & KC_SHIFT) ? keys[VK_SHIFT] | 0x80 : keys[VK_SHIFT] & ~0x80);
    // Ctrl's own key was settled above by its going down or up, and the flag in its message need
    // not agree with that. The same holds for Shift and Alt.
    if (vk != VK_CTRL)
      keys[VK_CTRL] = static_cast<BYTE>((flags & KC_CTRL) ? keys[VK_CTRL] | 0x80 : keys[VK_CTRL] & ~0x80);
    if (vk != VK_ALT)
      keys[VK_ALT] = static_cast<BYTE>((flags & KC_ALT) ? keys[VK_ALT] | 0x80 : keys[VK_ALT] & ~0x80);
    return;
  }
  // The offset gives both button and action: WM_BUTTON2DBLCLK is 5, so 5 / 3 = 1 picks the second
  // button and 5 % 3 = 2 means down.
  const ULONG index = message.msg - WM_BUTTON1DOWN;
  const BYTE vk = static_cast<BYTE>(VK_BUTTON1 + index / 3);
  keys[vk] = static_cast<BYTE>(index % 3 == 1 ? keys[vk] & ~0x80 : keys[vk] | 0x80);
}

// Gives the focus window only to the queue it belongs to; any other queue, or a disabled focus
// window, gets 0.
HWND key_window(const Queue* queue) {
  Window* focus = window_of(g_input.focus);
  return focus && focus->queue == queue && !disabled(focus) ? focus->handle : 0;
}

// Turns a key press into a command when an accelerator table has it, rewriting the message in
// place. Without a match the message is unchanged and the result is false; releases are never
// translated.
bool translate_accel(QMSG& message) {
  Window* focus = window_of(g_input.focus);
  if (!focus || (USHORT1FROMMP(message.mp1) & KC_KEYUP)) return false;
  // The first table on the way: the focus window and its parents, their owners, then the queue's.
  ACCEL found;
  Window* holder = nullptr;
  // The search goes from the inside out and stops at the first match, so a control's table
  // overrides its frame's for the same key.
  for (Window* window = focus; window && window != desktop() && !holder; window = window->parent) {
    if (window->accel && accel_lookup(window->accel, message, found)) holder = window;
  }
  Window* top = top_level_of(focus);
  // Climbs from owner to owner, trying the top-level window of each. The climb ends at the first
  // one without an owner.
  for (Window* owner = top ? top->owner : nullptr; owner && !holder;
       owner = top_level_of(owner) ? top_level_of(owner)->owner : nullptr) {
    Window* owner_top = top_level_of(owner);
    if (owner_top && owner_top->accel && accel_lookup(owner_top->accel, message, found)) holder = owner_top;
    if (owner_top == owner && !owner->owner) break;
  }
  if (!holder && focus->queue && focus->queue->accel && accel_lookup(focus->queue->accel, message, found)) {
    // A queue's table has no window of its own, so the command goes to the focus window's
    // top-level window, or to the focus window if there is none.
    holder = top ? top : focus;
  }
  if (!holder) return false;
  message.hwnd = holder->handle;
  // AF_SYSCOMMAND wins over AF_HELP when an entry has both; with neither, it is a plain
  // WM_COMMAND.
  message.msg = (found.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (found.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
  message.mp1 = MPFROMSHORT(found.cmd);
  message.mp2 = from2(CMDSRC_ACCELERATOR, FALSE);
  return true;
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

// The down bit becomes the sign of a SHORT, so a caller can test for a negative result: down gives
// -32768, down and toggled -32767, toggled only 1. A code outside 0 to 255 gives 0.
PM_API LONG WinGetKeyState(HWND, LONG vk) {
  if (vk < 0 || vk > 255) return 0;
  const BYTE state = g_input.keys[vk];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// Copies the whole state in or out, so table must have room for 256 bytes, laid out as in
// g_input.keys.
PM_API BOOL WinSetKeyboardStateTable(HWND, BYTE* table, BOOL set) {
  if (!table) return FALSE;
  if (set) {
    std::copy(table, table + 256, g_input.keys);
  } else {
    std::copy(g_input.keys, g_input.keys + 256, table);
  }
  return TRUE;
}

// A handle of 0 takes the focus away from all windows; a stale handle or the desktop is refused
// before any message is sent.
PM_API BOOL WinSetFocus(HWND, HWND hwnd) {
  Window* target = hwnd ? window_of(hwnd) : nullptr;
  if (hwnd && (!target || target == desktop())) return FALSE;
  return change_focus(target, 0, true);
}

PM_API BOOL WinFocusChange(HWND, HWND hwnd, ULONG options) {
  Window* target = hwnd ? window_of(hwnd) : nullptr;
  if (hwnd && (!target || target == desktop())) return FALSE;
  return change_focus(target, options, true);
}

PM_API HWND WinQueryFocus(HWND) { return window_of(g_input.focus) ? g_input.focus : 0; }

// Activates by moving the focus, from which change_focus derives the active window. The top-level
// window is asked first which window should have it; an answer outside it falls back to the
// remembered focus, then to the top-level window itself.
PM_API BOOL WinSetActiveWindow(HWND, HWND hwnd) {
  Window* window = window_of(hwnd);
  Window* top = window ? top_level_of(window) : nullptr;
  if (!top) return FALSE;
  const HWND top_handle = top->handle;
  const HWND chosen =
      HWNDFROMMP(send(top, WM_QUERYFOCUSCHAIN, MPFROMSHORT(QFC_SELECTACTIVE), MPFROMHWND(top_handle)));
  Window* target = window_of(chosen);
  if (!target || !inside(target, top)) target = window_of(top->focus_memory);
  if (!target || !inside(target, top)) target = window_of(top_handle);
  return target && change_focus(target, 0, true);
}

PM_API HWND WinQueryActiveWindow(HWND) { return window_of(g_input.active) ? g_input.active : 0; }

PM_API BOOL WinSetCapture(HWND, HWND hwnd) {
  if (!hwnd) {
    if (g_input.capture && display()) display()->ungrab_pointer();
    g_input.capture = 0;
    return TRUE;
  }
  Window* window = window_of(hwnd);
  Window* top = window ? top_level_of(window) : nullptr;
  if (!top) return FALSE;
  // The display's grab comes before the capture is recorded, so a refused grab leaves the earlier
  // capture handle as it was. Without a display or a surface the capture is recorded with no grab.
  if (top->surface && display() && !display()->grab_pointer(top->surface)) return FALSE;
  g_input.capture = window->handle;
  return TRUE;
}

PM_API HWND WinQueryCapture(HWND) { return window_of(g_input.capture) ? g_input.capture : 0; }

}  // extern "C"
