// Making and destroying windows: the kind of a new window, its PM styles from fixed tables, the PM
// standard window bound to its record, its menu, scroll bars, system menu, icon and switch entry, and
// E_CREATE and the first E_SIZE before the creating call returns.
#include "window/creation/creation.h"

#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/palettes/palettes.h"
#include "graphics/pixmaps/pixmaps.h"
#include "graphics/presentation/presentation_space.h"
#include "graphics/printing/print_windows.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "window/attributes/attributes.h"
#include "window/controls/control_notices.h"
#include "window/dialogs/modal.h"
#include "window/menus/menus.h"
#include "window/operations/operations.h"
#include "window/painting/painting.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/startup/startup.h"
#include "window/strings/resource_strings.h"
#include "window/translation/translation.h"
#include "zem/app.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

// Builds a window in stages and takes it down again. Creation derives the kind from the parent,
// works out PM styles from tables, registers a record and makes the standard window, then adds
// procedures, scroll bars and menu before showing it. Only then are the queued creation and size
// messages processed, so the handler first meets a complete window. Handlers may destroy windows,
// which is why live references are checked again after such steps. Destruction takes the children
// first, and the record's own resources are released in a separate step.
constexpr Unit kUnit{"pwindow"};
constexpr Report kChildType = kUnit.fatal(0x3478BC, 731);
constexpr Report kNoWindowParent = kUnit.fatal(0x3478C9, 749);
constexpr Report kNotWindow = kUnit.fatal(0x3478C1, 921);
constexpr Unit kOpsUnit{"pwinops"};
constexpr Report kDestroyFailed = kOpsUnit.fatal(0x34792A, 848);

constexpr ULONG kAppFrameResource = 9001;  // RID_APP_FRAME: the application's icon and accelerators
constexpr int kSwitchTitleLen = 63;
constexpr int kMenuTextLen = 100;
constexpr int kKeyNameLen = 10;

// The values serve as bit numbers for the type tables: kPlainClass is 2, so its key is 1 << 2 = 4.
// A new value needs a distinct number below 32. kNoClass, kDocClass and kTaskClass match no row
// there, so such windows keep the styles set by flags and kind.
enum TypeClass { kNoClass, kDocClass, kPlainClass, kDoubleClass, kNoBorderClass, kTaskClass };

TypeClass type_class(WIN_TYPE type) {
  switch (type) {
    case W_DOC:
      return kDocClass;
    case W_PLAIN:
      return kPlainClass;
    case W_DBL:
      return kDoubleClass;
    case W_NO_BORDER:
      return kNoBorderClass;
    case W_TASK:
      return kTaskClass;
    default:
      return kNoClass;
  }
}

// A row of a style table: when key meets the given flags, bits are cleared (clear) or set.
struct StyleRow {
  // Any common bit is enough for a match, so one row can serve several kinds. A key of 0 ends the
  // table.
  uint32_t key;
  ULONG bits;
  bool clear;
};

// Rows are applied from top to bottom, and a later row can undo an earlier one. For a sizable
// window the first table adds FS_SIZEBORDER and then removes FS_BORDER, leaving one kind of
// border. Every table must end with a zero key, or the walk runs past its end.
ULONG pm_style_apply(uint32_t flags, ULONG style, const StyleRow* table) {
  for (const StyleRow* row = table; row->key; ++row) {
    if (!(row->key & flags)) continue;
    style = row->clear ? style & ~row->bits : style | row->bits;
  }
  return style;
}

// The kind and type-class keys, as bits, so that one walk serves all three tables.
uint32_t class_bit(TypeClass c) { return 1u << c; }

constexpr ULONG kFrameStyleStart = WS_VISIBLE | WS_CLIPSIBLINGS | FS_BORDER | FS_NOBYTEALIGN;
constexpr StyleRow kFrameStyleByFlag[] = {{WIN_FLAG_SIZABLE, FS_SIZEBORDER, false},
                                          {WIN_FLAG_SIZABLE, FS_BORDER, true},
                                          {WIN_FLAG_INVISIBLE, WS_VISIBLE, true},
                                          {0, 0, false}};
// Applied after the flag rows. A sizable child has lost FS_BORDER there and loses FS_SIZEBORDER
// here, so its border depends on the type rows that follow.
constexpr StyleRow kFrameStyleByKind[] = {
    {WK_DOC, FS_ACCELTABLE, false},
    {WK_CHILD, FS_SIZEBORDER, true},
    {WK_DRAWTASK | WK_TASK, FS_ICON | FS_ACCELTABLE | FS_SHELLPOSITION, false},
    {WK_DETDOC, FS_ICON | FS_ACCELTABLE, false},
    {0, 0, false}};
// The type has the last word on borders: W_PLAIN gets the thin border back even if the flags
// removed it, W_DBL gets the dialog border instead, and W_NO_BORDER ends with neither a thin nor a
// sizing border.
constexpr StyleRow kFrameStyleByType[] = {{1u << kPlainClass, FS_SIZEBORDER, true},
                                          {1u << kPlainClass, FS_BORDER, false},
                                          {1u << kDoubleClass, FS_SIZEBORDER | FS_BORDER, true},
                                          {1u << kDoubleClass, FS_DLGBORDER, false},
                                          {1u << kNoBorderClass, FS_BORDER, true},
                                          {0, 0, false}};

// The frame creation flags repeat the border, icon, accelerator and position choices of the frame
// styles and add the frame controls. A change of border in one set of tables needs its counterpart
// in the other.
constexpr ULONG kFrameFlagsStart = FCF_TITLEBAR | FCF_BORDER | FCF_NOBYTEALIGN;
constexpr StyleRow kFrameFlagsByFlag[] = {{WIN_FLAG_SIZABLE, FCF_BORDER, true},
                                          {WIN_FLAG_SIZABLE, FCF_SIZEBORDER | FCF_MAXBUTTON, false},
                                          {WIN_FLAG_SYSMENU, FCF_SYSMENU, false},
                                          {WIN_FLAG_HSCROLL, FCF_HORZSCROLL, false},
                                          {WIN_FLAG_VSCROLL, FCF_VERTSCROLL, false},
                                          {WIN_FLAG_ICONIZABLE, FCF_ICON | FCF_MINBUTTON, false},
                                          {0, 0, false}};
constexpr StyleRow kFrameFlagsByKind[] = {
    {WK_DOC, FCF_ACCELTABLE, false},
    {WK_CHILD, FCF_TITLEBAR | FCF_SIZEBORDER, true},
    {WK_DRAWTASK | WK_TASK, FCF_ICON | FCF_ACCELTABLE | FCF_SHELLPOSITION, false},
    {WK_DETDOC, FCF_ICON | FCF_ACCELTABLE, false},
    {0, 0, false}};
constexpr StyleRow kFrameFlagsByType[] = {
    {1u << kPlainClass, FCF_TITLEBAR | FCF_SIZEBORDER, true},
    {1u << kPlainClass, FCF_BORDER, false},
    {1u << kDoubleClass, FCF_BORDER | FCF_SIZEBORDER | FCF_TITLEBAR, true},
    {1u << kDoubleClass, FCF_DLGBORDER, false},
    {1u << kNoBorderClass, FCF_BORDER | FCF_SIZEBORDER | FCF_TITLEBAR, true},
    {0, 0, false}};

constexpr ULONG kClientStyleStart = WS_VISIBLE | WS_CLIPCHILDREN;
constexpr StyleRow kClientStyleByFlag[] = {{WIN_FLAG_INVISIBLE, WS_VISIBLE, true}, {0, 0, false}};

struct Styles {
  ULONG frame;
  ULONG flags;
  ULONG client;
};

// The order of flags, kind and type matters, because each walk starts from the result of the one
// before. A sizable W_PLAIN child goes from thin border to sizing border, then to none, and ends
// with the thin border again.
Styles build_styles(uint32_t flags, WIN_KIND kind, TypeClass type, bool rect_given) {
  Styles s{};
  s.frame = pm_style_apply(flags, kFrameStyleStart, kFrameStyleByFlag);
  s.frame = pm_style_apply(kind, s.frame, kFrameStyleByKind);
  s.frame = pm_style_apply(class_bit(type), s.frame, kFrameStyleByType);
  s.flags = pm_style_apply(flags, kFrameFlagsStart, kFrameFlagsByFlag);
  s.flags = pm_style_apply(kind, s.flags, kFrameFlagsByKind);
  s.flags = pm_style_apply(class_bit(type), s.flags, kFrameFlagsByType);
  s.client = pm_style_apply(flags, kClientStyleStart, kClientStyleByFlag);
  // Shell positioning would compete with a rectangle from the caller, so both forms of it are
  // removed when a task window is given one.
  if ((kind == WK_TASK || kind == WK_DRAWTASK) && rect_given) {
    s.frame &= ~FS_SHELLPOSITION;
    s.flags &= ~FCF_SHELLPOSITION;
  }
  return s;
}

// The kind of a new window from its parent's kind; 0 after a fatal report.
WIN_KIND kind_for(WINDOW parent, WIN_TYPE type, const char** title) {
  // An invalid parent counts as kind 0, which falls to the default case and is reported there.
  const WIN_KIND parent_kind = zemk_vobj_is_valid(parent) ? parent->kind : 0;
  switch (parent_kind) {
    case WK_TASK:
    case WK_DRAWTASK:
      return WK_DOC;
    case WK_DETDOC:
    case WK_DOC:
    case WK_CHILD:
      // Inside a document or another child only the three types without a title bar are accepted.
      // The title is then emptied for the caller too, since it is passed by address.
      if (type != W_PLAIN && type != W_DBL && type != W_NO_BORDER) {
        zem::report(kChildType);
        return 0;
      }
      *title = "";
      return WK_CHILD;
    case WK_SCREEN:
      // A screen parent gives a task window only for W_TASK; other types become detached
      // documents.
      if (type != W_TASK) return WK_DETDOC;
      return zemk_vobj_get_attr(nullptr, ATTR_PM_TASK_DRAWABLE) ? WK_DRAWTASK : WK_TASK;
    case WK_NOTASK:
      return WK_DETDOC;
    default:
      zem::report(kNoWindowParent);
      return 0;
  }
}

// Fills and registers the record before any PM window exists. The handler and event mask are
// already in place, but the state stays WIN_STATE_CREATING until pm_win_create has finished the
// frame. A missing font does not stop the creation, so later code tests the font for null.
WindowRecord* new_window_record(WIN_KIND kind, WIN_TYPE type, WINDOW parent, uint32_t mask,
                                EVENT_HANDLER handler, intptr_t data) {
  auto* record = static_cast<WindowRecord*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(WindowRecord))));
  if (!record) return nullptr;
  record->kind = kind;
  record->type = type;
  record->parent = parent;
  // Kinds that own their top point to themselves; other windows inherit the top of their parent,
  // so the parent must be valid here.
  record->top = (kind & WK_MASK_OWN_TOP) ? record : parent->top;
  record->data = data;
  record->handler = handler;
  record->state = WIN_STATE_CREATING;
  record->event_mask = mask;
  zemv_app_get_default_ctools(&record->ctools);
  record->font = zemv_font_create();
  if (record->font) zemv_font_set_win(record->font, record);
  record->client_height = -1;
  pm_obj_register(record);
  return record;
}

// For a record whose PM window was never made. Once a frame exists, the failure path is abandon,
// which destroys the window instead.
void free_unbound_record(WindowRecord* record) {
  pm_obj_unregister(record);
  if (record->font) zemv_font_destroy(record->font);
  zemv_mem_free(record);
}

HWND make_pm_window(WindowRecord* record, WINDOW parent, const Styles& styles, const char* title) {
  const char* app_name =
      reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG))->app_name;  // NOLINT
  // The first lookup has no buffer and returns the name's length, or a negative value on failure.
  // The second fills a buffer one byte longer, for the terminator.
  const int32_t length = pm_class_lookup(record->kind, nullptr, 0, app_name, nullptr);
  if (length < 0) return 0;
  const zem::Owned<char> name(static_cast<char*>(zemv_mem_alloc(length + 1)));
  if (!name) return 0;
  pm_class_lookup(record->kind, name.get(), length + 1, app_name, nullptr);
  // The new window's handles are not known until WinCreateStdWindow returns, yet messages arrive
  // during that call. The record is published for that time and withdrawn straight afterwards, on
  // success and failure alike.
  pm_set_creating_obj(record);
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(parent->client, styles.frame, styles.flags, name.get(), title,
                                        styles.client, 0, kAppFrameResource, &client);
  pm_set_creating_obj(nullptr);
  if (frame) record->client = client;
  return frame;
}

void adopt_frame_scroll_bars(WindowRecord* record) {
  // The bar exists only if the frame flags asked for it. A new record has a range of 0 to 0, so
  // position 0 reaches PM unchanged.
  if (const HWND bar = WinWindowFromID(record->frame, FID_HORZSCROLL)) {
    if (pm_ctl_adopt_frame_scrollbar(record, bar, WC_HSCROLL)) zemk_sbar_set_pos(record, SBAR_HORIZONTAL, 0);
  }
  if (const HWND bar = WinWindowFromID(record->frame, FID_VERTSCROLL)) {
    if (pm_ctl_adopt_frame_scrollbar(record, bar, WC_VSCROLL)) zemk_sbar_set_pos(record, SBAR_VERTICAL, 0);
  }
}

// The size change that attaching the menu bar causes reaches no handler. A window given neither a tree
// nor a menu resource has no menu bar, as one made with WIN_FLAG_NO_MENU.
bool attach_menu(WindowRecord* record, MENU_ITEM* tree, int16_t menu_id) {
  if (!tree && !menu_id) return true;
  // The mask is emptied just while the pending WM_QSIZE messages are processed and is restored
  // before the menu is made. Leaving it at 0 would silence the window's later events.
  const uint32_t mask = record->event_mask;
  record->event_mask = 0;
  pm_process_messages(WM_QSIZE, WM_QSIZE, record->client);
  record->event_mask = mask;
  record->menu = menu_state_create(record, tree, menu_id);
  return record->menu != nullptr;
}

void set_icon(WindowRecord* record) {
  // With no icon id configured, the frame keeps the icon it has.
  const auto id = static_cast<ULONG>(zemk_vobj_get_attr(nullptr, ATTR_PM_ICON_ID));
  if (!id) return;
  const auto old = reinterpret_cast<uintptr_t>(WinSendMsg(record->frame, WM_QUERYICON, nullptr, nullptr));
  if (old) WinDestroyPointer(old);
  const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, id);
  WinSendMsg(record->frame, WM_SETICON, reinterpret_cast<MPARAM>(icon), nullptr);
}

void copy_switch_title(SWCNTRL* entry, const char* title) {
  // strncpy adds no terminator when the title fills the space, so the last byte is set by hand. A
  // title of 80 characters keeps its first 63, and a null title becomes empty.
  std::strncpy(entry->szSwtitle, title ? title : "", kSwitchTitleLen);
  entry->szSwtitle[kSwitchTitleLen] = '\0';
}

void add_switch_entry(WindowRecord* record, const char* title) {
  // The entry is kept in the record, not on the stack, because pm_win_set_switch_title later
  // changes its title and submits the whole structure again.
  SWCNTRL& entry = record->switch_control;
  entry.hwnd = record->frame;
  entry.hwndIcon = reinterpret_cast<uintptr_t>(WinSendMsg(record->frame, WM_QUERYICON, nullptr, nullptr));
  PID pid = 0;
  TID tid = 0;
  WinQueryWindowProcess(record->frame, &pid, &tid);
  entry.idProcess = pid;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  copy_switch_title(&entry, title);
  record->switch_entry = WinAddSwitchEntry(&entry);
  // Runs once the window is registered as top-level, so that the utility's own entry can be hidden
  // now that there is a real window to switch to.
  pm_utility_switch_update();
}

// The failure path: the application sees no event of the window at all.
WINDOW abandon(WindowRecord* record) {
  // The mask must be 0 before the queue is worked through, or the handler would get E_CREATE for a
  // window whose creation is about to fail.
  record->event_mask = 0;
  pm_process_messages(WM_QCREATE, WM_QSIZE, record->client);
  WinDestroyWindow(record->frame);
  return nullptr;
}

// Finishes a window whose PM window exists; NULL when it had to be given up.
bool finish_frame(WindowRecord* record, const Styles& styles, uint32_t flags, MENU_ITEM* tree,
                  int16_t menu_id) {
  // A task window is always given the utility window as owner, and another top-level window only
  // when the attribute asks for it.
  if (record->type == W_TASK ||
      (record->kind & WK_MASK_TOPLEVEL && zemk_vobj_get_attr(nullptr, ATTR_PM_OWNER_UTILITY)))
    WinSetOwner(record->frame, static_cast<HWND>(zempi_get_utility_hwnd()));
  pm_paint_reset(record);
  // Top-level frames and the others get different procedures. The previous procedure that PM
  // returns is handed over for storing, so that it can still be called.
  pm_frame_proc_store(WinSubclassWindow(
      record->frame, (record->kind & WK_MASK_TOPLEVEL) ? pm_frame_top_proc : pm_frame_doc_proc));
  adopt_frame_scroll_bars(record);
  if ((record->kind & WK_MASK_MENU) && !(flags & WIN_FLAG_NO_MENU) && !attach_menu(record, tree, menu_id))
    return false;
  // Only a document inside a task gets the extended system menu. A failure here or at the menu
  // makes pm_win_create abandon the window.
  if (record->kind == WK_DOC && !pm_doc_sysmenu_setup(record->frame)) return false;
  (void)styles;
  return true;
}

void place(WindowRecord* record, const Styles& styles, const ZEM_RECT* rect) {
  // If the shell positions the window, it is left where it is. A task window without a rectangle
  // takes that path; with one, build_styles has removed the flag and the window is moved here.
  // Other kinds are moved even when rect is null.
  if (!(styles.flags & FCF_SHELLPOSITION) || (record->type == W_TASK && rect)) zemk_vobj_move(record, rect);
}

// An invisible window is still disabled if asked, but is neither shown nor given the focus. A
// disabled one is shown without taking the focus.
void show_and_focus(WindowRecord* record, uint32_t flags, bool disabled) {
  if (disabled && WinIsWindowEnabled(record->frame)) WinEnableWindow(record->frame, FALSE);
  if (flags & WIN_FLAG_INVISIBLE) return;
  if (!WinIsWindowVisible(record->frame)) WinShowWindow(record->frame, TRUE);
  if (disabled) return;
  WinSetFocus(HWND_DESKTOP, record->client);
  // PM gave the new frame the focus as it made it, before its menu existed: the bar shows it now.
  if (WinQueryFocus(HWND_DESKTOP) == record->client) pm_menu_focus_swap(record, TRUE);
}

// E_CREATE and E_SIZE reach the handler now; it may destroy the window in either, and then nothing
// more is done with it.
WINDOW deliver_creation(WindowRecord* record, uint32_t flags) {
  // The reference is taken while the record is certainly alive. Afterwards the plain pointer may
  // be stale, so each further step asks the reference first.
  const ObjRef ref = pm_obj_ref(record);
  pm_process_messages(WM_QCREATE, WM_QSIZE, record->client);
  if (!pm_obj_ref_is_live(ref)) return nullptr;
  if (flags & WIN_FLAG_MAXIMIZED) pm_win_maximize(record);
  if (!pm_obj_ref_is_live(ref)) return nullptr;
  // With both flags given, the window is first maximized and then minimized, so it ends up
  // minimized.
  if (flags & WIN_FLAG_MINIMIZED) pm_win_minimize(record);
  return pm_obj_ref_is_live(ref) ? record : nullptr;
}

bool no_toplevel_windows() {
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  // One match settles the question, so the search stops at the first top-level window.
  return pm_obj_iter_next(&cursor, pm_obj_filter_kind, WK_MASK_TOPLEVEL) == nullptr;
}

// The filter decides which relation counts: child windows in zemk_vobj_destroy, child pixmaps in
// pm_win_destroy_record. Each child goes through zemk_vobj_destroy, so its own children are
// handled there in turn.
void destroy_children(WINDOW object, ObjFilter filter) {
  ObjCursor cursor;
  pm_obj_iter_first(&cursor);
  while (WINDOW child = pm_obj_iter_next(&cursor, filter, reinterpret_cast<intptr_t>(object))) {
    zemk_vobj_destroy(child);
  }
}

// --- The document system menu ------------------------------------------------------------------------

struct AccelTables {
  zem::Owned<ACCELTABLE> copy;
  zem::Owned<ACCELTABLE> fresh;
};

// Copies the message queue's accelerator table for lookup and allocates an empty one to be filled.
// A queue without a table is no error: copy stays null and no twins are found. FALSE means that
// memory ran out.
bool make_accel_tables(HAB hab, AccelTables* t) {
  const HACCEL queue = WinQueryAccelTable(hab, 0);
  const ULONG size = queue ? WinCopyAccelTable(queue, nullptr, 0) : 0;
  if (size) {
    t->copy.reset(static_cast<ACCELTABLE*>(zemv_mem_zalloc(static_cast<int32_t>(size))));
    if (!t->copy) return false;
    WinCopyAccelTable(queue, t->copy.get(), size);
  }
  // Each twin is made from an entry of the copy, and two fixed keys are added later. With 8
  // entries held there is room for 11: up to 8 twins for distinct commands, the 2 fixed keys and
  // one spare.
  const USHORT held = t->copy ? t->copy->cAccel : 0;
  t->fresh.reset(
      static_cast<ACCELTABLE*>(zemv_mem_zalloc(static_cast<int32_t>(PM_ACCELTABLE_SIZE(held + 3)))));
  return static_cast<bool>(t->fresh);
}

// Returns the first entry for the command that has both the virtual-key and the Alt bit and a key
// from F1 to F24. The pointer leads into the given table, so it is valid only as long as that
// table is.
const ACCEL* alt_function_key(const ACCELTABLE* table, USHORT command) {
  if (!table) return nullptr;
  for (USHORT i = 0; i < table->cAccel; ++i) {
    const ACCEL& a = table->aaccel[i];
    if (a.cmd == command && (a.fs & (AF_VIRTUALKEY | AF_ALT)) == (AF_VIRTUALKEY | AF_ALT) && a.key >= VK_F1 &&
        a.key <= VK_F24)
      return &a;
  }
  return nullptr;
}

void replace_first(char* text, const char* from, const char* to) {
  char* at = *from ? std::strstr(text, from) : nullptr;
  if (!at) return;
  // The tail is saved first, because the new text is written over the place it is read from. In
  // "Close Alt+F4", replacing "Alt" with "Ctrl" saves "+F4" and writes "Ctrl+F4" at offset 6, with
  // 101 - 6 = 95 bytes available. The text buffer must therefore hold kMenuTextLen + 1 bytes;
  // longer results are cut.
  char rest[kMenuTextLen + 1];
  std::strncpy(rest, at + std::strlen(from), kMenuTextLen);
  rest[kMenuTextLen] = '\0';
  const size_t head = static_cast<size_t>(at - text);
  std::snprintf(at, kMenuTextLen + 1 - head, "%s%s", to, rest);
}

// Ctrl twins of the Alt+function-key system commands: the menu text says Ctrl, the table gets the key.
void add_ctrl_twins(HWND submenu, const ACCELTABLE* copy, ACCELTABLE* fresh) {
  char alt[kKeyNameLen + 1], ctrl[kKeyNameLen + 1];
  zem::pm_res_get_text(STR_ALT, alt, sizeof alt);
  zem::pm_res_get_text(STR_CTRL, ctrl, sizeof ctrl);
  // Looks at the first ten positions at most and ends early when a position has no item.
  for (int position = 0; position < 10; ++position) {
    const auto id = static_cast<SHORT>(
        LONGFROMMP(WinSendMsg(submenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr)));
    if (id == MIT_ERROR) break;
    MENUITEM item{};
    // Items that are not system commands are passed over, as are items without text below, such as
    // separators.
    if (!WinSendMsg(submenu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &item) ||
        !(item.afStyle & MIS_SYSCOMMAND))
      continue;
    char text[kMenuTextLen + 1] = "";
    if (LONGFROMMP(WinSendMsg(submenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, kMenuTextLen + 1), text)) <= 0)
      continue;
    const ACCEL* key = alt_function_key(copy, static_cast<USHORT>(id));
    // The menu text is changed only when a matching key exists, so the menu does not announce a
    // Ctrl key that the table lacks.
    if (!key) continue;
    replace_first(text, alt, ctrl);
    WinSendMsg(submenu, MM_SETITEMTEXT, MPFROMSHORT(id), text);
    ACCEL twin = *key;
    // The twin keeps the key, the command and the other flags; Alt is exchanged for Ctrl. Alt+F4
    // for closing thus gives Ctrl+F4 for closing.
    twin.fs = static_cast<USHORT>((twin.fs & ~AF_ALT) | AF_CONTROL);
    fresh->aaccel[fresh->cAccel++] = twin;
  }
}

HWND system_submenu(HWND frame) {
  const HWND sys = WinWindowFromID(frame, FID_SYSMENU);
  if (!sys) return 0;
  // The system menu control is a bar with a single item, and the menu that the user sees is that
  // item's submenu. The result is 0 if any part of this chain is absent.
  const auto id =
      static_cast<SHORT>(LONGFROMMP(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr)));
  if (id == MIT_ERROR) return 0;
  MENUITEM item{};
  if (!WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &item) || !(item.afStyle & MIS_SUBMENU))
    return 0;
  return item.hwndSubMenu;
}

}  // namespace

WINDOW pm_win_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, int16_t menu_id,
                     MENU_ITEM* menu_tree, WINDOW parent, uint32_t flags, uint32_t event_mask,
                     EVENT_HANDLER handler, intptr_t data) {
  if (!title) title = "";
  const WIN_KIND kind = kind_for(parent, type, &title);
  if (!kind) return nullptr;
  // The disabled flag is taken out and applied in show_and_focus, after the window is complete, so
  // the style tables never see it.
  const bool disabled = (flags & WIN_FLAG_DISABLED) != 0;
  flags &= ~WIN_FLAG_DISABLED;
  const Styles styles = build_styles(flags, kind, type_class(type), rect != nullptr);
  WindowRecord* record = new_window_record(kind, type, parent, event_mask, handler, data);
  if (!record) return nullptr;
  record->frame = make_pm_window(record, parent, styles, title);
  // Without a frame there is no PM window whose destruction could clean up, so the record is
  // released directly.
  if (!record->frame) {
    free_unbound_record(record);
    return nullptr;
  }
  if (!finish_frame(record, styles, flags, menu_tree, menu_id)) return abandon(record);
  place(record, styles, rect);
  // The icon is set before the switch entry is added, because add_switch_entry asks the frame for
  // its icon.
  if (flags & WIN_FLAG_ICONIZABLE) set_icon(record);
  if (!(record->kind & WK_MASK_WINDOW)) return zem::fail(kNotWindow);
  zemk_dwin_set_clip(record, nullptr);
  // The window must be alive before deliver_creation runs the handler, which may already use it or
  // destroy it.
  record->state = WIN_STATE_ALIVE;
  if (record->kind & WK_MASK_TOPLEVEL) add_switch_entry(record, title);
  show_and_focus(record, flags, disabled);
  return deliver_creation(record, flags);
}

// Releases what the record owns and then the record itself. Child pixmaps are destroyed and the
// presentation space released while the record is still registered; the memory goes last.
void pm_win_destroy_record(WINDOW object) {
  auto* record = static_cast<WindowRecord*>(object);
  if (record->menu) menu_state_destroy(record->menu);
  record->menu = nullptr;
  if (record->font) zemv_font_destroy(record->font);
  record->font = nullptr;
  if (record->palet) zem::palet_change_ref(record->palet, FALSE);
  destroy_children(record, pm_obj_filter_pixmap_child);
  pm_ps_release(record, TRUE);
  pm_obj_unregister(record);
  if ((record->kind & WK_MASK_TOPLEVEL) && record->switch_entry) {
    // The record is already unregistered, so it no longer counts as a top-level window. If it was
    // the last one, the utility's entry becomes visible before this window's entry disappears from
    // the list.
    pm_utility_switch_update();
    WinRemoveSwitchEntry(record->switch_entry);
  }
  zemv_mem_free(record);
}

void pm_utility_switch_update() {
  if (!zemk_vobj_get_attr(nullptr, ATTR_PM_NO_TASK_WIN)) return;
  const HSWITCH handle = pm_utility_switch_handle();
  SWCNTRL entry{};
  if (!handle || WinQuerySwitchEntry(handle, &entry) != 0) return;
  const ULONG wanted = no_toplevel_windows() ? SWL_VISIBLE : SWL_INVISIBLE;
  // The switch list is left alone when the visibility is already right, since this function runs
  // for every top-level window added or removed.
  if (entry.uchVisibility == wanted) return;
  entry.uchVisibility = wanted;
  WinChangeSwitchEntry(handle, &entry);
}

void pm_win_set_switch_title(WINDOW object, const char* title) {
  if (!pm_obj_has_kind(object, WK_MASK_WINDOW)) return;
  auto* record = static_cast<WindowRecord*>(object);
  // The stored entry takes the new title even if the window has no place in the switch list; the
  // list itself is changed only when it has one.
  copy_switch_title(&record->switch_control, title);
  if (record->switch_entry) WinChangeSwitchEntry(record->switch_entry, &record->switch_control);
}

HPOINTER pm_obj_get_pointer(WINDOW object) {
  return pm_obj_has_kind(object, WK_MASK_WINDOW) ? static_cast<WindowRecord*>(object)->pointer : 0;
}

void pm_obj_set_pointer(WINDOW object, HPOINTER pointer) {
  if (!pm_obj_has_kind(object, WK_MASK_WINDOW)) return;
  static_cast<WindowRecord*>(object)->pointer = pointer;
  // The pointer is shown at once as well as stored, whereas pm_obj_set_cursor_id below changes
  // just the record.
  WinSetPointer(HWND_DESKTOP, pointer);
}

void pm_obj_set_cursor_id(WINDOW object, int16_t cursor) {
  if (pm_obj_has_kind(object, WK_MASK_WINDOW)) static_cast<WindowRecord*>(object)->cursor_id = cursor;
}

BOOLEAN pm_doc_sysmenu_setup(HWND frame) {
  const HAB hab = static_cast<HAB>(zemk_vobj_get_attr(nullptr, ATTR_PM_HAB));
  AccelTables tables;
  if (!make_accel_tables(hab, &tables)) return FALSE;
  const HWND submenu = system_submenu(frame);
  // A frame without a system submenu is not a failure: it keeps its accelerators, and both tables
  // are freed on return.
  if (!submenu) return TRUE;
  ACCELTABLE* fresh = tables.fresh.get();
  add_ctrl_twins(submenu, tables.copy.get(), fresh);
  // These two entries are added whatever the queue's table held: Ctrl+Space opens the system menu
  // and Ctrl+F6 goes to the next window.
  fresh->aaccel[fresh->cAccel++] = {AF_CHAR | AF_CONTROL | AF_SYSCOMMAND, ' ', SC_SYSMENU};
  fresh->aaccel[fresh->cAccel++] = {AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND, VK_F6, SC_NEXT};
  MENUITEM next{};
  // Positions count from 0, so the new item becomes the second in the menu. It is inserted after
  // add_ctrl_twins has walked the items.
  next.iPosition = 1;
  next.afStyle = MIS_TEXT | MIS_SYSCOMMAND;
  next.id = SC_NEXT;
  char text[kMenuTextLen + 1];
  zem::pm_res_get_text(STR_NEXT_WINDOW, text, sizeof text);
  WinSendMsg(submenu, MM_INSERTITEM, &next, text);
  const HACCEL accel = WinCreateAccelTable(hab, fresh);
  if (!accel) return FALSE;
  // The table that the frame had until now is replaced for good: nothing else holds it.
  const HACCEL replaced = WinQueryAccelTable(hab, frame);
  // The new table is attached before the old one is destroyed, so the frame never refers to a
  // destroyed table.
  WinSetAccelTable(hab, accel, frame);
  if (replaced && replaced != accel) WinDestroyAccelTable(replaced);
  return TRUE;
}

extern "C" {

ZEM_API WINDOW zemk_win_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, int32_t menu_id,
                               WINDOW parent, uint32_t flags, uint32_t event_mask, EVENT_HANDLER handler,
                               intptr_t data) {
  // The menu id is narrowed to 16 bits, and no menu tree is passed, so the menu can come only from
  // a resource.
  return pm_win_create(type, rect, title, static_cast<int16_t>(menu_id), nullptr, parent, flags, event_mask,
                       handler, data);
}

ZEM_API void zemk_vobj_destroy(WINDOW object) {
  if (!zemk_vobj_is_valid(object)) return;  // gone already: destroying twice does nothing
  if (object->type == W_PRINT) return pm_print_win_destroy(object);
  // Handlers run during destruction and may ask for the same object again; the dying state turns
  // such a nested call into a no-op.
  if (object->state == WIN_STATE_DYING) return;
  object->state = WIN_STATE_DYING;
  const ObjRef ref = pm_obj_ref(object);
  // Children go first, while their parent still exists. Their handlers may bring the parent down
  // too, so the reference is checked before object is read again.
  destroy_children(object, pm_obj_filter_child_window);
  if (!pm_obj_ref_is_live(ref)) return;
  switch (object->kind) {
    case WK_DIALOG:
      return pm_dlg_end(object);
    case WK_NOTASK: {
      EVENT event{};
      event.type = E_DESTROY;
      zemk_win_dispatch_event(object, &event);
      pm_app_leave_loop();
    }
    case WK_PIXMAP:
      return pmap_destroy(object);
    default:
      // Ordinary windows are destroyed through their frame, which takes the PM windows inside it
      // along. The record is not freed in this function.
      zem::check(WinDestroyWindow(pm_obj_get_frame_hwnd(object)), kDestroyFailed);
      return;
  }
}

ZEM_API int16_t zemk_win_get_cursor(WINDOW window) {
  return pm_obj_has_kind(window, WK_MASK_WINDOW) ? static_cast<WindowRecord*>(window)->cursor_id : 0;
}

ZEM_API BOOLEAN zemk_win_has_menu(WINDOW window) {
  return pm_obj_has_kind(window, WK_MASK_MENU) && static_cast<WindowRecord*>(window)->menu ? TRUE : FALSE;
}

}  // extern "C"
