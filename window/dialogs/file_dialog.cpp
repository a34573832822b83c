// The file dialogs: a FILE_SPEC's directory, name and type turned into the platform file dialog's
// starting path, the dialog run modally over the application's disabled windows, and the path chosen
// turned back into the FILE_SPEC.
#include "window/dialogs/file_dialog.h"

#include <cstring>

#include "core/base/report.h"
#include "core/files/file_system.h"
#include "core/upcalls.h"
#include "pm/dialogs.h"
#include "pm/sync.h"
#include "window/dialogs/modal.h"
#include "window/events/delivery.h"
#include "window/strings/resource_strings.h"
#include "window/strings/text_utilities.h"
#include "zem/dm.h"
#include "zem/slist.h"

namespace {

using namespace zem;

constexpr Unit kUnit{"pfdlg"};
constexpr uint32_t kInvalidObjectKind = 0x220000;  // "Invalid object"
constexpr Report kNoDirectory = kUnit.error(kInvalidObjectKind, 108);

constexpr int32_t kButtonRoom = 40;
constexpr size_t kNameLength = 256;
constexpr size_t kTypeLength = 5;
constexpr size_t kDirectoryRoom = 256;

void copy_cut(char* out, const char* text, size_t length) {
  const size_t n = strnlen(text, length);
  std::memcpy(out, text, n);
  out[n] = 0;
}

// The directory that the dialog starts in, "" when the record's does not exist; its drive "X:" into
// drive when it has one.
void starting_directory(const FILE_SPEC& spec, char (&dir)[kDirectoryRoom + 1], char (&drive)[3]) {
  dir[0] = drive[0] = 0;
  if (!fsys_is_dir(spec.dir) || !zemk_fsys_convert_dir_to_str(&spec.dir, dir, kDirectoryRoom)) {
    dir[0] = 0;
    return;
  }
  if (dir[0] && dir[1] == ':') copy_cut(drive, dir, 2);
}

// The dialog's starting path: the directory and the name, or a pattern of the record's type.
void starting_path(const FILE_SPEC& spec, char (&full)[CCHMAXPATH], char (&drive)[3]) {
  char dir[kDirectoryRoom + 1];
  starting_directory(spec, dir, drive);
  char name[kNameLength + 1], type[kTypeLength + 1];
  copy_cut(name, spec.name, kNameLength);
  copy_cut(type, spec.type, kTypeLength);
  if (std::strlen(name) + std::strlen(dir) + 2 > CCHMAXPATH) dir[0] = 0;
  // "C:\" becomes "C:", so that the separator below is the only one.
  const size_t length = std::strlen(dir);
  if (length && dir[length - 1] == '\\') dir[length - 1] = 0;
  if (name[0]) {
    pm_sprintf(full, sizeof full, "%s\\%s", dir, name);
  } else {
    pm_sprintf(full, sizeof full, "%s\\*.%s", dir, type[0] ? type : "*");
  }
}

// Runs the platform's dialog with the application's windows disabled; the critical section is held
// until the dialog starts (file_dialog_proc leaves it), or until the call when it never does.
HWND run_modal(FILEDLG& record) {
  DosEnterCritSec();
  HWND owner = 0;
  pm_dlg_find_owner(WD_MODAL, nullptr, &owner);
  SLIST* disabled = pm_list_enabled_tops(0);
  pm_enable_list(disabled, FALSE);
  const HWND previous = pm_modal_get();
  const HWND dialog = WinFileDlg(HWND_DESKTOP, owner, &record);
  if (pm_modal_get() == previous) {
    DosExitCritSec();
  } else {
    pm_modal_set(previous);
  }
  pm_enable_list(disabled, TRUE);
  if (disabled) zemv_slist_destroy(disabled);
  return dialog;
}

// The chosen path into spec; FALSE, with spec as it was, when it holds no name or its directory
// cannot be converted.
bool take_choice(const char* chosen, FILE_SPEC* spec) {
  char path[CCHMAXPATH];
  copy_cut(path, chosen, CCHMAXPATH - 1);
  char *drive = nullptr, *directory = nullptr, *name = nullptr, *extension = nullptr;
  pm_path_split(path, &drive, &directory, &name, &extension);
  if (!name[0]) return false;
  char full[CCHMAXPATH];
  if (drive[0]) {
    pm_sprintf(full, sizeof full, "%s:%s", drive, directory);
  } else {
    copy_cut(full, directory, CCHMAXPATH - 1);
  }
  DIRECTORY dir;
  if (!zemk_fsys_convert_str_to_dir(full, &dir)) return false;
  std::memcpy(spec->dir, dir, sizeof dir);
  copy_cut(spec->name, name, kNameLength);
  copy_cut(spec->type, extension, kTypeLength);
  return true;
}

}  // namespace

MRESULT file_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    pm_modal_set(hwnd);
    DosExitCritSec();
    WinEnableWindow(WinWindowFromID(hwnd, DID_FILTER_CB), FALSE);
    WinEnableWindow(WinWindowFromID(hwnd, DID_FILTER_TXT), FALSE);
  }
  return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

int32_t pm_file_dialog(FILE_SPEC* spec, const char* title, const char* ok_text, uint32_t flags) {
  if (!spec || !spec->dir[0]) {
    report(kNoDirectory, spec);
    return DM_FILE_ERROR;
  }
  FILEDLG record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = sizeof record;
  record.fl = flags;
  record.pszTitle = title;
  record.pszOKButton = ok_text;
  record.pfnDlgProc = file_dialog_proc;
  char drive[3];
  starting_path(*spec, record.szFullFile, drive);
  record.pszIDrive = drive[0] ? drive : nullptr;
  record.x = 1;
  record.y = 1;
  if (!run_modal(record)) return DM_FILE_ERROR;
  if (record.lReturn == DID_CANCEL) return DM_FILE_CANCELLED;
  if (record.lReturn != DID_OK) return DM_FILE_ERROR;
  return take_choice(record.szFullFile, spec) ? DM_FILE_OK : DM_FILE_ERROR;
}

int32_t pm_file_open_dialog(FILE_SPEC* spec, const char* title) {
  if (spec) spec->name[0] = 0;
  char ok[kButtonRoom];
  return pm_file_dialog(spec, title, pm_res_get_text(STR_FILE_OPEN_BUTTON, ok, sizeof ok),
                        FDS_OPEN_DIALOG | FDS_CENTER);
}

int32_t pm_file_save_dialog(FILE_SPEC* spec, const char* title) {
  char ok[kButtonRoom];
  return pm_file_dialog(spec, title, pm_res_get_text(STR_FILE_SAVE_BUTTON, ok, sizeof ok),
                        FDS_SAVEAS_DIALOG | FDS_ENABLEFILELB | FDS_CENTER);
}

extern "C" {

ZEM_API int32_t zemv_dm_post_file_open(FILE_SPEC* spec, const char* title) {
  const int32_t previous = set_current_help_id(HELP_ID_FILE_OPEN);
  const int32_t result = pm_file_open_dialog(spec, title);
  set_current_help_id(previous);
  return result;
}

ZEM_API int32_t zemv_dm_post_file_save(FILE_SPEC* spec, const char* title) {
  const int32_t previous = set_current_help_id(HELP_ID_FILE_SAVE);
  const int32_t result = pm_file_save_dialog(spec, title);
  set_current_help_id(previous);
  return result;
}

}  // extern "C"
