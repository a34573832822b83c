// Dialogs and message boxes on the memory display: dialogs made from templates in memory and from
// resources, the keyboard among their controls, the modal loop and its owner, and message boxes
// answered by a script or, without one, written to stderr.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/memory/memory_display.h"
#include "platform/windows/window_system.h"
#include "platform/windows_support.h"
#include "pm/dialogs.h"
#include "pm/resources.h"
#include "pm/testing.h"

namespace {

using zem_test::WindowTest;

// ---- Templates, written byte by byte as a resource holds them ------------------------------------------

struct TemplateItem {
  USHORT class_index;
  ULONG style;
  SHORT x, y, cx, cy;
  USHORT id;
  std::string text;
};

// Stores the low 16 bits with the low byte first: 0x1234 becomes 0x34, 0x12. Higher bits are
// dropped, so callers split a 32-bit value into two calls. Nothing checks the range, so at + 1
// must lie inside the vector.
void put16(std::vector<uint8_t>& out, size_t at, unsigned value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The dialog (item 0, a frame with the given frame flags) and its controls.
std::vector<uint8_t> dialog_template(const std::vector<TemplateItem>& items, ULONG frame_flags) {
  // The 4 extra bytes hold the frame flags, and each text adds one byte for its terminator. This
  // sum must match what the loop below writes, since neither put16 nor memcpy makes the vector
  // grow. The total is stored in 16 bits, so a template has to stay below 65536 bytes.
  size_t size = PM_DLGTEMPLATE_HEADER_SIZE + items.size() * PM_DLGTITEM_SIZE + 4;
  for (const TemplateItem& item : items) size += item.text.size() + 1;
  std::vector<uint8_t> out(size, 0);
  put16(out, 0, static_cast<unsigned>(size));
  put16(out, 6, PM_DLGTEMPLATE_HEADER_SIZE);
  put16(out, 8, 1);
  // Offset of the next free byte in the data area, which starts right after the last item record.
  // Each item stores the offset of its text from here and then moves it on.
  size_t data = PM_DLGTEMPLATE_HEADER_SIZE + items.size() * PM_DLGTITEM_SIZE;
  for (size_t i = 0; i < items.size(); ++i) {
    const TemplateItem& item = items[i];
    const size_t at = PM_DLGTEMPLATE_HEADER_SIZE + i * PM_DLGTITEM_SIZE;
    // Only the frame has children, and its count covers all the other items: the sample with its
    // 11 items stores 10.
    put16(out, at + 2, i == 0 ? static_cast<unsigned>(items.size() - 1) : 0);
    put16(out, at + 6, item.class_index);
    // The length includes the terminator, as does the copy below: "OK" is stored as 3.
    put16(out, at + 8, static_cast<unsigned>(item.text.size() + 1));
    put16(out, at + 10, static_cast<unsigned>(data));
    // The two halves, low one first, make up a 32-bit style in the same byte order as the 16-bit
    // fields.
    put16(out, at + 12, item.style & 0xFFFF);
    put16(out, at + 14, item.style >> 16);
    put16(out, at + 16, static_cast<USHORT>(item.x));
    put16(out, at + 18, static_cast<USHORT>(item.y));
    put16(out, at + 20, static_cast<USHORT>(item.cx));
    put16(out, at + 22, static_cast<USHORT>(item.cy));
    put16(out, at + 24, item.id);
    std::memcpy(out.data() + data, item.text.c_str(), item.text.size() + 1);
    data += item.text.size() + 1;
    // The frame's flags follow directly after its title, and its record points to them. The step
    // of 4 keeps the next item's text from overwriting them. The title "Choose a fruit" takes 15
    // bytes, so the flags can start at an odd offset, which writing byte by byte allows.
    if (i == 0) {
      put16(out, at + 28, static_cast<unsigned>(data));
      put16(out, data, frame_flags & 0xFFFF);
      put16(out, data + 2, frame_flags >> 16);
      data += 4;
    }
  }
  return out;
}

// kApply is 3 so that it differs from DID_OK and DID_CANCEL: the id of the button that ends a
// dialog is also the result the tests compare.
constexpr USHORT kList = 10, kOther = 11, kRadio1 = 20, kRadio2 = 21, kRadio3 = 22, kApply = 3, kLabel = 30,
                 kNotes = 31;
// Class numbers for the templates, not control ids. A control made with kListBox reports its class
// name as "#7".
constexpr USHORT kFrame = 1, kButton = 3, kStatic = 5, kListBox = 7, kMle = 10;
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;

// The order and the WS_GROUP bits matter as much as the controls. A group runs from one WS_GROUP
// to the item before the next, so the three radio buttons form one group that the label ends, and
// OK, Cancel and Apply form another. The label stands directly before the notes because its
// mnemonic passes the focus on to them.
std::vector<uint8_t> sample() {
  return dialog_template(
      {
          {kFrame, WS_VISIBLE | FS_DLGBORDER, 40, 40, 200, 150, 0, "Choose a fruit"},
          {kListBox, kTab | WS_GROUP, 8, 60, 90, 70, kList, ""},
          {kButton, kTab | WS_GROUP | BS_AUTORADIOBUTTON, 110, 116, 80, 12, kRadio1, "~Red"},
          {kButton, WS_VISIBLE | BS_AUTORADIOBUTTON, 110, 102, 80, 12, kRadio2, "~Green"},
          {kButton, WS_VISIBLE | BS_AUTORADIOBUTTON, 110, 88, 80, 12, kRadio3, "Blue"},
          {kStatic, WS_VISIBLE | WS_GROUP | SS_TEXT | DT_MNEMONIC, 8, 40, 40, 10, kLabel, "~Notes"},
          {kMle, kTab, 50, 30, 140, 24, kNotes, ""},
          {kListBox, WS_VISIBLE, 8, 8, 20, 14, kOther, ""},  // no tab stop: Tab passes it by
          {kButton, kTab | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 40, 8, 46, 14, DID_OK, "OK"},
          {kButton, kTab | BS_PUSHBUTTON, 90, 8, 46, 14, DID_CANCEL, "Cancel"},
          {kButton, kTab | BS_PUSHBUTTON, 140, 8, 46, 14, kApply, "~Apply"},
      },
      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
}

// ---- The fixture: a recording dialog procedure and a script run whenever the program is idle -------------

std::vector<ULONG> g_dialog_messages;
// SetUp does not empty this list, so a test that compares it clears it just before the part it
// watches.
std::vector<USHORT> g_command_sources;  // of each WM_COMMAND the dialog heard
PVOID g_init_params = nullptr;

// Only listens: each message goes on to WinDefDlgProc, so the dialog behaves as it would by
// default. For WM_COMMAND the low half of mp2 tells what caused the command.
MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  g_dialog_messages.push_back(msg);
  if (msg == WM_INITDLG) g_init_params = mp2;
  if (msg == WM_COMMAND) g_command_sources.push_back(USHORT1FROMMP(mp2));
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

std::function<void()> g_script;
void run_script(void*) {
  if (g_script) {
    // The script is taken out and the global emptied before the call. A script may itself make the
    // program wait again, and would then be started a second time; it may also install a
    // successor, which clearing afterwards would erase. The explicit null is needed because a
    // moved-from std::function need not be empty.
    auto once = std::move(g_script);
    g_script = nullptr;
    once();
  }
}

class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_dialog_messages.clear();
    g_init_params = nullptr;
    owner_ = make(HWND_DESKTOP, 50, 50, 600, 500);
    pump();
  }
  void TearDown() override {
    // The idle callback and the script go before the base class takes the windows down, as a
    // script left over may refer to locals of a test that has already ended.
    pm_test_set_idle(nullptr, nullptr);
    g_script = nullptr;
    WindowTest::TearDown();
  }
  // Runs once, the first time the program waits (inside a modal loop).
  static void when_idle(std::function<void()> script) {
    // Replaces a script that has not run yet. The script may capture the caller's locals by
    // reference as long as the modal call that runs it returns before they go out of scope.
    g_script = std::move(script);
    pm_test_set_idle(run_script, nullptr);
  }
  // Makes the dialog without entering a modal loop, so the test can look at it or run
  // WinProcessDlg itself. Pumping first lets the focus and the painting settle. A refused template
  // gives 0.
  HWND create(const std::vector<uint8_t>& bytes, PVOID params = nullptr) {
    const HWND made = WinCreateDlg(HWND_DESKTOP, owner_, recording_proc,
                                   reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), params);
    pump();
    return made;
  }
  static USHORT focus_id() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

  HWND owner_ = 0;
};

TEST_F(DialogTest, MakesTheDialogAndItsControlsFromATemplate) {
  const std::vector<uint8_t> bytes = sample();
  int params = 7;
  const HWND dialog = create(bytes, &params);
  ASSERT_NE(dialog, 0u);
  // The pointer given at creation arrives unchanged as mp2 of WM_INITDLG.
  EXPECT_EQ(g_init_params, &params);
  ASSERT_FALSE(g_dialog_messages.empty());
  char name[16] = {};
  WinQueryClassName(WinWindowFromID(dialog, kList), sizeof name, name);
  EXPECT_STREQ(name, "#7");
  EXPECT_EQ(WinQueryWindow(WinWindowFromID(dialog, kList), QW_OWNER), dialog);
  // Places and sizes are dialog units, the dialog's own relative to the desktop; the list keeps its top
  // edge and is as high as its whole rows.
  POINTL units[2] = {{40, 40}, {8, 60 + 70}};
  // TRUE maps from dialog units to window pixels. The second point is the upper left corner of the
  // list, 60 + 70 = 130 units up, because y grows upwards.
  WinMapDlgPoints(dialog, units, 2, TRUE);
  SWP frame = {}, list = {};
  WinQueryWindowPos(dialog, &frame);
  WinQueryWindowPos(WinWindowFromID(dialog, kList), &list);
  EXPECT_EQ(frame.x, units[0].x);
  EXPECT_EQ(frame.y, units[0].y);
  EXPECT_EQ(list.x, units[1].x);
  EXPECT_EQ(list.y + list.cy, units[1].y);
  char text[32] = {};
  // The returned length counts the tilde but not the terminator: "~Apply" gives 6.
  EXPECT_EQ(WinQueryDlgItemText(dialog, kApply, sizeof text, text), 6);
  EXPECT_STREQ(text, "~Apply");
  EXPECT_TRUE(WinSetDlgItemText(dialog, kApply, "Apply now"));
  EXPECT_EQ(WinQueryWindowText(WinWindowFromID(dialog, kApply), sizeof text, text), 9);
  // The first tab stop has the focus, and the dialog shows above its owner, also once the owner is raised.
  EXPECT_EQ(focus_id(), kList);
  pm::MemoryDisplay* memory = pm::memory_display();
  // Raising and activating the owner is what could bury the dialog. The stacking order lists the
  // topmost surface last, so the dialog must still be at the end with its owner directly below.
  WinSetWindowPos(owner_, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  WinSetActiveWindow(HWND_DESKTOP, owner_);
  const pm::SurfaceId owner_surface = pm::win::window_of(owner_)->surface;
  const pm::SurfaceId dialog_surface = pm::win::window_of(dialog)->surface;
  EXPECT_EQ(memory->state(dialog_surface)->owner, owner_surface);
  const std::vector<pm::SurfaceId> stack = memory->stacking();
  ASSERT_GE(stack.size(), 2u);
  EXPECT_EQ(stack.back(), dialog_surface);
  EXPECT_EQ(stack[stack.size() - 2], owner_surface);
  WinDestroyWindow(dialog);
}

TEST_F(DialogTest, TabShiftTabAndArrowsMoveTheFocus) {
  const std::vector<uint8_t> bytes = sample();
  const HWND dialog = create(bytes);
  ASSERT_NE(dialog, 0u);
  struct Step {
    ULONG vk, modifiers;
    USHORT focus;
  };
  // Each step starts from the focus the step before left, so the order is part of the test. Down
  // from Blue wraps to Red and Up from Red back to Blue, since arrows stay in the group. Tab from
  // Blue leaves the group and skips the label, which is no tab stop, to reach the notes. At the
  // ends Tab wraps from Apply to the list and back-tab from the list to Apply.
  const Step steps[] = {
      {VK_TAB, 0, kRadio1}, {VK_DOWN, 0, kRadio2}, {VK_DOWN, 0, kRadio3},   {VK_DOWN, 0, kRadio1},
      {VK_UP, 0, kRadio3},  {VK_TAB, 0, kNotes},   {VK_TAB, 0, DID_OK},     {VK_RIGHT, 0, DID_CANCEL},
      {VK_TAB, 0, kApply},  {VK_TAB, 0, kList},    {VK_BACKTAB, 0, kApply}, {VK_TAB, KC_SHIFT, DID_CANCEL},
  };
  for (const Step& step : steps) {
    pm_test_key(step.vk, step.modifiers);
    pump();
    EXPECT_EQ(focus_id(), step.focus) << "after key " << step.vk;
  }
  // A label's mnemonic gives the focus to the control after it.
  pm_test_type("n");
  pump();
  EXPECT_EQ(focus_id(), kNotes);
  EXPECT_EQ(WinEnumDlgItem(dialog, 0, EDI_FIRSTTABITEM), WinWindowFromID(dialog, kList));
  // Asked from the middle button, so the search has to run both ways: back to the item with
  // WS_GROUP, and forward to the last item before the label starts the next group.
  EXPECT_EQ(WinEnumDlgItem(dialog, WinWindowFromID(dialog, kRadio2), EDI_FIRSTGROUPITEM),
            WinWindowFromID(dialog, kRadio1));
  EXPECT_EQ(WinEnumDlgItem(dialog, WinWindowFromID(dialog, kRadio2), EDI_LASTGROUPITEM),
            WinWindowFromID(dialog, kRadio3));
  WinDestroyWindow(dialog);
}

TEST_F(DialogTest, EnterEscAndMnemonicsEndTheModalLoopWhileTheOwnerIsDisabled) {
  struct Case {
    USHORT focus;  // the control that has the focus when the key comes (0: as the dialog starts)
    const char* typed;
    ULONG result;
  };
  // With the focus on the list, where the dialog starts, Enter presses the default button, OK.
  // With the focus on Cancel it presses Cancel instead. The letter case shows that "a" alone, with
  // the focus on a button, reaches ~Apply.
  const Case cases[] = {
      {0, "\n", DID_OK}, {0, "\x1b", DID_CANCEL}, {DID_CANCEL, "\n", DID_CANCEL}, {DID_OK, "a", kApply}};
  const std::vector<uint8_t> bytes = sample();
  for (const Case& c : cases) {
    const HWND dialog = create(bytes);
    ASSERT_NE(dialog, 0u);
    // Starts as true so that the check after the loop also fails if the script never ran.
    bool owner_enabled = true;
    when_idle([&] {
      owner_enabled = WinIsWindowEnabled(owner_);
      if (c.focus) WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, c.focus));
      pm_test_type(c.typed);
    });
    // Emptied after the dialog is made, so the list holds just the commands of this modal loop,
    // and exactly one is expected.
    g_command_sources.clear();
    EXPECT_EQ(WinProcessDlg(dialog), c.result) << c.typed;
    // Each key acted as its button would: the dialog heard a push button.
    EXPECT_EQ(g_command_sources, std::vector<USHORT>{CMDSRC_PUSHBUTTON}) << c.typed;
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(WinIsWindowEnabled(owner_));
    EXPECT_FALSE(WinIsWindowVisible(dialog));  // dismissed, not destroyed
    EXPECT_TRUE(WinDestroyWindow(dialog));
  }
}

TEST_F(DialogTest, RunsADialogResourceAndCancelsOneThatNobodyAnswers) {
  const std::vector<uint8_t> bytes = sample();
  // The table points into bytes and does not own them, so both must stay alive until
  // pm_resources_remove takes the same table out again.
  const PM_RESOURCE table[] = {{RT_DIALOG, 500, bytes.data(), static_cast<ULONG>(bytes.size())}};
  ASSERT_TRUE(pm_resources_install(table, 1));
  when_idle([] { pm_test_type("\n"); });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_, recording_proc, 0, 500, nullptr), static_cast<ULONG>(DID_OK));
  // No resource has the id 501, so the call fails at once and needs no script to answer it.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_, recording_proc, 0, 501, nullptr), DID_ERROR);
  // Closing it from the desktop is Cancel.
  when_idle([] { pm_test_close(WinQueryActiveWindow(HWND_DESKTOP)); });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_, recording_proc, 0, 500, nullptr), static_cast<ULONG>(DID_CANCEL));
  // With the idle callback gone nobody can answer the next dialog, which must then end as
  // cancelled instead of waiting forever. It also runs without a dialog procedure of its own.
  pm_test_set_idle(nullptr, nullptr);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner_, nullptr, 0, 500, nullptr), static_cast<ULONG>(DID_CANCEL));
  EXPECT_TRUE(pm_resources_remove(table));
}

TEST_F(DialogTest, RefusesBadHandlesAndTemplates) {
  std::vector<uint8_t> bytes = sample();
  const HWND dialog = create(bytes);
  // Destroyed at once to get a handle that was valid and no longer is; the checks below use it as
  // a stale one.
  WinDestroyWindow(dialog);
  std::vector<uint8_t> cut = bytes;
  // Only the stated size changes; the vector keeps its full length.
  put16(cut, 0, 60);  // the size no longer holds the items it names
  std::vector<uint8_t> not_frame = bytes;
  // Offset 6 of the first record is its class, so item 0 becomes a list box where a frame is
  // required.
  put16(not_frame, PM_DLGTEMPLATE_HEADER_SIZE + 6, kListBox);
  for (const auto* broken : {&cut, &not_frame}) {
    EXPECT_EQ(WinCreateDlg(HWND_DESKTOP, owner_, recording_proc,
                           reinterpret_cast<const DLGTEMPLATE*>(broken->data()), nullptr),
              0u);
  }
  EXPECT_EQ(WinCreateDlg(HWND_DESKTOP, owner_, recording_proc, nullptr, nullptr), 0u);
  // The three kinds of bad handle: null, destroyed, and a live window that is not a dialog.
  for (HWND bad : {HWND(0), dialog, owner_}) {
    EXPECT_EQ(WinProcessDlg(bad), DID_ERROR);
    EXPECT_FALSE(WinDismissDlg(bad, 1));
    EXPECT_EQ(WinEnumDlgItem(bad, 0, EDI_FIRSTTABITEM), 0u);
  }
  // Starts as "x" so that the check below can tell an emptied buffer from an untouched one.
  char text[8] = "x";
  EXPECT_EQ(WinQueryDlgItemText(dialog, 1, sizeof text, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(WinSetDlgItemText(dialog, 1, "y"));
  POINTL point = {4, 8};
  EXPECT_FALSE(WinMapDlgPoints(dialog, &point, 1, TRUE));
  EXPECT_FALSE(WinMapDlgPoints(owner_, nullptr, 1, TRUE));
}

TEST_F(DialogTest, LooksRight) {
  const std::vector<uint8_t> bytes = sample();
  const HWND dialog = create(bytes);
  const HWND list = WinWindowFromID(dialog, kList);
  for (const char* fruit : {"apple", "banana", "cherry", "damson", "elderberry", "fig", "grape", "kiwi"}) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), const_cast<char*>(fruit));
  }
  // Items count from 0 and LIT_END kept them in the order given, so this selects "banana".
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMSHORT(TRUE));
  WinSetWindowText(WinWindowFromID(dialog, kNotes), "Ripe fruit keeps a week, more in a cool place.");
  pump();
  // Checks only that the picture could be saved; how it looks is left to a person.
  EXPECT_TRUE(pm_test_save_png(dialog, "dialog.png"));
  WinDestroyWindow(dialog);
}

// ---- Message boxes ----------------------------------------------------------------------------------------

std::vector<ULONG> g_sent;
// Notes each message sent while the hook is set, which is how a test sees inside a message box
// whose procedure is not its own.
void catch_sent(HAB, SMHSTRUCT* message, BOOL) { g_sent.push_back(message->msg); }

class MessageBoxTest : public DialogTest {};

// No script is installed here, so the boxes come back by themselves. A box with only OK answers
// OK; the Yes/No box answers MBID_CANCEL, though it has no such button, so a caller cannot take
// silence for a Yes.
TEST_F(MessageBoxTest, WithNobodyToAnswerWritesItsTextAndGivesWay) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner_, "The disk is full.", "Saving", 0, MB_OK | MB_ICONHAND),
            static_cast<ULONG>(MBID_OK));
  // Without a title the text is written under "Error", as the last check expects.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner_, "Go on?", nullptr, 0, MB_YESNO),
            static_cast<ULONG>(MBID_CANCEL));
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("Saving: The disk is full.\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Error: Go on?\n"), std::string::npos) << written;
}

TEST_F(MessageBoxTest, IsAnsweredByTheKeyboard) {
  struct Case {
    ULONG style;
    const char* typed;
    ULONG result;
  };
  // Esc answers OK where OK is the only button. Enter takes the first button, Yes, unless
  // MB_DEFBUTTON2 moves the default to No. A letter presses the button with that mnemonic, without
  // Alt.
  const Case cases[] = {
      {MB_OK, "\n", MBID_OK},
      {MB_OK, "\x1b", MBID_OK},
      {MB_OKCANCEL, "\x1b", MBID_CANCEL},
      {MB_YESNO | MB_ICONQUESTION, "\n", MBID_YES},
      {MB_YESNO | MB_DEFBUTTON2, "\n", MBID_NO},
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION, "n", MBID_NO},
      {MB_ABORTRETRYIGNORE | MB_ICONHAND, "i", MBID_IGNORE},
      {MB_RETRYCANCEL, "r", MBID_RETRY},
  };
  const PFN hook = reinterpret_cast<PFN>(catch_sent);
  ASSERT_TRUE(WinSetHook(hab_, HMQ_CURRENT, HK_SENDMSG, hook, 0));
  for (const Case& c : cases) {
    bool owner_enabled = true;
    // Cleared for each case, so a WM_INITDLG found afterwards came from this box and not an
    // earlier one.
    g_sent.clear();
    when_idle([&] {
      owner_enabled = WinIsWindowEnabled(owner_);
      pm_test_type(c.typed);
    });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner_, "Save the changes to the file?", "Editor", 0, c.style),
              c.result)
        << "style " << c.style << ", typed " << c.typed;
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(WinIsWindowEnabled(owner_));
    EXPECT_NE(std::find(g_sent.begin(), g_sent.end(), static_cast<ULONG>(WM_INITDLG)), g_sent.end());
  }
  WinReleaseHook(hab_, HMQ_CURRENT, HK_SENDMSG, hook, 0);
}

std::vector<SHORT> g_help_topics;
BOOL catch_help(HAB, SHORT, SHORT, SHORT topic, RECTL*) {
  g_help_topics.push_back(topic);
  return TRUE;
}

TEST_F(MessageBoxTest, HelpAsksForHelpAndLeavesTheBoxUp) {
  const PFN hook = reinterpret_cast<PFN>(catch_help);
  ASSERT_TRUE(WinSetHook(hab_, HMQ_CURRENT, HK_HELP, hook, 0));
  g_help_topics.clear();
  // The "h" presses Help and must leave the box open, because the Enter after it is what gives
  // MBID_OK. Had Help closed the box, the result would be a different one.
  when_idle([] { pm_test_type("h\n"); });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner_, "Disk full.", "Editor", 4321, MB_OK | MB_HELP),
            static_cast<ULONG>(MBID_OK));
  // The help id given to WinMessageBox reaches the hook as the topic, and just once.
  EXPECT_EQ(g_help_topics, std::vector<SHORT>{4321});
  WinReleaseHook(hab_, HMQ_CURRENT, HK_HELP, hook, 0);
}

TEST_F(MessageBoxTest, FitsItsTextAndLooksRight) {
  struct Seen {
    SWP box;
    bool saved;
  };
  // Measures and saves the box from inside its modal loop, since the box is gone once
  // WinMessageBox returns. The Enter comes last because it closes the box. The script writes to
  // seen by reference, which holds until the call is over.
  auto show = [&](const char* text, const char* file) {
    Seen seen{};
    when_idle([&] {
      const HWND box = WinQueryActiveWindow(HWND_DESKTOP);
      WinQueryWindowPos(box, &seen.box);
      seen.saved = pm_test_save_png(box, file);
      pm_test_type("\n");
    });
    WinMessageBox(HWND_DESKTOP, owner_, text, "Editor", 0, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    return seen;
  };
  const Seen short_box = show("Save?", "message_box_short.png");
  const Seen long_box = show(
      "The document \"Annual report\" has changes that are not saved yet. Save them before closing? "
      "If you do not, the changes made since the last save are lost.",
      "message_box.png");
  EXPECT_TRUE(short_box.saved);
  EXPECT_TRUE(long_box.saved);
  EXPECT_GT(long_box.box.cy, short_box.box.cy);  // wrapped onto more lines
  EXPECT_LE(long_box.box.cx, 1280 / 2);
  // The short text alone would need less room, so the buttons set the least width: three of at
  // least 60 pixels make 180.
  EXPECT_GE(short_box.box.cx, 3 * 60);  // the row of three buttons
}

}  // namespace

namespace {

// The multi-line edit as dialogs use it: a hidden one counts the lines a message takes at its width.
TEST_F(DialogTest, AMultiLineEditCountsTheLinesOfAMessage) {
  // Made without WS_VISIBLE, it is never shown, yet it still wraps at its width of 200.
  const HWND mle = WinCreateWindow(owner_, WC_MLE, "", MLS_WORDWRAP, 10, 10, 200, 40, owner_, HWND_TOP, 10,
                                   nullptr, nullptr);
  ASSERT_NE(mle, 0u);
  struct Case {
    const char* text;
    LONG lines;  // 0: more than two
  };
  // A bare "\n" and a "\r\n" each end one line, so the second text has three. Empty text still
  // counts as one line. The last is checked only for more than two, as the exact number depends on
  // the font.
  const Case cases[] = {
      {"Short.", 1},
      {"One\nTwo\r\nThree", 3},
      {"", 1},
      {"A message long enough to wrap at two hundred pixels, and then again, and once more.", 0}};
  for (const Case& c : cases) {
    // Emptied first, so the import at offset 0 does not add to the text of the case before.
    WinSetWindowText(mle, "");
    char buffer[200] = {};
    // The buffer is all zeros and its last byte is never written, so the copy stays terminated
    // even if a text were too long.
    std::strncpy(buffer, c.text, sizeof buffer - 1);
    // Names the buffer the import reads from. It is a new local in each round, so it has to be set
    // again each time.
    EXPECT_TRUE(WinSendMsg(mle, MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(sizeof buffer)));
    IPT at = 0;
    ULONG count = static_cast<ULONG>(std::strlen(buffer));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_IMPORT, &at, &count)), static_cast<LONG>(count));
    // The import moves the insertion point past what it took: after "Short." both the result and
    // at are 6.
    EXPECT_EQ(at, static_cast<IPT>(count));
    const LONG lines = LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINECOUNT, nullptr, nullptr));
    if (c.lines) {
      EXPECT_EQ(lines, c.lines) << c.text;
    } else {
      EXPECT_GT(lines, 2) << c.text;
    }
  }
  char text[64] = {};
  // Reads what the last case left in the edit; only the start is compared, since the text is
  // longer than this buffer.
  WinQueryWindowText(mle, sizeof text, text);
  EXPECT_EQ(std::string(text).substr(0, 9), "A message");
}

// A group box before or after the check box that it frames: it hides nothing and takes no clicks.
TEST_F(DialogTest, AGroupBoxShowsAndPassesOnWhatLiesInsideItInEitherOrder) {
  constexpr USHORT kCheck = 50, kGroup = 51;
  const TemplateItem frame = {kFrame, WS_VISIBLE | FS_DLGBORDER, 40, 40, 160, 80, 0, "Group"};
  // Covers 8 to 152 across and 8 to 58 up, which encloses the whole check box at 16 to 116 and 20
  // to 32. A click on the check box therefore also falls inside the group box.
  const TemplateItem group = {kStatic, WS_VISIBLE | SS_GROUPBOX, 8, 8, 144, 50, kGroup, "Options"};
  const TemplateItem check = {kButton, kTab | BS_AUTOCHECKBOX, 16, 20, 100, 12, kCheck, "Wrap"};
  std::vector<std::vector<ULONG>> looks;
  for (const bool group_first : {true, false}) {
    const std::vector<uint8_t> bytes =
        dialog_template(group_first ? std::vector{frame, group, check} : std::vector{frame, check, group},
                        FCF_TITLEBAR | FCF_DLGBORDER);
    const HWND dialog = create(bytes);
    ASSERT_NE(dialog, 0u);
    const HWND box = WinWindowFromID(dialog, kCheck);
    SWP place = {};
    WinQueryWindowPos(box, &place);
    // Clicks the middle of the check box. It starts unchecked, so a state of 1 afterwards proves
    // that the click got through.
    pm_test_click(box, place.cx / 2, place.cy / 2, 1, 1);
    pump();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 1)
        << "group first " << group_first;
    SWP whole = {};
    WinQueryWindowPos(dialog, &whole);
    std::vector<ULONG> pixels;
    // Takes every second pixel both ways, a quarter of the dialog. This comes after the click, so
    // both pictures show the box checked.
    for (LONG y = 0; y < whole.cy; y += 2) {
      for (LONG x = 0; x < whole.cx; x += 2) {
        ULONG rgb = 0;
        pm_test_read_pixel(dialog, x, y, &rgb);
        pixels.push_back(rgb);
      }
    }
    looks.push_back(std::move(pixels));
    WinDestroyWindow(dialog);
    // Lets the first dialog go completely before the second is made in the same place.
    pump();
  }
  EXPECT_TRUE(looks[0] == looks[1]) << "the dialog looks different with its group box first";
}

// A thread with no message queue cannot run a dialog, and leaves its owner as it was.
TEST_F(DialogTest, AThreadWithoutAQueueCannotRunADialogAndLeavesItsOwnerEnabled) {
  const std::vector<uint8_t> bytes = sample();
  const HWND dialog = create(bytes);
  ASSERT_NE(dialog, 0u);
  ULONG result = 0;
  // The new thread never makes a message queue. Joining it before result is read means the value
  // is final and the two threads do not touch it at once.
  std::thread([&] { result = WinProcessDlg(dialog); }).join();
  EXPECT_EQ(result, static_cast<ULONG>(DID_ERROR));
  EXPECT_TRUE(WinIsWindowEnabled(owner_));
  WinDestroyWindow(dialog);
}

}  // namespace
