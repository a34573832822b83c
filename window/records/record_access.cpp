// What every record answers: its fields, its kind, its capabilities, the palette that applies to it,
// the focus top window and the list of windows.
#include "core/base/report.h"
#include "window/records/window_record.h"
#include "zem/palet.h"
#include "zem/scr.h"
#include "zem/slist.h"
#include "zem/vobj.h"

namespace {

using zem::Unit;

constexpr Unit kAnyWin{"panywin"};
constexpr zem::Report kWrongKind = kAnyWin.fatal(0x347595, 569);
constexpr Unit kUtil{"putil"};
constexpr zem::Report kNotDrawable = kUtil.fatal(0x3476F5, 844);

constexpr int kTitleLength = 200;

// Capability masks of zemv_vobj_has_func, by WIN_TYPE from W_NONE to WC_ICON.
constexpr uint32_t kCapabilities[WC_ICON + 1] = {
    0,     // W_NONE
    0xF2,  // W_DOC
    0xF2,  // W_PLAIN
    0xF2,  // W_DBL
    0x02,  // W_PRINT
    0x60,  // W_TASK
    0x20,  // W_SCREEN
    0xB2,  // W_NO_BORDER
    0x02,  // W_PIXMAP
    0x10,  // WD_MODAL
    0x10,  // WD_MODELESS
    0,     // WC_PUSHBUTTON
    0,     // WC_RADIOBUTTON
    0,     // WC_CHECKBOX
    0x04,  // WC_HSCROLL
    0x04,  // WC_VSCROLL
    0,     // WC_EDIT
    0,     // WC_TEXT
    0x08,  // WC_LBOX
    0x08,  // WC_LISTEDIT
    0x08,  // WC_LISTBUTTON
    0,     // WC_GROUPBOX
    0,     // WO_TE
    0,     // WC_ICON
};

bool is_task_or_screen(WIN_TYPE type) { return type == W_TASK || type == W_SCREEN; }

// Every window has the drawing tail, the task window of class "task" too, though it is not drawable.
constexpr WIN_KIND kWithDrawingTail = WK_MASK_WINDOW | WK_PRINT | WK_PIXMAP;

// The kind bits tell which struct was allocated, so this test and the next must pass before a
// record is cast down to DrawingRecord or WindowRecord; a dialog or control has neither tail, and
// the cast would read another struct's fields.
bool has_drawing_tail(WINDOW record) { return (record->kind & kWithDrawingTail) != 0; }
bool has_window_tail(WINDOW record) { return (record->kind & WK_MASK_WINDOW) != 0; }

}  // namespace

// Validity is tested first, so the kind of a NULL or unregistered record is never read.
BOOLEAN pm_obj_has_kind(WINDOW record, WIN_KIND mask) {
  return zemk_vobj_is_valid(record) && (record->kind & mask) != 0 ? TRUE : FALSE;
}

BOOLEAN pm_obj_require_kind(WINDOW record, WIN_KIND mask) {
  if (pm_obj_has_kind(record, mask)) return TRUE;
  return zem::fail(kWrongKind);
}

WIN_KIND pm_obj_get_kind(WINDOW record) { return record->kind; }

HWND pm_obj_get_hwnd(WINDOW record) { return record->client; }

// Only a WindowRecord has a frame field; print windows, pixmaps, dialogs and controls fall back to
// their client handle.
HWND pm_obj_get_frame_hwnd(WINDOW record) {
  return has_window_tail(record) ? static_cast<WindowRecord*>(record)->frame : record->client;
}

WINDOW pm_obj_get_top(WINDOW record) { return record ? record->top : nullptr; }

BOOLEAN pm_obj_get_timer_flag(WINDOW record) { return record->timer_running; }

void pm_obj_set_timer_flag(WINDOW record, BOOLEAN running) { record->timer_running = running; }

ZEM_FONT* pm_obj_get_font(WINDOW record) {
  return has_drawing_tail(record) ? static_cast<DrawingRecord*>(record)->font : nullptr;
}

// The menu mask is narrower than the window mask: a WK_CHILD record (0x0040) has the menu field,
// yet gets NULL because 0x003F leaves its bit out.
zem_menu_state* pm_obj_get_menu_rec(WINDOW record) {
  return (record->kind & WK_MASK_MENU) != 0 ? static_cast<WindowRecord*>(record)->menu : nullptr;
}

// The pointer leads into the record itself, so it must not be kept beyond the record's life.
CARET* pm_obj_get_caret(WINDOW record) {
  return has_window_tail(record) ? &static_cast<WindowRecord*>(record)->caret : nullptr;
}

ZEM_PALET* vobj_get_palet(WINDOW record) { return record->palet; }

// Tests the drawable mask rather than the tail: a WK_TASK record (0x0001) has ctools, but 0x10FC
// lacks its bit and the call fails. NULL is caught here, a stale pointer is not.
DRAW_CTOOLS* pm_obj_get_ctools(WINDOW record) {
  if (!record || (record->kind & WK_MASK_DRAWABLE) == 0) return zem::fail(kNotDrawable);
  return &static_cast<DrawingRecord*>(record)->ctools;
}

// The caller receives the list and has to destroy it. The records in it are plain pointers that
// may die before the list does.
SLIST* pm_obj_list_titles(ObjFilter filter, intptr_t data, BOOLEAN with_titles) {
  SLIST* list = zemv_slist_create();
  if (!list) return nullptr;
  char title[kTitleLength] = "";
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  // The cursor has already moved past the record returned here, and the registry lock is free
  // again while its title is fetched.
  while (WINDOW record = pm_obj_iter_next(&cursor, filter, data)) {
    if (with_titles) zemk_vobj_get_title(record, title, kTitleLength);
    // A list that could not take a record is dropped whole, so a caller never sees a partial one.
    if (!zemv_slist_add_sorted(list, title, reinterpret_cast<intptr_t>(record), FALSE, FALSE)) {
      zemv_slist_destroy(list);
      return nullptr;
    }
  }
  return list;
}

extern "C" {

ZEM_API WINDOW zemk_vobj_get_parent(WINDOW object) { return object->parent; }

ZEM_API intptr_t zemk_vobj_get_data(WINDOW object) { return object->data; }

// Gives back the value just stored, not the previous one, as do the setters below; read the old
// value first if it must be restored.
ZEM_API intptr_t zemk_vobj_set_data(WINDOW object, intptr_t data) { return object->data = data; }

// Accepts NULL, which lets the functions below pass a parent without testing it.
ZEM_API WIN_TYPE zemk_vobj_get_type(WINDOW object) { return object ? object->type : W_NONE; }

ZEM_API EVENT_HANDLER zemk_win_get_handler(WINDOW window) { return window->handler; }

ZEM_API EVENT_HANDLER zemk_win_set_handler(WINDOW window, EVENT_HANDLER handler) {
  return window->handler = handler;
}

ZEM_API uint32_t zemk_win_get_event_mask(WINDOW window) { return window->event_mask; }

ZEM_API uint32_t zemk_win_set_event_mask(WINDOW window, uint32_t mask) { return window->event_mask = mask; }

// Storing a palette does not make it apply: zemv_vobj_get_palet reads this field only on top
// windows and pixmaps.
ZEM_API ZEM_PALET* zemk_vobj_set_palet(WINDOW object, ZEM_PALET* palet) { return object->palet = palet; }

ZEM_API BOOLEAN zemk_vobj_is_drawable(WINDOW object) { return pm_obj_has_kind(object, WK_MASK_DRAWABLE); }

ZEM_API BOOLEAN zemk_vobj_is_list(WINDOW object) {
  const WIN_TYPE type = object->type;
  return type == WC_LBOX || type == WC_LISTBUTTON || type == WC_LISTEDIT ? TRUE : FALSE;
}

ZEM_API BOOLEAN zemk_vobj_raise(WINDOW object) {
  const HWND hwnd = has_window_tail(object) ? pm_obj_get_frame_hwnd(object) : object->client;
  // With SWP_ZORDER alone, PM ignores the zero position and size, so only the stacking order
  // changes.
  return WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER) ? TRUE : FALSE;
}

// A W_NO_BORDER window is no top window even directly under the task. NULL, or a document window
// without a parent, gives FALSE through W_NONE.
ZEM_API BOOLEAN zemv_vobj_is_topwin(WINDOW object) {
  const WIN_TYPE type = zemk_vobj_get_type(object);
  if (is_task_or_screen(type)) return TRUE;
  if (type == W_DOC || type == W_PLAIN || type == W_DBL) {
    return is_task_or_screen(zemk_vobj_get_type(object->parent)) ? TRUE : FALSE;
  }
  return FALSE;
}

// The nearest palette that counts wins. For a control in a W_DOC window without a palette, the
// walk skips the control, finds nothing on the window and goes on to the task's palette.
ZEM_API ZEM_PALET* zemv_vobj_get_palet(WINDOW object) {
  for (WINDOW at = object; at; at = at->parent) {
    if (zemv_vobj_is_topwin(at)) {
      if (at->palet) return at->palet;
    } else if (at->type == W_PRINT) {
      // A print window ends the walk with the default palette, whatever its own field or its
      // parents hold.
      return zemv_palet_default();
    } else if (at->type == W_PIXMAP && at->palet) {
      return at->palet;
    }
  }
  return nullptr;
}

ZEM_API BOOLEAN zemv_vobj_has_func(WINDOW object, int32_t n) {
  const WIN_TYPE type = zemk_vobj_get_type(object);
  // Keeps the table index in range, so a new type past WC_ICON answers FALSE until the table and
  // this bound grow.
  if (type < W_NONE || type > WC_ICON) return FALSE;
  // Bit n of the mask is the answer: W_NO_BORDER has 0xB2, so n = 5 gives TRUE and n = 6 FALSE.
  // Masking with 31 keeps the shift defined; n = 33 asks for bit 1.
  return (kCapabilities[type] >> (static_cast<uint32_t>(n) & 31u)) & 1u ? TRUE : FALSE;
}

ZEM_API WINDOW zemv_scr_get_focus_topwin(void) {
  WINDOW p = zemk_scr_get_focus_vobj();
  if (!p) return nullptr;
  while (p->parent && !is_task_or_screen(p->parent->type)) p = p->parent;
  // Only a dialog where the climb ends gives NULL. With the focus in a dialog whose parent is a
  // W_DOC window, the climb goes on and gives that window.
  return p->type == WD_MODAL || p->type == WD_MODELESS ? nullptr : p;
}

// The mask 0x013C admits dialogs and document windows but leaves out the WK_TASK record, child
// windows, controls and print windows.
ZEM_API SLIST* zemk_scr_list_wins(void) {
  return pm_obj_list_titles(pm_obj_filter_kind, WK_MASK_LISTED, TRUE);
}

}  // extern "C"
