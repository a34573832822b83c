// Dialog units and the dialog templates built from definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pm/dialogs.h"
#include "pm/win.h"
#include "tests/support/reports.h"
#include "window/dialogs/dialog_units.h"
#include "zem/ctl.h"
#include "zem/mem.h"

namespace {

class DialogUnits : public testing::Test {
 protected:
  void SetUp() override {
    // Static locals make the anchor block and the message queue once, for the first test that
    // runs. Later tests on the same thread share them, and nothing here destroys them.
    static const HAB hab = WinInitialize(0);
    static const HMQ queue = WinCreateMsgQueue(hab, 0);
    (void)queue;
  }
};

TEST_F(DialogUnits, CharactersAreFourUnitsWideAndEightHigh) {
  // 3 characters across give 3 * 4 = 12 units, and 2 down give 2 * 8 = 16. Both values are
  // converted in place.
  int16_t h = 3, v = 2;
  pm_units_convert(&h, &v, U_CHARS, U_SEMICHARS);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(v, 16);
  pm_units_convert(&h, nullptr, U_SEMICHARS, U_SEMICHARS);  // equal units: untouched
  pm_units_convert(nullptr, nullptr, U_CHARS, U_PIXELS);
  EXPECT_EQ(h, 12);
  // The fields are in the order top, left, bottom, right. Giving each its own decimal digit lets
  // one sum check all four: 1 + 20 + 300 + 4000 = 4321.
  ZEM_RECT r{1, 2, 3, 4};
  zemk_rect_to_pixels(&r, U_PIXELS);
  EXPECT_EQ(r.top + r.left * 10 + r.bottom * 100 + r.right * 1000, 4321);
}

TEST_F(DialogUnits, PixelsFollowTheMeasuredScaleAndLargeValuesDoNotOverflow) {
  // The scale is measured, not assumed: 32 by 64 dialog units become scale.x by scale.y pixels,
  // which depend on the system font.
  POINTL scale{32, 64};
  ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, &scale, 1, TRUE));
  int16_t h = 32, v = 64;
  pm_units_convert(&h, &v, U_SEMICHARS, U_PIXELS);
  EXPECT_EQ(h, scale.x);
  EXPECT_EQ(v, scale.y);
  int16_t wide = 30000;
  pm_units_convert(&wide, nullptr, U_PIXELS, U_SEMICHARS);
  // The product 30000 * 32 = 960000 does not fit in 16 bits, so the conversion must calculate in a
  // wider type. Adding half the divisor rounds to the nearest unit.
  EXPECT_EQ(wide, (30000 * 32 + scale.x / 2) / scale.x);
  int16_t back = 0, negative = -1;
  pm_units_convert(&back, &negative, U_PIXELS, U_CHARS);
  EXPECT_EQ(back, 0);
}

TEST_F(DialogUnits, TemplateHoldsItemsTextsAndFrameFlagsInOrder) {
  char dialog_title[] = "Find", button_title[] = "OK", list_title[] = "never shown";
  std::vector<WIN_DEF> def(4);
  def[0].wtype = WD_MODAL;
  // Top, left, bottom, right: the dialog is 100 units high and 200 wide, which the item later
  // shows as cy and cx.
  def[0].rect = {0, 0, 100, 200};
  def[0].title = dialog_title;
  def[0].units = U_SEMICHARS;
  def[1].wtype = WC_PUSHBUTTON;
  def[1].rect = {80, 10, 94, 50};
  def[1].title = button_title;
  def[1].units = U_SEMICHARS;
  def[1].u.ctl.ctrl_id = 1;
  def[1].u.ctl.flags = CTL_FLAG_DEFAULT;
  def[2].wtype = WC_LBOX;
  def[2].rect = {10, 10, 70, 190};
  def[2].title = list_title;
  def[2].units = U_SEMICHARS;
  def[2].u.ctl.ctrl_id = 4;
  // This entry ends the array; the builder gets no count.
  def[3].wtype = W_NONE;
  DLGTEMPLATE* t = pm_dlg_template_build(def.data());
  ASSERT_NE(t, nullptr);
  const auto* bytes = reinterpret_cast<const char*>(t);
  // The layout adds up to this size: a 14-byte header and three items of 30 bytes reach 104, Find
  // with its terminator 109, the 4 bytes of frame flags 113, OK with its terminator 116, and the
  // empty text of the list box 117.
  EXPECT_EQ(t->cbTemplate, 117);
  EXPECT_EQ(t->offadlgti, 14);
  EXPECT_EQ(t->fsTemplateStatus, 1);
  DLGTITEM items[3];
  // The items start at offset 14, which is not a multiple of four, so they are copied out instead
  // of being read through a cast pointer.
  std::memcpy(items, bytes + 14, sizeof items);
  EXPECT_EQ(items[0].cChildren, 2);
  EXPECT_EQ(items[0].offText, 104);
  EXPECT_EQ(items[0].cchText, 5);
  EXPECT_STREQ(bytes + 104, "Find");
  EXPECT_EQ(items[0].offCtlData, 109);
  ULONG frame = 0;
  std::memcpy(&frame, bytes + 109, sizeof frame);
  EXPECT_EQ(frame, 0x103u);
  EXPECT_EQ(items[0].x, 0);
  EXPECT_EQ(items[0].cx, 200);
  EXPECT_EQ(items[0].cy, 100);
  EXPECT_EQ(items[1].offText, 113);
  EXPECT_STREQ(bytes + 113, "OK");
  EXPECT_EQ(items[1].offClassName, 3);  // WC_BUTTON
  EXPECT_EQ(items[1].id, 1);
  EXPECT_EQ(items[1].y, 100 - 94);  // counted up from the dialog's bottom edge
  EXPECT_EQ(items[1].cy, 14);
  EXPECT_NE(items[1].flStyle & 0x400u, 0u);  // the default button
  EXPECT_EQ(items[2].offText, 116);
  EXPECT_EQ(items[2].cchText, 1);  // a list box carries no text
  EXPECT_EQ(items[2].offClassName, 7);
  // The template belongs to the caller, who frees it with the library's own function.
  zemv_mem_free(t);
}

TEST_F(DialogUnits, OnlyDialogsOfControlsBecomeTemplates) {
  std::vector<WIN_DEF> def(3);
  // W_DOC is refused for the type of the window itself. The second attempt has a valid dialog type
  // but a text edit object as its first item, so it fails later, with the report that the control
  // class table gives.
  def[0].wtype = W_DOC;
  const zem::test::Reports reports;
  EXPECT_EQ(pm_dlg_template_build(def.data()), nullptr);
  def[0].wtype = WD_MODELESS;
  def[1].wtype = WO_TE;
  EXPECT_EQ(pm_dlg_template_build(def.data()), nullptr);
  EXPECT_EQ(reports.ids(), (std::vector<uint32_t>{0x347544, 0x347660}));
}

}  // namespace
