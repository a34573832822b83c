// The job-properties dialog of a print queue: paper size, orientation and copies. It is a dialog of
// the dialog manager like any other, from a template that is put together here; OK writes the choice
// into the caller's DRIVDATA, Cancel leaves it as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/print/job_properties.h"

namespace pm::dialogs {
namespace {

// ---- The template ------------------------------------------------------------------------------------

struct Item {
  USHORT class_index;
  ULONG style;
  SHORT x, y, cx, cy;  // dialog units, y up from the dialog's lower edge
  USHORT id;
  std::string text;
};

// Writes items (the dialog first) as a DLGTEMPLATE: the header, the items, then the data: the frame
// flags of the dialog and every text with its NUL.
std::vector<uint8_t> build_template(const std::vector<Item>& items, ULONG frame_flags) {
  std::vector<uint8_t> out;
  const auto u16 = [&out](unsigned value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
  };
  const auto u32 = [&u16](ULONG value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  };
  const size_t flags_at = PM_DLGTEMPLATE_HEADER_SIZE + items.size() * PM_DLGTITEM_SIZE;
  size_t size = flags_at + sizeof(ULONG);
  for (const Item& item : items) size += item.text.size() + 1;
  u16(static_cast<unsigned>(size));
  u16(0);  // type
  u16(0);  // code page 850
  u16(PM_DLGTEMPLATE_HEADER_SIZE);
  u16(1);  // status
  u16(0);  // the focus: the first tab stop
  u16(0);  // no presentation parameters
  size_t text_at = flags_at + sizeof(ULONG);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    u16(0);
    u16(i == 0 ? static_cast<unsigned>(items.size() - 1) : 0);
    u16(0);
    u16(item.class_index);
    u16(static_cast<unsigned>(item.text.size() + 1));
    u16(static_cast<unsigned>(text_at));
    u32(item.style);
    u16(static_cast<USHORT>(item.x));
    u16(static_cast<USHORT>(item.y));
    u16(static_cast<USHORT>(item.cx));
    u16(static_cast<USHORT>(item.cy));
    u16(item.id);
    u16(0);
    u16(i == 0 ? static_cast<unsigned>(flags_at) : 0);
    text_at += item.text.size() + 1;
  }
  u32(frame_flags);
  for (const Item& item : items) {
    out.insert(out.end(), item.text.begin(), item.text.end());
    out.push_back(0);
  }
  return out;
}

// ---- The papers --------------------------------------------------------------------------------------

struct Paper {
  const char* label;
  const char* media;  // as the printing system names it
};

constexpr Paper kPapers[] = {
    {"A4 (210 x 297 mm)", "iso_a4_210x297mm"},      {"A3 (297 x 420 mm)", "iso_a3_297x420mm"},
    {"A5 (148 x 210 mm)", "iso_a5_148x210mm"},      {"B5 (176 x 250 mm)", "iso_b5_176x250mm"},
    {"Letter (8.5 x 11 in)", "na_letter_8.5x11in"}, {"Legal (8.5 x 14 in)", "na_legal_8.5x14in"},
};

// The papers the list offers: the known ones, and the job's own when it is none of them.
std::vector<std::string> media_offered(const print::JobProperties& current) {
  std::vector<std::string> media;
  for (const Paper& paper : kPapers) media.emplace_back(paper.media);
  LONG width = 0, height = 0;
  for (const Paper& paper : kPapers) {
    print::media_size(paper.media, width, height);
    if (paper.media == current.media || (width == current.width && height == current.height)) return media;
  }
  media.push_back(current.media);
  return media;
}

std::string label_of(const std::string& media) {
  for (const Paper& paper : kPapers) {
    if (media == paper.media) return paper.label;
  }
  return media;
}

// ---- The dialog --------------------------------------------------------------------------------------

constexpr USHORT kFrameClass = 1, kComboClass = 2, kButtonClass = 3, kStaticClass = 5, kEntryClass = 6;
constexpr USHORT kLabel = 0xFFFF;  // texts that nothing addresses

constexpr ULONG kLabelStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// One grid with the standard dialogs: a margin of 8, push buttons 48 by 14 along the bottom, 6 apart.
constexpr SHORT kWidth = 216, kHeight = 144, kMargin = 8, kLabelWidth = 52;
constexpr SHORT kTitleBar = 12;  // the dialog's size is its frame's
constexpr SHORT kFieldX = kMargin + kLabelWidth, kFieldWidth = kWidth - kFieldX - kMargin;
constexpr SHORT kRowHeight = 12, kButtonWidth = 48, kButtonHeight = 14, kButtonGap = 6;
constexpr SHORT kPrinterY = kHeight - kTitleBar - kMargin - kRowHeight;
constexpr SHORT kPaperY = kPrinterY - kRowHeight - 6;
constexpr SHORT kListDrop = 56;  // the height that the paper list may take when it drops down
constexpr SHORT kGroupHeight = 30;
constexpr SHORT kGroupY = kPaperY - 8 - kGroupHeight;
constexpr SHORT kCopiesY = kGroupY - 8 - kRowHeight;

struct State {
  DRIVDATA* driv;
  print::Queue queue;
  print::JobProperties properties;
  std::vector<std::string> media;
};

std::vector<Item> items_for(const State& state) {
  const char* description =
      state.queue.comment.empty() ? state.queue.name.c_str() : state.queue.comment.c_str();
  return {
      {kFrameClass, FS_DLGBORDER, 0, 0, kWidth, kHeight, 0, "Job Properties"},
      {kStaticClass, kLabelStyle, kMargin, kPrinterY, kLabelWidth, kRowHeight, kLabel, "Printer:"},
      {kStaticClass, kLabelStyle, kFieldX, kPrinterY, kFieldWidth, kRowHeight, kLabel, description},
      {kStaticClass, kLabelStyle | DT_MNEMONIC, kMargin, kPaperY, kLabelWidth, kRowHeight, kLabel, "~Paper:"},
      {kComboClass, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, kFieldX,
       static_cast<SHORT>(kPaperY - kListDrop), kFieldWidth, static_cast<SHORT>(kRowHeight + kListDrop),
       kJobPaper, ""},
      {kButtonClass, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, kMargin + 8, kGroupY + 6, 80,
       kRowHeight, kJobPortrait, "P~ortrait"},
      {kButtonClass, WS_VISIBLE | BS_AUTORADIOBUTTON, kMargin + 96, kGroupY + 6, 80, kRowHeight,
       kJobLandscape, "~Landscape"},
      // Below the buttons that it frames.
      {kStaticClass, WS_VISIBLE | SS_GROUPBOX, kMargin, kGroupY, static_cast<SHORT>(kWidth - 2 * kMargin),
       kGroupHeight, kLabel, "Orientation"},
      {kStaticClass, kLabelStyle | DT_MNEMONIC, kMargin, kCopiesY, kLabelWidth, kRowHeight, kLabel,
       "~Copies:"},
      {kEntryClass, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_RIGHT, kFieldX, kCopiesY, 32,
       kRowHeight, kJobCopies, ""},
      {kButtonClass, kButton | WS_GROUP | BS_DEFAULT, kMargin, kMargin, kButtonWidth, kButtonHeight, DID_OK,
       "OK"},
      {kButtonClass, kButton, kMargin + kButtonWidth + kButtonGap, kMargin, kButtonWidth, kButtonHeight,
       DID_CANCEL, "Cancel"},
  };
}

void centre(HWND dialog) {
  SWP pos{};
  WinQueryWindowPos(dialog, &pos);
  const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
             sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  WinSetWindowPos(dialog, 0, (sx - pos.cx) / 2, (sy - pos.cy) / 2, 0, 0, SWP_MOVE);
}

void show_choice(HWND dialog, const State& state) {
  const HWND paper = WinWindowFromID(dialog, kJobPaper);
  for (size_t i = 0; i < state.media.size(); ++i) {
    const std::string label = label_of(state.media[i]);
    WinSendMsg(paper, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>(label.c_str()));
    if (state.media[i] == state.properties.media) {
      WinSendMsg(paper, LM_SELECTITEM, MPFROMLONG(static_cast<LONG>(i)), MPFROMLONG(TRUE));
    }
  }
  const USHORT orientation = state.properties.landscape ? kJobLandscape : kJobPortrait;
  WinSendDlgItemMsg(dialog, orientation, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSendDlgItemMsg(dialog, kJobCopies, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
  char copies[16];
  std::snprintf(copies, sizeof copies, "%ld", static_cast<long>(state.properties.copies));
  WinSetDlgItemText(dialog, kJobCopies, copies);
}

// The copies typed, or 0 when they are no number from 1 to the most a job takes.
LONG copies_typed(HWND dialog) {
  char text[16];
  WinQueryDlgItemText(dialog, kJobCopies, sizeof text, text);
  char* end = nullptr;
  const long copies = std::strtol(text, &end, 10);
  while (*end == ' ') ++end;
  return end != text && *end == 0 && copies >= 1 && copies <= print::kMaxCopies ? static_cast<LONG>(copies)
                                                                                : 0;
}

// Takes the user's choice into the DRIVDATA; false, with the copies field in focus, when it does not
// hold.
bool take_choice(HWND dialog, State& state) {
  const LONG copies = copies_typed(dialog);
  if (!copies) {
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kJobCopies));
    return false;
  }
  print::JobProperties chosen = state.properties;
  const auto index = static_cast<LONG>(reinterpret_cast<intptr_t>(
      WinSendDlgItemMsg(dialog, kJobPaper, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)));
  if (index >= 0 && static_cast<size_t>(index) < state.media.size()) {
    LONG width = 0, height = 0;
    if (print::media_size(state.media[static_cast<size_t>(index)], width, height)) {
      chosen.media = state.media[static_cast<size_t>(index)];
      chosen.width = width;
      chosen.height = height;
    }
  }
  chosen.landscape = WinSendDlgItemMsg(dialog, kJobLandscape, BM_QUERYCHECK, nullptr, nullptr) != nullptr;
  chosen.copies = copies;
  print::write_drivdata(chosen, state.queue, state.driv);
  return true;
}

MRESULT job_properties_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* state = static_cast<State*>(WinQueryWindowPtr(hwnd, QWL_USER));
  switch (msg) {
    case WM_INITDLG:
      state = static_cast<State*>(mp2);
      WinSetWindowPtr(hwnd, QWL_USER, state);
      centre(hwnd);
      show_choice(hwnd, *state);
      return nullptr;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK) {
        if (state && take_choice(hwnd, *state)) WinDismissDlg(hwnd, DID_OK);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace
}  // namespace pm::dialogs

using namespace pm;

LONG pm_job_properties_dialog(HAB, const char* queue, DRIVDATA* driv) {
  try {
    dialogs::State state{driv, {}, {}, {}};
    if (!driv || !print::find_queue(queue, state.queue)) return DPDM_ERROR;
    if (!print::read_drivdata(driv, state.properties))
      state.properties = print::default_properties(state.queue);
    state.media = dialogs::media_offered(state.properties);
    const std::vector<uint8_t> bytes =
        dialogs::build_template(dialogs::items_for(state), FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    const HWND owner = WinQueryActiveWindow(HWND_DESKTOP);
    const HWND dialog = WinCreateDlg(HWND_DESKTOP, owner, dialogs::job_properties_proc,
                                     reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), &state);
    if (!dialog) return DPDM_ERROR;
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    if (result == DID_OK) return DEV_OK;
    return result == DID_ERROR ? DPDM_ERROR : DPDM_NONE;
  } catch (...) {
    return DPDM_ERROR;
  }
}
