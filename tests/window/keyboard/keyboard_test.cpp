// Keys from PM keystrokes (as given and as the memory display types them), the enabled windows that
// focus lands on, the remembered document and the window timers.
#include <vector>

#include "pm/testing.h"
#include "support/reports.h"
#include "window/keyboard/keyboard.h"
#include "window/window_support.h"
#include "zem/timer.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace zem {
namespace {

using test::Records;
using test::ScopedAttr;

// Packs the second parameter of WM_CHAR: the virtual key in the high 16 bits, the character in the
// low 16. keys(VK_ESC, 27) holds VK_ESC above and 27 below.
ULONG keys(ULONG vk, ULONG ch) { return (vk << 16) | ch; }

struct KeyCase {
  const char* what;
  ULONG flags;
  ULONG vk;
  ULONG ch;
  int expected;  // -1: no key
};

// The rows fix which part of a stroke wins. With KC_CHAR the character counts, so a keypad 8 is
// the digit and not the Up key. Without it, a Ctrl letter becomes its control code: c is the third
// letter, so 3. Shift changes Delete to 127 but leaves Up alone, and Ctrl changes Home, End and
// Left but not Page Up.
const KeyCase kKeyCases[] = {
    {"Shift+F1", KC_VIRTUALKEY | KC_SHIFT, VK_F1, 0, CH_F1},
    {"F24", KC_VIRTUALKEY, VK_F24, 0, CH_F1 + 23},
    {"Shift+Backtab", KC_VIRTUALKEY | KC_SHIFT, VK_BACKTAB, 0, CH_BACKTAB},
    {"Esc", KC_CHAR | KC_VIRTUALKEY, VK_ESC, 27, 27},
    {"Ctrl+Home", KC_VIRTUALKEY | KC_CTRL, VK_HOME, 0xE0, CH_CTRL_HOME},
    {"Ctrl+Shift+End", KC_VIRTUALKEY | KC_CTRL | KC_SHIFT, VK_END, 0xE0, CH_CTRL_END},
    {"Ctrl+Shift+Left", KC_VIRTUALKEY | KC_CTRL | KC_SHIFT, VK_LEFT, 0xE0, CH_CTRL_LEFT},
    {"Shift+Up", KC_VIRTUALKEY | KC_SHIFT, VK_UP, 0xE0, CH_UP},
    {"Delete", KC_VIRTUALKEY, VK_DELETE, 0xE0, CH_DELETE},
    {"Shift+Delete", KC_VIRTUALKEY | KC_SHIFT, VK_DELETE, 0xE0, 127},
    {"Ctrl+PageUp", KC_VIRTUALKEY | KC_CTRL, VK_PAGEUP, 0xE0, CH_PAGE_UP},
    {"keypad 8 with Num Lock", KC_CHAR | KC_VIRTUALKEY, VK_UP, '8', '8'},
    {"Ctrl+C without KC_CHAR", KC_CTRL, 0, 'c', 3},
    {"Ctrl+C with KC_CHAR", KC_CHAR | KC_CTRL, 0, 'c', 'c'},
    {"a", KC_CHAR, 0, 'a', 'a'},
    {"Alt+X", KC_CHAR | KC_ALT, 0, 'x', -1},
    {"key-up of a", KC_CHAR | KC_KEYUP, 0, 'a', -1},
    {"Shift alone", KC_VIRTUALKEY | KC_SHIFT, VK_SHIFT, 0, -1},
    {"nothing", 0, 0, 0, -1},
};

TEST(KeyTranslation, TheTableDecidesAsTheRulesSay) {
  for (const KeyCase& c : kKeyCases) {
    // A start value that no row expects, so a call that returns TRUE without writing the key
    // fails.
    uint16_t key = 0xFFFF;
    const BOOLEAN taken = pm_key_translate(c.flags, keys(c.vk, c.ch), &key);
    if (c.expected < 0) {
      EXPECT_FALSE(taken) << c.what;
    } else {
      EXPECT_TRUE(taken) << c.what;
      EXPECT_EQ(key, c.expected) << c.what;
    }
  }
}

ULONG g_hook_calls = 0;
// Takes strokes with Alt by returning TRUE with a key of its own, and declines the rest with
// FALSE. It counts all calls, including those it declines.
BOOLEAN take_alt(uint32_t flags, uint32_t, uint16_t* key) {
  ++g_hook_calls;
  if (!(flags & KC_ALT)) return FALSE;
  *key = 999;
  return TRUE;
}

TEST(KeyTranslation, TheCharHookSeesEveryStrokeAndDecidesWhatItTakes) {
  const ScopedAttr hook(ATTR_CHAR_HOOK, reinterpret_cast<intptr_t>(&take_alt));
  g_hook_calls = 0;
  uint16_t key = 0;
  // Without the hook this stroke gives no key, as the table above shows for Alt+X, so the 999 can
  // come from the hook alone.
  EXPECT_TRUE(pm_key_translate(KC_CHAR | KC_ALT, keys(0, 'x'), &key));
  EXPECT_EQ(key, 999);
  EXPECT_TRUE(pm_key_translate(KC_CHAR, keys(0, 'y'), &key));
  EXPECT_EQ(key, 'y') << "declined: the rules go on";
  EXPECT_EQ(g_hook_calls, 2u);
}

// The keys that the translation makes of what the memory display delivers to a focused window.
class TypedKeys : public ::testing::Test {
 protected:
  TypedKeys() {
    window = records.make(WK_DOC, W_DOC);
    test::make_pm_window(window, 200, 100, HWND_DESKTOP, true);
    WinSetFocus(HWND_DESKTOP, window->client);
    // Works off the messages that creating and focusing the window caused, before a test types
    // anything.
    test::pump();
  }
  ~TypedKeys() override { WinSetFocus(HWND_DESKTOP, 0); }
  // The keys of every WM_CHAR since the last call, with their shift and control flags.
  std::vector<EVENT_KEY> translated() {
    // Strokes wait in the queue until they are pumped, so this comes before the recorded messages
    // are read.
    test::pump();
    std::vector<EVENT_KEY> out;
    for (const test::PmMessage& m : test::pm_messages_of(WM_CHAR)) {
      const auto mp1 = static_cast<ULONG>(reinterpret_cast<uintptr_t>(m.mp1));
      uint16_t key = 0;
      // Messages that give no key, such as the release of a key, are left out here.
      if (pm_key_translate(mp1, static_cast<ULONG>(reinterpret_cast<uintptr_t>(m.mp2)), &key)) {
        out.push_back({static_cast<int16_t>(key), static_cast<BOOLEAN>((mp1 & KC_SHIFT) != 0),
                       static_cast<BOOLEAN>((mp1 & KC_CTRL) != 0)});
      }
    }
    // Without this the next call would translate the same strokes again.
    test::pm_messages().clear();
    return out;
  }
  Records records;
  WINDOW window;
};

TEST_F(TypedKeys, CursorKeysFunctionKeysAndCtrlLettersArriveAsTheirCodes) {
  // Throws away whatever the setup has recorded, so the first stroke is counted alone.
  translated();
  struct Stroke {
    ULONG vk;
    ULONG modifiers;
    int16_t key;
  } const strokes[] = {
      {VK_UP, 0, CH_UP},
      {VK_DOWN, KC_SHIFT, CH_DOWN},
      {VK_LEFT, KC_CTRL, CH_CTRL_LEFT},
      {VK_HOME, KC_CTRL | KC_SHIFT, CH_CTRL_HOME},
      {VK_PAGEDOWN, 0, CH_PAGE_DOWN},
      {VK_DELETE, 0, CH_DELETE},
      {VK_INSERT, 0, CH_INSERT},
      {VK_F5, 0, CH_F1 + 4},
      {VK_BACKTAB, KC_SHIFT, CH_BACKTAB},
      {VK_ESC, 0, 27},
      {'C', KC_CTRL, 3},
      {'Z', KC_CTRL, 26},
  };
  for (const Stroke& s : strokes) {
    // One call makes a press and a release, both of which arrive as WM_CHAR. The size check below
    // shows that the release adds no second key.
    ASSERT_TRUE(pm_test_key(s.vk, s.modifiers));
    const std::vector<EVENT_KEY> got = translated();
    ASSERT_EQ(got.size(), 1u) << "one key a stroke, none for its release: " << s.key;
    EXPECT_EQ(got[0].ch, s.key);
    EXPECT_EQ(got[0].shift != 0, (s.modifiers & KC_SHIFT) != 0) << s.key;
    EXPECT_EQ(got[0].control != 0, (s.modifiers & KC_CTRL) != 0) << s.key;
  }
  pm_test_type("aZ\n\t\b");
  std::vector<int16_t> typed;
  for (const EVENT_KEY& k : translated()) typed.push_back(k.ch);
  // The typed line feed arrives as a carriage return, the code of the Enter key. The other
  // characters keep theirs.
  EXPECT_EQ(typed, (std::vector<int16_t>{'a', 'Z', '\r', '\t', '\b'}));
  ASSERT_TRUE(pm_test_key('X', KC_ALT));
  EXPECT_TRUE(translated().empty()) << "Alt strokes are PM's";
}

// A dialog with a control inside a window: their PM windows and records.
class EnabledChain : public ::testing::Test {
 protected:
  // The windows are nested three deep, control in dialog in owner, both as records and as PM
  // windows, so a test can disable one level and look from another.
  EnabledChain() {
    owner = records.make(WK_DOC, W_DOC);
    test::make_pm_window(owner, 300, 200);
    dialog = records.make(WK_DIALOG, WD_MODELESS, owner);
    test::make_pm_window(dialog, 200, 100, owner->client);
    control = records.make(WK_CONTROL, WC_PUSHBUTTON, dialog);
    test::make_pm_window(control, 40, 20, dialog->client);
  }
  Records records;
  WINDOW owner;
  WINDOW dialog;
  WINDOW control;
};

TEST_F(EnabledChain, TheEnabledAncestorIsBelowTheHighestDisabledWindow) {
  EXPECT_EQ(pm_enabled_ancestor(control->client), control->client);
  EXPECT_TRUE(pm_is_enabled_chain(control->client));
  WinEnableWindow(dialog->client, FALSE);
  // The control itself is still enabled, but it lies inside a disabled dialog. The search
  // therefore looks at the whole way up and gives the owner, the first window above the disabled
  // one.
  EXPECT_EQ(pm_enabled_ancestor(control->client), owner->client);
  EXPECT_FALSE(pm_is_enabled_chain(control->client));
  EXPECT_EQ(pm_first_enabled_child(dialog->client), 0u) << "inside a disabled chain";
  WinEnableWindow(owner->client, FALSE);
  EXPECT_EQ(pm_enabled_ancestor(control->client), 0u) << "the top-level window is disabled too";
  // Both windows are enabled again, since a search for a child gives 0 anywhere inside a disabled
  // chain.
  WinEnableWindow(owner->client, TRUE);
  WinEnableWindow(dialog->client, TRUE);
  EXPECT_EQ(pm_first_enabled_child(owner->client), dialog->client);
  WinEnableWindow(control->client, FALSE);
  EXPECT_EQ(pm_first_enabled_child(dialog->client), dialog->client) << "no child enabled: itself";
}

TEST(RememberedDocument, HoldsDocumentsInsideTheTaskWindowUntilForgottenOrGone) {
  Records records;
  WINDOW task = records.make(WK_TASK, W_TASK);
  WINDOW doc = records.make(WK_DOC, W_DOC, task);
  WINDOW field = records.make(WK_CONTROL, WC_EDIT, doc);
  WINDOW detached = records.make(WK_DETDOC, W_DOC);
  // The result is the kind of the document that holds the window, but what is remembered is the
  // window itself, here the field.
  EXPECT_EQ(pm_focus_remember_doc(field), WK_DOC);
  EXPECT_EQ(pm_focus_get_doc(), field);
  // The kind is returned for a detached document too, so a caller cannot tell from the result
  // whether something was remembered.
  EXPECT_EQ(pm_focus_remember_doc(detached), WK_DETDOC);
  EXPECT_EQ(pm_focus_get_doc(), field) << "a detached document is not remembered";
  // The call returns the window it was given whether or not it was the remembered one. The field
  // stays, although it lies inside this document.
  EXPECT_EQ(pm_focus_forget_doc(doc), doc);
  EXPECT_EQ(pm_focus_get_doc(), field) << "only the window it holds is forgotten";
  pm_focus_remember_doc(doc);
  // Nothing calls the forget function here: disabling the object does it, as does freeing its
  // record below. Otherwise the focus could go back to a window that cannot take it, or to a freed
  // record.
  zemk_vobj_set_enabled(doc, FALSE);
  EXPECT_EQ(pm_focus_get_doc(), nullptr) << "disabling forgets";
  pm_focus_remember_doc(field);
  records.free(field);
  EXPECT_EQ(pm_focus_get_doc(), nullptr) << "a record that goes is forgotten";
}

// A window whose WM_TIMER messages are counted; the clock moves only when the test says so.
class Timers : public ::testing::Test {
 protected:
  // The anchor block has to be in its attribute before a test creates a timer. The member is
  // declared first, so it is also the last to be destroyed, after the records.
  Timers() : hab_(ATTR_PM_HAB, static_cast<intptr_t>(test::pm_join())) {
    window = records.make(WK_DOC, W_DOC);
    test::make_pm_window(window, 100, 100, HWND_DESKTOP, true);
    test::pump();
    test::pm_messages().clear();
  }
  // The body of the destructor runs before the members go, so the timer is stopped while its
  // window still exists. Tests that have stopped it already are fine, as a second stop does
  // nothing.
  ~Timers() override { zemk_timer_destroy(window); }
  // The WM_TIMER with the window timer's id that arrived after ms more milliseconds.
  size_t ticks_after(ULONG ms) {
    pm_test_advance_clock(ms);
    test::pump();
    size_t n = 0;
    for (const test::PmMessage& m : test::pm_messages_of(WM_TIMER)) {
      // Both the window and the timer id have to match, so WM_TIMER messages of other timers are
      // not counted.
      if (m.hwnd == window->client && SHORT1FROMMP(m.mp1) == WINDOW_TIMER_ID) ++n;
    }
    test::pm_messages().clear();
    return n;
  }
  ScopedAttr hab_;
  Records records;
  WINDOW window;
};

TEST_F(Timers, ALongIntervalIsCutTo65535AndAWindowHasOneTimer) {
  // Success returns the window itself as a number, failure -1.
  EXPECT_EQ(zemk_timer_create(window, 100000), reinterpret_cast<intptr_t>(window));
  EXPECT_TRUE(pm_obj_get_timer_flag(window));
  // A second timer is refused and does not replace the first. Had the 10 ms taken effect, the wait
  // of 65534 ms below would have shown ticks.
  EXPECT_EQ(zemk_timer_create(window, 10), -1);
  // 65534 ms is one short of the limit, and the next millisecond brings the tick, so the 100000
  // asked for was cut to exactly 65535.
  EXPECT_EQ(ticks_after(65534), 0u);
  EXPECT_EQ(ticks_after(1), 1u) << "the first timer keeps running at 65535 ms";
  zemk_timer_destroy(window);
  EXPECT_FALSE(pm_obj_get_timer_flag(window));
  EXPECT_EQ(ticks_after(70000), 0u);
  zemk_timer_destroy(window);  // harmless
  // Stopping the timer also lifts the limit of one for each window, so a new timer may start, this
  // time at its full 20 ms.
  EXPECT_EQ(zemk_timer_create(window, 20), reinterpret_cast<intptr_t>(window));
  EXPECT_EQ(ticks_after(20), 1u);
}

TEST_F(Timers, BadIntervalsAndWindowsAreFatalAndStartNothing) {
  // A control is a live object but not one that may have a window timer. The freed document is not
  // live at all. Both give the same report, while the zero interval has its own.
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, window);
  WINDOW gone = records.make(WK_DOC, W_DOC);
  records.free(gone);
  test::Reports log;
  EXPECT_EQ(zemk_timer_create(window, 0), -1);
  EXPECT_EQ(zemk_timer_create(button, 10), -1);
  EXPECT_EQ(zemk_timer_create(gone, 10), -1);
  const std::vector<test::SeenReport> expected = {{0x347580, SEV_FATAL, "ptimer", 92},
                                                  {0x347581, SEV_FATAL, "ptimer", 94},
                                                  {0x347581, SEV_FATAL, "ptimer", 94}};
  EXPECT_EQ(log.reports(), expected);
  // The failed calls left no trace on the valid window either: neither the flag nor a tick, even
  // after a second.
  EXPECT_FALSE(pm_obj_get_timer_flag(window));
  EXPECT_EQ(ticks_after(1000), 0u);
  zemk_timer_destroy(gone);  // not a live object: nothing
  // A freed window gives the null handle, so no PM call is made on a stale one.
  EXPECT_EQ(pm_timer_hwnd(gone), 0u);
}

}  // namespace
}  // namespace zem
