// An edit in its window: creation and destruction with their drawing, frame and view, font, which edit
// of a window is active, focus, the target of Edit commands, and the dispatcher of window events.
#include <algorithm>

#include "core/base/report.h"
#include "textedit/operations.h"
#include "textedit/paragraphs.h"
#include "textedit/positions.h"
#include "textedit/view.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/rect.h"
#include "zem/scr.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace zem {
namespace {

// Ties edits to their windows: sets them up on the screen, decides which one is active and sends
// window events to the right edit. An event enters at txc_process_event, which picks edits by the
// slot's window, frame or active flag and locks the record for the work. Bit 0 of the slot flags
// says which edit of a window is active, while TX_STATE_HIDE_SEL in the record says that its
// selection is not shown, as after losing the focus. Keys and commands hide the caret before they
// change anything and show it again at the end.
constexpr Unit kUnit{"vtxc"};
constexpr Report kCreateInvalidFont = kUnit.fatal(0x34FA09, 0);
constexpr Report kCreateNullRect = kUnit.fatal(0x34FA0A, 0);
constexpr Report kDestroyRange = kUnit.fatal(0x34FA0C, 0);
constexpr Report kActivateLock = kUnit.fatal(0x34FA18, 0);
constexpr Report kActivateUnlock = kUnit.fatal(0x34FA19, 0);
constexpr Report kActiveNullWindow = kUnit.fatal(0x34FA1A, 0);
constexpr Report kActiveRange = kUnit.fatal(0x34FA1B, 0);
constexpr Report kActiveLock = kUnit.fatal(0x34FA2C, 0);
constexpr Report kFocusNullEdit = kUnit.fatal(0x34FA2D, 0);
constexpr Report kTargetUnlock = kUnit.fatal(0x34FA30, 0);
constexpr Report kFocusLock = kUnit.fatal(0x34FA00, 0);
constexpr Report kFocusUnlock = kUnit.fatal(0x34FA01, 0);
constexpr Report kKeyLock = kUnit.fatal(0x34FA21, 0);
constexpr Report kKeyUnlock = kUnit.fatal(0x34FA22, 0);
constexpr Report kUpdateLock = kUnit.fatal(0x34FA23, 0);
constexpr Report kUpdateUnlock = kUnit.fatal(0x34FA24, 0);
constexpr Report kCommandLock = kUnit.fatal(0x34FA25, 0);
constexpr Report kCommandUnlock = kUnit.fatal(0x34FA26, 0);

// The slots of win in table order.
template <class Visit>
void for_each_slot_of(WINDOW win, Visit visit) {
  // The slot is copied and the table unlocked before each visit, so the visitor is free to lock
  // edits itself. The count is read once, so slots added meanwhile are not visited. A visitor that
  // returns false ends the walk.
  const int32_t count = tx_globals()->slot_count;
  for (int32_t i = 0; i < count; ++i) {
    TX_SLOT* table = txc_table_lock();
    const TX_SLOT slot = table ? table[i] : TX_SLOT{};
    txc_table_unlock();
    if (slot.record && slot.win == win && !visit(static_cast<TX_HANDLE>(i), slot)) return;
  }
}

void set_slot_flags(WINDOW win, TX_HANDLE h) {
  TX_SLOT* table = txc_table_lock();
  for (int32_t i = 0; table && i < tx_globals()->slot_count; ++i) {
    // The whole window is rewritten in one pass, so at most one of its edits has the bit, whatever
    // was set before.
    if (table[i].win == win) table[i].slot_flags = i == h ? 1 : 0;
  }
  txc_table_unlock();
}

// The range test relies on the order of the WC_ values from WC_PUSHBUTTON to WC_GROUPBOX.
bool is_control(WIN_TYPE type) { return (type >= WC_PUSHBUTTON && type <= WC_GROUPBOX) || type == WC_ICON; }

// The handle must be in range; the caller checks that first.
bool held_by_operation(TX_HANDLE h) {
  TX_SLOT* table = txc_table_lock();
  const bool held = table && table[h].record_ptr && table[h].lock_count > 0;
  txc_table_unlock();
  return held;
}

void on_key(WINDOW win, const EVENT* ev) {
  const TX_HANDLE h = txc_find_active(win);
  // The lock lasts through the key's handling, so if the edit is destroyed meanwhile the record
  // stays valid until the scope ends.
  const EditLock e(h, kKeyLock, &kKeyUnlock);
  if (!e) return;
  txv_hide_caret(e.get());
  txm_handle_key(e.get(), ev->data.key.ch, ev->data.key.shift);
  txv_show_caret(e.get(), TRUE);
}

BOOLEAN on_command(WINDOW win, int16_t tag) {
  const TX_HANDLE h = txc_find_command_target(win);
  // FALSE leaves the command to others. Once a target is found the command counts as handled, even
  // if the edit cannot be locked.
  if (h < 0) return FALSE;
  const EditLock e(h, kCommandLock, &kCommandUnlock);
  if (!e) return TRUE;
  // Drawing still owed to the window is done first, before the command changes the text.
  txv_flush_update(e.get());
  txv_hide_caret(e.get());
  switch (tag) {
    case kEditCut:
      txm_cut(e.get());
      break;
    case kEditCopy:
      txm_copy(e.get());
      break;
    case kEditPaste:
      txm_paste(e.get());
      break;
    default:
      // The dispatcher lets through only tags from kEditCut to kEditClear; those without a case
      // above, kEditClear among them, act as key 127 without shift.
      txm_handle_key(e.get(), 127, FALSE);
      break;
  }
  // Also after a command that changed nothing, the caret comes back.
  txv_show_caret(e.get(), TRUE);
  return TRUE;
}

}  // namespace

// A positive n grows each side and a negative one shrinks it: top 10 and bottom 50 become 9 and 51
// for 1, and 14 and 46 for -4.
ZEM_RECT txc_rect_inflate(ZEM_RECT r, int16_t n) {
  return ZEM_RECT{static_cast<int16_t>(r.top - n), static_cast<int16_t>(r.left - n),
                  static_cast<int16_t>(r.bottom + n), static_cast<int16_t>(r.right + n)};
}

void txc_set_view(TX_EDIT* e, const ZEM_RECT* view) {
  e->view = *view;
  if (e->line_height > 0) {
    // The view is cut to whole lines, less the lead of the last one. A height of 100 with lines of
    // 16, ascent 12 and descent 3 gives 6 lines and a lead of 1, so the bottom is top + 95.
    const int32_t n = (view->bottom - view->top) / e->line_height;
    const int32_t lead = e->line_height - e->ascent - e->descent;
    e->view.bottom = static_cast<int16_t>(view->top + n * e->line_height - lead);
  }
  TX_SLOT* table = txc_table_lock();
  // The slot keeps its own copy of the frame, which hit tests and updates read without locking the
  // record.
  if (table) table[e->handle].frame = e->frame;
  txc_table_unlock();
}

void txc_move(TX_EDIT* e, const ZEM_RECT* rect) {
  // Without a rectangle the frame stays, and the view is worked out again from it.
  if (rect) e->frame = *rect;
  ZEM_RECT view = e->frame;
  // A border takes 4 pixels on each side between frame and view.
  if (e->attrib & TX_ATTR_BORDER) view = txc_rect_inflate(view, -4);
  txc_set_view(e, &view);
  if (txc_is_active(e)) txv_show_caret(e, FALSE);
}

void txc_set_font(TX_EDIT* e, const ZEM_FONT* font) {
  // The highlight is taken off while the old font's measures still apply.
  txv_update_highlight(e, FALSE);
  txv_restore_tools();
  zemv_font_copy(e->font, font,
                 FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA);
  zemv_font_set_win(e->font, e->win);
  // No edit's tools count as applied now, so the call below cannot take the old font for current.
  // The window needs the new font before its text is measured.
  tx_globals()->tools_edit = -1;
  txv_apply_tools(e);
  int32_t lead = 0, ascent = 0, descent = 0;
  zemk_font_get_metrics(e->font, &lead, &ascent, &descent);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The mean width of the 52 letters, rounded to the nearest pixel with halves going down: 338
  // gives 6, and 339 gives 7.
  const int32_t width = (zemk_dwin_get_text_width(e->win, kAlphabet, 52) + 25) / 52;
  e->avg_width = static_cast<uint16_t>(std::max(width, 1));
  e->ascent = static_cast<int16_t>(ascent);
  e->descent = static_cast<int16_t>(descent);
  // At least 1, so that txc_set_view has a line height to divide by.
  e->line_height = static_cast<uint16_t>(std::max(lead + ascent + descent, 1));
}

TX_HANDLE txc_create(WINDOW win, const ZEM_RECT* rect, uint16_t attrib, ZEM_FONT* font, int32_t margin,
                     uint16_t limit, int32_t cid, intptr_t app_data) {
  // A NULL window skips both checks and goes on to txc_create_record, which reports it.
  if (win && !zemv_font_is_valid(font)) {
    report(kCreateInvalidFont);
    return -1;
  }
  if (win && !rect) {
    report(kCreateNullRect);
    return -1;
  }
  const TX_HANDLE h = txc_create_record(win, attrib, margin, limit, cid, app_data);
  if (h < 0) return -1;
  TX_EDIT* e = txc_lock(h);
  if (!e) return -1;
  e->font = zemv_font_create();
  if (!e->font) {
    // The lock must go first: txc_free_edit would only mark a locked edit, not free it.
    txc_unlock(h);
    txc_free_edit(h);
    return -1;
  }
  // The font comes before the move, because the view is cut to the line height that the font sets.
  txc_set_font(e, font);
  txc_move(e, rect);
  // One pixel more on each side than the frame is redrawn.
  const ZEM_RECT grown = txc_rect_inflate(e->frame, 1);
  zemk_dwin_invalidate_rect(win, &grown);
  txc_set_active_in_window(win, h, FALSE);
  txv_show_caret(e, FALSE);
  txc_unlock(h);
  txc_update_edit_menu(win, nullptr, TRUE);
  return h;
}

BOOLEAN txc_destroy(TX_HANDLE h) {
  if (h < 0 || h >= tx_globals()->slot_count) return fail(kDestroyRange);
  if (!txc_slot_in_use(h)) return FALSE;
  // An edit in use is only marked here; the last unlock invalidates its area and frees it.
  if (held_by_operation(h)) return txc_free_edit(h);
  TX_EDIT* e = txc_lock(h);
  if (!e) return FALSE;
  const WINDOW win = e->win;
  txv_hide_caret(e);
  // If the text cannot be cleared, the edit stays in being and the caller gets FALSE.
  if (!txm_clear(e)) {
    txc_unlock(h);
    return FALSE;
  }
  txv_restore_tools();
  const ZEM_RECT grown = txc_rect_inflate(e->frame, 1);
  if (zemk_vobj_is_valid(win)) zemk_dwin_invalidate_rect(win, &grown);
  e->attrib |= TX_ATTR_DENY_PASTE;
  // The menu follows the window's active edit, which need not be this one.
  txc_update_edit_menu(win, nullptr, TRUE);
  // With the count back at zero, txc_free_edit frees the edit now instead of marking it.
  txc_unlock(h);
  return txc_free_edit(h);
}

void txc_set_active_in_window(WINDOW win, TX_HANDLE h, BOOLEAN hide) {
  if (!win) {
    report(kActiveNullWindow);
    return;
  }
  if (h < 0 || h >= tx_globals()->slot_count) {
    report(kActiveRange);
    return;
  }
  // Already active: the highlight is left alone and just the menu is brought up to date.
  if (txc_find_active(win) == h) {
    txc_update_edit_menu(win, nullptr, TRUE);
    return;
  }
  for_each_slot_of(win, [&](TX_HANDLE i, const TX_SLOT& slot) {
    const bool becomes = i == h;
    const bool was = (slot.slot_flags & 1) != 0;
    // Only edits whose flag changes are locked. With three edits and the active one going from 0
    // to 2, edit 1 is passed over.
    if (becomes == was) return true;
    TX_EDIT* e = txc_lock(i);
    if (!e) {
      report(kActiveLock);
      return true;
    }
    if (becomes && hide) {
      e->state |= TX_STATE_HIDE_SEL;
    } else if (e->state & TX_STATE_HIDE_SEL) {
      // For the edit that stops being active, the bit means that txc_focus_change has already
      // taken its highlight off, so there is nothing to undraw.
      e->state &= static_cast<uint16_t>(~TX_STATE_HIDE_SEL);
    } else {
      txv_update_highlight(e, becomes ? TRUE : FALSE);
    }
    txc_unlock(i);
    return true;
  });
  // The flags are written after the walk, which needs the old ones to tell who was active.
  set_slot_flags(win, h);
  txc_update_edit_menu(win, nullptr, TRUE);
}

void txc_activate(TX_HANDLE h) {
  TX_EDIT* e = txc_lock(h);
  if (!e) {
    report(kActivateLock);
    return;
  }
  // The caret is hidden before the focus moves and shown again when the edit is active. The lock
  // is held throughout, so e stays valid whatever the focus change sets off.
  zemk_win_set_caret_visible(e->win, FALSE);
  zemk_scr_set_focus_vobj(e->win);
  txc_set_active_in_window(e->win, h, FALSE);
  txv_show_caret(e, FALSE);
  if (!txc_unlock(h)) report(kActivateUnlock);
}

void txc_focus_change(TX_EDIT* e, BOOLEAN active) {
  if (!e) {
    report(kFocusNullEdit);
    return;
  }
  // The state bit makes repeated focus events harmless, as a second gain or loss finds nothing to
  // change. It is clear during both highlight calls: cleared before drawing, set after removing.
  if (active && (e->state & TX_STATE_HIDE_SEL)) {
    e->state &= static_cast<uint16_t>(~TX_STATE_HIDE_SEL);
    txv_update_highlight(e, TRUE);
  } else if (!active && !(e->state & TX_STATE_HIDE_SEL)) {
    txv_update_highlight(e, FALSE);
    e->state |= TX_STATE_HIDE_SEL;
  }
}

WINDOW txc_menu_window(WINDOW w) {
  const auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));
  const auto screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));
  // Climbs until the next parent is the task window, the screen window or none, and returns the
  // window reached. A window already at that level returns itself.
  for (WINDOW parent = zemk_vobj_get_parent(w); parent && parent != task && parent != screen;
       parent = zemk_vobj_get_parent(w)) {
    w = parent;
  }
  return w;
}

TX_HANDLE txc_find_command_target(WINDOW win) {
  if (!tx_globals()->table) return -1;
  WINDOW focus = zemk_scr_get_focus_vobj();
  if (!focus) return -1;
  // When a control has the focus, the edits looked at are those of its parent.
  if (is_control(zemk_vobj_get_type(focus))) focus = zemk_vobj_get_parent(focus);
  TX_HANDLE found = -1;
  for_each_slot_of(focus, [&](TX_HANDLE i, const TX_SLOT& slot) {
    if (!(slot.slot_flags & 1)) return true;
    TX_EDIT* e = txc_lock(i);
    if (!e) return true;
    bool ancestor = false;
    // The climb starts at the edit's own window, so win qualifies as that window or as one that
    // contains it.
    for (WINDOW w = e->win; w && !ancestor; w = zemk_vobj_get_parent(w)) ancestor = w == win;
    const bool qualifies = !(e->state & TX_STATE_HIDE_SEL) && ancestor;
    if (!txc_unlock(i)) report(kTargetUnlock);
    if (qualifies) found = i;
    // The walk ends at the first edit that qualifies; one with a hidden selection does not.
    return !qualifies;
  });
  return found;
}

// TRUE means that the event was used up here. Destroy, focus and update events return FALSE even
// after work was done, so the window still handles them itself.
BOOLEAN txc_process_event(WINDOW win, EVENT* ev) {
  if (!tx_globals()->table || !ev) return FALSE;
  switch (ev->type) {
    case E_DESTROY:
      txc_destroy_window_edits(win);
      return FALSE;
    case E_FOCUS: {
      const TX_HANDLE h = txc_find_active(win);
      if (h < 0) return FALSE;
      const EditLock e(h, kFocusLock, &kFocusUnlock);
      if (!e) return FALSE;
      txc_focus_change(e.get(), ev->data.focus.gained);
      if (ev->data.focus.gained) txc_update_edit_menu(win, e.get(), TRUE);
      return FALSE;
    }
    case E_UPDATE:
      for_each_slot_of(win, [&](TX_HANDLE i, const TX_SLOT& slot) {
        // The slot's frame tells whether the edit needs drawing, so untouched edits are not
        // locked.
        if (!zemk_dwin_is_update_needed(win, &slot.frame)) return true;
        const EditLock e(i, kUpdateLock, &kUpdateUnlock);
        if (e) txv_draw(e.get(), TRUE);
        return true;
      });
      return FALSE;
    case E_MOUSE_DOWN:
    case E_MOUSE_DBL:
      return txc_mouse_press(win, ev);
    case E_MOUSE_MOVE:
      return txc_mouse_move(ev);
    case E_MOUSE_UP:
      return txc_mouse_release();
    case E_CHAR:
      // Tested before on_key, whose lock would report a missing edit as an error.
      if (txc_find_active(win) < 0) return FALSE;
      on_key(win, ev);
      return TRUE;
    case E_COMMAND:
      // The comparison relies on the Edit tags being in one run from kEditCut to kEditClear.
      if (ev->data.command.tag < kEditCut || ev->data.command.tag > kEditClear) return FALSE;
      return on_command(win, ev->data.command.tag);
    default:
      return FALSE;
  }
}

}  // namespace zem
