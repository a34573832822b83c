// The font dialog on the memory display, answered by keys as a person would give them: the family,
// style, size and emphasis that OK hands back, a record left alone by Cancel and by an unchanged OK,
// the sample drawn with the choice, Reset and Help, and the records it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows_support.h"
#include "pm/dialogs.h"
#include "pm/testing.h"

namespace {

using zem_test::WindowTest;

// Steps run whenever the dialog waits, up to and including the next one that gives input (the display
// sleeps until input comes); once they are used up, Esc ends the dialog, so that a script that fails to
// end it cannot hang the test.
std::vector<std::function<void()>> g_steps;
// Set only when run_step had to send Esc itself, which tells a dialog ended by its script from one
// that was forced to end.
bool g_ran_out = false;
// Set by the steps that send input. A step that only looks leaves it false, so run_step goes
// straight on to the next one: a look followed by Down both run in one call.
bool g_gave_input = false;
void run_step(void*) {
  g_gave_input = false;
  while (!g_gave_input) {
    if (g_steps.empty()) {
      g_ran_out = true;
      pm_test_key(VK_ESC, 0);
      return;
    }
    // The step leaves the queue before it runs, so no entry is played twice.
    auto step = std::move(g_steps.front());
    g_steps.erase(g_steps.begin());
    step();
  }
}

// The subtopics that the help hook received, in order. The list outlives a test, so a test clears
// it before use.
std::vector<ULONG> g_help_ids;
BOOL help_hook(HAB, SHORT, SHORT, SHORT subtopic, RECTL*) {
  g_help_ids.push_back(static_cast<ULONG>(subtopic));
  return TRUE;
}

class FontDialogTest : public WindowTest {
 protected:
  // The base class goes first, as the windows made here need what it sets up. The globals are
  // cleared because they outlive each test.
  void SetUp() override {
    WindowTest::SetUp();
    g_steps.clear();
    g_ran_out = false;
    owner_ = make(HWND_DESKTOP, 40, 40, 700, 560);
    screen_ = WinGetScreenPS(HWND_DESKTOP);
    pump();
  }
  void TearDown() override {
    // The idle callback goes first so that nothing in the teardown can play steps; the screen
    // space is released before the base class takes down the rest.
    pm_test_set_idle(nullptr, nullptr);
    WinReleasePS(screen_);
    WindowTest::TearDown();
  }

  // A record as the window system fills it, starting from face at size points.
  FONTDLG record(const char* face, LONG size) {
    FONTDLG dlg{};
    dlg.cbSize = sizeof dlg;
    dlg.hpsScreen = screen_;
    dlg.flFlags = FNTF_NOVIEWPRINTERFONTS;
    // FNTS_INITFROMFATTRS makes the face name in fAttrs the starting choice, so the text already
    // in family_ does not matter.
    dlg.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_RESETBUTTON | FNTS_INITFROMFATTRS;
    // The record points into the fixture, so all records of a test share one family buffer, and a
    // record must not outlive the fixture.
    dlg.pszFamilyname = family_;
    dlg.usFamilyBufLen = sizeof family_;
    // Sizes are 16.16 fixed point: the whole points go in the upper half and the fraction in the
    // lower.
    dlg.fxPointSize = MAKEFIXED(size, 0);
    dlg.clrFore = CLR_BLACK;
    dlg.clrBack = CLR_WHITE;
    dlg.fAttrs.usRecordLength = sizeof(FATTRS);
    std::strcpy(dlg.fAttrs.szFacename, face);
    dlg.fAttrs.usCodePage = 850;
    dlg.fAttrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
    return dlg;
  }
  // Runs the dialog modally with the steps answering it.
  HWND run(FONTDLG& dlg, std::vector<std::function<void()>> steps) {
    // The steps are in place before the callback is set, and the callback is removed once the call
    // returns, so that later waits do not play steps. A refused record leaves the steps unused.
    g_steps = std::move(steps);
    pm_test_set_idle(run_step, nullptr);
    const HWND made = WinFontDlg(HWND_DESKTOP, owner_, &dlg);
    pm_test_set_idle(nullptr, nullptr);
    return made;
  }

  // Finds the dialog as the active window, so it holds only while the dialog is up. Tests that ask
  // whether it is still up therefore also compare it with owner_.
  static HWND dialog() { return WinQueryActiveWindow(HWND_DESKTOP); }
  static USHORT focus_id() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
  // Reads the selected entry of a list in two messages: the first gives its index, the second the
  // text at that index.
  static std::string item_text(USHORT id) {
    char text[64] = {};
    const HWND control = WinWindowFromID(dialog(), id);
    const LONG index = LONGFROMMR(WinSendMsg(control, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
    WinSendMsg(control, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
    return text;
  }
  static std::string field_text(USHORT id) {
    char text[64] = {};
    WinQueryDlgItemText(dialog(), id, sizeof text, text);
    return text;
  }
  // Builds a step and presses nothing yet. The values are captured by copy, as the step runs long
  // after this call has returned. All the presses of one step go in during a single wait.
  static std::function<void()> keys(ULONG vk, ULONG modifiers = 0, int times = 1) {
    return [=] {
      for (int i = 0; i < times; ++i) pm_test_key(vk, modifiers);
      g_gave_input = true;
    };
  }
  static std::function<void()> type(std::string text) {
    return [text] {
      pm_test_type(text.c_str());
      g_gave_input = true;
    };
  }

  HWND owner_ = 0;
  HPS screen_ = 0;
  char family_[32] = "";
};

TEST_F(FontDialogTest, TheKeyboardChoosesFamilyStyleSizeAndEmphasis) {
  FONTDLG dlg = record("Liberation Sans", 12);
  std::string shown_family, shown_style, shown_size;
  USHORT first_focus = 0;
  const HWND made = run(dlg, {
                                 [&] {
                                   // This step gives no input, so it sees the dialog as it opened,
                                   // and the two Downs follow in the same wait.
                                   first_focus = focus_id();
                                   shown_family = item_text(DID_NAME);
                                   shown_style = item_text(DID_STYLE);
                                   shown_size = field_text(DID_SIZE);
                                 },
                                 keys(VK_DOWN, 0, 2),  // past Liberation Sans Narrow
                                 keys(VK_TAB),
                                 keys(VK_DOWN, 0, 2),  // Regular, Italic, Bold
                                 keys('S', KC_ALT),    // the size label's mnemonic selects the size
                                 type("10.5"),
                                 keys('U', KC_ALT),
                                 keys(VK_NEWLINE),
                             });
  EXPECT_NE(made, 0u);
  EXPECT_FALSE(g_ran_out);
  EXPECT_EQ(first_focus, DID_NAME);
  EXPECT_EQ(shown_family, "Liberation Sans");
  EXPECT_EQ(shown_style, "Regular");
  EXPECT_EQ(shown_size, "12");
  EXPECT_EQ(dlg.lReturn, DID_OK);
  EXPECT_STREQ(dlg.pszFamilyname, "Liberation Serif");
  EXPECT_STREQ(dlg.fAttrs.szFacename, "Liberation Serif Bold");
  EXPECT_NE(dlg.fAttrs.lMatch, 0);
  EXPECT_EQ(dlg.fAttrs.fsSelection, FATTR_SEL_UNDERSCORE) << "the bold face is bold by itself";
  // 0x8000 is half of 0x10000, so this is 10.5 points.
  EXPECT_EQ(dlg.fxPointSize, MAKEFIXED(10, 0x8000));
  EXPECT_EQ(dlg.usWeight, 7);
  EXPECT_EQ(dlg.usWidth, 5);
  EXPECT_EQ(dlg.flType, FTYPE_BOLD);
  EXPECT_EQ(dlg.sNominalPointSize, 120);
  // A point is 1/72 inch: 10.5 * 96 / 72 = 14 pixels.
  EXPECT_EQ(dlg.lEmHeight, 14) << "10.5 points at 96 dots per inch";
  EXPECT_FALSE(WinIsWindow(0, made)) << "a modal dialog is gone when the call returns";
  EXPECT_TRUE(WinIsWindowEnabled(owner_));
}

// Neither OK without a change nor Cancel touches what the caller gave, byte for byte.
TEST_F(FontDialogTest, AnUnchangedOkAndCancelLeaveTheRecordAsItCame) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
    LONG result;
  };
  const Case cases[] = {
      {"OK", {keys(VK_NEWLINE)}, DID_OK},
      {"Esc", {keys(VK_DOWN), keys('K', KC_ALT), keys(VK_ESC)}, DID_CANCEL},
      {"Cancel",
       {keys(VK_TAB), type("20"), keys(VK_TAB, KC_SHIFT), keys(VK_DOWN),
        [] {
          pm_test_click(WinWindowFromID(dialog(), DID_CANCEL), 5, 5, 1, 1);
          g_gave_input = true;
        }},
       DID_CANCEL},
  };
  for (const Case& c : cases) {
    // A marker that shows whether the dialog wrote to the buffer: Cancel must leave it, while OK
    // replaces it with the family's name even when nothing was changed.
    std::strcpy(family_, "as given");
    FONTDLG dlg = record("Liberation Serif", 14);
    // Fields that the dialog has no say in, and an emphasis that the face does not have.
    dlg.fAttrs.idRegistry = 3;
    dlg.fAttrs.fsType = FATTR_TYPE_KERNING;
    dlg.fAttrs.fsSelection = FATTR_SEL_BOLD | FATTR_SEL_STRIKEOUT;
    // The copy holds the same pointer to family_, so comparing the records says nothing about the
    // text there; that is checked separately.
    const FONTDLG before = dlg;
    // The steps are copied into run, which uses up its own list and leaves the case as it was.
    run(dlg, c.steps);
    EXPECT_FALSE(g_ran_out) << c.name;
    EXPECT_EQ(dlg.lReturn, c.result) << c.name;
    EXPECT_EQ(std::memcmp(&dlg.fAttrs, &before.fAttrs, sizeof(FATTRS)), 0) << c.name;
    EXPECT_EQ(dlg.fxPointSize, before.fxPointSize) << c.name;
    if (c.result == DID_CANCEL) {
      // Cancel does change lReturn, which was checked above. Putting the old value back allows the
      // whole record to be compared at once.
      dlg.lReturn = before.lReturn;
      EXPECT_EQ(std::memcmp(&dlg, &before, sizeof dlg), 0) << c.name << ": nothing else changes";
      EXPECT_STREQ(family_, "as given") << c.name;
    } else {
      EXPECT_STREQ(family_, "Liberation Serif");
      EXPECT_EQ(dlg.usWeight, 7) << "bold drawn in the family's own bold face";
    }
  }
}

// The styles offered are the faces the family has; a new family keeps the style where it can.
TEST_F(FontDialogTest, TheStyleListHoldsTheFamilysFacesAndANewFamilyKeepsTheStyle) {
  // Starting from the last style in the list shows that the style is really carried over, since a
  // fall back to the first would give Regular.
  FONTDLG dlg = record("Liberation Sans Bold Italic", 12);
  std::vector<std::string> styles;
  std::string style_after, family_after;
  run(dlg, {[&] {
              const HWND list = WinWindowFromID(dialog(), DID_STYLE);
              const LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
              for (LONG i = 0; i < count; ++i) {
                char text[32] = {};
                WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
                styles.push_back(text);
              }
            },
            keys(VK_UP),
            [&] {
              // The focus starts in the family list, so the Up before this moved from Liberation
              // Sans to the family above it. Both lists are read before Enter closes the dialog.
              family_after = item_text(DID_NAME);
              style_after = item_text(DID_STYLE);
            },
            keys(VK_NEWLINE)});
  EXPECT_EQ(styles, (std::vector<std::string>{"Regular", "Italic", "Bold", "Bold Italic"}));
  EXPECT_EQ(family_after, "Liberation Mono");
  EXPECT_EQ(style_after, "Bold Italic");
  EXPECT_STREQ(dlg.fAttrs.szFacename, "Liberation Mono Bold Italic");
  EXPECT_EQ(dlg.flType, FTYPE_BOLD | FTYPE_ITALIC);
}

TEST_F(FontDialogTest, AnUnreadableSizeKeepsTheDialogUpUntilItIsMended) {
  FONTDLG dlg = record("Liberation Sans", 12);
  // The count runs on from earlier alarms, so only the difference tells what this dialog did.
  const ULONG alarms = pm_test_alarm_count();
  USHORT focus_after = 0;
  bool still_up = false;
  run(dlg, {keys('S', KC_ALT), type("big"), keys(VK_NEWLINE),
            [&] {
              // Had Enter ended the dialog, the active window could be the owner, which is visible
              // too; hence the second condition.
              still_up = WinIsWindowVisible(dialog()) && dialog() != owner_;
              // The focus lies in a child of the size control, so the identifier is read from the
              // parent of the focus window.
              focus_after =
                  WinQueryWindowUShort(WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT), QWS_ID);
            },
            type("9,25"), keys(VK_NEWLINE)});
  EXPECT_TRUE(still_up);
  EXPECT_EQ(focus_after, DID_SIZE) << "the focus goes back to the size field";
  EXPECT_EQ(pm_test_alarm_count(), alarms + 1);
  EXPECT_EQ(dlg.lReturn, DID_OK);
  // 0x4000 is a quarter of 0x10000, which makes 9.25 points.
  EXPECT_EQ(dlg.fxPointSize, MAKEFIXED(9, 0x4000)) << "a comma counts as the decimal point";
}

TEST_F(FontDialogTest, ResetGoesBackToTheStartAndHelpAsksForHelp) {
  FONTDLG dlg = record("Liberation Sans", 12);
  // The help hook gets this identifier as its subtopic, so the list of 77 alone also proves that
  // help was asked for exactly once.
  dlg.usDlgId = 77;
  WinSetHook(hab_, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(help_hook), 0);
  g_help_ids.clear();
  std::string size_after_reset, family_after_reset;
  bool still_up = false;
  // Family, emphasis and size are all changed before Alt+R, so that Reset has something to undo in
  // each; the Enter at the end then hands back the starting values.
  run(dlg, {keys(VK_DOWN, 0, 2), keys('O', KC_ALT), keys('S', KC_ALT), type("30"), keys('R', KC_ALT),
            [&] {
              size_after_reset = field_text(DID_SIZE);
              family_after_reset = item_text(DID_NAME);
            },
            keys('H', KC_ALT), [&] { still_up = WinIsWindowVisible(dialog()) && dialog() != owner_; },
            keys(VK_NEWLINE)});
  WinReleaseHook(hab_, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(help_hook), 0);
  EXPECT_EQ(size_after_reset, "12");
  EXPECT_EQ(family_after_reset, "Liberation Sans");
  EXPECT_EQ(g_help_ids, std::vector<ULONG>{77});
  EXPECT_TRUE(still_up) << "help leaves the dialog up";
  EXPECT_EQ(dlg.fxPointSize, MAKEFIXED(12, 0));
  EXPECT_STREQ(dlg.fAttrs.szFacename, "Liberation Sans");
  EXPECT_EQ(dlg.fAttrs.fsSelection, 0);
}

// The sample shows the choice as it is made: in the record's colours, larger for a larger size.
TEST_F(FontDialogTest, TheSampleIsDrawnWithTheCurrentChoice) {
  FONTDLG dlg = record("Liberation Sans", 10);
  // Neither black nor white, so that pixels in these colours are not mistaken for ordinary black
  // text on white.
  dlg.clrFore = 0xB00000;
  dlg.clrBack = 0xE0F0FF;
  dlg.pszPreview = "Sample";
  // Counts the sample's pixels that match either colour exactly. Blended shades at the edges of
  // letters count for neither, and a margin of two pixels is left out on each side.
  const auto ink = [] {
    const HWND sample = WinWindowFromID(dialog(), DID_SAMPLE);
    RECTL rect;
    WinQueryWindowRect(sample, &rect);
    int fore = 0, back = 0;
    for (LONG y = rect.yBottom + 2; y < rect.yTop - 2; ++y) {
      for (LONG x = rect.xLeft + 2; x < rect.xRight - 2; ++x) {
        ULONG rgb = 0;
        pm_test_read_pixel(sample, x, y, &rgb);
        fore += rgb == 0xB00000;
        back += rgb == 0xE0F0FF;
      }
    }
    return std::pair{fore, back};
  };
  std::pair<int, int> small, large;
  // The first look comes before any input and the second after the new size is typed, with no OK
  // between them, so the sample must follow the field while the dialog is up.
  run(dlg, {[&] { small = ink(); }, keys('S', KC_ALT), type("24"),
            [&] {
              large = ink();
              if (const char* dir = std::getenv("ZEM_SHOTS")) {
                pm_test_save_png(dialog(), (std::string(dir) + "/font_dialog_memory.png").c_str());
              }
            },
            keys(VK_ESC)});
  EXPECT_GT(small.first, 20) << "the sample's text is in the foreground colour";
  EXPECT_GT(small.second, small.first) << "on the background colour";
  // Ink grows roughly with the square of the size: (24 / 10) squared is 5.76, so a factor of 3
  // leaves room for rounding and clipping.
  EXPECT_GT(large.first, small.first * 3) << "24 points take far more ink than 10";
}

TEST_F(FontDialogTest, ARecordItCannotRunIsRefused) {
  struct Case {
    const char* name;
    // Damages one thing in a good record, so that each refusal has a single cause.
    std::function<void(FONTDLG&)> spoil;
    LONG source;
  };
  const Case cases[] = {
      {"no screen space", [](FONTDLG& d) { d.hpsScreen = 0; }, 1},
      {"screen fonts not to be shown", [](FONTDLG& d) { d.flFlags = FNTF_NOVIEWSCREENFONTS; }, 1},
      {"wrong size", [](FONTDLG& d) { d.cbSize = 168; }, 2},
  };
  for (const Case& c : cases) {
    FONTDLG dlg = record("Liberation Sans", 12);
    c.spoil(dlg);
    // With no steps, a dialog that did come up would be closed by run_step with Esc, and g_ran_out
    // would give it away.
    EXPECT_EQ(run(dlg, {}), 0u) << c.name;
    EXPECT_EQ(dlg.lSRC, c.source) << c.name;
    EXPECT_FALSE(g_ran_out) << c.name << ": no dialog came up";
  }
  // Called directly, because run takes a reference. With no record there is no lSRC to read, so
  // the result is all that can be checked.
  EXPECT_EQ(WinFontDlg(HWND_DESKTOP, owner_, nullptr), 0u);
}

}  // namespace
