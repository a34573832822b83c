// Window records: one zero-filled record for every object that the interface addresses as a WINDOW
// (windows, dialogs, controls, frame scroll bars, pixmaps, print windows, the screen, the pseudo task
// object and the utility window), its kind bits, and the process-wide registry of every live record.
//
// The registry takes a lock of its own, so the print thread may register and unregister its print
// window and ask about handles while the GUI thread works; everything else about a record belongs to
// the GUI thread.
#pragma once

#include <cstdint>

#include "pm/base.h"
#include "pm/shell.h"
#include "pm/win.h"
#include "zem/base.h"
#include "zem/dwin.h"
#include "zem/print.h"
#include "zem/win.h"

// The kind of a record: exactly one bit.
typedef uint16_t WIN_KIND;

constexpr WIN_KIND WK_TASK = 0x0001;
constexpr WIN_KIND WK_DRAWTASK = 0x0004;
constexpr WIN_KIND WK_DETDOC = 0x0008;
constexpr WIN_KIND WK_DOC = 0x0010;
constexpr WIN_KIND WK_CHILD = 0x0040;
constexpr WIN_KIND WK_PRINT = 0x0080;
constexpr WIN_KIND WK_DIALOG = 0x0100;
constexpr WIN_KIND WK_CONTROL = 0x0200;
constexpr WIN_KIND WK_SCREEN = 0x0400;
constexpr WIN_KIND WK_NOTASK = 0x0800;
constexpr WIN_KIND WK_PIXMAP = 0x1000;
constexpr WIN_KIND WK_UTILITY = 0x2000;
constexpr WIN_KIND WK_FRAMESBAR = 0x4000;

constexpr WIN_KIND WK_MASK_TOPLEVEL = 0x000F;
constexpr WIN_KIND WK_MASK_MENU = 0x003F;
constexpr WIN_KIND WK_MASK_WINDOW = 0x007F;
constexpr WIN_KIND WK_MASK_WINDOW_DIALOG = 0x017F;
constexpr WIN_KIND WK_MASK_OWN_TOP = 0x0D3F;
constexpr WIN_KIND WK_MASK_DRAWABLE = 0x10FC;
constexpr WIN_KIND WK_MASK_LISTED = 0x013C;

// The life of a record's PM window.
constexpr int32_t WIN_STATE_CREATING = 1;
constexpr int32_t WIN_STATE_ALIVE = 2;
constexpr int32_t WIN_STATE_DYING = 3;

struct zem_menu_state;

// The caret of a window, in toolkit pixels.
struct CARET {
  int16_t h;
  int16_t v;
  int16_t height;
  int16_t width;
  int16_t visible;
  int16_t created;
  int16_t baseline_offset;
  int16_t line_height;
};

// The head that every record has. Kinds that need more allocate one of the records below.
struct zem_window {
  WIN_KIND kind;
  WIN_TYPE type;
  HWND client;    // the client window; the own PM window of controls and dialogs; 0 for pixmaps
  HPS draw_ps;    // while the record is the drawing target or is being painted
  HPS record_ps;  // kept aside while a picture records during a paint, or on a print window
  HDC dc;         // belongs to draw_ps
  BOOLEAN recording;
  HBITMAP bitmap;
  int32_t pixmap_type;
  BOOLEAN in_paint;
  RECTL update_rect;  // PM coordinates
  RECTL page_viewport;
  ZEM_RECT clip;
  int16_t pen_v;
  int16_t pen_h;
  ZEM_PALET* palet;  // no reference counted
  WINDOW parent;
  intptr_t data;
  EVENT_HANDLER handler;
  uint32_t event_mask;
  int32_t state;
  WINDOW top;
  // Registry links, owned by the registry.
  WINDOW next;
  WINDOW prev;
  WINDOW hash_next;
  uint32_t serial;  // a new number each time a record is registered
  BOOLEAN timer_running;
  int32_t font_res_x;
  int32_t font_res_y;
};

// Pixmaps, windows and print windows.
struct DrawingRecord : zem_window {
  DRAW_CTOOLS ctools;
  ZEM_FONT* font;
};

// Task, drawtask, detdoc, doc and child windows.
struct WindowRecord : DrawingRecord {
  int32_t client_height;  // -1 until measured
  HWND frame;
  zem_menu_state* menu;
  HPOINTER pointer;
  int16_t cursor_id;
  CARET caret;
  HSWITCH switch_entry;
  SWCNTRL switch_control;
};

// Print windows.
struct PrintWindowRecord : DrawingRecord {
  ZEM_RECT page;
  PRINT_RECORD print_record;
};

// Dialogs.
struct DialogRecord : zem_window {
  HWND focus_before;
  SLIST* disabled;
  int32_t resource_id;  // 0 for a dialog made from a template
};

// Controls and frame scroll bars.
struct ControlRecord : zem_window {
  int32_t origin;  // 0 frame scroll bar, 1 child of a resource dialog, 2 made by the library
  PFNWP old_proc;
  union {
    HWND inner;  // the combo box of a WC_LISTBUTTON or WC_LISTEDIT
    struct {
      int16_t thumb_size;
      int16_t range_low;
      int16_t range_high;
    } scroll;
  } tail;
};

// --- The registry -------------------------------------------------------------------------------------

// Puts the record at the head of the registry. Any thread.
void pm_obj_register(WINDOW record);

// Removes the record from the registry and runs the removal hooks for it; a record that is not there
// is the fatal assertion 0x347594 and leaves the registry as it was. Any thread.
void pm_obj_unregister(WINDOW record);

// A removal hook runs when a record leaves the registry, before its memory is freed, on the thread
// that unregisters it: each process-wide slot that may hold a record clears itself there, so that no
// later window that happens to get the same address is taken for the old one. Hooks cannot be
// removed; at most 16.
using ObjRemovalHook = void (*)(WINDOW record);
void pm_obj_add_removal_hook(ObjRemovalHook hook);

// Clears *slot when it holds record: the body of most removal hooks.
void pm_obj_clear_slot(WINDOW* slot, WINDOW record);

// A filter of a registry walk; the record passes when the low 16 bits of the answer are nonzero. It
// runs under the registry's lock: keep it to reading the record (it may ask the registry again).
using ObjFilter = int32_t (*)(WINDOW record, intptr_t data);

// A walk over the registry, newest record first. The cursor stays valid whatever leaves the registry
// meanwhile (a handler may destroy any record): a removed record that the cursor points at is stepped
// over. Construct it, start with pm_obj_iter_first, and let it go out of scope to end the walk.
class ObjCursor {
 public:
  ObjCursor();
  ~ObjCursor();
  ObjCursor(const ObjCursor&) = delete;
  ObjCursor& operator=(const ObjCursor&) = delete;

 private:
  friend void pm_obj_iter_first(ObjCursor* cursor);
  friend WINDOW pm_obj_iter_next(ObjCursor* cursor, ObjFilter filter, intptr_t data);
  friend void registry_step_cursors(WINDOW removed);
  WINDOW at_ = nullptr;
  ObjCursor* next_ = nullptr;
};

// Starts the walk at the newest record.
void pm_obj_iter_first(ObjCursor* cursor);

// The next record that passes filter (NULL: every record), NULL at the end.
WINDOW pm_obj_iter_next(ObjCursor* cursor, ObjFilter filter, intptr_t data);

// Filters: kind AND the mask given as data; the record given as data; client window equal to the PM
// handle given as data.
int32_t pm_obj_filter_kind(WINDOW record, intptr_t mask);
int32_t pm_obj_filter_identity(WINDOW record, intptr_t other);
int32_t pm_obj_filter_hwnd(WINDOW record, intptr_t hwnd);
// Pixmaps, and windows (kinds in WK_MASK_WINDOW), whose parent is the record given as data.
int32_t pm_obj_filter_pixmap_child(WINDOW record, intptr_t parent);
int32_t pm_obj_filter_child_window(WINDOW record, intptr_t parent);

// The record of a PM window of the calling process (from its window word, else the record that names
// it as its client window); NULL for other windows. Reports nothing.
WINDOW pm_obj_from_hwnd(HWND hwnd);

// A record that is live and registered now under the serial it had when it was taken: unlike the
// address alone, this tells a record freed meanwhile from a new one that got the same address.
struct ObjRef {
  WINDOW record;
  uint32_t serial;
};
ObjRef pm_obj_ref(WINDOW record);
BOOLEAN pm_obj_ref_is_live(ObjRef ref);

// --- Kinds and fields -------------------------------------------------------------------------------------

// Live and (kind AND mask) nonzero.
BOOLEAN pm_obj_has_kind(WINDOW record, WIN_KIND mask);

// pm_obj_has_kind, or the fatal assertion 0x347595; gives the answer.
BOOLEAN pm_obj_require_kind(WINDOW record, WIN_KIND mask);

// Field accessors; the record must be live.
WIN_KIND pm_obj_get_kind(WINDOW record);
HWND pm_obj_get_hwnd(WINDOW record);
// The frame window for kinds in WK_MASK_WINDOW, else the client window.
HWND pm_obj_get_frame_hwnd(WINDOW record);
// NULL for NULL.
WINDOW pm_obj_get_top(WINDOW record);
BOOLEAN pm_obj_get_timer_flag(WINDOW record);
void pm_obj_set_timer_flag(WINDOW record, BOOLEAN running);
// NULL for kinds without a font.
ZEM_FONT* pm_obj_get_font(WINDOW record);
// NULL unless the kind is in WK_MASK_MENU.
zem_menu_state* pm_obj_get_menu_rec(WINDOW record);
// NULL for kinds without a caret.
CARET* pm_obj_get_caret(WINDOW record);
// The record's own palette field.
ZEM_PALET* vobj_get_palet(WINDOW record);

// The drawing tools of a drawable record; any other record is the fatal assertion 0x3476F5 and gives
// NULL.
DRAW_CTOOLS* pm_obj_get_ctools(WINDOW record);

// A new list of the records that pass filter, newest first, sorted without regard to case by their
// titles (with_titles) or all keyed "" (FALSE); each element's value is the record. NULL when it cannot
// be made.
SLIST* pm_obj_list_titles(ObjFilter filter, intptr_t data, BOOLEAN with_titles);
