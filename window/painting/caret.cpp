// The caret: every window has one of its own, while PM has a single text cursor per queue. The caret
// of the window with the focus is mirrored onto that cursor, hidden while drawing and brought back
// after every event.
#include "window/painting/caret.h"

#include <cstring>

#include "window/dialogs/fatal_exit.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/scr.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

// The PM cursor, process-wide. saved is the caret as it was when the cursor was made; its visible
// field is the cursor's shown state. GUI thread.
struct CursorState {
  HWND owner;
  CARET saved;
};

CursorState g_cursor;

// A window that goes takes its cursor with it: the next window that gets its address or handle must
// not be taken for the owner.
void forget_record(WINDOW record) {
  if (g_cursor.owner && record->client == g_cursor.owner) g_cursor = {};
}
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_record), true);

bool same(const CARET& a, const CARET& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void pm_caret_create(WINDOW window, CARET* caret) {
  g_cursor.owner = window->client;
  const int32_t cy = caret->height ? caret->height : caret->line_height;
  const int32_t y = caret->height ? caret->v : caret->v + caret->baseline_offset;
  WinCreateCursor(window->client, caret->h, pm_win_height(window) - y - 1, caret->width, cy, CURSOR_FLASH,
                  nullptr);
  caret->created = TRUE;
  g_cursor.saved = *caret;
  g_cursor.saved.visible = FALSE;
}

void pm_caret_show(WINDOW window, CARET* caret) {
  if (!caret->created) pm_caret_create(window, caret);
  WinShowCursor(window->client, caret->visible);
  g_cursor.saved.visible = caret->visible;
}

void pm_caret_destroy(CARET* caret) {
  if (g_cursor.owner) WinDestroyCursor(g_cursor.owner);
  caret->created = FALSE;
  g_cursor.saved.created = FALSE;
  g_cursor.saved.visible = FALSE;
  g_cursor.owner = 0;
}

BOOLEAN sync_hidden(WINDOW window, CARET* caret, bool force) {
  if (!caret->created) return FALSE;
  if (force) {
    pm_caret_destroy(caret);
    return TRUE;
  }
  if (g_cursor.saved.visible) {
    pm_caret_show(window, caret);
    return TRUE;
  }
  return FALSE;
}

BOOLEAN sync_visible(WINDOW window, CARET* caret, bool force) {
  const CARET& s = g_cursor.saved;
  BOOLEAN changed = FALSE;
  const bool moved = caret->h != s.h || caret->v != s.v;
  const bool sized = caret->width != s.width || caret->height != s.height;
  const bool font_changed = caret->height == 0 && (caret->baseline_offset != s.baseline_offset ||
                                                   caret->line_height != s.line_height);
  if (force || moved || sized || font_changed) {
    pm_caret_create(window, caret);
    changed = TRUE;
  }
  if (force || caret->visible != g_cursor.saved.visible) {
    pm_caret_show(window, caret);
    changed = TRUE;
  }
  return changed;
}

CARET* caret_of(WINDOW window) { return zemk_vobj_is_valid(window) ? pm_obj_get_caret(window) : nullptr; }

// The caret of a window handed in by the application: anything else is a fatal report, and the call
// changes nothing.
CARET* checked_caret(WINDOW window) {
  return pm_obj_require_kind(window, WK_MASK_WINDOW) ? pm_obj_get_caret(window) : nullptr;
}

}  // namespace

BOOLEAN pm_caret_sync(WINDOW window, BOOLEAN force) {
  CARET* caret = caret_of(window);
  if (!caret) return FALSE;
  if (window != zemk_scr_get_focus_vobj()) {
    if (caret->created) {
      caret->created = FALSE;
      g_cursor = {};
    }
    return FALSE;
  }
  bool forced = force != FALSE;
  if (g_cursor.owner != window->client)
    forced = true;
  else if (!forced && same(*caret, g_cursor.saved))
    return FALSE;
  return caret->visible ? sync_visible(window, caret, forced) : sync_hidden(window, caret, forced);
}

void pm_caret_focus_gained(WINDOW window) {
  CARET* caret = caret_of(window);
  if (caret && caret->visible) pm_caret_sync(window, TRUE);
}

void pm_caret_focus_lost(WINDOW window) {
  CARET* caret = caret_of(window);
  if (caret && caret->created && g_cursor.owner == window->client) pm_caret_destroy(caret);
}

void pm_caret_resync() {
  if (pm_fatal_exit_in_progress() || !g_cursor.owner || !WinIsWindow(0, g_cursor.owner)) return;
  WINDOW record = pm_obj_from_hwnd(g_cursor.owner);
  CARET* caret = caret_of(record);
  if (!caret || !caret->visible) return;
  if (!g_cursor.saved.visible || !g_cursor.saved.created) pm_caret_sync(record, FALSE);
}

void pm_caret_hide_for_drawing(WINDOW window) {
  if (!g_cursor.owner || !g_cursor.saved.visible || g_cursor.owner != window->client) return;
  WinShowCursor(g_cursor.owner, FALSE);
  g_cursor.saved.visible = FALSE;
}

extern "C" {

ZEM_API BOOLEAN zemk_win_set_caret_visible(WINDOW window, BOOLEAN visible) {
  CARET* caret = checked_caret(window);
  if (!caret) return FALSE;
  caret->visible = visible ? TRUE : FALSE;
  if (caret->visible) {
    int32_t leading = 0, ascent = 0, descent = 0;
    zemk_font_get_metrics(zemk_dwin_get_font(window, FALSE), &leading, &ascent, &descent);
    caret->baseline_offset = static_cast<int16_t>(descent - 1);
    caret->line_height = static_cast<int16_t>(leading + ascent + descent);
  }
  return pm_caret_sync(window, FALSE);
}

ZEM_API BOOLEAN zemk_win_set_caret_pos(WINDOW window, ZEM_POINT where) {
  CARET* caret = checked_caret(window);
  if (!caret) return FALSE;
  caret->h = where.h;
  caret->v = where.v;
  return pm_caret_sync(window, FALSE);
}

ZEM_API BOOLEAN zemk_win_set_caret_size(WINDOW window, int16_t width, int16_t height) {
  CARET* caret = checked_caret(window);
  if (!caret) return FALSE;
  caret->width = width;
  caret->height = height;
  return pm_caret_sync(window, FALSE);
}

}  // extern "C"
