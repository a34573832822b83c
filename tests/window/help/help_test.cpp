// Help requests: menu help through the PM help hook, WM_HELP of other sources, and the redirection to
// the task window while a standard dialog is up.
#include <vector>

#include "window/events/delivery.h"
#include "window/help/help.h"
#include "window/window_support.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::Records;
using test::ScopedAttr;

// One delivered request: to is the window whose handler ran, object is the window named inside the
// event. The two differ when a child has the focus.
struct SeenHelp {
  WINDOW to;
  WINDOW object;
  int16_t command;
  int32_t topic;
  bool operator==(const SeenHelp&) const = default;
};

std::vector<SeenHelp>& seen() {
  static std::vector<SeenHelp> events;
  return events;
}

// Other events are ignored, as creating, activating and destroying windows sends some of their
// own.
int32_t record_help(WINDOW window, EVENT* event) {
  if (event->type == E_HELP) {
    seen().push_back({window, event->data.help.window, event->data.help.command, event->data.help.topic});
  }
  return 0;
}

// An active frame window with a focused child, and a task window.
class Help : public ::testing::Test {
 protected:
  // The assignment to task inside the initializer works because records and task are declared
  // before task_attr_: the records already exist, and task is not initialized again afterwards.
  Help() : task_attr_(ATTR_TASK_WIN, (task = records.make(WK_TASK, W_TASK, nullptr, record_help))) {
    doc = records.make(WK_DETDOC, W_DOC, nullptr, record_help);
    test::make_frame(doc, FCF_TITLEBAR, 100, 100, 300, 200);
    field = records.make(WK_CHILD, W_PLAIN, doc, record_help);
    test::make_pm_window(field, 50, 20, doc->client);
    // The focus goes to the child, which makes the document's frame active, so a test can tell the
    // focused object from the active window.
    WinSetFocus(HWND_DESKTOP, field->client);
    // Drops anything recorded during the setup, so a test sees just its own requests.
    seen().clear();
  }
  ~Help() override { WinSetFocus(HWND_DESKTOP, 0); }
  Records records;
  WINDOW task;
  ScopedAttr task_attr_;
  WINDOW doc = nullptr;
  WINDOW field = nullptr;
};

TEST_F(Help, MenuHelpReachesTheActiveWindowWithTheItemsId) {
  ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), static_cast<WindowRecord*>(doc)->frame);
  // An item id is used as the command, here 1234. In the next call the item is -1, which stands
  // for the menu itself, so the command becomes 77.
  EXPECT_TRUE(help_hook(0, HLPM_MENU, 77, 1234, nullptr));
  EXPECT_TRUE(help_hook(0, HLPM_MENU, 77, -1, nullptr));
  EXPECT_FALSE(help_hook(0, HLPM_WINDOW, 77, 1234, nullptr)) << "PM goes on as usual";
  const std::vector<SeenHelp> expected = {{doc, doc, 1234, 0}, {doc, doc, 77, 0}};
  EXPECT_EQ(seen(), expected);
}

TEST_F(Help, OtherHelpNamesTheFocusObjectAndForeignWindowsGoToTheTask) {
  // The request comes from a push button, so its id 5 is dropped and the command is 0. It is
  // delivered to the document but names the focused field.
  WinSendMsg(doc->client, WM_HELP, MPFROMSHORT(5), MPFROMSHORT(CMDSRC_PUSHBUTTON));
  // A PM window that was created directly and has no record behind it, so the request falls to the
  // task window.
  const HWND foreign =
      WinCreateWindow(HWND_DESKTOP, "ZemTestClient", "", 0, 0, 0, 5, 5, 0, HWND_TOP, 0, nullptr, nullptr);
  EXPECT_EQ(pm_help_message(foreign, WM_HELP, MPFROMSHORT(9), MPFROMSHORT(CMDSRC_MENU)), nullptr);
  WinDestroyWindow(foreign);
  // A null window, and below it a message other than WM_HELP, deliver nothing: the expected list
  // has entries for the first two requests alone.
  pm_help_message(0, WM_HELP, MPFROMSHORT(9), MPFROMSHORT(CMDSRC_MENU));
  pm_help_message(doc->client, WM_COMMAND, MPFROMSHORT(9), MPFROMSHORT(CMDSRC_MENU));
  const std::vector<SeenHelp> expected = {{doc, field, 0, 0}, {task, task, 9, 0}};
  EXPECT_EQ(seen(), expected);
}

TEST_F(Help, WhileAStandardDialogIsUpHelpGoesToTheTaskWithItsTopic) {
  // While the id is set, the request goes to the task with no object and with 32050 as its topic.
  // Once the old id is back, the same call reaches the document.
  const int32_t before = set_current_help_id(32050);
  pm_help_focus_event(doc, nullptr);
  set_current_help_id(before);
  pm_help_focus_event(doc, doc);
  const std::vector<SeenHelp> expected = {{task, nullptr, 0, 32050}, {doc, doc, 0, 0}};
  EXPECT_EQ(seen(), expected);
}

}  // namespace
}  // namespace zem
