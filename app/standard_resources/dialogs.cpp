// The standard dialogs as dialog templates. Positions and sizes are dialog units, y counted up from
// the dialog's lower edge. They share one grid: a margin of 8 on every side, push buttons 48 by 14 in a
// row along the bottom, 6 apart, the message beside the application's icon at the top. The library
// centres each dialog and gives it the application's name as its title.
#include <string_view>

#include "app/standard_resources/resource_bytes.h"
#include "app/standard_resources/standard_resources.h"
#include "pm/controls.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/win.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using namespace dialog_control;
using standard::le16;
using standard::le32;

struct Control {
  USHORT class_index;
  ULONG style;
  SHORT x, y, cx, cy;
  USHORT id;
  std::string_view text;
};

struct Dialog {
  std::string_view title;
  SHORT cx, cy;
  std::span<const Control> controls;
};

// The built-in classes by their index, as templates name them.
constexpr USHORT kFrameClass = 1;
constexpr USHORT kButtonClass = 3;
constexpr USHORT kStaticClass = 5;
constexpr USHORT kEntryFieldClass = 6;
constexpr USHORT kListBoxClass = 7;
constexpr USHORT kMleClass = 10;

constexpr ULONG kDialogStyle = WS_VISIBLE | WS_SAVEBITS | FS_SCREENALIGN;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kDefaultButton = kButton | WS_GROUP | BS_DEFAULT;
constexpr ULONG kHiddenButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_WORDBREAK;
constexpr ULONG kCentredText = WS_VISIBLE | SS_TEXT | DT_CENTER;
constexpr ULONG kLabelText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_MNEMONIC;
constexpr ULONG kIconStyle = WS_VISIBLE | SS_ICON;
constexpr ULONG kMeasureEdit = MLS_WORDWRAP | MLS_READONLY;
constexpr ULONG kEntry = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
constexpr ULONG kList = WS_VISIBLE | WS_TABSTOP | WS_GROUP;

// The grid.
constexpr SHORT kMargin = 8;
constexpr SHORT kButtonWidth = 48;
constexpr SHORT kButtonHeight = 14;
constexpr SHORT kButtonGap = 6;
constexpr SHORT kIconSize = 20;
constexpr SHORT kTextHeight = 8;                   // one line
constexpr SHORT kMessageHeight = 2 * kTextHeight;  // the library grows it for longer messages
constexpr SHORT kMessageLeft = kMargin + kIconSize + kMargin;
constexpr SHORT kMessageDialogWidth = 232;
constexpr SHORT kTitleBar = 12;  // a dialog's size is its frame's: the title bar takes this much
constexpr SHORT kMessageWidth = kMessageDialogWidth - kMessageLeft - kMargin;

constexpr SHORT button_x(int column) {
  return static_cast<SHORT>(kMargin + column * (kButtonWidth + kButtonGap));
}

// The application's icon, as an icon control names a pointer resource.
constexpr std::string_view kIconText = "#9001";
static_assert(RID_APP_FRAME == 9001, "the icon text names the frame's resource");

#define ZEM_STRINGIFY2(x) #x
#define ZEM_STRINGIFY(x) ZEM_STRINGIFY2(x)
constexpr std::string_view kVersionText = "Version " ZEM_STRINGIFY(ZEM_API_VERSION_MAJOR) "." ZEM_STRINGIFY(
    ZEM_API_VERSION_MINOR) "." ZEM_STRINGIFY(ZEM_API_VERSION_PATCH);
#undef ZEM_STRINGIFY
#undef ZEM_STRINGIFY2

// About box: any button ends it.
constexpr SHORT kAboutWidth = 200;
constexpr SHORT kAboutHeight = 72;
constexpr SHORT kAboutTextWidth = kAboutWidth - kMessageLeft - kMargin;
constexpr SHORT kAboutFirstLineY = kAboutHeight - kMargin - 2 - kTextHeight;  // beside the icon
constexpr SHORT kAboutSecondLineY = kAboutFirstLineY - kTextHeight - 4;
constexpr Control kAboutControls[] = {
    {kStaticClass, kIconStyle, kMargin, kAboutHeight - kMargin - kIconSize, kIconSize, kIconSize, kIcon,
     kIconText},
    {kStaticClass, kText, kMessageLeft, kAboutFirstLineY, kAboutTextWidth, kTextHeight, kLabel,
     "Made with the ZEM toolkit"},
    {kStaticClass, kText, kMessageLeft, kAboutSecondLineY, kAboutTextWidth, kTextHeight, kSecondLabel,
     kVersionText},
    {kButtonClass, kDefaultButton, (kAboutWidth - kButtonWidth) / 2, kMargin, kButtonWidth, kButtonHeight,
     kOk, "OK"},
};

// Ask: three buttons in the order first, second, third, and the hidden help button after them, where
// the library moves it into the place of a button that is not wanted.
constexpr SHORT kAskHeight = 64;
constexpr SHORT kAskMessageY = kAskHeight - kMargin - kMessageHeight;
constexpr Control kAskControls[] = {
    {kStaticClass, kIconStyle, kMargin, kAskHeight - kMargin - kIconSize, kIconSize, kIconSize, kIcon,
     kIconText},
    {kStaticClass, kText, kMessageLeft, kAskMessageY, kMessageWidth, kMessageHeight, kMessage, ""},
    {kMleClass, kMeasureEdit, kMessageLeft, kAskMessageY, kMessageWidth, kMessageHeight, kMeasure, ""},
    {kButtonClass, kDefaultButton, button_x(0), kMargin, kButtonWidth, kButtonHeight, kOk, "~Yes"},
    {kButtonClass, kButton, button_x(1), kMargin, kButtonWidth, kButtonHeight, kSecondButton, "~No"},
    {kButtonClass, kButton, button_x(2), kMargin, kButtonWidth, kButtonHeight, kCancel, "Cancel"},
    {kButtonClass, kHiddenButton, button_x(3), kMargin, kButtonWidth, kButtonHeight, kHelp, "~Help"},
};

// String prompt: the message, the answer below it, OK and Cancel.
constexpr SHORT kPromptHeight = 84;
constexpr SHORT kPromptMessageY = kPromptHeight - kMargin - kMessageHeight;
constexpr SHORT kEntryHeight = 12;
constexpr Control kPromptControls[] = {
    {kStaticClass, kIconStyle, kMargin, kPromptHeight - kMargin - kIconSize, kIconSize, kIconSize, kIcon,
     kIconText},
    {kStaticClass, kText, kMessageLeft, kPromptMessageY, kMessageWidth, kMessageHeight, kMessage, ""},
    {kMleClass, kMeasureEdit, kMessageLeft, kPromptMessageY, kMessageWidth, kMessageHeight, kMeasure, ""},
    {kEntryFieldClass, kEntry, kMessageLeft, kPromptMessageY - kMargin - 4 - kEntryHeight, kMessageWidth,
     kEntryHeight, kAnswer, ""},
    {kButtonClass, kDefaultButton, button_x(0), kMargin, kButtonWidth, kButtonHeight, kOk, "OK"},
    {kButtonClass, kButton, button_x(1), kMargin, kButtonWidth, kButtonHeight, kCancel, "Cancel"},
    {kButtonClass, kHiddenButton, button_x(2), kMargin, kButtonWidth, kButtonHeight, kHelp, "~Help"},
};

// Print progress: the document's title, the status under it, and Cancel.
constexpr SHORT kProgressWidth = 200;
constexpr SHORT kProgressHeight = 76;
constexpr SHORT kProgressTextWidth = kProgressWidth - 2 * kMargin;
constexpr SHORT kProgressTitleY = kProgressHeight - kTitleBar - kMargin - kTextHeight;
constexpr Control kProgressControls[] = {
    {kStaticClass, kCentredText, kMargin, kProgressTitleY, kProgressTextWidth, kTextHeight, kDocumentTitle,
     ""},
    {kStaticClass, kCentredText, kMargin, kProgressTitleY - kTextHeight - 6, kProgressTextWidth, kTextHeight,
     kMessage, ""},
    {kButtonClass, kDefaultButton, (kProgressWidth - kButtonWidth) / 2, kMargin, kButtonWidth, kButtonHeight,
     kCancel, "Cancel"},
};

// Page setup: the printers, OK, Cancel and the printer's job properties.
constexpr SHORT kPageSetupWidth = 240;
constexpr SHORT kPageSetupHeight = 128;
constexpr SHORT kPageSetupInner = kPageSetupWidth - 2 * kMargin;
constexpr SHORT kQueueListY = kMargin + kButtonHeight + 10;
constexpr SHORT kLabelY = kPageSetupHeight - kTitleBar - kMargin - kTextHeight;
constexpr Control kPageSetupControls[] = {
    {kStaticClass, kLabelText, kMargin, kLabelY, kPageSetupInner, kTextHeight, kLabel, "~Printer:"},
    {kListBoxClass, kList, kMargin, kQueueListY, kPageSetupInner, kLabelY - 4 - kQueueListY, kQueueList, ""},
    {kButtonClass, kDefaultButton, button_x(0), kMargin, kButtonWidth, kButtonHeight, kOk, "OK"},
    {kButtonClass, kButton, button_x(1), kMargin, kButtonWidth, kButtonHeight, kCancel, "Cancel"},
    {kButtonClass, kButton, button_x(2), kMargin, 2 * kButtonWidth - kButtonGap, kButtonHeight,
     kJobProperties, "~Job Properties..."},
};

// The template: header, the dialog's item, the controls' items, then the data: the dialog's frame flags
// first (so they stay 4-aligned), then every text with its NUL.
template <class Out>
constexpr void dialog_template(Out& out, const Dialog& d) {
  const size_t items = 1 + d.controls.size();
  const size_t frame_at = PM_DLGTEMPLATE_HEADER_SIZE + items * PM_DLGTITEM_SIZE;
  size_t size = frame_at + sizeof(ULONG) + d.title.size() + 1;
  for (const Control& c : d.controls) size += c.text.size() + 1;

  le16(out, static_cast<unsigned>(size));
  le16(out, 0);  // type
  le16(out, 0);  // code page 850
  le16(out, PM_DLGTEMPLATE_HEADER_SIZE);
  le16(out, 1);  // status
  le16(out, 0);  // focus: the first tab stop
  le16(out, 0);  // no presentation parameters

  size_t text_at = frame_at + sizeof(ULONG);
  const auto item = [&](USHORT children, USHORT class_index, std::string_view text, ULONG style, SHORT x,
                        SHORT y, SHORT cx, SHORT cy, USHORT id, size_t control_data) {
    le16(out, 0);
    le16(out, children);
    le16(out, 0);
    le16(out, class_index);
    le16(out, static_cast<unsigned>(text.size() + 1));
    le16(out, static_cast<unsigned>(text_at));
    le32(out, style);
    le16(out, static_cast<uint16_t>(x));
    le16(out, static_cast<uint16_t>(y));
    le16(out, static_cast<uint16_t>(cx));
    le16(out, static_cast<uint16_t>(cy));
    le16(out, id);
    le16(out, 0);
    le16(out, static_cast<unsigned>(control_data));
    text_at += text.size() + 1;
  };
  item(static_cast<USHORT>(d.controls.size()), kFrameClass, d.title, kDialogStyle, 0, 0, d.cx, d.cy, 0,
       frame_at);
  for (const Control& c : d.controls) item(0, c.class_index, c.text, c.style, c.x, c.y, c.cx, c.cy, c.id, 0);

  le32(out, kDialogFrame);
  standard::text(out, d.title);
  for (const Control& c : d.controls) standard::text(out, c.text);
}

template <const Dialog& D>
struct DialogBuild {
  static constexpr void write(auto& out) { dialog_template(out, D); }
};

constexpr Dialog kAbout{"About", kAboutWidth, kAboutHeight, kAboutControls};
constexpr Dialog kAsk{"Question", kMessageDialogWidth, kAskHeight, kAskControls};
constexpr Dialog kProgress{"Printing", kProgressWidth, kProgressHeight, kProgressControls};
constexpr Dialog kPrompt{"Enter Text", kMessageDialogWidth, kPromptHeight, kPromptControls};
constexpr Dialog kPageSetup{"Page Setup", kPageSetupWidth, kPageSetupHeight, kPageSetupControls};

constexpr auto kAboutBytes = standard::build_bytes<DialogBuild<kAbout>>();
constexpr auto kAskBytes = standard::build_bytes<DialogBuild<kAsk>>();
constexpr auto kProgressBytes = standard::build_bytes<DialogBuild<kProgress>>();
constexpr auto kPromptBytes = standard::build_bytes<DialogBuild<kPrompt>>();
constexpr auto kPageSetupBytes = standard::build_bytes<DialogBuild<kPageSetup>>();

constexpr PM_RESOURCE dialog_resource(ULONG id, std::span<const uint8_t> bytes) {
  return {RT_DIALOG, id, bytes.data(), static_cast<ULONG>(bytes.size())};
}

constexpr PM_RESOURCE kTable[] = {
    dialog_resource(RID_ABOUT_DLG, kAboutBytes),
    dialog_resource(RID_ASK_DLG, kAskBytes),
    dialog_resource(RID_PRINT_PROGRESS_DLG, kProgressBytes),
    dialog_resource(RID_STRING_PROMPT_DLG, kPromptBytes),
    dialog_resource(RID_PAGE_SETUP_DLG, kPageSetupBytes),
};

}  // namespace

const std::span<const PM_RESOURCE> kStandardDialogs{kTable};

}  // namespace zem
