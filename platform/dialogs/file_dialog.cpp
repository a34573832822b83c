// The file dialog: a dialog of the dialog manager made from a template built here, which browses the
// drives and directories of pm/files.h, lists the files that match a name pattern, and takes a typed
// name, directory or pattern. Its state lives beside its window from WM_INITDLG to WM_DESTROY.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/dialogs/dialogs.h"
#include "pm/files.h"

namespace pm::dialogs {
namespace {

namespace theme = controls::theme;

// The dialog's own controls beside the DID_ ids that a dialog procedure may touch.
constexpr USHORT kNameLabel = 270;
constexpr USHORT kDirectoryText = 271;
constexpr USHORT kDirectoriesLabel = 272;
constexpr USHORT kFilesLabel = 273;
constexpr USHORT kDriveLabel = 274;

// Posted to the dialog after a list's LN_ENTER (mp1: the list's id, mp2: the count of that notice), so
// that an Enter which also pressed OK is carried out once, and a double click is carried out alone.
constexpr ULONG kListEntered = WM_USER + 0x7F1;

constexpr char kAnyName[] = "*";

struct FileDialog {
  FILEDLG* record = nullptr;
  bool save = false;
  std::string dir;  // "C:\work", a drive's root "C:\"
  std::string pattern = kAnyName;
  std::string drive_dirs[27];  // the last directory shown on each drive (1 = A)
  bool filling = false;        // the dialog itself is changing its controls
  ULONG lists_entered = 0, entries_done = 0;
};

std::mutex g_lock;  // guards g_dialogs; each record belongs to its dialog's thread
std::unordered_map<HWND, std::unique_ptr<FileDialog>> g_dialogs;
thread_local FileDialog* t_starting = nullptr;  // between WinFileDlg and the dialog's WM_INITDLG

FileDialog* state_of(HWND hwnd) {
  std::lock_guard lock(g_lock);
  auto found = g_dialogs.find(hwnd);
  return found == g_dialogs.end() ? nullptr : found->second.get();
}

// ---- Paths -------------------------------------------------------------------------------------------

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool has_drive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}
int drive_number(char letter) { return std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1; }
std::string drive_text(int drive) { return std::string(1, static_cast<char>('A' + drive - 1)) + ":"; }
bool is_pattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty() || is_separator(dir.back())) return dir + name;
  return dir + "\\" + name;
}

// The full path of path ("C:\a\b"), "." and ".." resolved; empty when its drive does not exist.
std::string full_path(const std::string& path) {
  char full[CCHMAXPATH] = {};
  if (DosQueryPathInfo(path.c_str(), FIL_QUERYFULLNAME, full, sizeof full) != NO_ERROR) return {};
  return full;
}

bool host_status(const std::string& path, struct stat& st) {
  char host[4096];
  return pm_host_path(path.c_str(), host, sizeof host) && ::stat(host, &st) == 0;
}
bool is_directory(const std::string& path) {
  struct stat st;
  return host_status(path, st) && S_ISDIR(st.st_mode);
}
bool is_file(const std::string& path) {
  struct stat st;
  return host_status(path, st) && !S_ISDIR(st.st_mode);
}

// Splits path after its last separator (or its drive): the directory part keeps its separator.
std::pair<std::string, std::string> split_last(const std::string& path) {
  size_t cut = has_drive(path) ? 2 : 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (is_separator(path[i])) cut = i + 1;
  }
  return {path.substr(0, cut), path.substr(cut)};
}

bool less_without_case(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

struct Listing {
  std::vector<std::string> dirs, files;
};

// The entries of spec's directory that match its last part; FALSE when the directory cannot be read.
bool search(const std::string& spec, ULONG attributes, std::vector<std::string>& dirs,
            std::vector<std::string>& files) {
  constexpr size_t kSearchRoom = 32768;
  std::vector<char> buffer(kSearchRoom);
  HDIR handle = HDIR_CREATE;
  ULONG count = 200;
  APIRET rc =
      DosFindFirst(spec.c_str(), &handle, attributes, buffer.data(), buffer.size(), &count, FIL_STANDARD);
  if (rc == ERROR_NO_MORE_FILES) return true;
  if (rc != NO_ERROR) return false;
  while (rc == NO_ERROR) {
    const char* at = buffer.data();
    for (ULONG i = 0; i < count; ++i) {
      const auto* entry = reinterpret_cast<const FILEFINDBUF3*>(at);
      const std::string name = entry->achName;
      if (entry->attrFile & FILE_DIRECTORY) {
        if (name != ".") dirs.push_back(name);
      } else {
        files.push_back(name);
      }
      at += entry->oNextEntryOffset;
    }
    count = 200;
    rc = DosFindNext(handle, buffer.data(), buffer.size(), &count);
  }
  DosFindClose(handle);
  return true;
}

// The subdirectories of dir (".." first, below a root) and its files that match pattern.
bool read_directory(const std::string& dir, const std::string& pattern, Listing& out) {
  std::vector<std::string> unused;
  if (!search(join(dir, kAnyName), FILE_DIRECTORY, out.dirs, unused)) return false;
  if (!search(join(dir, pattern), FILE_NORMAL, unused, out.files)) return false;
  std::sort(out.dirs.begin(), out.dirs.end(), [](const std::string& a, const std::string& b) {
    if (a == ".." || b == "..") return a == ".." && b != "..";
    return less_without_case(a, b);
  });
  std::sort(out.files.begin(), out.files.end(), less_without_case);
  return true;
}

// ---- The controls ------------------------------------------------------------------------------------

std::string item_text(HWND list, LONG index) {
  char text[CCHMAXPATH] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), text);
  return text;
}

std::string selected_text(HWND list) {
  const LONG index = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
  return index < 0 ? std::string() : item_text(list, index);
}

void fill_list(HWND list, const std::vector<std::string>& items) {
  WinEnableWindowUpdate(list, FALSE);
  WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
  for (const std::string& item : items)
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(item.c_str()));
  WinEnableWindowUpdate(list, TRUE);
}

std::string name_field(HWND dialog) {
  char text[CCHMAXPATH] = {};
  WinQueryDlgItemText(dialog, DID_FILENAME_ED, sizeof text, text);
  std::string s = text;
  const size_t first = s.find_first_not_of(' ');
  const size_t last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

void set_name_field(HWND dialog, FileDialog& d, const std::string& text) {
  d.filling = true;
  WinSetDlgItemText(dialog, DID_FILENAME_ED, text.c_str());
  WinSendDlgItemMsg(dialog, DID_FILENAME_ED, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
  d.filling = false;
}

// The directory as the line above the lists shows it: its leading names give way to "..." where it
// would not fit the line.
void show_directory(HWND dialog, const std::string& dir) {
  const HWND line = WinWindowFromID(dialog, kDirectoryText);
  if (!line) return;
  SWP swp;
  WinQueryWindowPos(line, &swp);
  std::string shown = dir;
  const std::string head = dir.substr(0, 3);
  std::string rest = dir.substr(std::min<size_t>(3, dir.size()));
  while (controls::measure_text(shown) > swp.cx) {
    const size_t cut = rest.find('\\', 1);
    if (cut == std::string::npos) break;
    rest = rest.substr(cut);
    shown = head;
    shown += "...";
    shown += rest;
  }
  WinSetWindowText(line, shown.c_str());
}

void select_drive(HWND dialog, FileDialog& d, int drive) {
  const HWND combo = WinWindowFromID(dialog, DID_DRIVE_CB);
  const LONG count = LONGFROMMR(WinSendMsg(combo, LM_QUERYITEMCOUNT, nullptr, nullptr));
  d.filling = true;
  for (LONG i = 0; i < count; ++i) {
    if (item_text(combo, i) == drive_text(drive))
      WinSendMsg(combo, LM_SELECTITEM, MPFROMLONG(i), MPFROMSHORT(TRUE));
  }
  d.filling = false;
}

void fill_drives(HWND dialog) {
  ULONG current = 0, map = 0;
  DosQueryCurrentDisk(&current, &map);
  std::vector<std::string> drives;
  for (int drive = 1; drive <= 26; ++drive) {
    if (map & (1u << (drive - 1))) drives.push_back(drive_text(drive));
  }
  fill_list(WinWindowFromID(dialog, DID_DRIVE_CB), drives);
}

// The directory that a drive shows first: the one last shown on it, else its current directory.
std::string drive_directory(const FileDialog& d, int drive) {
  if (drive < 1 || drive > 26) return {};
  if (!d.drive_dirs[drive].empty()) return d.drive_dirs[drive];
  char current[CCHMAXPATH] = {};
  ULONG length = sizeof current;
  if (DosQueryCurrentDir(static_cast<ULONG>(drive), reinterpret_cast<PBYTE>(current), &length) != NO_ERROR)
    return drive_text(drive) + "\\";
  return drive_text(drive) + "\\" + current;
}

// ---- Browsing ----------------------------------------------------------------------------------------

void tell(HWND dialog, const FileDialog& d, const std::string& path, const char* what) {
  const std::string text = path + "\n" + what;
  const char* title = d.record->pszTitle ? d.record->pszTitle : (d.save ? "Save as" : "Open");
  WinMessageBox(HWND_DESKTOP, dialog, text.c_str(), title, 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

// Shows dir (a full path) with pattern; a directory that cannot be read is told, and the dialog stays
// where it was. quiet: nothing is told (the start of the dialog tries its way to a readable one).
bool show(HWND dialog, FileDialog& d, const std::string& dir, const std::string& pattern,
          bool quiet = false) {
  Listing listing;
  if (dir.empty() || !read_directory(dir, pattern, listing)) {
    if (!quiet) tell(dialog, d, dir, "The directory cannot be read.");
    return false;
  }
  d.dir = dir;
  d.pattern = pattern;
  d.drive_dirs[drive_number(dir[0])] = dir;
  d.filling = true;
  fill_list(WinWindowFromID(dialog, DID_DIRECTORY_LB), listing.dirs);
  fill_list(WinWindowFromID(dialog, DID_FILES_LB), listing.files);
  d.filling = false;
  show_directory(dialog, dir);
  select_drive(dialog, d, drive_number(dir[0]));
  return true;
}

// A typed path as a full path: against the drive's shown directory when it names a drive without a
// root, against the dialog's drive when it starts at a root, else against the dialog's directory.
std::string resolve(const FileDialog& d, const std::string& typed) {
  if (has_drive(typed)) {
    if (typed.size() > 2 && is_separator(typed[2])) return full_path(typed);
    return full_path(join(drive_directory(d, drive_number(typed[0])), typed.substr(2)));
  }
  if (!typed.empty() && is_separator(typed[0])) return full_path(d.dir.substr(0, 2) + typed);
  return full_path(join(d.dir, typed));
}

void end_with(HWND dialog, FileDialog& d, const std::string& path) {
  std::strncpy(d.record->szFullFile, path.c_str(), CCHMAXPATH - 1);
  d.record->szFullFile[CCHMAXPATH - 1] = 0;
  d.record->lReturn = DID_OK;
  WinDismissDlg(dialog, DID_OK);
}

// What the name field holds, on Enter or OK: a directory to change into, a pattern to filter by
// (with the directory it names), or the file chosen.
void take_name(HWND dialog, FileDialog& d) {
  const std::string typed = name_field(dialog);
  if (typed.empty()) return;
  const auto [dir_part, last] = split_last(typed);
  const std::string dir = dir_part.empty() ? d.dir : resolve(d, dir_part);
  if (last.empty() || is_pattern(last)) {
    const std::string pattern = last.empty() ? d.pattern : last;
    if (show(dialog, d, dir, pattern)) set_name_field(dialog, d, pattern);
    return;
  }
  const std::string path = resolve(d, typed);
  if (path.empty()) {
    tell(dialog, d, typed, "The drive does not exist.");
  } else if (is_directory(path)) {
    if (show(dialog, d, path, d.pattern)) set_name_field(dialog, d, d.save ? std::string() : d.pattern);
  } else if (!is_directory(split_last(path).first)) {
    tell(dialog, d, path, "The directory does not exist.");
  } else if (!d.save && !is_file(path)) {
    tell(dialog, d, path, "The file cannot be found.");
  } else {
    end_with(dialog, d, path);
  }
}

void open_selected_directory(HWND dialog, FileDialog& d) {
  const std::string name = selected_text(WinWindowFromID(dialog, DID_DIRECTORY_LB));
  if (name.empty()) return;
  if (show(dialog, d, full_path(join(d.dir, name)), d.pattern) && !d.save)
    set_name_field(dialog, d, d.pattern);
}

void choose_selected_file(HWND dialog, FileDialog& d) {
  const std::string name = selected_text(WinWindowFromID(dialog, DID_FILES_LB));
  if (!name.empty()) end_with(dialog, d, join(d.dir, name));
}

void change_drive(HWND dialog, FileDialog& d) {
  const std::string chosen = selected_text(WinWindowFromID(dialog, DID_DRIVE_CB));
  if (chosen.empty() || (!d.dir.empty() && drive_number(chosen[0]) == drive_number(d.dir[0]))) return;
  if (!show(dialog, d, drive_directory(d, drive_number(chosen[0])), d.pattern)) {
    select_drive(dialog, d, drive_number(d.dir[0]));
  } else if (!d.save) {
    set_name_field(dialog, d, d.pattern);
  }
}

// OK and Enter act on what has the focus: a directory of the list is opened, a file of the list
// chosen; anywhere else the name field is taken.
void ok_pressed(HWND dialog, FileDialog& d) {
  d.entries_done = d.lists_entered;
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus == WinWindowFromID(dialog, DID_DIRECTORY_LB)) {
    open_selected_directory(dialog, d);
  } else if (focus == WinWindowFromID(dialog, DID_FILES_LB) && !name_field(dialog).empty()) {
    take_name(dialog, d);
  } else if (focus == WinWindowFromID(dialog, DID_FILES_LB)) {
    choose_selected_file(dialog, d);
  } else {
    take_name(dialog, d);
  }
}

void list_entered(HWND dialog, FileDialog& d, USHORT list, ULONG count) {
  if (count <= d.entries_done) return;  // OK has already acted on it
  d.entries_done = count;
  if (list == DID_DIRECTORY_LB) {
    open_selected_directory(dialog, d);
  } else {
    choose_selected_file(dialog, d);
  }
}

void control(HWND dialog, FileDialog& d, USHORT id, USHORT code) {
  if (d.filling) return;
  if ((id == DID_DIRECTORY_LB || id == DID_FILES_LB) && code == LN_ENTER) {
    WinPostMsg(dialog, kListEntered, MPFROMSHORT(id), MPFROMLONG(++d.lists_entered));
  } else if (id == DID_FILES_LB && code == LN_SELECT) {
    const std::string name = selected_text(WinWindowFromID(dialog, DID_FILES_LB));
    if (!name.empty()) set_name_field(dialog, d, name);
  } else if (id == DID_DRIVE_CB && (code == CBN_ENTER || code == CBN_LBSELECT)) {
    if (code == CBN_LBSELECT && WinSendDlgItemMsg(dialog, DID_DRIVE_CB, CBM_ISLISTSHOWING, nullptr, nullptr))
      return;
    change_drive(dialog, d);
  }
}

// ---- The start -------------------------------------------------------------------------------------

// The starting directory, pattern and name from szFullFile and pszIDrive.
void start_at(HWND dialog, FileDialog& d) {
  const FILEDLG& r = *d.record;
  std::string text(r.szFullFile, strnlen(r.szFullFile, CCHMAXPATH));
  if (!has_drive(text) && r.pszIDrive && has_drive(r.pszIDrive)) {
    text = std::string(r.pszIDrive, 2) + (text.empty() || is_separator(text[0]) ? "" : "\\") + text;
  }
  auto [dir_part, last] = split_last(text);
  std::string name;
  std::string pattern = kAnyName;
  if (is_pattern(last)) {
    pattern = last;
  } else if (!last.empty() && is_directory(full_path(text))) {
    dir_part = text;
  } else {
    name = last;
  }
  std::string dir = full_path(dir_part);
  if (!show(dialog, d, dir, pattern, true) && !show(dialog, d, full_path(""), pattern, true)) {
    show(dialog, d, "C:\\", pattern, true);
  }
  set_name_field(dialog, d, name.empty() ? pattern : name);
}

void place(HWND dialog, const FILEDLG& r) {
  SWP swp;
  WinQueryWindowPos(dialog, &swp);
  const HWND owner = WinQueryWindow(dialog, QW_OWNER);
  RECTL area = {0, 0, theme::sys(SV_CXSCREEN), theme::sys(SV_CYSCREEN)};
  if (owner && WinIsWindowVisible(owner)) {
    WinQueryWindowRect(owner, &area);
    WinMapWindowPoints(owner, HWND_DESKTOP, reinterpret_cast<POINTL*>(&area), 2);
  }
  LONG x = area.xLeft + r.x, y = area.yBottom + r.y;
  if (r.fl & FDS_CENTER) {
    x = (area.xLeft + area.xRight - swp.cx) / 2;
    y = (area.yBottom + area.yTop - swp.cy) / 2;
  }
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, theme::sys(SV_CXSCREEN) - swp.cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, theme::sys(SV_CYSCREEN) - swp.cy));
  WinSetWindowPos(dialog, 0, x, y, 0, 0, SWP_MOVE);
}

MRESULT init(HWND dialog, MPARAM mp2) {
  FileDialog* d = t_starting;
  if (!d || d->record != mp2) return nullptr;
  t_starting = nullptr;
  {
    std::lock_guard lock(g_lock);
    g_dialogs[dialog].reset(d);
  }
  WinSetWindowPtr(dialog, QWL_USER, d->record);
  WinSendDlgItemMsg(dialog, DID_FILENAME_ED, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), nullptr);
  if (d->save && !(d->record->fl & FDS_ENABLEFILELB))
    WinEnableWindow(WinWindowFromID(dialog, DID_FILES_LB), FALSE);
  fill_drives(dialog);
  start_at(dialog, *d);
  place(dialog, *d->record);
  return nullptr;
}

// ---- The template ------------------------------------------------------------------------------------

std::vector<uint8_t> file_template(const FILEDLG& r, bool save) {
  const std::string title = r.pszTitle ? r.pszTitle : (save ? "Save as" : "Open");
  const std::string ok = r.pszOKButton ? r.pszOKButton : (save ? "~Save" : "~Open");
  constexpr ULONG kShown = WS_VISIBLE;
  constexpr ULONG kLabel = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
  constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
  // The combo box keeps its top edge: the height below its field is that of its drop-down list.
  const std::vector<TemplateControl> controls = {
      {WC_STATIC, kLabel, 8, 162, 120, 9, kNameLabel, "File ~name:"},
      {WC_ENTRYFIELD, kTab | ES_MARGIN | ES_AUTOSCROLL, 9, 148, 242, 12, DID_FILENAME_ED, ""},
      {WC_STATIC, kShown | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 134, 244, 9, kDirectoryText, ""},
      {WC_STATIC, kLabel, 8, 122, 100, 9, kDirectoriesLabel, "~Directories:"},
      {WC_LISTBOX, kTab, 8, 30, 118, 91, DID_DIRECTORY_LB, ""},
      {WC_STATIC, kLabel, 134, 122, 100, 9, kFilesLabel, "~Files:"},
      {WC_LISTBOX, kTab, 134, 30, 118, 91, DID_FILES_LB, ""},
      {WC_STATIC, kLabel, 8, 10, 28, 10, kDriveLabel, "D~rive:"},
      {WC_COMBOBOX, kTab | CBS_DROPDOWNLIST, 38, 21 - 60, 80, 60, DID_DRIVE_CB, ""},
      {WC_BUTTON, kTab | BS_PUSHBUTTON | BS_DEFAULT, 150, 8, 48, 14, DID_OK, ok},
      {WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 204, 8, 48, 14, DID_CANCEL, "Cancel"},
  };
  return make_template(title, FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 260, 190, controls);
}

HWND make_dialog(HWND parent, HWND owner, FILEDLG& r, bool save) {
  const PFNWP proc = r.pfnDlgProc ? r.pfnDlgProc : WinDefFileDlgProc;
  if (r.fl & FDS_CUSTOM) return WinLoadDlg(parent, owner, proc, r.hMod, r.usDlgId, &r);
  const std::vector<uint8_t> bytes = file_template(r, save);
  return WinCreateDlg(parent, owner, proc, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), &r);
}

HWND run(HWND parent, HWND owner, FILEDLG* r) {
  if (!r) return 0;
  if (r->cbSize != sizeof(FILEDLG)) {
    r->lSRC = FDS_ERR_BAD_RECORD;
    return 0;
  }
  r->lReturn = 0;
  r->lSRC = FDS_SUCCESSFUL;
  auto state = std::make_unique<FileDialog>();
  state->record = r;
  state->save = (r->fl & FDS_SAVEAS_DIALOG) != 0;
  t_starting = state.get();
  const HWND dialog = make_dialog(parent ? parent : HWND_DESKTOP, owner, *r, state->save);
  if (t_starting) {
    // The dialog never reached its default procedure's WM_INITDLG: the state is still ours.
    t_starting = nullptr;
    if (dialog) WinDestroyWindow(dialog);
    r->lSRC = FDS_ERR_NO_DIALOG;
    return 0;
  }
  (void)state.release();  // the dialog's now
  if (!dialog) {
    r->lSRC = FDS_ERR_NO_DIALOG;
    return 0;
  }
  if (r->fl & FDS_MODELESS) {
    WinShowWindow(dialog, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    return dialog;
  }
  const ULONG result = WinProcessDlg(dialog);
  if (r->lReturn == 0) r->lReturn = result == DID_OK ? DID_OK : DID_CANCEL;
  WinDestroyWindow(dialog);
  return dialog;
}

}  // namespace
}  // namespace pm::dialogs

using namespace pm::dialogs;

extern "C" {

PM_API HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* dlg) {
  try {
    return run(parent, owner, dlg);
  } catch (...) {
    t_starting = nullptr;
    if (dlg) dlg->lSRC = FDS_ERR_NO_DIALOG;
    return 0;
  }
}

PM_API MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  try {
    if (msg == WM_INITDLG) return init(hwnd, mp2);
    FileDialog* d = state_of(hwnd);
    if (!d) return WinDefDlgProc(hwnd, msg, mp1, mp2);
    switch (msg) {
      case WM_CONTROL:
        control(hwnd, *d, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return nullptr;
      case kListEntered:
        list_entered(hwnd, *d, SHORT1FROMMP(mp1), LONGFROMMP(mp2));
        return nullptr;
      case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
          ok_pressed(hwnd, *d);
          return nullptr;
        }
        if (SHORT1FROMMP(mp1) == DID_CANCEL) {
          d->record->lReturn = DID_CANCEL;
          WinDismissDlg(hwnd, DID_CANCEL);
          return nullptr;
        }
        break;
      case WM_DESTROY: {
        std::unique_ptr<FileDialog> gone;
        {
          std::lock_guard lock(g_lock);
          auto found = g_dialogs.find(hwnd);
          if (found != g_dialogs.end()) {
            gone = std::move(found->second);
            g_dialogs.erase(found);
          }
        }
        break;
      }
      default:
        break;
    }
  } catch (...) {
    // Out of memory inside a step: the dialog stays as it was.
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // extern "C"
