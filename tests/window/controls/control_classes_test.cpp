// The control class table as creation and dialog templates use it: the style that each type and its
// flags give.
#include <gtest/gtest.h>

#include "pm/controls.h"
#include "pm/win.h"
#include "tests/support/reports.h"
#include "window/controls/control_classes.h"
#include "zem/ctl.h"
#include "zem/dlg.h"

namespace {

TEST(ControlClasses, EachTypeAndItsFlagsGiveTheirStyle) {
  // Comparing rows shows what a flag does: the default flag turns 0x80022000 into 0x80022400, a
  // disabled control gains 0x40000000, and an invisible one lacks 0x80000000. Flags depend on the
  // type: the group flag adds 0x10000 to the radio button but nothing to the push button.
  const struct {
    int32_t type;
    uint32_t flags;
    PCSZ pm_class;
    ULONG style;
    // Tells whether the type carries a text. It is FALSE for scroll bars, list boxes and icons.
    BOOLEAN title;
  } kRows[] = {
      {WC_PUSHBUTTON, 0, WC_BUTTON, 0x80022000, TRUE},
      {WC_PUSHBUTTON, CTL_FLAG_DEFAULT | CTL_FLAG_GROUP, WC_BUTTON, 0x80022400, TRUE},
      {WC_RADIOBUTTON, CTL_FLAG_GROUP, WC_BUTTON, 0x80032003, TRUE},
      {WC_CHECKBOX, CTL_FLAG_DISABLED, WC_BUTTON, 0xC0022001, TRUE},
      {WC_HSCROLL, 0, WC_SCROLLBAR, 0x80020000, FALSE},
      {WC_VSCROLL, CTL_FLAG_INVISIBLE, WC_SCROLLBAR, 0x00020001, FALSE},
      {WC_EDIT, CTL_FLAG_RIGHT | CTL_FLAG_CENTER, WC_ENTRYFIELD, 0x8002000F, TRUE},
      {WC_TEXT, CTL_FLAG_RIGHT, WC_STATIC, 0x80006201, TRUE},
      {WC_LBOX, CTL_FLAG_MULTIPLE, WC_LISTBOX, 0x80020001, FALSE},
      {WC_LISTBUTTON, 0, WC_COMBOBOX, 0x80020004, TRUE},
      {WC_LISTEDIT, 0, WC_COMBOBOX, 0x80020002, TRUE},
      {WC_GROUPBOX, CTL_FLAG_INVISIBLE, WC_STATIC, 0x10002002, TRUE},
      {WC_ICON, CTL_FLAG_SYSTEM_ICON, WC_STATIC, 0x8000000B, FALSE},
      {WD_MODAL, DLG_FLAG_DISABLED, WC_FRAME, 0xC4000200, TRUE},
      {WD_MODELESS, DLG_FLAG_INVISIBLE | CTL_FLAG_DEFAULT, WC_FRAME, 0x04000200, TRUE},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.type);
    // The outputs start afresh for each row, so a value left by the row before cannot pass for a
    // result.
    PCSZ pm_class = nullptr;
    ULONG style = 0;
    BOOLEAN title = FALSE;
    ASSERT_TRUE(pm_ctl_style(row.type, row.flags, &pm_class, &style, &title));
    // This compares the pointers themselves, not the characters they might lead to.
    EXPECT_EQ(pm_class, row.pm_class);
    EXPECT_EQ(style, row.style);
    EXPECT_EQ(title, row.title);
  }
}

TEST(ControlClasses, TextEditIsNoControlClass) {
  const zem::test::Reports reports;
  ULONG style = 0;
  // The class and title outputs may be null here, and the refusal leaves exactly one report.
  EXPECT_FALSE(pm_ctl_style(WO_TE, 0, nullptr, &style, nullptr));
  EXPECT_EQ(reports.ids(), std::vector<uint32_t>{0x347660});
}

}  // namespace
