// The platform's interface: the layouts that are stored or exchanged byte for byte, and the values
// that the libraries rely on. Every header is included here, so that a name that two of them define
// differently fails the build.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pm/clipboard.h"
#include "pm/controls.h"
#include "pm/dev.h"
#include "pm/dialogs.h"
#include "pm/frame.h"
#include "pm/gpi.h"
#include "pm/prf.h"
#include "pm/shell.h"
#include "pm/spl.h"
#include "pm/testing.h"
#include "pm/text.h"
#include "pm/win.h"

// Dialog templates keep every byte: a 14-byte header, then 30-byte items.
static_assert(sizeof(DLGTITEM) == PM_DLGTITEM_SIZE);
static_assert(offsetof(DLGTEMPLATE, adlgti) == PM_DLGTEMPLATE_HEADER_SIZE);
static_assert(offsetof(DLGTEMPLATE, cbTemplate) == 0 && offsetof(DLGTEMPLATE, type) == 2 &&
              offsetof(DLGTEMPLATE, codepage) == 4 && offsetof(DLGTEMPLATE, offadlgti) == 6 &&
              offsetof(DLGTEMPLATE, fsTemplateStatus) == 8 && offsetof(DLGTEMPLATE, iItemFocus) == 10 &&
              offsetof(DLGTEMPLATE, coffPresParams) == 12);
static_assert(offsetof(DLGTITEM, flStyle) == 12 && offsetof(DLGTITEM, x) == 16 &&
              offsetof(DLGTITEM, cy) == 22 && offsetof(DLGTITEM, id) == 24 &&
              offsetof(DLGTITEM, offCtlData) == 28);

// Bitmap headers as pictures and the clipboard hold them: 64 bytes, the colour table behind them.
static_assert(sizeof(BITMAPINFOHEADER2) == 64);
static_assert(offsetof(BITMAPINFOHEADER2, cbFix) == 0 && offsetof(BITMAPINFOHEADER2, cx) == 4 &&
              offsetof(BITMAPINFOHEADER2, cy) == 8 && offsetof(BITMAPINFOHEADER2, cPlanes) == 12 &&
              offsetof(BITMAPINFOHEADER2, cBitCount) == 14 && offsetof(BITMAPINFOHEADER2, cbImage) == 20 &&
              offsetof(BITMAPINFOHEADER2, cclrUsed) == 32 &&
              offsetof(BITMAPINFOHEADER2, cclrImportant) == 36);
static_assert(offsetof(BITMAPINFO2, argbColor) == PM_BITMAP_TABLE_OFFSET);
static_assert(offsetof(BITMAPINFO2, cBitCount) == offsetof(BITMAPINFOHEADER2, cBitCount) &&
              offsetof(BITMAPINFO2, cclrUsed) == offsetof(BITMAPINFOHEADER2, cclrUsed));
static_assert(sizeof(RGB2) == 4 && offsetof(RGB2, bBlue) == 0 && offsetof(RGB2, bGreen) == 1 &&
              offsetof(RGB2, bRed) == 2);

// Logical fonts are compared as 56 bytes.
static_assert(sizeof(FATTRS) == 56);
static_assert(offsetof(FATTRS, szFacename) == 8 && offsetof(FATTRS, usCodePage) == 42 &&
              offsetof(FATTRS, fsFontUse) == 54);

// The driver data inside a print record.
static_assert(offsetof(DRIVDATA, cb) == 0 && offsetof(DRIVDATA, lVersion) == 4 &&
              offsetof(DRIVDATA, szDeviceName) == 8 &&
              offsetof(DRIVDATA, abGeneralData) == PM_DRIVDATA_HEADER_SIZE);

// Accelerator tables as resources hold them.
static_assert(sizeof(ACCEL) == 6 && offsetof(ACCELTABLE, aaccel) == 4);
static_assert(PM_ACCELTABLE_SIZE(3) == 22);

// What carries a pointer or handle is wide enough for one.
static_assert(sizeof(MRESULT) == sizeof(void*) && sizeof(HWND) == sizeof(void*));
static_assert(sizeof(MENUITEM::hItem) == sizeof(void*) && sizeof(FILEDLG::ulUser) == sizeof(void*));
static_assert(sizeof(SWCNTRL::szSwtitle) == 64);

// Private messages of the libraries lie above the system's.
static_assert(WM_MOUSELAST < WM_USER && WM_CHAR < WM_USER && MLM_SETTEXTLIMIT < WM_USER);

namespace {

// The composite values that the libraries write as numbers.
TEST(PmHeaders, FlagCombinationsHaveTheValuesTheLibrariesWrite) {
  struct Case {
    const char* what;
    uint32_t value;
    uint32_t expected;
  };
  const Case cases[] = {
      {"document frame style", WS_VISIBLE | WS_CLIPSIBLINGS | FS_BORDER | FS_NOBYTEALIGN, 0x90000110u},
      {"document frame controls", FCF_TITLEBAR | FCF_BORDER | FCF_NOBYTEALIGN, 0x1201u},
      {"modal dialog frame", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0x103u},
      {"modeless dialog frame", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOMOVEWITHOWNER, 0x2103u},
      {"client style", WS_VISIBLE | WS_CLIPCHILDREN, 0xA0000000u},
      {"dialog base style", WS_SAVEBITS | FS_SCREENALIGN, 0x04000200u},
      {"static text", SS_TEXT | DT_WORDBREAK, 0x4001u},
      {"group box", SS_GROUPBOX | WS_CLIPSIBLINGS, 0x10000002u},
      {"entry field", ES_AUTOSCROLL | ES_MARGIN, 0xCu},
      {"list selection styles", LS_MULTIPLESEL | LS_EXTENDEDSEL, 0x11u},
      {"class style", CS_MOVENOTIFY | CS_HITTEST, 9u},
      {"memory presentation space", PU_PELS | GPIT_MICRO | GPIA_ASSOC, 0x5008u},
      {"printer presentation space", PU_PELS | GPIT_NORMAL | GPIA_ASSOC, 0x4008u},
      {"Ctrl+Space accelerator", AF_CHAR | AF_CONTROL | AF_SYSCOMMAND, 0x111u},
      {"Ctrl+F6 accelerator", AF_VIRTUALKEY | AF_CONTROL | AF_SYSCOMMAND, 0x112u},
      {"Alt function key", AF_VIRTUALKEY | AF_ALT, 0x22u},
      {"menu extra styles", MIS_BITMAP | MIS_OWNERDRAW | MIS_BUTTONSEPARATOR | MIS_BREAK | MIS_BREAKSEPARATOR,
       0x0E0Au},
      {"window menu item", MIS_TEXT | MIS_SYSCOMMAND, 0x41u},
      {"help bar item", MIS_TEXT | MIS_BUTTONSEPARATOR, 0x201u},
      {"error box", MB_OK | MB_ICONHAND | MB_MOVEABLE, 0x4040u},
      {"warning box", MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE, 0x4020u},
      {"note box", MB_OK | MB_ICONASTERISK | MB_MOVEABLE, 0x4030u},
      {"open dialog", FDS_OPEN_DIALOG | FDS_CENTER, 0x101u},
      {"save dialog", FDS_SAVEAS_DIALOG | FDS_ENABLEFILELB | FDS_CENTER, 0xA01u},
      {"font dialog", FNTS_CENTER | FNTS_HELPBUTTON | FNTS_RESETBUTTON | FNTS_INITFROMFATTRS, 0xA9u},
      {"dialog valid rectangles", CVR_ALIGNLEFT | CVR_ALIGNTOP, 9u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
}

// Frame controls are recognised by their ids, FID_SYSMENU to FID_HORZSCROLL in one run.
TEST(PmHeaders, FrameControlIdsFormTheRunTheLibrariesTest) {
  const int ids[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_VERTSCROLL, FID_HORZSCROLL};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ids[i], 0x8002 + i);
  EXPECT_FALSE(FID_CLIENT >= FID_SYSMENU && FID_CLIENT <= FID_HORZSCROLL);
}

// Built-in classes are named by an index that dialog templates store in 16 bits.
TEST(PmHeaders, BuiltInClassesCarryTheirIndex) {
  struct Case {
    PCSZ cls;
    USHORT index;
  };
  const Case cases[] = {{WC_FRAME, 1},      {WC_COMBOBOX, 2}, {WC_BUTTON, 3},   {WC_STATIC, 5},
                        {WC_ENTRYFIELD, 6}, {WC_LISTBOX, 7},  {WC_SCROLLBAR, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(PM_CLASS_INDEX(c.cls), c.index);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c.cls) >> 16, 0xFFFFu);
  }
}

// Mouse messages are handled as one range, and the buttons follow each other in threes.
TEST(PmHeaders, MouseMessagesFormOneRange) {
  const ULONG buttons[] = {WM_BUTTON1DOWN,   WM_BUTTON1UP,   WM_BUTTON1DBLCLK, WM_BUTTON2DOWN,  WM_BUTTON2UP,
                           WM_BUTTON2DBLCLK, WM_BUTTON3DOWN, WM_BUTTON3UP,     WM_BUTTON3DBLCLK};
  for (ULONG msg : buttons) {
    EXPECT_GT(msg, static_cast<ULONG>(WM_MOUSEFIRST));
    EXPECT_LE(msg, static_cast<ULONG>(WM_MOUSELAST));
  }
  EXPECT_EQ(WM_MOUSELAST - WM_MOUSEFIRST, 9);
}

// The control messages that the combo wrapper passes on lie in the ranges it tests.
TEST(PmHeaders, ControlMessagesLieInTheRangesTheWrapperPassesOn) {
  for (ULONG msg : {EM_QUERYSEL, EM_SETSEL, EM_SETTEXTLIMIT, EM_CUT, EM_COPY, EM_CLEAR, EM_PASTE}) {
    EXPECT_GE(msg, 0x140u);
    EXPECT_LE(msg, 0x14Cu);
  }
  for (ULONG msg : {LM_QUERYITEMCOUNT, LM_INSERTITEM, LM_SETTOPINDEX, LM_DELETEITEM, LM_SELECTITEM,
                    LM_QUERYSELECTION, LM_QUERYITEMTEXT, LM_DELETEALL}) {
    EXPECT_GE(msg, 0x160u);
    EXPECT_LE(msg, 0x16Eu);
  }
  for (ULONG msg : {CBM_SHOWLIST, CBM_HILITE, CBM_ISLISTSHOWING}) {
    EXPECT_GE(msg, 0x170u);
    EXPECT_LE(msg, 0x172u);
  }
}

// A run-time template of a modal dialog with a 4-character title, a push button with a 2-character
// title and a list box: items at 14, 44 and 74, the texts and the frame flags behind them.
TEST(PmHeaders, DialogTemplateLaysOutAsStored) {
  const size_t size = PM_DLGTEMPLATE_HEADER_SIZE + 3 * PM_DLGTITEM_SIZE + 5 + 4 + 3 + 1;
  ASSERT_EQ(size, 117u);
  std::vector<unsigned char> block(size);
  auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(block.data());
  tmpl->cbTemplate = static_cast<USHORT>(size);
  tmpl->offadlgti = PM_DLGTEMPLATE_HEADER_SIZE;
  tmpl->fsTemplateStatus = 1;
  DLGTITEM* items = tmpl->adlgti;
  items[0].cChildren = 2;
  items[0].offClassName = PM_CLASS_INDEX(WC_FRAME);
  items[0].offText = 104;
  items[0].cchText = 5;
  items[0].offCtlData = 109;
  items[1].offClassName = PM_CLASS_INDEX(WC_BUTTON);
  items[1].offText = 113;
  items[2].offClassName = PM_CLASS_INDEX(WC_LISTBOX);
  items[2].offText = 116;
  const ULONG frame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
  std::memcpy(block.data() + 104, "Find", 5);
  std::memcpy(block.data() + 109, &frame, sizeof frame);
  std::memcpy(block.data() + 113, "OK", 3);

  EXPECT_EQ(reinterpret_cast<unsigned char*>(&items[1]) - block.data(), 44);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&items[2]) - block.data(), 74);
  EXPECT_EQ(block[14 + 2], 2);  // cChildren
  EXPECT_EQ(block[14 + 4], 0);  // cchClassName 0: a built-in class by index
  EXPECT_EQ(block[14 + 6], 1);  // offClassName: WC_FRAME
  EXPECT_EQ(block[44 + 6], 3);  // WC_BUTTON
  EXPECT_EQ(block[74 + 6], 7);  // WC_LISTBOX
  EXPECT_EQ(block[14 + 28] | block[14 + 29] << 8, 109);
  EXPECT_EQ(block[109], 0x03);
  EXPECT_EQ(block[110], 0x01);
  EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 113), "OK");
}

// Picture blocks: the colour table at 64, rows padded to four bytes.
TEST(PmHeaders, BitmapRowsArePaddedToFourBytes) {
  struct Case {
    ULONG cx, bits, row;
  };
  const Case cases[] = {{10, 8, 12}, {10, 24, 32}, {1, 1, 4}, {33, 1, 8}, {3, 24, 12}, {0, 24, 0}};
  for (const Case& c : cases) EXPECT_EQ(PM_BITMAP_ROW_SIZE(c.cx, c.bits), c.row) << c.cx << "x" << c.bits;
  EXPECT_EQ(PM_BITMAP_TABLE_OFFSET + 4 * 256 + 3 * PM_BITMAP_ROW_SIZE(10, 8), 1124u);
}

// A raster operation is the truth table over pattern 0xF0, source 0xCC and destination 0xAA.
TEST(PmHeaders, RasterOperationsAreTruthTables) {
  constexpr unsigned S = 0xCC, D = 0xAA;
  struct Case {
    LONG rop;
    unsigned table;
  };
  const Case cases[] = {
      {ROP_SRCCOPY, S},         {ROP_SRCPAINT, S | D},        {ROP_SRCAND, S & D},
      {ROP_SRCINVERT, S ^ D},   {ROP_NOTSRCCOPY, ~S & 0xFFu}, {ROP_MERGEPAINT, (~S | D) & 0xFFu},
      {0x99, ~(S ^ D) & 0xFFu}, {0x22, D & ~S & 0xFFu}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<unsigned>(c.rop), c.table) << std::hex << c.rop;
}

}  // namespace
