// Drop-down lists (WC_COMBOBOX with CBS_DROPDOWNLIST) on the memory display: items through the combo,
// the list dropping down as a window of its own, choosing by mouse and keyboard, and the notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/listbox.h"
#include "platform/windows_support.h"
#include "pm/controls.h"
#include "pm/testing.h"

namespace {

using zem_test::WindowTest;

// The owner hears this id in each notice of the combo under test. The test that puts two combos
// side by side gives the second the next number, so their notices stay apart.
constexpr USHORT kComboId = 7;

// Each test gets its owner and combo from combo(), acts on them with messages or injected input,
// and reads back the field, the list and the notices. The messages gather in seen, which is
// emptied after the set-up and after each reading, so an expected list of notices covers just the
// steps since then.
class ComboBoxTest : public WindowTest {
 protected:
  // The new owner replaces the one in owner_, so after a second call notices() would listen to the
  // later owner alone.
  HWND combo(ULONG style = CBS_DROPDOWNLIST) {
    owner_ = make(HWND_DESKTOP, 100, 300, 400, 300);
    const HWND made = WinCreateWindow(owner_, WC_COMBOBOX, "", WS_VISIBLE | WS_TABSTOP | style, 20, 100, 180,
                                      150, owner_, HWND_TOP, kComboId, nullptr, nullptr);
    for (const char* each : {"Arial", "Courier", "Helvetica", "Times", "Verdana"}) {
      WinSendMsg(made, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>(each));
    }
    // Pumping before the log is cleared keeps the messages of creating and filling the combo out
    // of the first notices() of a test.
    pump();
    seen.clear();
    return made;
  }
  // The whole log goes, not just the notices found, so anything else a test wants from seen must
  // be read before this call.
  std::vector<USHORT> notices() {
    std::vector<USHORT> codes;
    for (const auto& each : seen_of(WM_CONTROL)) {
      if (each.hwnd == owner_ && SHORT1FROMMP(each.mp1) == kComboId) codes.push_back(SHORT2FROMMP(each.mp1));
    }
    seen.clear();
    return codes;
  }
  static std::string text(HWND hwnd) {
    char buffer[64] = {};
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
  }
  static bool dropped(HWND combo) {
    return WinSendMsg(combo, CBM_ISLISTSHOWING, nullptr, nullptr) != nullptr;
  }
  static HWND drop_down(HWND combo) {
    // The list is looked up among the children of the desktop, where its id alone does not say
    // whose list it is. The owner decides: a list that belongs to another combo counts as none and
    // gives 0.
    const HWND list = WinWindowFromID(HWND_DESKTOP, CBID_LIST);
    return WinQueryWindow(list, QW_OWNER) == combo ? list : 0;
  }
  void key(ULONG vk, ULONG modifiers = 0) {
    pm_test_key(vk, modifiers);
    pump();
  }

  HWND owner_ = 0;
};

TEST_F(ComboBoxTest, KeepsItsItemsInItsListAndIsAsHighAsItsField) {
  const HWND box = combo();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
  SWP swp;
  WinQueryWindowPos(box, &swp);
  EXPECT_LT(swp.cy, 40);
  // Window coordinates grow upwards from the lower left corner. The combo was asked for at y 100
  // with height 150, so its top is at 250; the field is under 40 high and must therefore start
  // above y 210.
  EXPECT_EQ(swp.y + swp.cy, 250);  // the top edge stays where it was asked for
  const HWND drop = drop_down(box);
  ASSERT_NE(drop, 0u);
  EXPECT_EQ(WinQueryWindow(drop, QW_PARENT), WinQueryDesktopWindow(0, 0));
  EXPECT_FALSE(WinIsWindowVisible(drop));
  const HWND items = WinWindowFromID(drop, CBID_LISTITEMS);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(items, LM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
  // Selecting by message shows the item in the field.
  WinSendMsg(box, LM_SELECTITEM, MPFROMLONG(3), MPFROMSHORT(TRUE));
  // Items count from 0: Arial 0, Courier 1, Helvetica 2, Times 3.
  EXPECT_EQ(text(box), "Times");
  // A selection made by message reports just the changed field. The click in the next test also
  // brings CBN_LBSELECT and CBN_ENTER.
  EXPECT_EQ(notices(), std::vector<USHORT>{CBN_EFCHANGE});
  WinSendMsg(box, EM_CLEAR, nullptr, nullptr);
  EXPECT_EQ(text(box), "");
}

TEST_F(ComboBoxTest, DropsDownOnAClickAndTakesTheItemClicked) {
  const HWND box = combo();
  pm_test_click(box, 50, 10, 1, 1);
  pump();
  EXPECT_TRUE(dropped(box));
  const HWND drop = drop_down(box);
  EXPECT_TRUE(WinIsWindowVisible(drop));
  EXPECT_EQ(notices(), std::vector<USHORT>{CBN_SHOWLIST});
  // The list lies under the field, as wide.
  SWP field, list;
  WinQueryWindowPos(box, &field);
  WinQueryWindowPos(drop, &list);
  POINTL corner = {0, 0};
  // The lower left corner of the field, mapped to the desktop, is where the top edge of the list
  // must touch it.
  WinMapWindowPoints(box, HWND_DESKTOP, &corner, 1);
  EXPECT_EQ(list.y + list.cy, corner.y);
  EXPECT_EQ(list.cx, field.cx);
  EXPECT_TRUE(pm_test_save_png(HWND_DESKTOP, "combo_box.png"));

  const HWND items = WinWindowFromID(drop, CBID_LISTITEMS);
  const LONG row = pm::controls::list_row_height();
  // Without this pause the click could pair with the one before as a double click.
  pm_test_advance_clock(1000);
  // Rows count down from the top while y counts up, so the middle of item 2 lies two and a half
  // rows below the top edge.
  pm_test_click(items, 40, list.cy - 1 - row * 2 - row / 2, 1, 1);  // Helvetica
  pump();
  EXPECT_FALSE(dropped(box));
  EXPECT_FALSE(WinIsWindowVisible(drop));
  EXPECT_EQ(text(box), "Helvetica");
  EXPECT_EQ(notices(), (std::vector<USHORT>{CBN_LBSELECT, CBN_EFCHANGE, CBN_ENTER}));
  // A click outside closes it without a choice.
  pm_test_advance_clock(1000);
  pm_test_click(box, 50, 10, 1, 1);
  pump();
  EXPECT_TRUE(dropped(box));
  pm_test_advance_clock(1000);
  // The point is right of the combo, which ends at x 200, and above its top at 250, so it hits
  // neither the field nor the list under it.
  pm_test_click(owner_, 350, 280, 1, 1);
  pump();
  EXPECT_FALSE(dropped(box));
  EXPECT_EQ(text(box), "Helvetica");
}

TEST_F(ComboBoxTest, TheKeyboardChoosesWithOrWithoutTheList) {
  const HWND box = combo();
  WinSetFocus(HWND_DESKTOP, box);
  pump();
  seen.clear();
  // With nothing selected yet, the first Down takes item 0 rather than skipping to item 1.
  key(VK_DOWN);
  EXPECT_EQ(text(box), "Arial");
  EXPECT_EQ(notices(), (std::vector<USHORT>{CBN_EFCHANGE, CBN_LBSELECT}));
  key(VK_END);
  EXPECT_EQ(text(box), "Verdana");
  pm_test_advance_clock(2000);
  pm_test_type("c");
  pump();
  EXPECT_EQ(text(box), "Courier");
  key(VK_DOWN, KC_ALT);
  EXPECT_TRUE(dropped(box));
  key(VK_ESC);
  EXPECT_FALSE(dropped(box));
  key(VK_F4);
  EXPECT_TRUE(dropped(box));
  // Esc closed the list but left Courier selected, so one Down from there reaches Helvetica.
  key(VK_DOWN);
  // Drops the notices of opening the list and moving in it, so that the last one read comes from
  // Enter.
  seen.clear();
  key(VK_NEWLINE);
  EXPECT_FALSE(dropped(box));
  EXPECT_EQ(text(box), "Helvetica");
  EXPECT_EQ(notices().back(), CBN_ENTER);
}

// The first column of hwnd's field, from its left edge, where a pixel is of the text colour.
LONG first_text_column(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  // Column 0 and two rows at the top and bottom are skipped as border, and the search ends at the
  // middle so that the drop-down arrow on the right is not taken for text. The colour must match
  // exactly, so the softened edge of a glyph does not count.
  for (LONG x = 1; x < r.xRight / 2; ++x) {
    for (LONG y = 2; y < r.yTop - 2; ++y) {
      ULONG rgb = 0;
      pm_test_read_pixel(hwnd, x, y, &rgb);
      if (rgb == 0x1F2328) return x;
    }
  }
  return -1;
}

TEST_F(ComboBoxTest, AnEditableComboStartsItsTextWhereADropDownListDoes) {
  const HWND list = combo(CBS_DROPDOWNLIST);
  const HWND editable = WinCreateWindow(owner_, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWN, 20, 20, 180, 150,
                                        owner_, HWND_TOP, kComboId + 1, nullptr, nullptr);
  for (const HWND each : {list, editable})
    WinSendMsg(each, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>("Helvetica"));
  // combo() filled items 0 to 4, so the Helvetica just added is item 5. Both fields then show the
  // same word, and their first text columns can be compared.
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(5), MPFROMLONG(TRUE));
  WinSetWindowText(editable, "Helvetica");
  // With the focus on the owner, neither field shows a cursor or a selection that would change its
  // pixels.
  WinSetFocus(HWND_DESKTOP, owner_);
  pump();
  const LONG at = first_text_column(list);
  // This also rules out -1: if no text were found in either field, the comparison below would hold
  // for two empty results.
  EXPECT_GT(at, 2) << "the text has room from the border";
  EXPECT_EQ(first_text_column(editable), at);
}

}  // namespace
