// The dialog manager's own records: which windows are dialogs, their procedures and modal state, and
// the calls its files make to each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/dialogs.h"

namespace pm::dialogs {

struct Dialog {
  PFNWP proc = nullptr;  // the dialog procedure, behind the manager's own
  ULONG result = DID_ERROR;
  bool dismissed = false;
};

// The record of a dialog, or null. Belongs to the dialog's thread; the pointer stays valid until the
// dialog's WM_DESTROY.
Dialog* dialog_of(HWND hwnd);

// Makes frame a dialog with proc: WM_INITDLG (with createParams) reaches proc, then the dialog is shown
// when visible and the focus goes to item focus (0: the first tab stop) unless proc placed it.
HWND start_dialog(HWND frame, PFNWP proc, PVOID createParams, HWND focus, bool visible);

// A dialog's controls, in the order of their template: children that are not frame controls.
bool is_dialog_item(HWND hwnd);
// The first control that takes the focus by Tab, or 0.
HWND first_tab_stop(HWND dialog);
// The push button that Enter presses: the focused one, else the default one; 0 when none.
HWND default_button(HWND dialog);
// WinEnumDlgItem's walk, for a dialog known to be one.
HWND enum_dlg_item(HWND dialog, HWND item, ULONG code);
// The dialog a window belongs to (itself or its nearest dialog ancestor), or 0.
HWND dialog_holding(HWND hwnd);

// One control of a template made in code: a built-in class, its place and size in dialog units from
// the dialog's lower left corner, its id and text.
struct TemplateControl {
  PCSZ class_name;  // a built-in class (WC_BUTTON ...) or the name of a registered one
  ULONG style;
  SHORT x, y, cx, cy;
  USHORT id;
  std::string text;
};

// The bytes of a template (DLGTEMPLATE) for a dialog of that title, style, frame flags and size in
// dialog units, holding controls in their order; WinCreateDlg takes its data().
std::vector<uint8_t> make_template(const std::string& title, ULONG style, ULONG frame_flags, SHORT cx,
                                   SHORT cy, const std::vector<TemplateControl>& controls);

// Dialog units: the average width of the system font's characters and its height, in pixels.
struct CharCell {
  LONG width = 0, height = 0;
};
CharCell char_cell();

// The controls of the job-properties dialog, besides DID_OK and DID_CANCEL.
inline constexpr USHORT kJobPaper = 101;  // a drop-down list of papers
inline constexpr USHORT kJobPortrait = 102;
inline constexpr USHORT kJobLandscape = 103;
inline constexpr USHORT kJobCopies = 104;  // an entry field

}  // namespace pm::dialogs
