// The library's controls: making a control window with its record from a call or a definition item,
// and the few operations of check boxes, radio buttons and edit fields. Every change that the library
// makes itself runs with the control (or every control) marked quiet, so it gives no E_CONTROL.
#include <cstdio>

#include "core/base/report.h"
#include "pm/controls.h"
#include "pm/sync.h"
#include "window/controls/control_classes.h"
#include "window/controls/control_procs.h"
#include "window/controls/controls.h"
#include "window/procedures/window_procedures.h"
#include "window/records/window_record.h"
#include "window/translation/translation.h"
#include "zem/app.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/mem.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

// Creates PM control windows from direct calls or definition items and carries out small
// operations on check boxes, radio buttons and edit fields. A creation call validates its
// arguments, gets the PM class and style, registers a record, and then takes one of two paths:
// combo types go through a wrapper window that reads shared creation variables, while other types
// are created directly and subclassed. Both paths meet again to bind the record to the window. If
// no window comes back, a record that is still live is unregistered and freed. The quiet mark is
// global state, so each path that sets it must clear it before returning.
constexpr Unit kUnit{"pctl"};
constexpr Report kNoParent = kUnit.fatal(0x34765c, 0);
constexpr Report kNoRect = kUnit.fatal(0x34765d, 0);
constexpr Report kNullItem = kUnit.fatal(0x34765f, 0);
constexpr Report kNotAControl = kUnit.fatal(0x347660, 0);

constexpr Unit kMiscUnit{"pmiscctl"};
constexpr Report kCheckedNotControl = kMiscUnit.fatal(0x347724, 0);
constexpr Report kRadioNotControl = kMiscUnit.fatal(0x347728, 0);
constexpr Report kSelNotControl = kMiscUnit.fatal(0x34772a, 0);

ComboCreation g_combo_creation;

struct Placement {
  HWND parent;
  HWND owner;
  LONG x, y, cx, cy;
  ULONG id;
};

// PM counts y upwards from the bottom of the parent, so the rectangle is flipped. In a parent 300
// high, top 20 and bottom 50 give y = 250 and cy = 30. The parent is the client window but the
// owner is the frame, and PM sends a control's notifications to its owner. The id is cut to 16
// bits, so -1 becomes 65535.
Placement place(WINDOW parent, const ZEM_RECT& r, int32_t id) {
  return {parent->client,
          pm_obj_get_frame_hwnd(parent),
          r.left,
          pm_win_height(parent) - r.bottom,
          r.right - r.left,
          r.bottom - r.top,
          static_cast<ULONG>(id & 0xFFFF)};
}

// The wrapper's WM_CREATE reads the creation variables; the critical section keeps them ours until
// WinCreateWindow has returned.
HWND create_combo(ControlRecord* record, PCSZ pm_class, ULONG style, const char* title, const Placement& p) {
  const char* app_name =
      reinterpret_cast<const APP_CONFIG*>(zemk_vobj_get_attr(nullptr, ATTR_APP_CONFIG))->app_name;  // NOLINT
  char name[128];
  // A failed lookup must return here, before the critical section is entered, because the matching
  // exit stands further down.
  if (pm_class_lookup(WK_CONTROL, name, sizeof name, app_name, nullptr) < 0) return 0;
  DosEnterCritSec();
  g_combo_creation = {title, style, pm_class, p.cx, p.cy, record};
  const HWND hwnd = WinCreateWindow(p.parent, name, nullptr, style, p.x, p.y, p.cx, p.cy, p.owner, HWND_TOP,
                                    p.id, nullptr, nullptr);
  // Cleared while still inside the critical section, so no pointer to this title or record remains
  // for a later reader.
  g_combo_creation = {};
  DosExitCritSec();
  return hwnd;
}

HWND create_plain(ControlRecord* record, PCSZ pm_class, ULONG style, const char* title, const Placement& p) {
  // A group box goes to the bottom of the z-order so that it lies behind the controls it
  // surrounds.
  const HWND behind = record->type == WC_GROUPBOX ? HWND_BOTTOM : HWND_TOP;
  const HWND hwnd = WinCreateWindow(p.parent, pm_class, title, style, p.x, p.y, p.cx, p.cy, p.owner, behind,
                                    p.id, nullptr, nullptr);
  if (hwnd) {
    // The record gets its window and the window gets its record before the subclassing call, which
    // works on both.
    record->client = hwnd;
    WinSetWindowPtr(hwnd, QWL_USER, record);
    pm_ctl_subclass(hwnd, record);
  }
  return hwnd;
}

void finish(ControlRecord* record, HWND hwnd) {
  // Applies to both creation paths. A plain control already has this pointer; for a combo it is
  // set here on the window that create_combo returned.
  WinSetWindowPtr(hwnd, QWL_USER, record);
  if (record->type == WC_EDIT || record->type == WC_LISTEDIT)
    WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(CTL_TEXT_LIMIT), nullptr);
  if (record->type == WC_GROUPBOX) WinInvalidateRect(hwnd, nullptr, FALSE);
}

bool is_live_control(WINDOW control) { return zemk_vobj_is_valid(control) && control->kind == WK_CONTROL; }

}  // namespace

const ComboCreation& pm_combo_creation() { return g_combo_creation; }

ControlRecord* pm_ctl_new_record(WIN_KIND kind, WIN_TYPE type, HWND hwnd, WINDOW parent, WINDOW top,
                                 int32_t origin, intptr_t data) {
  // Zeroed memory gives the fields not set below a defined start. Registration comes last, so a
  // record found through the registry already has its kind, type and links filled in.
  auto* record = static_cast<ControlRecord*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(ControlRecord))));
  if (!record) return nullptr;
  record->kind = kind;
  record->type = type;
  record->client = hwnd;
  record->parent = parent;
  record->top = top;
  record->data = data;
  record->state = WIN_STATE_ALIVE;
  record->origin = origin;
  pm_obj_register(record);
  return record;
}

WINDOW pm_ctl_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, WINDOW parent, uint32_t flags,
                     intptr_t data, int32_t id, int32_t icon_id) {
  // The arguments are checked before anything is allocated, so these early returns have nothing to
  // undo.
  if (!pm_obj_has_kind(parent, WK_MASK_WINDOW)) return fail(kNoParent);
  if (!rect) return fail(kNoRect);
  // Dialogs have rows of their own in the class table, but a frame window is no control of a window.
  if (type == WD_MODAL || type == WD_MODELESS) return fail(kNotAControl);
  PCSZ pm_class = nullptr;
  ULONG style = 0;
  if (!pm_ctl_style(type, flags, &pm_class, &style, nullptr)) return nullptr;
  ControlRecord* record = pm_ctl_new_record(WK_CONTROL, type, 0, parent, parent->top, kOriginLibrary, data);
  if (!record) return nullptr;
  // The defaults are applied to a copy, which leaves the caller's rectangle unchanged.
  ZEM_RECT r = *rect;
  pm_ctl_default_rect(&r, type, U_PIXELS);
  char icon_text[16];
  if (type == WC_ICON) {
    // PM takes the icon of a static control from a resource when its text is a number sign and an
    // id, so icon 12 gives "#12". This replaces whatever title the caller passed. Sixteen bytes
    // hold even the longest 32-bit value with its sign.
    std::snprintf(icon_text, sizeof icon_text, "#%d", static_cast<int>(icon_id));
    title = icon_text;
  }
  pm_set_quiet_ctl(kQuietAll);
  const Placement p = place(parent, r, id);
  const bool combo = type == WC_LISTBUTTON || type == WC_LISTEDIT;
  const HWND hwnd = combo ? create_combo(record, pm_class, style, title, p)
                          : create_plain(record, pm_class, style, title, p);
  if (!hwnd) {
    // A wrapper whose combo box failed has freed the record on its own WM_DESTROY.
    if (pm_obj_ref_is_live(pm_obj_ref(record))) {
      pm_obj_unregister(record);
      zemv_mem_free(record);
    }
    pm_set_quiet_ctl(nullptr);
    return nullptr;
  }
  finish(record, hwnd);
  pm_set_quiet_ctl(nullptr);
  return record;
}

extern "C" {

ZEM_API WINDOW zemk_ctl_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, WINDOW parent,
                               uint32_t flags, intptr_t data, int32_t id) {
  return pm_ctl_create(type, rect, title, parent, flags, data, id, 0);
}

ZEM_API WINDOW zemk_ctl_create_def(WIN_DEF* item, WINDOW parent, intptr_t data) {
  if (!item) return fail(kNullItem);
  // The conversion to pixels works on a copy, so the same definition item can be used again with
  // its own units.
  ZEM_RECT r = item->rect;
  zemk_rect_to_pixels(&r, static_cast<UNIT_TYPE>(item->units));
  return pm_ctl_create(static_cast<WIN_TYPE>(item->wtype), &r, item->title, parent, item->u.ctl.flags, data,
                       item->u.ctl.ctrl_id, item->u.ctl.icon_id);
}

ZEM_API BOOLEAN zemk_ctl_is_checked(WINDOW control) {
  if (!is_live_control(control)) return fail(kCheckedNotControl);
  // BM_QUERYCHECK answers 0, 1 or 2, so the indeterminate state of a three-state button counts as
  // checked too.
  return WinSendMsg(control->client, BM_QUERYCHECK, nullptr, nullptr) ? TRUE : FALSE;
}

ZEM_API void zemk_ctl_set_checked(WINDOW control, BOOLEAN checked) {
  pm_set_quiet_ctl(control);
  WinSendMsg(control->client, BM_SETCHECK, MPFROMSHORT(checked), nullptr);
  pm_set_quiet_ctl(nullptr);
}

// Checks the one entry equal to button and unchecks the other live entries. With three buttons and
// the second passed as button, the states become off, on, off. If button is not in the list, none
// stays checked. An entry that is no live control is reported and skipped, and the loop goes on.
ZEM_API void zemk_ctl_check_radio_button(WINDOW button, WINDOW* buttons, int32_t count) {
  pm_set_quiet_ctl(kQuietAll);
  for (int32_t i = 0; i < count; ++i) {
    if (!is_live_control(buttons[i])) {
      report(kRadioNotControl);
      continue;
    }
    WinSendMsg(buttons[i]->client, BM_SETCHECK, MPFROMSHORT(buttons[i] == button ? TRUE : FALSE), nullptr);
  }
  pm_set_quiet_ctl(nullptr);
}

ZEM_API void zemk_ctl_set_text_sel(WINDOW control, int32_t first, int32_t last) {
  if (!is_live_control(control)) {
    report(kSelNotControl);
    return;
  }
  // Set before the focus moves, so that the focus change is covered as well as the selection.
  pm_set_quiet_ctl(control);
  WinSetFocus(HWND_DESKTOP, control->client);
  WNDPARAMS params{};
  params.fsStatus = WPM_CCHTEXT;
  WinSendMsg(control->client, WM_QUERYWINDOWPARAMS, MPFROMP(&params), nullptr);
  const auto length = static_cast<uint32_t>(params.cchText);
  // Compared as unsigned, so a negative end means the end of the text: with 12 characters, last =
  // -1 is 4294967295 and becomes 12. The start is passed on as given.
  if (static_cast<uint32_t>(last) > length) last = static_cast<int32_t>(length);
  WinSendMsg(control->client, EM_SETSEL, MPFROM2SHORT(first, last), nullptr);
  pm_set_quiet_ctl(nullptr);
}

ZEM_API void zemk_ctl_get_text_sel(WINDOW control, int32_t* first, int32_t* last) {
  // The answer packs the start in the low 16 bits and the end in the high 16 bits: 0x00050002
  // gives 2 and 5. Either output pointer may be null.
  const auto sel = static_cast<uint32_t>(
      reinterpret_cast<uintptr_t>(WinSendMsg(control->client, EM_QUERYSEL, nullptr, nullptr)));
  if (first) *first = static_cast<int32_t>(sel & 0xFFFF);
  if (last) *last = static_cast<int32_t>(sel >> 16);
}

}  // extern "C"
