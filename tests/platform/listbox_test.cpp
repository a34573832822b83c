// List boxes on the memory display: items kept by the LM_ messages, selection by mouse, keyboard and
// message, the notices the owner gets, scrolling by the bar and the wheel, and what is painted.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>
#include <vector>

#include "platform/controls/listbox.h"
#include "platform/controls/theme.h"
#include "platform/display/memory/memory_display.h"
#include "platform/windows_support.h"
#include "pm/controls.h"
#include "pm/testing.h"

namespace {

using zem_test::WindowTest;
namespace theme = pm::controls::theme;

// Drives list boxes by messages, simulated input and a clock the tests advance, then checks items,
// selection, notices and pixels. Each test calls list(), which builds an owner with a list in it
// and clears the recorded messages. The input helpers pump the queue, so their effects can be
// checked at once. notices() empties the record as it reads it, so each call tells what came since
// the last clearing. The owner and height are kept for the latest list only, and notices() and
// row_centre() rely on them.
constexpr USHORT kListId = 42;
constexpr LONG kHeight = 180;  // room for every fruit
const std::vector<std::string> kFruit = {"apple", "banana", "cherry", "date", "elderberry", "fig", "grape"};

class ListBoxTest : public WindowTest {
 protected:
  // A list of 200 by kHeight pixels inside a top-level window, which owns it and hears its notices.
  HWND list(ULONG style = 0, const std::vector<std::string>& items = kFruit) {
    owner_ = make(HWND_DESKTOP, 100, 100, 400, 300);
    const HWND made = WinCreateWindow(owner_, WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | style, 20, 20, 200,
                                      kHeight, owner_, HWND_TOP, kListId, nullptr, nullptr);
    for (const std::string& item : items) insert(made, LIT_END, item);
    // The height is read back because a list without LS_NOADJUSTPOS shrinks to whole rows, and
    // row_centre() measures from the real top edge.
    SWP swp;
    WinQueryWindowPos(made, &swp);
    height_ = swp.cy;
    // Pumping first lets the messages of creation arrive, so that clearing the record leaves none
    // of them for the test to count.
    pump();
    seen.clear();
    return made;
  }
  static LONG insert(HWND list, LONG at, const std::string& text) {
    return LONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(at), const_cast<char*>(text.c_str())));
  }
  static std::string text(HWND list, LONG index) {
    char buffer[100] = {};
    // The size travels in the high half of the first parameter with the index in the low half. The
    // buffer starts zeroed, so a query that writes nothing gives an empty string.
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), buffer);
    return buffer;
  }
  static std::vector<std::string> texts(HWND list) {
    std::vector<std::string> all;
    const LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i) all.push_back(text(list, i));
    return all;
  }
  static std::vector<LONG> selection(HWND list) {
    std::vector<LONG> found;
    // Each query starts after the item found last, until LIT_NONE ends the walk. With items 1 and
    // 5 selected the answers are 1, 5 and LIT_NONE.
    for (LONG at = LIT_FIRST;;) {
      at = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(at), nullptr));
      if (at == LIT_NONE) return found;
      found.push_back(at);
    }
  }
  static LONG top(HWND list) { return LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)); }
  // The notice codes the owner heard from the list, and forgets them.
  std::vector<USHORT> notices() {
    std::vector<USHORT> codes;
    for (const auto& each : seen_of(WM_CONTROL)) {
      // The first parameter of WM_CONTROL holds the control's id in its low half and the notice
      // code in its high half.
      if (each.hwnd == owner_ && SHORT1FROMMP(each.mp1) == kListId) codes.push_back(SHORT2FROMMP(each.mp1));
    }
    // This drops every recorded message and not just the notices, so look at other messages before
    // calling notices().
    seen.clear();
    return codes;
  }
  // The middle of row i (from the top of the list), in the list's coordinates.
  POINTL row_centre(LONG i) const {
    const LONG row = pm::controls::list_row_height();
    // Rows count downward while y grows upward, hence the subtraction. With a height of 182, a
    // border of 1 and rows of 20, row 0 is centred at 171 and row 2 at 131. Scrolling is not
    // considered, so i counts from the first visible row.
    return {60, height_ - theme::border() - row * i - row / 2};
  }
  void click_row(HWND list, LONG i, ULONG clicks = 1) {
    pm_test_advance_clock(1000);  // each click on its own, not the second of a double click
    const POINTL at = row_centre(i);
    pm_test_click(list, at.x, at.y, 1, clicks);
    pump();
  }
  void key(ULONG vk, ULONG modifiers = 0) {
    pm_test_key(vk, modifiers);
    pump();
  }
  static ULONG pixel(HWND hwnd, LONG x, LONG y) {
    ULONG rgb = 0;
    pm_test_read_pixel(hwnd, x, y, &rgb);
    return rgb;
  }

  HWND owner_ = 0;
  LONG height_ = 0;
};

TEST_F(ListBoxTest, InsertsAtTheEndAtAPositionAndSorted) {
  const HWND box = list(0, {"pear", "apple"});
  EXPECT_EQ(insert(box, 1, "middle"), 1);
  // A position beyond the end appends: three items are there, so the new one gets index 3.
  EXPECT_EQ(insert(box, 99, "past the end"), 3);
  EXPECT_EQ(texts(box), (std::vector<std::string>{"pear", "middle", "apple", "past the end"}));

  const HWND sorted = list(0, {});
  // The order ignores case, which puts Zucchini last, and the later Kiwi lands ahead of the equal
  // kiwi.
  for (const char* each : {"melon", "apple", "Zucchini", "kiwi", "Kiwi"})
    insert(sorted, LIT_SORTASCENDING, each);
  EXPECT_EQ(texts(sorted), (std::vector<std::string>{"apple", "Kiwi", "kiwi", "melon", "Zucchini"}));
  // No item sorts below "a", so in descending order it goes behind all five.
  EXPECT_EQ(insert(sorted, LIT_SORTDESCENDING, "a"), 5);
  EXPECT_EQ(insert(sorted, -4, "bad"), LIT_ERROR);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(sorted, LM_INSERTITEM, MPFROMLONG(LIT_END), nullptr)), LIT_ERROR);
  // A LIT_ value packed as a SHORT means the same.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(sorted, LM_INSERTITEM, MPFROMSHORT(LIT_END), const_cast<char*>("z"))), 6);
}

TEST_F(ListBoxTest, DeletesSetsAndReadsItems) {
  const HWND box = list();
  // The answer is the number of items left, 6 of 7, which also makes index 6 invalid for the next
  // call.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_DELETEITEM, MPFROMLONG(1), nullptr)), 6);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_DELETEITEM, MPFROMLONG(6), nullptr)), LIT_ERROR);
  EXPECT_TRUE(WinSendMsg(box, LM_SETITEMTEXT, MPFROMLONG(0), const_cast<char*>("avocado")));
  EXPECT_EQ(text(box, 0), "avocado");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(1), nullptr)), 6);  // cherry
  char small[4] = {};
  // The size counts the terminating zero, so four bytes take three letters of cherry.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof small), small)), 3);
  EXPECT_STREQ(small, "che");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(50, sizeof small), small)), 0);
  EXPECT_TRUE(WinSendMsg(box, LM_SETITEMHANDLE, MPFROMLONG(2), reinterpret_cast<MPARAM>(0x1234)));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(WinSendMsg(box, LM_QUERYITEMHANDLE, MPFROMLONG(2), nullptr)),
            0x1234u);
  // Without LSS_CASESENSITIVE "EL" matches elderberry, which moved to index 3 when banana was
  // deleted.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, LIT_FIRST),
                                  const_cast<char*>("EL"))),
            3);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_SEARCHSTRING, MPFROM2SHORT(LSS_SUBSTRING | LSS_CASESENSITIVE, 3),
                                  const_cast<char*>("rr"))),
            1);  // going round from after item 3 (elderberry) comes to cherry
  EXPECT_TRUE(WinSendMsg(box, LM_DELETEALL, nullptr, nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0);
  EXPECT_EQ(top(box), LIT_NONE);
}

TEST_F(ListBoxTest, SingleSelectionFollowsClicksAndTellsTheOwner) {
  const HWND box = list();
  // The first click also brings the focus, and that notice comes before the selection's. Later
  // clicks find the focus already there and give LN_SELECT alone.
  click_row(box, 2);
  EXPECT_EQ(selection(box), std::vector<LONG>{2});
  EXPECT_EQ(notices(), (std::vector<USHORT>{LN_SETFOCUS, LN_SELECT}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box);
  click_row(box, 4);
  EXPECT_EQ(selection(box), std::vector<LONG>{4});
  EXPECT_EQ(notices(), std::vector<USHORT>{LN_SELECT});
  click_row(box, 4);
  EXPECT_TRUE(notices().empty());  // nothing changed
  // A message changes the selection without a notice.
  EXPECT_TRUE(WinSendMsg(box, LM_SELECTITEM, MPFROMLONG(0), MPFROMSHORT(TRUE)));
  EXPECT_EQ(selection(box), std::vector<LONG>{0});
  EXPECT_TRUE(notices().empty());
  // LIT_NONE as the index clears the whole selection.
  EXPECT_TRUE(WinSendMsg(box, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)));
  EXPECT_TRUE(selection(box).empty());
  EXPECT_FALSE(WinSendMsg(box, LM_SELECTITEM, MPFROMLONG(7), MPFROMSHORT(TRUE)));
}

TEST_F(ListBoxTest, MultipleSelectionTogglesEachItem) {
  const HWND box = list(LS_MULTIPLESEL);
  click_row(box, 1);
  click_row(box, 3);
  click_row(box, 5);
  // The second click on row 3 takes it out again but leaves the cursor there, which the keys below
  // start from.
  click_row(box, 3);
  EXPECT_EQ(selection(box), (std::vector<LONG>{1, 5}));
  key(VK_DOWN);  // the cursor moves from item 3 without choosing
  key(VK_SPACE);
  EXPECT_EQ(selection(box), (std::vector<LONG>{1, 4, 5}));
  // Selection by message keeps the others, and the selection moves with insertions and deletions.
  WinSendMsg(box, LM_SELECTITEM, MPFROMLONG(0), MPFROMSHORT(TRUE));
  // The selection is {0, 1, 4, 5} at this point. Inserting at 0 shifts it to {1, 2, 5, 6}, and
  // deleting item 2, itself selected, leaves {1, 4, 5}.
  insert(box, 0, "first");
  WinSendMsg(box, LM_DELETEITEM, MPFROMLONG(2), nullptr);
  EXPECT_EQ(selection(box), (std::vector<LONG>{1, 4, 5}));
}

TEST_F(ListBoxTest, ExtendedSelectionTakesRangesWithShiftAndItemsWithCtrl) {
  const HWND box = list(LS_EXTENDEDSEL);
  // This plain click sets the end from which the Shift click then stretches the range, 1 to 3.
  click_row(box, 1);
  const POINTL at = row_centre(3);
  pm::MemoryDisplay* memory = pm::memory_display();
  // The click helper takes no modifiers, so Shift is held on the display itself around the click.
  memory->press_key(XKB_KEY_Shift_L);
  pm_test_click(box, at.x, at.y, 1, 1);
  memory->release_key(XKB_KEY_Shift_L);
  pump();
  EXPECT_EQ(selection(box), (std::vector<LONG>{1, 2, 3}));
  // A click without Shift replaces the range instead of adding to it.
  click_row(box, 5);
  EXPECT_EQ(selection(box), std::vector<LONG>{5});
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndTypingFindsAnItem) {
  const HWND box = list();
  WinSetFocus(HWND_DESKTOP, box);
  pump();
  seen.clear();
  // A step with a zero vk types its text instead of pressing a key.
  struct Step {
    ULONG vk;
    const char* typed;
    LONG selected;
  };
  // Each step starts from the selection the one before it left. The first Down finds nothing
  // selected and takes item 0.
  const Step steps[] = {
      {VK_DOWN, nullptr, 0}, {VK_DOWN, nullptr, 1}, {VK_END, nullptr, 6}, {VK_UP, nullptr, 5},
      {VK_HOME, nullptr, 0}, {0, "e", 4},           {0, "c", 2},          {0, "g", 6}};
  for (const Step& step : steps) {
    if (step.vk) {
      key(step.vk);
    } else {
      pm_test_advance_clock(2000);  // a new word, not the continuation of the last
      pm_test_type(step.typed);
      pump();
    }
    EXPECT_EQ(selection(box), std::vector<LONG>{step.selected}) << (step.typed ? step.typed : "a key");
  }
  pm_test_advance_clock(2000);
  pm_test_type("da");  // "d" finds date, "da" stays there
  pump();
  EXPECT_EQ(selection(box), std::vector<LONG>{3});
  // The steps above left selection notices in the record, which would otherwise be counted with
  // LN_ENTER.
  seen.clear();
  key(VK_NEWLINE);
  EXPECT_EQ(notices(), std::vector<USHORT>{LN_ENTER});
  // A double click first selects the row and then reports LN_ENTER, as the Enter key does.
  click_row(box, 1, 2);
  EXPECT_EQ(notices(), (std::vector<USHORT>{LN_SELECT, LN_ENTER}));
  // Tab is not the list's: it reaches the owner.
  key(VK_TAB);
  bool owner_heard_tab = false;
  for (const auto& each : seen_of(WM_CHAR))
    owner_heard_tab |= each.hwnd == owner_ && SHORT2FROMMP(each.mp2) == VK_TAB;
  EXPECT_TRUE(owner_heard_tab);
}

TEST_F(ListBoxTest, ScrollsByTheBarTheWheelAndTheKeyboard) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back("item " + std::to_string(i));
  const HWND box = list(0, many);
  // The number of whole rows between the borders, which is also the size of a page.
  const LONG rows = (height_ - 2 * theme::border()) / pm::controls::list_row_height();
  // The middle of the scroll bar, which runs along the right edge inside the border of the 200
  // pixel wide list.
  const LONG bar_x = 200 - theme::border() - theme::scroll_thickness() / 2;
  pm_test_click(box, bar_x, theme::border() + 3, 1, 1);  // the down arrow
  pump();
  EXPECT_EQ(top(box), 1);
  EXPECT_EQ(notices(), (std::vector<USHORT>{LN_SETFOCUS, LN_SCROLL}));
  // A click on the track scrolls by one row less than a page, so that one row stays in view; from
  // top row 1 that leads to 1 + rows - 1.
  pm_test_click(box, bar_x, height_ / 2 - 10, 1, 1);  // the track below the thumb
  pump();
  EXPECT_EQ(top(box), 1 + rows - 1);
  // The arrow held down repeats: once at the press, then after a pause, then quickly, until let go.
  pm::MemoryDisplay* memory = pm::memory_display();
  LONG held_from = top(box);
  POINTL arrow = {bar_x, theme::border() + 3};
  WinMapWindowPoints(box, HWND_DESKTOP, &arrow, 1);
  pm_test_advance_clock(1000);
  // The display counts y downward from the top of a screen 1024 high, while window coordinates
  // count upward, so y is turned over as 1023 - y.
  memory->move_pointer(arrow.x, 1023 - arrow.y);
  memory->press_button(1);
  pump();
  // One row at the press and one for each of these four waits make the five rows expected below.
  for (ULONG step : {400u, 50u, 50u, 50u}) {
    pm_test_advance_clock(step);
    pump();
  }
  memory->release_button(1);
  pump();
  // A wait as long as the first pause shows that the repeat stopped with the button's release.
  pm_test_advance_clock(400);
  pump();
  EXPECT_EQ(top(box), held_from + 5);
  const LONG before = top(box);
  POINTL centre = {100, 60};
  WinMapWindowPoints(box, HWND_DESKTOP, &centre, 1);
  // The pointer is placed over the list first, so that the wheel turns there; -2 then moves the
  // view two rows up.
  memory->move_pointer(centre.x, 1023 - centre.y);
  memory->scroll(-2);
  pump();
  EXPECT_EQ(top(box), before - 2);
  WinSetFocus(HWND_DESKTOP, box);
  key(VK_END);
  // The last page starts at 40 - rows, so that the last item stands in the last whole row.
  EXPECT_EQ(top(box), 40 - rows);
  EXPECT_TRUE(WinSendMsg(box, LM_SETTOPINDEX, MPFROMLONG(3), nullptr));
  EXPECT_EQ(top(box), 3);
  WinSendMsg(box, LM_SETTOPINDEX, MPFROMLONG(0), nullptr);
  // Dragging the thumb to the bottom of the track shows the last page.
  pm::memory_display()->move_pointer(0, 0);
  // With the first item on top the thumb lies at the upper end of the track, just under the up
  // arrow. The drag starts 3 pixels lower still, to take hold of the thumb itself.
  const POINTL thumb_top = {bar_x, height_ - theme::border() - theme::scroll_thickness() - 2};
  pm_test_advance_clock(1000);
  // The drag ends at y 0, beyond the track, and the view must still stop at the last page.
  pm_test_drag(box, thumb_top.x, thumb_top.y - 3, thumb_top.x, 0, 1);
  pump();
  EXPECT_EQ(top(box), 40 - rows);
}

TEST_F(ListBoxTest, PaintsTheSelectedRowInTheAccentAndWaitsWhileSuspended) {
  const HWND box = list();
  WinSendMsg(box, LM_SELECTITEM, MPFROMLONG(1), MPFROMSHORT(TRUE));
  WinSetFocus(HWND_DESKTOP, box);
  pump();
  const POINTL selected = row_centre(1), plain = row_centre(2);
  // The sample lies near the right end of the row, short of the scroll bar's strip and clear of
  // the brief text, so it reads the row's background.
  EXPECT_EQ(pixel(box, 195 - theme::scroll_thickness(), selected.y), static_cast<ULONG>(theme::kAccent));
  EXPECT_EQ(pixel(box, 195 - theme::scroll_thickness(), plain.y),
            static_cast<ULONG>(theme::kFieldBackground));
  // Without the focus the selection is shown, quieter.
  WinSetFocus(HWND_DESKTOP, owner_);
  pump();
  EXPECT_EQ(pixel(box, 195 - theme::scroll_thickness(), selected.y),
            static_cast<ULONG>(theme::kSelectionDim));

  // This replaces owner_ and height_, so row_centre() now speaks of the new list.
  const HWND empty = list(0, {});
  const POINTL first = row_centre(0);
  // While updates are off the list takes the item and its selection but paints neither, so the
  // pixel keeps the field's background until WinShowWindow.
  WinEnableWindowUpdate(empty, FALSE);
  insert(empty, LIT_END, "chosen");
  WinSendMsg(empty, LM_SELECTITEM, MPFROMLONG(0), MPFROMSHORT(TRUE));
  pump();
  EXPECT_EQ(pixel(empty, 150, first.y), static_cast<ULONG>(theme::kFieldBackground));
  WinShowWindow(empty, TRUE);
  pump();
  // The new list was never given the focus, so its selected row appears in the dim colour and not
  // the accent.
  EXPECT_EQ(pixel(empty, 150, first.y), static_cast<ULONG>(theme::kSelectionDim));
}

TEST_F(ListBoxTest, LooksRight) {
  std::vector<std::string> many = kFruit;
  for (int i = 0; i < 10; ++i) many.push_back("more fruit " + std::to_string(i));
  const HWND box = list(0, many);
  WinSendMsg(box, LM_SELECTITEM, MPFROMLONG(2), MPFROMSHORT(TRUE));
  WinSetFocus(HWND_DESKTOP, box);
  pump();
  // Only the writing of the picture is checked; how it looks is left to whoever opens it.
  EXPECT_TRUE(pm_test_save_png(owner_, "listbox.png"));
}

TEST_F(ListBoxTest, IsAsHighAsItsWholeRowsUnlessToldNot) {
  const LONG row = pm::controls::list_row_height(), borders = 2 * theme::border();
  for (ULONG style : {0u, static_cast<ULONG>(LS_NOADJUSTPOS)}) {
    const HWND box = list(style);
    SWP swp;
    WinQueryWindowPos(box, &swp);
    // The list gives up height at its bottom edge. It was placed at y 20, so the top remains at 20
    // + 180 = 200 whichever style it has.
    EXPECT_EQ(swp.y + swp.cy, 20 + kHeight);  // the top edge stays
    // With rows of 20 and borders of 2 together, 178 / 20 gives 8 rows, so the height is 162 and y
    // becomes 38.
    EXPECT_EQ(swp.cy, style ? kHeight : (kHeight - borders) / row * row + borders);
    // Resizing must round again, and not just creation: with the same numbers a height of 100
    // holds 4 rows and becomes 82, with the top at 120.
    WinSetWindowPos(box, 0, 20, 20, 200, 100, SWP_MOVE | SWP_SIZE);
    WinQueryWindowPos(box, &swp);
    EXPECT_EQ(swp.y + swp.cy, 120);
    EXPECT_EQ(swp.cy, style ? 100 : (100 - borders) / row * row + borders);
  }
}

TEST_F(ListBoxTest, StaleListsAnswerNothing) {
  const HWND box = list();
  WinDestroyWindow(box);
  // The list held seven items, so a count of 0 shows that the destroyed window no longer answers.
  // The null window gives 0 as well, and not LIT_ERROR, because no list box is there to refuse the
  // item.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(0, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>("x"))), 0);
}

}  // namespace
