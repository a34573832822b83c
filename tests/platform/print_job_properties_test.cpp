// The job-properties dialog of a queue, as DevPostDeviceModes shows it: the paper, the orientation and
// the copies that the user chooses reach the DRIVDATA on OK, and nothing does on Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/print/job_properties.h"
#include "platform/windows_support.h"
#include "pm/dev.h"
#include "pm/dialogs.h"
#include "pm/testing.h"
#include "print_support.h"

namespace {

using namespace pm::dialogs;
using zem::test::ScopedEnv;

// Answers a modal dialog while the call that shows it is still running. show() stores the answers
// and installs answer_dialog as the idle hook, then DevPostDeviceModes returns once the dialog is
// dismissed; meanwhile the hook runs one answer each time the program waits. The last answer
// therefore has to dismiss the dialog. The driver data in driv_ is both the dialog's starting
// point and its result, which the tests compare as bytes or decode with properties().
std::vector<std::function<void(HWND)>> g_answers;  // one each time the program waits, in order

// Clicks a control of dialog as the user does: the dialog takes the click once the answer has returned.
void click(HWND dialog, ULONG id) {
  const HWND control = WinWindowFromID(dialog, id);
  RECTL rect{};
  WinQueryWindowRect(control, &rect);
  // The rectangle is relative to the control itself, so half of its right and top edges is the
  // centre.
  pm_test_click(control, rect.xRight / 2, rect.yTop / 2, 1, 1);
}

void answer_dialog(void*) {
  if (g_answers.empty()) return;
  // The answer leaves the list before it runs, so if the program waits again meanwhile, the hook
  // finds the next answer and not this one again.
  auto once = std::move(g_answers.front());
  g_answers.erase(g_answers.begin());
  once(WinQueryActiveWindow(HWND_DESKTOP));
}

class JobPropertiesDialog : public zem_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    owner_ = make(HWND_DESKTOP, 50, 50, 600, 500);
    WinSetActiveWindow(HWND_DESKTOP, owner_);
    pump();
    // The first call asks for the size, then cb states the room, then the second call fills in the
    // queue's defaults.
    driv_.resize(DevPostDeviceModes(0, nullptr, "ZEMPDF", "PDF", "PDF", DPDM_QUERYJOBPROP));
    reinterpret_cast<DRIVDATA*>(driv_.data())->cb = static_cast<LONG>(driv_.size());
    ASSERT_EQ(DevPostDeviceModes(0, as_driv(), "ZEMPDF", "PDF", "PDF", DPDM_QUERYJOBPROP), DEV_OK);
  }
  void TearDown() override {
    // The answers hold references to locals of the test body, which are gone by now, so the hook
    // goes before the windows do.
    pm_test_set_idle(nullptr, nullptr);
    g_answers.clear();
    WindowTest::TearDown();
  }

  // Shows the dialog on the DRIVDATA, answered by answers while it is up.
  LONG show(std::vector<std::function<void(HWND)>> answers) {
    g_answers = std::move(answers);
    pm_test_set_idle(answer_dialog, nullptr);
    // Blocks until the dialog is dismissed, so references captured by the answers stay valid
    // throughout.
    return DevPostDeviceModes(0, as_driv(), "ZEMPDF", "PDF", "PDF", DPDM_POSTJOBPROP);
  }
  pm::print::JobProperties properties() const {
    pm::print::JobProperties read;
    EXPECT_TRUE(pm::print::read_drivdata(driv_.data(), read));
    return read;
  }
  DRIVDATA* as_driv() { return reinterpret_cast<DRIVDATA*>(driv_.data()); }

  ScopedEnv queues_{"ZEM_PRINT_QUEUES", "pdf"};
  HWND owner_ = 0;
  std::vector<BYTE> driv_;
};

// Letter, landscape, three copies.
void choose_letter_landscape_three(HWND dialog) {
  // List entries count from zero, so this is the fifth paper; the media name checked after OK
  // confirms that it is Letter.
  WinSendDlgItemMsg(dialog, kJobPaper, LM_SELECTITEM, MPFROMLONG(4), MPFROMLONG(TRUE));
  WinSendDlgItemMsg(dialog, kJobLandscape, BM_CLICK, nullptr, nullptr);
  WinSetDlgItemText(dialog, kJobCopies, "3");
}

TEST_F(JobPropertiesDialog, OkTakesThePaperOrientationAndCopiesChosen) {
  const pm::print::JobProperties before = properties();
  EXPECT_EQ(before.media, "iso_a4_210x297mm");
  EXPECT_FALSE(before.landscape);
  EXPECT_EQ(before.copies, 1);
  struct Shown {
    std::string paper, copies;
    bool portrait = false;
  } shown;
  const LONG answer = show({[&shown](HWND dialog) {
    char text[64];
    WinQueryDlgItemText(dialog, kJobPaper, sizeof text, text);
    shown.paper = text;
    WinQueryDlgItemText(dialog, kJobCopies, sizeof text, text);
    shown.copies = text;
    // The check state comes back in the pointer-sized result, so a non-null value means checked.
    shown.portrait = WinSendDlgItemMsg(dialog, kJobPortrait, BM_QUERYCHECK, nullptr, nullptr) != nullptr;
    pm_test_save_png(dialog, "/work/wt/shots/printing/job_properties.png");
    choose_letter_landscape_three(dialog);
    click(dialog, DID_OK);
  }});
  EXPECT_EQ(answer, DEV_OK);
  // It opened on what the DRIVDATA held.
  EXPECT_EQ(shown.paper, "A4 (210 x 297 mm)");
  EXPECT_EQ(shown.copies, "1");
  EXPECT_TRUE(shown.portrait);
  const pm::print::JobProperties after = properties();
  EXPECT_EQ(after.media, "na_letter_8.5x11in");
  // 8.5 x 11 inches at 300 dots per inch give 2550 x 3300. Width and height stay those of the
  // upright sheet; page_width() applies the orientation and returns 3300.
  EXPECT_EQ(after.width, 2550);
  EXPECT_EQ(after.height, 3300);
  EXPECT_TRUE(after.landscape);
  EXPECT_EQ(after.copies, 3);
  EXPECT_EQ(after.page_width(), 3300);
}

// Changes are made in the controls before each dismissal, so equal bytes show that a choice
// reaches the driver data on OK and not as it is made. Cancel and closing the window both return
// DPDM_NONE.
TEST_F(JobPropertiesDialog, CancelAndClosingLeaveTheDriverDataAsItWas) {
  const std::vector<BYTE> before = driv_;
  EXPECT_EQ(show({[](HWND dialog) {
              choose_letter_landscape_three(dialog);
              click(dialog, DID_CANCEL);
            }}),
            DPDM_NONE);
  EXPECT_EQ(driv_, before);
  EXPECT_EQ(show({[](HWND dialog) {
              choose_letter_landscape_three(dialog);
              pm_test_close(dialog);
            }}),
            DPDM_NONE);
  EXPECT_EQ(driv_, before);
}

// Zero copies are refused. OK leaves the dialog up, so the program waits again and the second
// answer runs; had the dialog closed, still_up would have kept its false. The refusal sounds one
// alarm and puts the focus on the copies field.
TEST_F(JobPropertiesDialog, CopiesThatAreNoNumberKeepTheDialogUp) {
  const std::vector<BYTE> before = driv_;
  const ULONG alarms = pm_test_alarm_count();
  bool still_up = false;
  USHORT focus = 0;
  EXPECT_EQ(show({[](HWND dialog) {
                    WinSetDlgItemText(dialog, kJobCopies, "0");
                    click(dialog, DID_OK);
                  },
                  [&](HWND dialog) {
                    still_up = WinIsWindowVisible(dialog) != FALSE;
                    focus = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
                    click(dialog, DID_CANCEL);
                  }}),
            DPDM_NONE);
  EXPECT_TRUE(still_up);
  EXPECT_EQ(focus, kJobCopies);
  EXPECT_EQ(pm_test_alarm_count(), alarms + 1);
  EXPECT_EQ(driv_, before);
}

}  // namespace
