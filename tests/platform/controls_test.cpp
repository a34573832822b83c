// Buttons, statics, entry fields and scroll bars on the memory display, driven by injected mouse and
// keys: what their owner hears, what their messages read back, and what they show.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/theme.h"
#include "platform/display/memory/memory_display.h"
#include "platform/windows_support.h"
#include "pm/clipboard.h"
#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/resources.h"
#include "pm/shmem.h"
#include "pm/testing.h"

namespace {

using zem_test::WindowTest;
namespace theme = pm::controls::theme;

// One shape for the three kinds of message an owner gets, so that a test can compare a whole
// sequence, order included, with a literal list. Fields that a kind does not carry are 0.
struct Notice {
  ULONG msg;
  USHORT id;
  USHORT code;  // the notice code, the command source or the scroll code
  SHORT value;  // the mouse flag of a command, the position of a scroll notice
  bool operator==(const Notice&) const = default;
};

// Lets a failed comparison print the message number in hexadecimal and the rest in decimal instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << "{0x" << std::hex << n.msg << std::dec << ", " << n.id << ", " << n.code << ", " << n.value
             << "}";
}

// Every test here works on children of one owner window. Input is injected into the memory display
// or through the pm_test calls and pumped until the windows have handled it; then the test reads
// messages, control state or pixels. The helpers pump on their own, while a bare WinSendMsg does
// not, so a test that reads pixels after one has to pump first.
class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    owner_ = make(HWND_DESKTOP, 100, 100, 600, 400);
    WinSetWindowPtr(owner_, QWP_USER, reinterpret_cast<PVOID>(static_cast<intptr_t>(theme::kFace)));
    WinSetActiveWindow(HWND_DESKTOP, owner_);
    pump();
    // The messages of creating and activating the owner must not show up as notices of the first
    // control.
    seen.clear();
  }
  // The control is created visible as the topmost child of owner_, which is both parent and owner,
  // and is pumped so that its pixels can be read at once. Notices caused by the creation stay in
  // the log unless the test clears it.
  HWND control(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id = 1) {
    const HWND made = WinCreateWindow(owner_, cls, text, style | WS_VISIBLE, x, y, cx, cy, owner_, HWND_TOP,
                                      id, nullptr, nullptr);
    EXPECT_NE(made, 0u);
    pump();
    return made;
  }
  // What the owner heard since the last call.
  std::vector<Notice> notices() {
    std::vector<Notice> found;
    for (const zem_test::Seen& s : seen) {
      // Messages to the controls themselves are in the same log; only what reached the owner
      // counts.
      if (s.hwnd != owner_) continue;
      if (s.msg == WM_CONTROL) {
        found.push_back(
            {s.msg, static_cast<USHORT>(SHORT1FROMMP(s.mp1)), static_cast<USHORT>(SHORT2FROMMP(s.mp1)), 0});
      } else if (s.msg == WM_COMMAND) {
        // A command carries its id in mp1, its source in the low half of mp2 and the mouse flag in
        // the high half.
        found.push_back({s.msg, static_cast<USHORT>(SHORT1FROMMP(s.mp1)),
                         static_cast<USHORT>(SHORT1FROMMP(s.mp2)), SHORT2FROMMP(s.mp2)});
      } else if (s.msg == WM_VSCROLL || s.msg == WM_HSCROLL) {
        // In a scroll message the halves of mp2 are the other way round: position low, code high.
        found.push_back({s.msg, static_cast<USHORT>(SHORT1FROMMP(s.mp1)),
                         static_cast<USHORT>(SHORT2FROMMP(s.mp2)), SHORT1FROMMP(s.mp2)});
      }
    }
    seen.clear();
    return found;
  }
  // This reads through notices(), so it empties the log as well: asking for one message discards
  // the others, and a second call for another message finds nothing from before.
  std::vector<USHORT> codes(ULONG msg) {
    std::vector<USHORT> found;
    for (const Notice& n : notices()) {
      if (n.msg == msg) found.push_back(n.code);
    }
    return found;
  }
  // Holds button 1 down at x, y of hwnd.
  void press(HWND hwnd, LONG x, LONG y) {
    // A button goes down wherever the pointer stands, so the move has to come first.
    move_to(hwnd, x, y);
    memory()->press_button(1);
    pump();
  }
  void move_to(HWND hwnd, LONG x, LONG y) {
    POINTL p = {x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    // Windows count y up from the bottom, the memory display down from the top of 1024 rows. Point
    // 50, 15 of a button at 20, 20 in the owner at 100, 100 is 170, 135 on the desktop, and so
    // 170, 888 on the display.
    memory()->move_pointer(p.x, 1023 - p.y);
    pump();
  }
  void release() {
    memory()->release_button(1);
    pump();
  }
  // A click long enough after the one before that the two make no double click.
  void click(HWND hwnd, LONG x, LONG y, ULONG clicks = 1) {
    pm_test_advance_clock(1000);
    pm_test_click(hwnd, x, y, 1, clicks);
    pump();
  }
  void ctrl(char letter) {
    memory()->press_key(XKB_KEY_Control_L);
    // The keysym of a Latin letter equals its character code, so the char can be passed as it is.
    // Control goes down before the letter and up after it, and the pump follows once all three are
    // queued.
    memory()->key(static_cast<uint32_t>(letter));
    memory()->release_key(XKB_KEY_Control_L);
    pump();
  }
  void key(ULONG vk, ULONG modifiers = 0, int times = 1) {
    // All the repeats are injected before the one pump, so the control finds them waiting
    // together.
    for (int i = 0; i < times; ++i) pm_test_key(vk, modifiers);
    pump();
  }
  void type(const char* text) {
    pm_test_type(text);
    pump();
  }
  ULONG pixel(HWND hwnd, LONG x, LONG y) {
    ULONG rgb = 0;
    // A read that fails is reported here, at the pixel, and not just as a wrong colour in the
    // caller.
    EXPECT_TRUE(pm_test_read_pixel(hwnd, x, y, &rgb));
    return rgb;
  }
  // How many pixels of a row (or a column) of hwnd have a colour.
  int count(HWND hwnd, bool column, LONG at, ULONG rgb) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    int n = 0;
    // The fixed coordinate is x when a column is counted and y when a row is; i runs over the
    // other one, for the full height or width of the window.
    for (LONG i = 0; i < (column ? r.yTop : r.xRight); ++i)
      n += pixel(hwnd, column ? at : i, column ? i : at) == rgb;
    return n;
  }
  std::string text_of(HWND hwnd) {
    char buffer[512] = {};
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
  }
  std::pair<int, int> selection(HWND hwnd) {
    // The answer packs the start of the selection in the low half and its end in the high half.
    const MRESULT sel = WinSendMsg(hwnd, EM_QUERYSEL, nullptr, nullptr);
    return {SHORT1FROMMR(sel), SHORT2FROMMR(sel)};
  }
  LONG query(HWND hwnd, ULONG msg) { return LONGFROMMR(WinSendMsg(hwnd, msg, nullptr, nullptr)); }
  static pm::MemoryDisplay* memory() { return pm::memory_display(); }
  // The first and last columns, and the rows, where the text of a static draws.
  struct Ink {
    LONG left = -1, right = -1, bottom = -1, top = -1;
  };
  Ink ink_of(HWND hwnd) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    Ink ink;
    // Rows are visited from the bottom up, so the first row with ink sets bottom once and the last
    // one seen remains as top. A window without ink keeps -1 in all four fields.
    for (LONG y = 0; y < r.yTop; ++y) {
      for (LONG x = 0; x < r.xRight; ++x) {
        const ULONG rgb = pixel(hwnd, x, y);
        // The threshold looks at the blue byte alone, which is enough to tell dark text from a
        // light background.
        if ((rgb & 0xFF) > 0x90) continue;  // not dark: background or the edge of a glyph
        if (ink.left < 0 || x < ink.left) ink.left = x;
        ink.right = std::max(ink.right, x);
        if (ink.bottom < 0) ink.bottom = y;
        ink.top = y;
      }
    }
    return ink;
  }

  HWND owner_ = 0;
};

// ---- Buttons -----------------------------------------------------------------------------------

TEST_F(ControlsTest, PushButtonCommandsItsOwnerOnlyWhenReleasedInside) {
  const HWND button = control(WC_BUTTON, "~Apply", BS_PUSHBUTTON, 20, 20, 100, 30, 7);
  press(button, 50, 15);
  EXPECT_EQ(query(button, BM_QUERYHILITE), TRUE);
  // The point lies near the lower left corner of the button, clear of its centred label, so it
  // shows the colour of the face.
  EXPECT_EQ(pixel(button, 10, 6), static_cast<ULONG>(theme::kButtonPressed));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button);
  // Leaving the button lets it up; coming back presses it again.
  move_to(button, 150, 15);
  // The button is 100 wide, so x 150 is outside it although mouse button 1 is still down.
  EXPECT_EQ(query(button, BM_QUERYHILITE), FALSE);
  move_to(button, 60, 15);
  EXPECT_EQ(query(button, BM_QUERYHILITE), TRUE);
  release();
  // Going out and in again sent nothing: the one command comes with the release, and TRUE marks it
  // as made by the mouse.
  EXPECT_EQ(notices(), (std::vector<Notice>{{WM_COMMAND, 7, CMDSRC_PUSHBUTTON, TRUE}}));
  EXPECT_EQ(pixel(button, 10, 6), static_cast<ULONG>(theme::kButtonFace));
  press(button, 50, 15);
  move_to(button, 150, 15);
  release();
  // Released outside, the press is dropped without a command.
  EXPECT_TRUE(notices().empty());
  // Space pressed on the focused button, and BM_CLICK, click it as well, not from the mouse.
  key(VK_SPACE);
  WinSendMsg(button, BM_CLICK, nullptr, nullptr);
  pump();
  EXPECT_EQ(notices(), (std::vector<Notice>{{WM_COMMAND, 7, CMDSRC_PUSHBUTTON, FALSE},
                                            {WM_COMMAND, 7, CMDSRC_PUSHBUTTON, FALSE}}));
}

TEST_F(ControlsTest, OnlyTheAutomaticKindsChangeTheirCheckWhenClicked) {
  struct Case {
    ULONG style;
    LONG after_one, after_two;
  };
  // The two numbers are the check after the first and the second click. The automatic check box
  // goes to 1 and back to 0, the automatic radio button stays at 1, and the other two leave the
  // change to the application.
  const Case cases[] = {
      {BS_CHECKBOX, 0, 0}, {BS_AUTOCHECKBOX, 1, 0}, {BS_RADIOBUTTON, 0, 0}, {BS_AUTORADIOBUTTON, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const HWND button = control(WC_BUTTON, "Option", c.style, 20, 20, 160, 24, 9);
    click(button, 8, 12);
    EXPECT_EQ(query(button, BM_QUERYCHECK), c.after_one);
    click(button, 8, 12);
    EXPECT_EQ(query(button, BM_QUERYCHECK), c.after_two);
    // All four kinds report each click, whether or not the check changed.
    EXPECT_EQ(notices(),
              (std::vector<Notice>{{WM_CONTROL, 9, BN_CLICKED, 0}, {WM_CONTROL, 9, BN_CLICKED, 0}}));
    // The application sets them: quietly, answering the state before.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(button, BM_SETCHECK, MPFROMSHORT(1), nullptr)), c.after_two);
    EXPECT_EQ(query(button, BM_QUERYCHECK), 1);
    pump();
    EXPECT_TRUE(notices().empty());
    // The next case puts its control at the same place with the same id.
    WinDestroyWindow(button);
  }
}

TEST_F(ControlsTest, AutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
  // z-order from the top: created with HWND_BOTTOM each, so the first is on top.
  HWND radios[4];
  // WS_GROUP starts a group that runs down the z-order to the next button with the style: buttons
  // 0 and 1 form one group, 2 and 3 the other.
  const ULONG group[] = {WS_GROUP, 0, WS_GROUP, 0};
  for (int i = 0; i < 4; ++i) {
    radios[i] = WinCreateWindow(owner_, WC_BUTTON, "Choice", BS_AUTORADIOBUTTON | WS_VISIBLE | group[i], 20,
                                300 - 30 * i, 150, 24, owner_, HWND_BOTTOM, static_cast<ULONG>(10 + i),
                                nullptr, nullptr);
  }
  pump();
  click(radios[0], 8, 12);
  click(radios[2], 8, 12);
  // The last click is the one under test. It must clear button 0, which shares its group, and
  // leave button 2 checked, although that was clicked in between.
  click(radios[1], 8, 12);
  EXPECT_EQ(query(radios[0], BM_QUERYCHECK), 0);
  EXPECT_EQ(query(radios[1], BM_QUERYCHECK), 1);
  EXPECT_EQ(query(radios[2], BM_QUERYCHECK), 1);
  EXPECT_EQ(query(radios[3], BM_QUERYCHECK), 0);
}

TEST_F(ControlsTest, ButtonsTellTheDialogWhatTheyAreAndWhichMnemonicIsTheirs) {
  struct Case {
    ULONG style;
    const char* text;
    ULONG code;
  };
  const Case cases[] = {{BS_PUSHBUTTON, "~Open", DLGC_BUTTON | DLGC_PUSHBUTTON},
                        {BS_PUSHBUTTON | BS_DEFAULT, "~Open", DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
                        {BS_AUTOCHECKBOX, "Word ~o", DLGC_BUTTON | DLGC_CHECKBOX},
                        {BS_RADIOBUTTON, "T~oo", DLGC_BUTTON | DLGC_RADIOBUTTON}};
  for (const Case& c : cases) {
    const HWND button = control(WC_BUTTON, c.text, c.style, 20, 20, 100, 24);
    EXPECT_EQ(static_cast<ULONG>(query(button, WM_QUERYDLGCODE)), c.code) << c.text;
    // The match ignores case, since a capital O finds the marked small o in two of the texts. It
    // looks at the marked letter only: p is refused even for Open, which contains it.
    EXPECT_TRUE(WinSendMsg(button, WM_MATCHMNEMONIC, MPFROMSHORT('O'), nullptr)) << c.text;
    EXPECT_FALSE(WinSendMsg(button, WM_MATCHMNEMONIC, MPFROMSHORT('p'), nullptr)) << c.text;
    WinDestroyWindow(button);
  }
  const HWND plain = control(WC_BUTTON, "No mark", BS_PUSHBUTTON, 20, 20, 100, 24);
  // Without a mark there is no mnemonic, and the first letter does not stand in for one.
  EXPECT_FALSE(WinSendMsg(plain, WM_MATCHMNEMONIC, MPFROMSHORT('n'), nullptr));
  // BM_SETDEFAULT moves the default look, which shows as the accent outline.
  WinSendMsg(plain, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
  pump();
  EXPECT_EQ(static_cast<ULONG>(query(plain, WM_QUERYDLGCODE)) & DLGC_DEFAULT, DLGC_DEFAULT);
  // Row 1 is just inside the lower edge, where the outline of the default button runs.
  EXPECT_EQ(pixel(plain, 50, 1), static_cast<ULONG>(theme::kAccent));
}

TEST_F(ControlsTest, DisabledButtonTakesNoClickAndShowsItsGreyText) {
  const HWND button = control(WC_BUTTON, "Off", BS_AUTOCHECKBOX | WS_DISABLED, 20, 20, 100, 24);
  click(button, 8, 12);
  EXPECT_EQ(query(button, BM_QUERYCHECK), 0);
  EXPECT_TRUE(notices().empty());
  // Row 12 is the middle of the 24 rows and crosses the box of the check box, so some of its
  // pixels must have the disabled colour.
  EXPECT_GT(count(button, false, 12, static_cast<ULONG>(theme::kDisabledFace)), 0);
}

// ---- Scroll bars --------------------------------------------------------------------------------

class ScrollBarTest : public ControlsTest {
 protected:
  // The bar starts at position 0 of 0 to 100 with 10 of 110 visible. At the default height of 200
  // the two arrows take 16 pixels each, which leaves 168 for the shaft, with the slider at its
  // upper end.
  HWND bar(ULONG style = SBS_VERT, LONG cx = 16, LONG cy = 200) {
    const HWND made = control(WC_SCROLLBAR, "", style, 300, 50, cx, cy, 21);
    WinSendMsg(made, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
    WinSendMsg(made, SBM_SETTHUMBSIZE, MPFROM2SHORT(10, 110), nullptr);
    pump();
    return made;
  }
  // The rows of a vertical bar whose middle column shows a colour.
  int rows_in(HWND hwnd, ULONG rgb) { return count(hwnd, true, 8, rgb); }
};

TEST_F(ScrollBarTest, ArrowsAndShaftRepeatWhileHeldAndLeaveThePositionToTheOwner) {
  const HWND b = bar();
  press(b, 8, 3);  // the arrow at the bottom
  // The first step comes with the press itself, not with the release.
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<USHORT>{SB_LINEDOWN}));
  // The repeat starts after 400 milliseconds: at 399 nothing has come, and the one after it brings
  // the second step. A further 60 bring exactly one more.
  pm_test_advance_clock(399);
  pump();
  EXPECT_TRUE(notices().empty());
  pm_test_advance_clock(1);
  pump();
  pm_test_advance_clock(60);
  pump();
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<USHORT>{SB_LINEDOWN, SB_LINEDOWN}));
  release();
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<USHORT>{SB_ENDSCROLL}));
  // Once the button is up the timer must be gone, or steps would go on arriving here.
  pm_test_advance_clock(500);
  pump();
  EXPECT_TRUE(notices().empty());
  // The bar reports but does not move its own slider; that is left to SBM_SETPOS from the owner.
  EXPECT_EQ(query(b, SBM_QUERYPOS), 0);
  // The shaft below the slider pages down; above it, once the owner moved the slider, up.
  click(b, 8, 30);
  // At position 0 the slider is at the top of the bar, so row 30, just above the lower arrow, is
  // shaft below the slider.
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<USHORT>{SB_PAGEDOWN, SB_ENDSCROLL}));
  WinSendMsg(b, SBM_SETPOS, MPFROMSHORT(100), nullptr);
  pump();
  click(b, 8, 170);
  click(b, 8, 197);
  // At position 100 the slider stands above the lower arrow, so row 170 is shaft above it. Row 197
  // is in the upper arrow, which starts at 184.
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<USHORT>{SB_PAGEUP, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, DraggingTheSliderTracksItToTheEndOfTheRange) {
  const HWND b = bar();
  RECTL r;
  WinQueryWindowRect(b, &r);
  // The slider sits at the top, under the upper arrow (16 pixels).
  drag(b, 8, r.yTop - 20, 8, 0);
  std::vector<Notice> heard = notices();
  // The least a drag can give is one track notice, the final position and the end of scrolling.
  // The loop leaves out the last two, which are checked on their own.
  ASSERT_GE(heard.size(), 3u);
  for (size_t i = 0; i + 2 < heard.size(); ++i) {
    EXPECT_EQ(heard[i].code, SB_SLIDERTRACK);
    if (i) {
      // Each track notice must move on from the one before, so a position that has not changed is
      // not reported again.
      EXPECT_GT(heard[i].value, heard[i - 1].value);
    }
  }
  // The drag ends on row 0, far below where the slider can go, and the position stops at the end
  // of the range.
  EXPECT_EQ(heard[heard.size() - 2], (Notice{WM_VSCROLL, 21, SB_SLIDERPOSITION, 100}));
  EXPECT_EQ(heard.back().code, SB_ENDSCROLL);
  // The owner did not answer with SBM_SETPOS, so the bar keeps position 0 and draws its slider
  // there again after the drag.
  EXPECT_EQ(query(b, SBM_QUERYPOS), 0);
  EXPECT_GT(rows_in(b, static_cast<ULONG>(theme::kThumb)), 0)
      << "the slider is back where the owner keeps it";
  EXPECT_EQ(pixel(b, 8, r.yTop - 20), static_cast<ULONG>(theme::kThumb));
}

TEST_F(ScrollBarTest, SliderLengthIsTheProportionOfTheShaft) {
  const HWND b = bar(SBS_VERT, 16, 232);  // a shaft of 200 pixels
  struct Case {
    USHORT visible, total;
    int rows;  // the slider stands one pixel apart from its ends
  };
  // The length is shaft times visible by total: 200 * 10 / 100 = 20 and 200 * 50 / 100 = 100. One
  // of 1000 would give less than a pixel and is held at 16, while 200 of 100 is held at the whole
  // shaft. Each count is 2 less because of the gaps at the ends.
  for (const Case& c :
       {Case{10, 100, 20 - 2}, Case{50, 100, 100 - 2}, Case{1, 1000, 16 - 2}, Case{200, 100, 200 - 2}}) {
    WinSendMsg(b, SBM_SETTHUMBSIZE, MPFROM2SHORT(c.visible, c.total), nullptr);
    pump();
    EXPECT_EQ(rows_in(b, static_cast<ULONG>(theme::kThumb)), c.rows) << c.visible << " of " << c.total;
  }
  // An empty range shows no slider.
  WinSendMsg(b, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(5, 5));
  pump();
  EXPECT_EQ(rows_in(b, static_cast<ULONG>(theme::kThumb)), 0);
  // The range reads back as it was set, first in the low half and last in the high half, even
  // though it is empty.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, SBM_QUERYRANGE, nullptr, nullptr)), LONGFROMMR(MPFROM2SHORT(5, 5)));
}

TEST_F(ScrollBarTest, PositionIsClampedIntoTheRange) {
  const HWND b = bar();
  // Values inside the range stay, -3 rises to the first position and 250 falls to the last.
  for (const auto& [set, read] : {std::pair{50, 50}, {-3, 0}, {250, 100}}) {
    WinSendMsg(b, SBM_SETPOS, MPFROMSHORT(set), nullptr);
    EXPECT_EQ(query(b, SBM_QUERYPOS), read);
  }
  WinSendMsg(b, SBM_SETSCROLLBAR, MPFROMSHORT(500), MPFROM2SHORT(-20, 20));
  // The position and the range arrive in one message, and 500 is held to the new end, 20, not to
  // the old one, 100.
  EXPECT_EQ(query(b, SBM_QUERYPOS), 20);
}

TEST_F(ScrollBarTest, KeysActOnTheFocusedBarAndTheWheelOnTheBarUnderThePointer) {
  const HWND b = bar(SBS_HORZ, 200, 16);
  WinSetFocus(HWND_DESKTOP, b);
  pump();
  seen.clear();
  key(VK_RIGHT);
  key(VK_PAGEUP);
  key(VK_HOME);
  // A horizontal bar uses the same codes, with down meaning right and up meaning left. Each key is
  // a complete action with its own end notice, and Home reports the first position as if the
  // slider had been put there.
  EXPECT_EQ(notices(), (std::vector<Notice>{{WM_HSCROLL, 21, SB_LINEDOWN, 0},
                                            {WM_HSCROLL, 21, SB_ENDSCROLL, 0},
                                            {WM_HSCROLL, 21, SB_PAGEUP, 0},
                                            {WM_HSCROLL, 21, SB_ENDSCROLL, 0},
                                            {WM_HSCROLL, 21, SB_SLIDERPOSITION, 0},
                                            {WM_HSCROLL, 21, SB_ENDSCROLL, 0}}));
  const HWND other = bar(SBS_VERT);
  move_to(other, 8, 100);
  memory()->scroll(2);
  pump();
  // The focus is still on the horizontal bar, yet the vertical one under the pointer gets the
  // wheel. Two notches make two separate line steps.
  EXPECT_EQ(notices(), (std::vector<Notice>{{WM_VSCROLL, 21, SB_LINEDOWN, 0},
                                            {WM_VSCROLL, 21, SB_ENDSCROLL, 0},
                                            {WM_VSCROLL, 21, SB_LINEDOWN, 0},
                                            {WM_VSCROLL, 21, SB_ENDSCROLL, 0}}));
  // The wheel over a horizontal bar scrolls it along.
  move_to(b, 100, 8);
  // The vertical bar lies over the first 16 columns of the horizontal one, so the pointer was put
  // at column 100 to reach the bar beneath.
  memory()->scroll(-1);
  pump();
  EXPECT_EQ(codes(WM_HSCROLL), (std::vector<USHORT>{SB_LINEUP, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, FrameScrollBarsArePaintedAndTheirNoticesReachTheClient) {
  HWND client = 0;
  // Here the frame creates the scroll bars, and their notices are expected at its client instead
  // of the owner_ that notices() listens to.
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE,
                                        FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL | FCF_HORZSCROLL,
                                        kClass, "Scrolled", 0, 0, 0, &client);
  WinSetWindowPos(frame, 0, 200, 200, 400, 300, SWP_MOVE | SWP_SIZE);
  const HWND vertical = WinWindowFromID(frame, FID_VERTSCROLL);
  WinSendMsg(vertical, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 50));
  pump();
  EXPECT_EQ(pixel(vertical, 7, 100), static_cast<ULONG>(theme::kTrack));
  RECTL bar_rect;
  WinQueryWindowRect(vertical, &bar_rect);
  // The slider at position 0 lies right under the upper arrow, so 20 pixels below the top edge is
  // inside it.
  EXPECT_EQ(pixel(vertical, 7, bar_rect.yTop - 20), static_cast<ULONG>(theme::kThumb));
  EXPECT_EQ(pixel(WinWindowFromID(frame, FID_HORZSCROLL), 100, 7), static_cast<ULONG>(theme::kTrack));
  EXPECT_TRUE(pm_test_save_png(frame, (testing::TempDir() + "frame_scroll_bars.png").c_str()));
  seen.clear();
  click(vertical, 7, 3);
  std::vector<USHORT> heard;
  // The log is searched directly because notices() keeps only messages to owner_. The id in mp1
  // tells the vertical bar of the frame from the horizontal one.
  for (const auto& s : seen_of(WM_VSCROLL)) {
    if (s.hwnd == client && static_cast<USHORT>(SHORT1FROMMP(s.mp1)) == FID_VERTSCROLL)
      heard.push_back(static_cast<USHORT>(SHORT2FROMMP(s.mp2)));
  }
  EXPECT_EQ(heard, (std::vector<USHORT>{SB_LINEDOWN, SB_ENDSCROLL}));
  WinDestroyWindow(frame);
}

// ---- Statics ------------------------------------------------------------------------------------

using StaticTest = ControlsTest;

TEST_F(StaticTest, TextIsPlacedByItsAlignmentAndBreaksBetweenWords) {
  const LONG width = 200, height = 60;
  const HWND left = control(WC_STATIC, "Some words", SS_TEXT | DT_LEFT, 10, 300, width, height);
  const HWND right = control(WC_STATIC, "Some words", SS_TEXT | DT_RIGHT | DT_BOTTOM, 10, 230, width, height);
  const HWND centre =
      control(WC_STATIC, "Some words", SS_TEXT | DT_CENTER | DT_VCENTER, 10, 160, width, height);
  const Ink l = ink_of(left), r = ink_of(right), c = ink_of(centre);
  EXPECT_LE(l.left, 2);
  // No vertical style was given, so the text hangs from the top, which is row 59 of the 60.
  EXPECT_GE(l.top, height - 14);
  EXPECT_GE(r.right, width - 3);
  EXPECT_LE(r.bottom, 5);
  // The blank columns on both sides must agree within 2 pixels. The last column is width - 1, so
  // the space on the right is width - 1 - right.
  EXPECT_NEAR(c.left, width - 1 - c.right, 2);
  EXPECT_NEAR(c.bottom, height - 1 - c.top, 4);
  // Two words that do not fit one line go on two, and a single line stays one.
  const HWND wrapped = control(WC_STATIC, "Wrapping words", SS_TEXT | DT_WORDBREAK, 300, 300, 70, 60);
  const HWND single = control(WC_STATIC, "Wrapping words", SS_TEXT, 300, 200, 70, 60);
  const Ink w = ink_of(wrapped), s = ink_of(single);
  // Two lines of ink with the gap between them are more than twice as high as one line, which
  // would not hold if the words had stayed on a single line.
  EXPECT_GT(w.top - w.bottom, 2 * (s.top - s.bottom));
}

TEST_F(StaticTest, MnemonicIsUnderlinedAndMatchedOnlyWithItsStyle) {
  const HWND marked = control(WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC, 10, 300, 100, 20);
  const HWND literal = control(WC_STATIC, "~Name:", SS_TEXT, 10, 250, 100, 20);
  EXPECT_TRUE(WinSendMsg(marked, WM_MATCHMNEMONIC, MPFROMSHORT('n'), nullptr));
  // Without DT_MNEMONIC the tilde is an ordinary character, so there is no letter to match.
  EXPECT_FALSE(WinSendMsg(literal, WM_MATCHMNEMONIC, MPFROMSHORT('n'), nullptr));
  EXPECT_EQ(static_cast<ULONG>(query(marked, WM_QUERYDLGCODE)), DLGC_STATIC);
  // The "~" is not drawn: the marked text starts further left than the literal one's.
  EXPECT_LT(ink_of(marked).left, ink_of(literal).left);
  EXPECT_LT(ink_of(marked).bottom, ink_of(literal).bottom) << "the underline lies below the baseline";
}

TEST_F(StaticTest, GroupBoxRectanglesAndFramesDrawInTheirColours) {
  const HWND box = control(WC_STATIC, "Group", SS_GROUPBOX, 10, 200, 200, 150);
  // Row 0 is the lower line of the box and column 0 its left line; the upper line is left out
  // because the title interrupts it.
  EXPECT_EQ(pixel(box, 100, 0), static_cast<ULONG>(theme::kGroupLine));
  EXPECT_EQ(pixel(box, 0, 50), static_cast<ULONG>(theme::kGroupLine));
  const ULONG red = 0xC02020, blue = 0x2040C0;
  struct Case {
    ULONG kind;
    ULONG inside, edge;
  };
  // The halftone mixes both colours evenly: red (C0 + 20) / 2 = 70, green (20 + 40) / 2 = 30, blue
  // (20 + C0) / 2 = 70, all in hexadecimal. The frames keep the background inside and differ only
  // in their edge.
  const Case cases[] = {{SS_FGNDRECT, red, red},
                        {SS_BKGNDRECT, blue, blue},
                        {SS_HALFTONERECT, 0x703070, 0x703070},
                        {SS_FGNDFRAME, blue, red},
                        {SS_BKGNDFRAME, blue, blue}};
  // The list opens with the byte count of what follows: two entries of 12 bytes, each an
  // attribute, the length 4 of its value and the value itself.
  const ULONG colours[] = {24, PP_FOREGROUNDCOLOR, 4, red, PP_BACKGROUNDCOLOR, 4, blue};
  for (const Case& c : cases) {
    const HWND shape = WinCreateWindow(owner_, WC_STATIC, "", c.kind | WS_VISIBLE, 300, 200, 40, 30, owner_,
                                       HWND_TOP, 1, nullptr, const_cast<ULONG*>(colours));
    pump();
    EXPECT_EQ(pixel(shape, 0, 0), c.edge) << c.kind;
    EXPECT_EQ(pixel(shape, 20, 15), c.inside) << c.kind;
    WinDestroyWindow(shape);
  }
}

TEST_F(StaticTest, IconShowsThePointerResourceItsTextNames) {
  const std::vector<uint8_t> bytes = zem::test::pointer_resource();
  const PM_RESOURCE table[] = {{RT_POINTER, 40, bytes.data(), static_cast<ULONG>(bytes.size())}};
  ASSERT_TRUE(pm_resources_install(table, 1));
  const HWND icon = control(WC_STATIC, "#40", SS_ICON, 10, 10, 40, 40);
  // The 2 by 2 image in the middle: three red pixels, one that lets the background through.
  int red = 0, background = 0;
  // An image of 2 by 2 centred in 40 by 40 starts at (40 - 2) / 2 = 19, so it covers rows and
  // columns 19 and 20.
  for (LONG y = 19; y <= 20; ++y) {
    for (LONG x = 19; x <= 20; ++x) {
      red += pixel(icon, x, y) == 0xFF0000u;
      background += pixel(icon, x, y) == 0xFFFFFFu;
    }
  }
  EXPECT_EQ(red, 3);
  EXPECT_EQ(background, 1);
  // Another text names another pointer; one that names none shows none.
  WinSetWindowText(icon, "#41");
  pump();
  // There is no resource 41 in the table, so the old image must go and leave only the background.
  EXPECT_EQ(pixel(icon, 19, 19), 0xFFFFFFu);
  EXPECT_EQ(pixel(icon, 20, 20), 0xFFFFFFu);
  WinDestroyWindow(icon);
  // The table is taken out again so that later tests do not find its resources.
  pm_resources_remove(table);
}

TEST_F(StaticTest, BitmapStandsAtTheTopLeftInItsOwnSize) {
  // The pointer resource's colour image is a bitmap resource of 2 by 2 red pixels.
  const std::vector<uint8_t> pointer = zem::test::pointer_resource();
  const std::vector<uint8_t> bytes(pointer.begin() + 8, pointer.begin() + 8 + 64 + 16);
  const PM_RESOURCE table[] = {{RT_BITMAP, 50, bytes.data(), static_cast<ULONG>(bytes.size())}};
  ASSERT_TRUE(pm_resources_install(table, 1));
  const HWND bitmap = control(WC_STATIC, "#50", SS_BITMAP, 10, 10, 30, 20);
  // The control is 20 high, so row 19 is its top. The bitmap covers columns 0 and 1 of rows 19 and
  // 18, and the column and the row next to it already show the background, which proves that it
  // was not stretched.
  EXPECT_EQ(pixel(bitmap, 0, 19), 0xFF0000u);
  EXPECT_EQ(pixel(bitmap, 1, 18), 0xFF0000u);
  EXPECT_EQ(pixel(bitmap, 2, 19), 0xFFFFFFu);
  EXPECT_EQ(pixel(bitmap, 0, 17), 0xFFFFFFu);
  WinDestroyWindow(bitmap);
  pm_resources_remove(table);
}

// ---- Entry fields -------------------------------------------------------------------------------

class EntryFieldTest : public ControlsTest {
 protected:
  // The focus is set so that injected keys reach the field, and the log is cleared so that the
  // notices of creation and focus are not counted.
  HWND field(const char* text = "", ULONG style = ES_MARGIN | ES_AUTOSCROLL, LONG cx = 200, USHORT id = 31) {
    const HWND made = control(WC_ENTRYFIELD, text, style, 20, 200, cx, 26, id);
    WinSetFocus(HWND_DESKTOP, made);
    pump();
    seen.clear();
    return made;
  }
};

TEST_F(EntryFieldTest, TypingStopsAtTheTextLimitWithAnAlarm) {
  const HWND f = field();
  WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
  // The alarm counter is not reset between tests, so only its growth can be compared.
  const ULONG alarms = pm_test_alarm_count();
  type("abcdefg");
  EXPECT_EQ(text_of(f), "abcde");
  EXPECT_EQ(pm_test_alarm_count(), alarms + 2);
  std::vector<USHORT> changes = codes(WM_CONTROL);
  // The limit is 5, so of seven letters five are taken, each with a change notice, and two are
  // refused, each with an overflow notice and an alarm.
  EXPECT_EQ(std::count(changes.begin(), changes.end(), EN_CHANGE), 5);
  EXPECT_EQ(std::count(changes.begin(), changes.end(), EN_OVERFLOW), 2);
  EXPECT_EQ(query(f, EM_QUERYCHANGED), TRUE);
  // Reading the changed flag clears it, so the second query answers FALSE.
  EXPECT_EQ(query(f, EM_QUERYCHANGED), FALSE);
  // The default limit is 32.
  const HWND other = field("", ES_MARGIN, 200, 32);
  type(std::string(40, 'x').c_str());
  EXPECT_EQ(text_of(other).size(), 32u);
}

TEST_F(EntryFieldTest, ShiftWithTheCursorKeysSelectsAndTypingReplacesTheSelection) {
  const HWND f = field();
  type("hello world");
  key(VK_HOME);
  key(VK_RIGHT, KC_SHIFT, 5);
  EXPECT_EQ(selection(f), std::make_pair(0, 5));
  type("J");
  // The typed letter takes the place of the five selected ones.
  EXPECT_EQ(text_of(f), "J world");
  key(VK_END);
  key(VK_LEFT, KC_SHIFT | KC_CTRL);
  // With Control the selection grows by a word: from the end at 7 back to 2, where world starts.
  // The smaller offset comes first even though the cursor moved left.
  EXPECT_EQ(selection(f), std::make_pair(2, 7));
  key(VK_BACKSPACE);
  EXPECT_EQ(text_of(f), "J ");
  key(VK_HOME);
  key(VK_DELETE);
  EXPECT_EQ(text_of(f), " ");
  // Insert turns overtyping on.
  WinSetWindowText(f, "abc");
  key(VK_INSERT);
  type("XY");
  // Setting the text left the cursor at the start, so X and Y overwrite a and b and only c
  // remains.
  EXPECT_EQ(text_of(f), "XYc");
}

TEST_F(EntryFieldTest, CursorStandsAfterTheTypedTextAndFollowsTheKeys) {
  const HWND f = field();
  // The cursor is the one column of the text's room that is dark from top to bottom.
  const auto cursor_column = [&] {
    std::vector<LONG> found;
    for (LONG x = 3; x < 197; ++x) {
      bool dark = true;
      // Ten rows must all be dark, which sorts out letters that fill just a part of that height.
      // The loop stops at the first light pixel.
      for (LONG y = 8; y < 18 && dark; ++y) dark = (pixel(f, x, y) & 0xFF) < 0x40;
      if (dark) found.push_back(x);
    }
    return found;
  };
  // Blanks at the start, where the cursor inverts nothing but the background.
  type("  ace");
  const std::vector<LONG> after = cursor_column();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_GT(after[0], 20);
  key(VK_HOME);
  // Column 5 is where the text starts in a field with a margin; the mouse test counts from the
  // same column.
  EXPECT_EQ(cursor_column(), (std::vector<LONG>{5}));
  key(VK_RIGHT);
  const std::vector<LONG> one = cursor_column();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_GT(one[0], 5);
  // One blank further on, the cursor stands between the start and the end of the text.
  EXPECT_LT(one[0], after[0]);
  // Without the focus there is no cursor.
  WinSetFocus(HWND_DESKTOP, owner_);
  pump();
  EXPECT_TRUE(cursor_column().empty());
}

TEST_F(EntryFieldTest, MouseSelectsByDraggingAndADoubleClickSelectsAWord) {
  const HWND f = field("alpha beta gamma");
  click(f, 4, 13);
  EXPECT_EQ(selection(f), std::make_pair(0, 0));
  // The drag does not move the clock itself, and without this step its press could join the click
  // before it.
  pm_test_advance_clock(1000);
  drag(f, 4, 13, 196, 13);
  // The drag runs from left of the first letter to near the right border, so it takes all 16
  // characters.
  EXPECT_EQ(selection(f), std::make_pair(0, 16));
  // The word under the pointer: "beta" lies right of the middle of "alpha ".
  const LONG x = 5 + static_cast<LONG>(std::strlen("alpha b")) * 6;
  // At about 6 pixels a letter, the seven characters up to the b of beta put x at 5 + 7 * 6 = 47.
  // The word found there is characters 6 to 10, without the blanks around it.
  click(f, x, 13, 2);
  EXPECT_EQ(selection(f), std::make_pair(6, 10));
  // Shift with a click extends from the anchor.
  memory()->press_key(XKB_KEY_Shift_L);
  click(f, 4, 13);
  memory()->release_key(XKB_KEY_Shift_L);
  pump();
  // The anchor is the start of the word selected before, so the click at the far left gives 0 to 6
  // and lets go of the word itself.
  EXPECT_EQ(selection(f), std::make_pair(0, 6));
}

TEST_F(EntryFieldTest, CutCopyAndPasteGoThroughTheClipboard) {
  const HWND from = field("copy me", ES_MARGIN, 200, 31);
  WinSendMsg(from, EM_SETSEL, MPFROM2SHORT(0, 4), nullptr);
  ctrl('c');
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  const auto* data = reinterpret_cast<const char*>(WinQueryClipbrdData(hab_, CF_TEXT));
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(data, "copy");
  // The clipboard can be open for one user at a time, so the test has to close it before the field
  // can cut into it.
  WinCloseClipbrd(hab_);
  ctrl('x');
  EXPECT_EQ(text_of(from), " me");
  const HWND to = field("", ES_MARGIN, 200, 32);
  ctrl('v');
  key(VK_INSERT, KC_SHIFT);
  // Both shortcuts paste, each at the cursor that the one before left behind the text.
  EXPECT_EQ(text_of(to), "copycopy");
  // A pasted line ends at the first line end.
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  WinEmptyClipbrd(hab_);
  PVOID block = nullptr;
  // Clipboard data handed over as a pointer has to be in shared memory that can be given to
  // others. The 16 bytes hold the 8 characters and the ending zero.
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 16, PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE),
            NO_ERROR);
  std::strcpy(static_cast<char*>(block), "one\r\ntwo");
  WinSetClipbrdData(hab_, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(hab_);
  WinSetWindowText(to, "");
  WinSendMsg(to, EM_PASTE, nullptr, nullptr);
  EXPECT_EQ(text_of(to), "one");
}

TEST_F(EntryFieldTest, ReadOnlyFieldRefusesEditsButSelectsAndCopies) {
  const HWND f = field("fixed", ES_MARGIN | ES_READONLY);
  EXPECT_EQ(query(f, EM_QUERYREADONLY), TRUE);
  // Typing, Backspace and Ctrl+X are the three ways to edit tried here. The text stays, and
  // further down no change notice is found either.
  type("x");
  key(VK_BACKSPACE);
  ctrl('x');
  EXPECT_EQ(text_of(f), "fixed");
  key(VK_END, KC_SHIFT);
  EXPECT_EQ(selection(f), std::make_pair(0, 5));
  const std::vector<USHORT> heard = codes(WM_CONTROL);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), EN_CHANGE), 0);
  ctrl('c');
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  EXPECT_STREQ(reinterpret_cast<const char*>(WinQueryClipbrdData(hab_, CF_TEXT)), "fixed");
  WinCloseClipbrd(hab_);
  WinSendMsg(f, EM_SETREADONLY, MPFROMSHORT(FALSE), nullptr);
  type("!");
  // Once the field is writable again, the selection made before still covers the text, so one
  // character replaces all of it.
  EXPECT_EQ(text_of(f), "!");
}

TEST_F(EntryFieldTest, LongTextScrollsToKeepTheCursorInSight) {
  const HWND f = field("", ES_MARGIN | ES_AUTOSCROLL, 80);
  // The sentence has 43 characters and would be cut at the default limit of 32.
  WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(100), nullptr);
  type("the quick brown fox jumps over the lazy dog");
  const LONG first = query(f, EM_QUERYFIRSTCHAR);
  // Only a part of the text fits into 80 pixels, so with the cursor at the end well over 20
  // characters are scrolled out on the left.
  EXPECT_GT(first, 20);
  const std::vector<USHORT> heard = codes(WM_CONTROL);
  EXPECT_NE(std::count(heard.begin(), heard.end(), EN_SCROLL), 0);
  // The end of the text shows at the right: its last letter ("g") is dark near the right border.
  bool dark = false;
  for (LONG x = 60; x < 76 && !dark; ++x) {
    for (LONG y = 6; y < 20 && !dark; ++y) dark = (pixel(f, x, y) & 0xFF) < 0x60;
  }
  EXPECT_TRUE(dark);
  key(VK_HOME);
  // Home brings the start back into sight: the view follows the cursor both ways.
  EXPECT_EQ(query(f, EM_QUERYFIRSTCHAR), 0);
}

TEST_F(EntryFieldTest, ShortTextLinesUpAsItsStyleSays) {
  struct Case {
    ULONG style;
    LONG from, to;  // where its ink may start
  };
  // The ranges are wide enough for small differences in the glyphs. Three letters of about 6
  // pixels take 18 of the 200, so centred text starts near (200 - 18) / 2 = 91.
  for (const Case& c : {Case{ES_LEFT, 3, 8}, Case{ES_CENTER, 85, 95}, Case{ES_RIGHT, 170, 190}}) {
    const HWND f = control(WC_ENTRYFIELD, "abc", ES_MARGIN | c.style, 20, 100, 200, 26);
    const LONG left = ink_of(f).left;
    EXPECT_GE(left, c.from) << c.style;
    EXPECT_LE(left, c.to) << c.style;
    WinDestroyWindow(f);
  }
}

TEST_F(EntryFieldTest, HoldingThePointerBeyondTheEndKeepsSelectingAndScrolling) {
  const HWND f = field("", ES_MARGIN | ES_AUTOSCROLL, 80);
  WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(100), nullptr);
  WinSetWindowText(f, "the quick brown fox jumps over the lazy dog");
  pm_test_advance_clock(1000);
  press(f, 6, 13);
  move_to(f, 120, 13);
  // The pointer is now 40 pixels beyond the right edge. What the move alone selected is the base
  // from which the timer steps are counted.
  const int reached = selection(f).second;
  pm_test_advance_clock(50);
  pump();
  pm_test_advance_clock(50);
  pump();
  // Each 50 milliseconds outside add one character, without the mouse moving.
  EXPECT_EQ(selection(f).second, reached + 2);
  EXPECT_GT(query(f, EM_QUERYFIRSTCHAR), 0);
  release();
  pm_test_advance_clock(500);
  pump();
  // Half a second would have brought ten more steps if the timer had outlived the button.
  EXPECT_EQ(selection(f), std::make_pair(0, reached + 2)) << "letting go ends it";
}

TEST_F(EntryFieldTest, FocusAndTextChangesNotifyTheOwner) {
  const HWND f = field("start");
  const HWND button = control(WC_BUTTON, "Other", BS_PUSHBUTTON, 300, 200, 80, 26);
  seen.clear();
  WinSetFocus(HWND_DESKTOP, button);
  WinSetFocus(HWND_DESKTOP, f);
  WinSetWindowText(f, "set by a message");
  // Nothing is pumped between the calls and this check, so the notices must have been sent while
  // the calls ran, not posted.
  EXPECT_EQ(notices(), (std::vector<Notice>{{WM_CONTROL, 31, EN_KILLFOCUS, 0},
                                            {WM_CONTROL, 31, EN_SETFOCUS, 0},
                                            {WM_CONTROL, 31, EN_CHANGE, 0}}));
  EXPECT_EQ(query(f, WM_QUERYDLGCODE), static_cast<LONG>(DLGC_ENTRYFIELD));
  // EM_SETSEL past the end selects to the end.
  WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(4, 999), nullptr);
  // The text has 16 characters, so the end 999 is held to 16.
  EXPECT_EQ(selection(f), std::make_pair(4, 16));
}

// ---- Every class --------------------------------------------------------------------------------

TEST_F(ControlsTest, StaleHandlesAndEmptyParametersGiveTheFailureValue) {
  const HWND made[] = {control(WC_BUTTON, "b", BS_AUTOCHECKBOX, 10, 10, 50, 20),
                       control(WC_STATIC, "#1", SS_ICON, 70, 10, 40, 40),
                       control(WC_ENTRYFIELD, "e", ES_MARGIN, 120, 10, 80, 24),
                       control(WC_SCROLLBAR, "", SBS_VERT, 220, 10, 16, 100)};
  for (HWND hwnd : made) {
    // A null parameter block must be answered with null and not be read.
    EXPECT_EQ(WinSendMsg(hwnd, WM_SETWINDOWPARAMS, nullptr, nullptr), nullptr);
    WinDestroyWindow(hwnd);
    // Each destroyed handle gets button and entry field messages whatever its class was, because
    // the answer must not depend on what the window used to be.
    EXPECT_EQ(WinSendMsg(hwnd, BM_QUERYCHECK, nullptr, nullptr), nullptr);
    EXPECT_EQ(WinSendMsg(hwnd, EM_QUERYSEL, nullptr, nullptr), nullptr);
    EXPECT_EQ(WinQueryWindowText(hwnd, 8, std::string(8, ' ').data()), 0);
  }
  EXPECT_EQ(WinSendMsg(0, SBM_QUERYPOS, nullptr, nullptr), nullptr);
}

}  // namespace

// ---- How they look ------------------------------------------------------------------------------

// Every control in its states, on a dialog's face and on a window's white, saved for the eye.
TEST_F(ControlsTest, ScreenshotsOfEveryControlInItsStates) {
  // Builds five buttons of one kind, one for each state, from left to right. Only one window can
  // have the focus, so the second button is returned and the test focuses it just before taking
  // its picture.
  const auto row = [&](HWND parent, LONG y, ULONG kind, const char* text, LONG cx) {
    const char* names[] = {"Normal", "Focused", "Pressed", "Disabled", "Checked"};
    HWND made[5];
    for (int i = 0; i < 5; ++i) {
      const std::string label = std::string(text) + " " + names[i];
      made[i] =
          WinCreateWindow(parent, WC_BUTTON, label.c_str(), kind | WS_VISIBLE | (i == 3 ? WS_DISABLED : 0),
                          10 + i * (cx + 8), y, cx, 26, parent, HWND_TOP, 100, nullptr, nullptr);
    }
    // The pressed look is set by message, which leaves the single mouse pointer free to hold a
    // scroll bar slider.
    WinSendMsg(made[2], BM_SETHILITE, MPFROMSHORT(TRUE), nullptr);
    WinSendMsg(made[4], BM_SETCHECK, MPFROMSHORT(TRUE), nullptr);
    WinSendMsg(made[3], BM_SETCHECK, MPFROMSHORT(TRUE), nullptr);
    return made[1];
  };
  // On a dialog's face: a frame with the controls as its children.
  const HWND dialog = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, FCF_TITLEBAR | FCF_DLGBORDER, nullptr,
                                         "Controls", 0, 0, 0, nullptr);
  WinSetWindowPos(dialog, 0, 20, 200, 720, 550, SWP_MOVE | SWP_SIZE);
  const HWND owner = dialog;
  const HWND focus_push = row(owner, 480, BS_PUSHBUTTON, "~Push", 120);
  WinCreateWindow(owner, WC_BUTTON, "~Default", BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE, 10, 445, 120, 26,
                  owner, HWND_TOP, 101, nullptr, nullptr);
  const HWND focus_check = row(owner, 410, BS_AUTOCHECKBOX, "~Check", 130);
  const HWND focus_radio = row(owner, 375, BS_AUTORADIOBUTTON, "~Radio", 130);
  // The box is created at the bottom of the z-order so that the statics placed inside it are drawn
  // over it and not hidden.
  WinCreateWindow(owner, WC_STATIC, "~Group of things", SS_GROUPBOX | DT_MNEMONIC | WS_VISIBLE, 10, 200, 330,
                  160, owner, HWND_BOTTOM, 102, nullptr, nullptr);
  WinCreateWindow(owner, WC_STATIC,
                  "Static text breaks between words and lines up on the left, in the centre or on the right.",
                  SS_TEXT | DT_WORDBREAK | WS_VISIBLE, 20, 280, 150, 60, owner, HWND_TOP, 103, nullptr,
                  nullptr);
  WinCreateWindow(owner, WC_STATIC, "Centred and\nin the middle",
                  SS_TEXT | DT_CENTER | DT_VCENTER | DT_WORDBREAK | WS_VISIBLE, 180, 280, 150, 60, owner,
                  HWND_TOP, 104, nullptr, nullptr);
  WinCreateWindow(owner, WC_STATIC, "~Label on the right:", SS_TEXT | DT_RIGHT | DT_MNEMONIC | WS_VISIBLE, 20,
                  245, 150, 20, owner, HWND_TOP, 105, nullptr, nullptr);
  WinCreateWindow(owner, WC_STATIC, "Disabled text", SS_TEXT | WS_DISABLED | WS_VISIBLE, 180, 245, 150, 20,
                  owner, HWND_TOP, 106, nullptr, nullptr);
  WinCreateWindow(owner, WC_STATIC, "#1", SS_SYSICON | WS_VISIBLE, 20, 205, 40, 36, owner, HWND_TOP, 107,
                  nullptr, nullptr);
  WinCreateWindow(owner, WC_STATIC, "", SS_FGNDFRAME | WS_VISIBLE, 70, 210, 40, 26, owner, HWND_TOP, 108,
                  nullptr, nullptr);
  WinCreateWindow(owner, WC_STATIC, "", SS_HALFTONERECT | WS_VISIBLE, 120, 210, 40, 26, owner, HWND_TOP, 109,
                  nullptr, nullptr);
  HWND fields[4];
  const char* texts[] = {"Plain entry field", "Focused with a selection", "Read-only text", "Disabled"};
  const ULONG styles[] = {0, 0, ES_READONLY, WS_DISABLED};
  for (int i = 0; i < 4; ++i) {
    fields[i] =
        WinCreateWindow(owner, WC_ENTRYFIELD, texts[i], ES_MARGIN | ES_AUTOSCROLL | WS_VISIBLE | styles[i],
                        360, 320 - i * 34, 200, 26, owner, HWND_TOP, 110, nullptr, nullptr);
  }
  const HWND secret =
      WinCreateWindow(owner, WC_ENTRYFIELD, "secret", ES_MARGIN | ES_UNREADABLE | ES_RIGHT | WS_VISIBLE, 360,
                      184, 200, 26, owner, HWND_TOP, 111, nullptr, nullptr);
  HWND bars[4];
  for (int i = 0; i < 4; ++i) {
    const bool vertical = i < 2;
    bars[i] =
        WinCreateWindow(owner, WC_SCROLLBAR, "", (vertical ? SBS_VERT : SBS_HORZ) | WS_VISIBLE,
                        vertical ? 590 + i * 30 : 360, vertical ? 180 : 140 - (i - 2) * 30,
                        vertical ? 16 : 200, vertical ? 170 : 16, owner, HWND_TOP, 112, nullptr, nullptr);
    WinSendMsg(bars[i], SBM_SETSCROLLBAR, MPFROMSHORT(30 * i), MPFROM2SHORT(0, 100));
    WinSendMsg(bars[i], SBM_SETTHUMBSIZE, MPFROM2SHORT(25, 125), nullptr);
  }
  // The last bar gets an empty range, which shows a shaft without a slider.
  WinSendMsg(bars[3], SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
  pump();
  // The second vertical bar shows its slider held; the first field has the focus and a selection.
  press(bars[1], 8, 107);  // the middle of its slider
  WinSetFocus(HWND_DESKTOP, fields[1]);
  // The selection is set while the field has the focus, which then moves to the push button; the
  // last picture returns it to the field.
  WinSendMsg(fields[1], EM_SETSEL, MPFROM2SHORT(12, 16), nullptr);
  WinSetFocus(HWND_DESKTOP, focus_push);
  pump();
  EXPECT_TRUE(pm_test_save_png(dialog, (testing::TempDir() + "controls_face.png").c_str()));
  WinSetFocus(HWND_DESKTOP, focus_check);
  pump();
  EXPECT_TRUE(pm_test_save_png(dialog, (testing::TempDir() + "controls_check.png").c_str()));
  WinSetFocus(HWND_DESKTOP, focus_radio);
  pump();
  EXPECT_TRUE(pm_test_save_png(dialog, (testing::TempDir() + "controls_radio.png").c_str()));
  WinSetFocus(HWND_DESKTOP, fields[1]);
  pump();
  EXPECT_TRUE(pm_test_save_png(dialog, (testing::TempDir() + "controls_field.png").c_str()));
  EXPECT_EQ(pixel(secret, 100, 0), static_cast<ULONG>(theme::kControlLine));
  // The slider is still held. The shaft is 170 - 2 * 16 = 138 high and the slider 25 / 125 of it,
  // about 28. Position 30 of 100 puts it about 33 below the top of the shaft at 154, so it covers
  // roughly rows 93 to 121, with 107 in the middle.
  EXPECT_EQ(pixel(bars[1], 8, 107), static_cast<ULONG>(theme::kThumbPressed));
  release();
  // The mouse did not move while the button was down, so the slider is still under the same point
  // and only its colour changes.
  EXPECT_EQ(pixel(bars[1], 8, 107), static_cast<ULONG>(theme::kThumb));
  // The ring can be checked only on the window that has the focus, so the focus returns to the
  // push button and leaves the check box without one.
  WinSetFocus(HWND_DESKTOP, focus_push);
  pump();
  EXPECT_EQ(pixel(focus_push, 60, 3), static_cast<ULONG>(theme::kAccent)) << "the focus ring";
  EXPECT_EQ(pixel(focus_check, 1, 3), static_cast<ULONG>(theme::kFace)) << "the face of the dialog behind";
  WinDestroyWindow(dialog);
}
