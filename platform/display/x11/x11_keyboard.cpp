// Keys on X11, through xkbcommon: keysyms and text in the server's current keymap, dead keys and compose.
// The XKB protocol header names a field 'explicit', which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/display/x11/x11_display.h"

namespace pm {
namespace {

// Passed to the server both as the parts to change and as the parts to watch. A change in one of
// them arrives as a MapNotify, on which on_xkb reloads the keymap.
constexpr uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                               XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                               XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                               XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
// Base, latched and locked, for modifiers and for groups: the six values that on_xkb hands to
// xkb_state_update_mask. A part left out here could change without key_state_ following it.
constexpr uint16_t kStateParts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                                 XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                                 XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// The locale whose compose table applies; the C locale has none of its own, so it takes C.UTF-8's.
const char* compose_locale() {
  // LC_ALL outranks LC_CTYPE, which outranks LANG. A variable set to nothing counts as unset: with
  // LC_ALL empty and LANG=de_DE.UTF-8 the answer is de_DE.UTF-8.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(name);
    if (value && *value) {
      const std::string_view locale = value;
      return locale == "C" || locale == "POSIX" ? "C.UTF-8" : value;
    }
  }
  return "C.UTF-8";
}

void copy_text(char (&to)[16], const char* from) {
  const size_t length = strlen(from);
  // Text that does not fit is dropped whole, since cutting it could split a UTF-8 character. 15
  // bytes and the final zero fit; 16 bytes leave the target as it was.
  if (length >= sizeof to) return;
  memcpy(to, from, length + 1);
}

// Typed text holds no control characters: Ctrl+letter is told by its keysym and modifiers.
bool is_control(const char* text) {
  for (; *text; ++text) {
    // Where char is signed, the bytes of a UTF-8 character are negative and would pass for control
    // characters: 0xC3 would be -61, below 0x20.
    const auto byte = static_cast<unsigned char>(*text);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

bool X11Display::keyboard_open() {
  if (!xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkb_event_base_,
                                   nullptr)) {
    return false;
  }
  keyboard_device_ = xkb_x11_get_core_keyboard_device_id(connection_);
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  // The device id is -1 when the server names no core keyboard.
  if (keyboard_device_ < 0 || !xkb_) return false;

  // NewKeyboardNotify and StateNotify are narrowed by these details, MapNotify by the two
  // kMapParts arguments of the call.
  xcb_xkb_select_events_details_t details = {};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.affectState = kStateParts;
  details.stateDetails = kStateParts;
  const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  xcb_xkb_select_events_aux(connection_, static_cast<xcb_xkb_device_spec_t>(keyboard_device_), events, 0, 0,
                            kMapParts, kMapParts, &details);
  // Auto-repeat as presses without releases between them, so that a repeat can be told from a new press.
  xcb_discard_reply(
      connection_, xcb_xkb_per_client_flags(connection_, static_cast<xcb_xkb_device_spec_t>(keyboard_device_),
                                            XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                            XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                       .sequence);
  // Loaded after the events are selected, so a keymap change during the load is still announced
  // and leads to another reload.
  keyboard_reload();
  return keymap_ != nullptr;
}

// The compose table takes milliseconds to read, so it waits for the first key.
void X11Display::compose_open() {
  // Set before the attempt, so that a failure is not repeated at each key press. Without a table
  // compose_ is not made, and on_key takes its text straight from the keymap.
  compose_tried_ = true;
  compose_table_ = xkb_compose_table_new_from_locale(xkb_, compose_locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (!compose_table_) {
    compose_table_ = xkb_compose_table_new_from_locale(xkb_, "C.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
  }
  if (compose_table_) compose_ = xkb_compose_state_new(compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
}

void X11Display::keyboard_close() {
  // The unref functions of xkbcommon accept null, so a part that was never made needs no test.
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(compose_table_);
  xkb_state_unref(key_state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(xkb_);
}

// The keymap changes under us when someone runs setxkbmap; a failed reload keeps the old one.
void X11Display::keyboard_reload() {
  xkb_keymap* keymap =
      xkb_x11_keymap_new_from_device(xkb_, connection_, keyboard_device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return;
  // The new state starts from the server's present modifiers and group, so a Caps Lock already on
  // survives the reload.
  xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, keyboard_device_);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  // Keymap and state are replaced together, and only once both exist: a state works only with the
  // keymap it was made from.
  xkb_state_unref(key_state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  key_state_ = state;
}

void X11Display::on_xkb(const xcb_generic_event_t* event) {
  // All XKB events share one event code; the second byte tells them apart.
  const uint8_t xkb_type = reinterpret_cast<const uint8_t*>(event)[1];
  switch (xkb_type) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
      auto* notify = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
      if (notify->deviceID == keyboard_device_ && (notify->changed & XCB_XKB_NKN_DETAIL_KEYCODES))
        keyboard_reload();
      return;
    }
    case XCB_XKB_MAP_NOTIFY: {
      auto* notify = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event);
      if (notify->deviceID == keyboard_device_) keyboard_reload();
      return;
    }
    case XCB_XKB_STATE_NOTIFY: {
      auto* notify = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
      if (notify->deviceID == keyboard_device_ && key_state_) {
        // key_state_ follows the server's own numbers. on_key therefore doesn't feed it key
        // presses, which would count modifiers twice.
        xkb_state_update_mask(key_state_, notify->baseMods, notify->latchedMods, notify->lockedMods,
                              static_cast<xkb_layout_index_t>(notify->baseGroup),
                              static_cast<xkb_layout_index_t>(notify->latchedGroup), notify->lockedGroup);
      }
      return;
    }
    default:
      return;
  }
}

void X11Display::on_key(const xcb_key_press_event_t* event, bool press) {
  if (!find(event->event) || !key_state_) return;
  const xkb_keycode_t code = event->detail;
  Event out;
  out.type = press ? EventType::kKeyPress : EventType::kKeyRelease;
  out.surface = event->event;
  out.x = event->event_x;
  out.y = event->event_y;
  out.root_x = event->root_x;
  out.root_y = event->root_y;
  out.modifiers = 0;
  // X reports the modifiers as they were just before the event: the press of Shift itself comes
  // without kShift, its release with it.
  if (event->state & XCB_MOD_MASK_SHIFT) out.modifiers |= kShift;
  if (event->state & XCB_MOD_MASK_CONTROL) out.modifiers |= kCtrl;
  if (event->state & XCB_MOD_MASK_1) out.modifiers |= kAlt;
  out.time = local_time(event->time);
  out.keycode = code;
  // With detectable auto-repeat a held key sends press, press, release, which gives repeat false,
  // true, false. The old value must be read before the next line overwrites it.
  out.repeat = press && keys_down_[code & 0xFF];
  keys_down_[code & 0xFF] = press;
  out.keysym = xkb_state_key_get_one_sym(key_state_, code);

  // Ctrl+letter is the Latin letter of the key, whatever the layout: a Russian Ctrl+C copies too.
  if ((out.modifiers & kCtrl) && out.keysym > 0x7F) {
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, code);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
      const xkb_keysym_t* syms = nullptr;
      if (xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &syms) == 1 &&
          ((syms[0] >= 'a' && syms[0] <= 'z') || (syms[0] >= 'A' && syms[0] <= 'Z'))) {
        out.keysym = syms[0];
        break;
      }
    }
  }

  if (press) {
    if (!compose_tried_) compose_open();
    char text[64] = {};
    bool composing = false;
    // Shortcuts are not fed, so they neither extend nor cancel a sequence already begun. Modifier
    // keys are ignored by the feed, so Shift may be pressed between a dead key and its letter.
    if (compose_ && !(out.modifiers & (kCtrl | kAlt)) &&
        xkb_compose_state_feed(compose_, out.keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
      switch (xkb_compose_state_get_status(compose_)) {
        case XKB_COMPOSE_COMPOSING:
          // The event still goes out with the dead key's keysym, but without text.
          composing = true;
          break;
        case XKB_COMPOSE_COMPOSED:
          composing = true;
          // Dead acute and then e give the text "é" and the keysym eacute in place of those of the
          // e key. The reset comes last, as it discards both results.
          xkb_compose_state_get_utf8(compose_, text, sizeof text);
          out.keysym = xkb_compose_state_get_one_sym(compose_);
          xkb_compose_state_reset(compose_);
          break;
        case XKB_COMPOSE_CANCELLED:
          // The key that breaks a sequence is used up by it and gives no text.
          composing = true;
          xkb_compose_state_reset(compose_);
          break;
        case XKB_COMPOSE_NOTHING:
          break;
      }
    }
    if (!composing) xkb_state_key_get_utf8(key_state_, code, text, sizeof text);
    // With Ctrl held, xkbcommon turns letters into control codes: Ctrl+C gives 0x03, which is
    // dropped here.
    if (!is_control(text)) copy_text(out.text, text);
  }
  post(out);
}

}  // namespace pm
