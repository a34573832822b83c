#include "window/controls/control_classes.h"

#include <cstdlib>
#include <cstring>

#include "core/base/report.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "window/dialogs/dialog_units.h"
#include "window/records/window_record.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"pctl"};
constexpr Report kNoControlClass = kUnit.fatal(0x347660, 0);

struct ControlClass {
  int32_t type;
  PCSZ pm_class;
  ULONG mask;
  ULONG base_style;
  bool has_title;
};

// Searched from the top: the first row that matches wins.
const ControlClass kClasses[] = {
    {WD_MODAL, WC_FRAME, 0, WS_SAVEBITS | FS_SCREENALIGN, true},
    {WD_MODELESS, WC_FRAME, 0, WS_SAVEBITS | FS_SCREENALIGN, true},
    {WC_PUSHBUTTON, WC_BUTTON, 0x7, BS_PUSHBUTTON, true},
    {WC_RADIOBUTTON, WC_BUTTON, 0x7, BS_RADIOBUTTON, true},
    {WC_CHECKBOX, WC_BUTTON, 0x7, BS_CHECKBOX, true},
    {WC_HSCROLL, WC_SCROLLBAR, 0x1, SBS_HORZ, false},
    {WC_VSCROLL, WC_SCROLLBAR, 0x1, SBS_VERT, false},
    {WC_EDIT, WC_ENTRYFIELD, 0, ES_AUTOSCROLL | ES_MARGIN, true},
    {WC_TEXT, WC_STATIC, 0xF, SS_TEXT | DT_WORDBREAK, true},
    {WC_LBOX, WC_LISTBOX, 0, 0, false},
    {WC_LISTBUTTON, WC_COMBOBOX, 0x7, CBS_DROPDOWNLIST, true},
    {WC_LISTEDIT, WC_COMBOBOX, 0x7, CBS_DROPDOWN, true},
    {WC_GROUPBOX, WC_STATIC, 0xF, SS_GROUPBOX | WS_CLIPSIBLINGS, true},
    {WC_ICON, WC_STATIC, 0xF, SS_ICON, false},
};

const ControlClass* class_of(int32_t type) {
  for (const ControlClass& row : kClasses) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

USHORT class_index(PCSZ pm_class) {
  return static_cast<USHORT>(reinterpret_cast<uintptr_t>(pm_class) & 0xFFFF);
}

// The style bits that the flags of a control or dialog item add.
ULONG flag_style(int32_t type, uint32_t flags, ULONG style) {
  if (type == WD_MODAL || type == WD_MODELESS) {
    if (flags & DLG_FLAG_DISABLED) style |= WS_DISABLED;
    if (!(flags & DLG_FLAG_INVISIBLE)) style |= WS_VISIBLE;
    return style;
  }
  if (flags & CTL_FLAG_DISABLED) style |= WS_DISABLED;
  if (!(flags & CTL_FLAG_INVISIBLE)) style |= WS_VISIBLE;
  if (type == WC_PUSHBUTTON && (flags & CTL_FLAG_DEFAULT)) style |= BS_DEFAULT;
  if (type == WC_RADIOBUTTON && (flags & CTL_FLAG_GROUP)) style |= WS_GROUP;
  if (type == WC_LBOX && (flags & CTL_FLAG_MULTIPLE)) style |= LS_MULTIPLESEL;
  if (type == WC_EDIT) {
    if (flags & CTL_FLAG_RIGHT) style |= ES_RIGHT;
    if (flags & CTL_FLAG_CENTER) style |= ES_CENTER;
  }
  if (type == WC_TEXT) {
    if (flags & CTL_FLAG_RIGHT) style |= DT_RIGHT;
    if (flags & CTL_FLAG_CENTER) style |= DT_CENTER;
  }
  if (type == WC_ICON && (flags & CTL_FLAG_SYSTEM_ICON)) style = (style & ~0x3u) | SS_SYSICON;
  if (type != WC_TEXT && type != WC_GROUPBOX && type != WC_ICON) style |= WS_TABSTOP;
  // DT_MNEMONIC for the static classes, BS_NOCURSORSELECT for buttons: the same bit.
  if (type == WC_PUSHBUTTON || type == WC_RADIOBUTTON || type == WC_CHECKBOX || type == WC_TEXT ||
      type == WC_GROUPBOX) {
    style |= DT_MNEMONIC;
  }
  return style;
}

// value pixels in the given units on one axis.
int16_t pixels_in(int32_t value, int32_t units, bool horizontal) {
  auto v = static_cast<int16_t>(value);
  if (horizontal) {
    pm_units_convert(&v, nullptr, U_PIXELS, static_cast<UNIT_TYPE>(units));
  } else {
    pm_units_convert(nullptr, &v, U_PIXELS, static_cast<UNIT_TYPE>(units));
  }
  return v;
}

}  // namespace

BOOLEAN pm_ctl_style(int32_t type, uint32_t flags, PCSZ* pm_class, ULONG* style, BOOLEAN* has_title) {
  const ControlClass* row = class_of(type);
  if (!row) return fail(kNoControlClass);
  if (pm_class) *pm_class = row->pm_class;
  if (style) *style = flag_style(type, flags, row->base_style);
  if (has_title) *has_title = row->has_title ? TRUE : FALSE;
  return TRUE;
}

void pm_ctl_default_rect(ZEM_RECT* rect, int32_t type, int32_t units) {
  switch (type) {
    case WC_HSCROLL:
      if (rect->top == rect->bottom) {
        rect->bottom = static_cast<int16_t>(
            rect->top +
            pixels_in(static_cast<int32_t>(zemk_vobj_get_attr(nullptr, ATTR_HSCROLL_HEIGHT)), units, false));
      }
      break;
    case WC_VSCROLL:
      if (rect->left == rect->right) {
        rect->right = static_cast<int16_t>(
            rect->left +
            pixels_in(static_cast<int32_t>(zemk_vobj_get_attr(nullptr, ATTR_VSCROLL_WIDTH)), units, true));
      }
      break;
    case WC_EDIT: {
      if (rect->top == rect->bottom) {
        rect->bottom = static_cast<int16_t>(
            rect->top +
            pixels_in(static_cast<int32_t>(zemk_vobj_get_attr(nullptr, ATTR_EDIT_HEIGHT)), units, false));
      }
      const auto from = static_cast<UNIT_TYPE>(units);
      pm_units_convert(&rect->left, &rect->top, from, U_PIXELS);
      pm_units_convert(&rect->right, &rect->bottom, from, U_PIXELS);
      *rect = {static_cast<int16_t>(rect->top + 3), static_cast<int16_t>(rect->left + 3),
               static_cast<int16_t>(rect->bottom - 3), static_cast<int16_t>(rect->right - 3)};
      pm_units_convert(&rect->left, &rect->top, U_PIXELS, from);
      pm_units_convert(&rect->right, &rect->bottom, U_PIXELS, from);
      break;
    }
    default:
      break;
  }
}

int32_t pm_ctl_type_from_class(HWND hwnd) {
  char name[40] = {};
  if (WinQueryClassName(hwnd, sizeof name, name) <= 0 || name[0] != '#') return 0;
  const long index = std::strtol(name + 1, nullptr, 10);
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  for (const ControlClass& row : kClasses) {
    if (class_index(row.pm_class) == index && (style & row.mask) == (row.base_style & row.mask))
      return row.type;
  }
  return 0;
}

BOOLEAN pm_ctl_notice_filter(HWND control, ULONG message, MPARAM mp1, MPARAM mp2, EVENT* event) {
  const WINDOW record = pm_obj_from_hwnd(control);
  if (!record || record->kind != WK_CONTROL) return FALSE;
  const USHORT code = message == WM_CONTROL ? static_cast<USHORT>(ULONGFROMMP(mp1) >> 16)
                                            : static_cast<USHORT>(ULONGFROMMP(mp2) & 0xFFFF);
  auto& detail = event->data.control.detail;
  switch (record->type) {
    case WC_PUSHBUTTON:
    case WC_RADIOBUTTON:
    case WC_CHECKBOX:
      return code == BN_CLICKED;
    case WC_EDIT:
      if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        detail.edit = {TRUE, static_cast<BOOLEAN>(code == EN_SETFOCUS)};
        return TRUE;
      }
      detail.edit.focus_change = FALSE;
      return code == EN_CHANGE;
    case WC_LBOX:
      detail.list.dbl_click = static_cast<BOOLEAN>(code == LN_ENTER);
      return code == LN_SELECT || code == LN_ENTER;
    case WC_LISTBUTTON:
      return code == CBN_EFCHANGE;
    case WC_LISTEDIT:
      if (code == NOTIFY_FOCUS_GAIN || code == NOTIFY_FOCUS_LOSS) {
        detail.edit = {TRUE, static_cast<BOOLEAN>(code == NOTIFY_FOCUS_GAIN)};
        return TRUE;
      }
      detail.edit.focus_change = FALSE;
      return code == CBN_EFCHANGE;
    default:
      return FALSE;
  }
}
