// The clipboard with another program on a real X server, and a text edit typed into by real keys: text
// copied in the application is what xclip reads, text that xclip offers is what is pasted, paragraphs
// survive both ways, and text from another process always arrives terminated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/controls.h"
#include "pm/frame.h"
#include "tests/app/x11_session.h"
#include "tests/support/edit_text.h"
#include "window/records/window_record.h"
#include "zem/cb.h"
#include "zem/ctl.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/tx.h"
#include "zem/vobj.h"
#include "zem/zem_app.h"

namespace zem {
namespace {

using test::App;

TX_HANDLE g_edit = TX_NONE;

int32_t doc_handler(WINDOW window, EVENT* event) {
  if (zemv_tx_process_event(window, event)) return 0;
  if (event->type == E_UPDATE) zemv_dwin_clear(window, ZEM_WHITE);
  return 0;
}

// A document with the standard menu bar, whose Edit items the keys of the clipboard command.
WINDOW make_doc(App& app) {
  const ZEM_RECT rect = {20, 20, 300, 460};
  return zemk_win_create(W_DOC, &rect, "Walk", RID_STANDARD_MENU_BAR, app.task(), 0, EVENT_MASK_ALL,
                         doc_handler, 0);
}

std::string text_of(WINDOW control) {
  char text[256] = {};
  zemk_vobj_get_title(control, text, sizeof text);
  return text;
}

// What the clipboard holds as the application reads it: the text, checked to end where its size says.
std::string clipboard_text() {
  zemk_cb_open(FALSE);
  uint32_t size = 0;
  const auto* text = static_cast<const char*>(zemk_cb_get_data(CLIP_FMT_TEXT, nullptr, &size));
  std::string out;
  if (text) {
    EXPECT_EQ(text[size], '\0') << "the text of " << size << " bytes is not terminated";
    EXPECT_EQ(std::strlen(text), size);
    out.assign(text, size);
  }
  zemk_cb_close();
  return out;
}

// Waits for another program's offer to reach the application; the text the application then reads.
std::string wait_for_offer(const App& app, const std::string& inside) {
  std::string seen;
  test::wait_until(app, 10000, [&] { return (seen = clipboard_text()) == inside; });
  return seen;
}

TEST(X11Clipboard, AnEntryFieldCopiesToAnotherProgramAndPastesWhatItOffers) {
  test::run_app_on_x11({}, [](App& app) {
    WINDOW doc = make_doc(app);
    const ZEM_RECT r = {20, 20, 45, 300};
    WINDOW field = zemk_ctl_create(WC_EDIT, &r, "copy this \x82t\x82", doc, 0, 0, 1);
    ASSERT_TRUE(test::wait_for_keyboard(app, field->client));
    zemk_ctl_set_text_sel(field, 0, 9);
    test::press(app, {"ctrl+c"});
    std::string theirs;
    EXPECT_TRUE(
        test::wait_until(app, 5000, [&] { return (theirs = test::clipboard_of_others(app)) == "copy this"; }))
        << "xclip read \"" << theirs << "\"";
    zemk_ctl_set_text_sel(field, 0, 20);
    test::press(app, {"ctrl+Insert"});
    EXPECT_TRUE(test::wait_until(
        app, 5000, [&] { return test::clipboard_of_others(app) == "copy this \xC3\xA9t\xC3\xA9"; }));

    const pid_t xclip = test::offer_clipboard("pasted \xC3\xA9\nsecond line");
    EXPECT_EQ(wait_for_offer(app, "pasted \x82\r\nsecond line"), "pasted \x82\r\nsecond line");
    zemk_vobj_set_title(field, "");
    WinSetFocus(HWND_DESKTOP, field->client);
    test::press(app, {"ctrl+v"});
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return text_of(field) == "pasted \x82"; }))
        << "the field holds \"" << text_of(field) << "\"";
    zem_test::XServer::kill(xclip);
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(X11Clipboard, TextFromAnotherProgramIsTerminatedWhateverItsLengthAndBytes) {
  test::run_app_on_x11({}, [](App& app) {
    // Lengths about the sizes in which memory and the selection's transfer come, the last beyond the
    // server's largest request, so that it comes in pieces.
    for (const size_t length : {1u, 15u, 16u, 4095u, 4096u, 4097u, 65536u, 300000u}) {
      std::string text(length, 'x');
      for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
      const pid_t xclip = test::offer_clipboard(text);
      EXPECT_EQ(wait_for_offer(app, text).size(), length);
      zem_test::XServer::kill(xclip);
    }
    // Line ends of either kind, characters outside the code page, bytes that are no UTF-8, a NUL.
    const struct {
      std::string offered, inside;
    } texts[] = {
        {"one\r\ntwo\nthree\n", "one\r\ntwo\r\nthree\r\n"},
        {"price \xE2\x82\xAC 5, \xC3\xA9t\xC3\xA9", "price ? 5, \x82t\x82"},
        {"latin \xE9t\xE9 \xFF", "latin ?t? ?"},
        {std::string("before\0after", 12), "before"},
    };
    for (const auto& each : texts) {
      const pid_t xclip = test::offer_clipboard(each.offered);
      EXPECT_EQ(wait_for_offer(app, each.inside), each.inside);
      zem_test::XServer::kill(xclip);
    }
    EXPECT_TRUE(app.reports().empty());
  });
}

// Puts text on the clipboard as an application does.
void put_text(const std::string& text) {
  zemk_cb_open(TRUE);
  auto* block = static_cast<char*>(zemk_cb_alloc_data(static_cast<int32_t>(text.size())));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, text.data(), text.size());
  zemk_cb_put_data(CLIP_FMT_TEXT, nullptr, 0, 0);
  zemk_cb_close();
}

TEST(X11Clipboard, AnotherProgramReadsTheApplicationsTextWhateverItsLength) {
  test::run_app_on_x11({}, [](App& app) {
    for (const size_t lines : {1u, 300u, 30000u}) {
      std::string inside, outside;
      for (size_t i = 0; i < lines; ++i) {
        inside += "line " + std::to_string(i) + " \x82\r\n";
        outside += "line " + std::to_string(i) + " \xC3\xA9\n";
      }
      put_text(inside);
      const std::string theirs = test::clipboard_of_others(app);
      EXPECT_EQ(theirs.size(), outside.size());
      EXPECT_TRUE(theirs == outside) << lines << " lines";
    }
    EXPECT_TRUE(app.reports().empty());
  });
}

// The edit's text, its paragraphs in order.
std::vector<std::string> paragraphs(TX_HANDLE edit) {
  std::vector<std::string> out;
  for (uint16_t par = 0; par < zemv_tx_get_num_pars(edit); ++par)
    out.push_back(test::paragraph_text(edit, par));
  return out;
}

using Pars = std::vector<std::string>;

TEST(X11Clipboard, ATextEditGetsExactlyWhatIsTypedAndItsParagraphsSurviveBothWays) {
  test::run_app_on_x11({}, [](App& app) {
    WINDOW doc = make_doc(app);
    ZEM_FONT* font = zemv_font_create();
    zemv_font_set_family(font, "helvetica");
    zemv_font_set_size(font, 10);
    const ZEM_RECT frame = {10, 10, 250, 400};
    g_edit = zemv_tx_create(doc, &frame, TX_ATTR_WORD_WRAP | TX_ATTR_BORDER | TX_ATTR_FOLLOW_V, font, 0, 0);
    zemv_font_destroy(font);
    ASSERT_NE(g_edit, TX_NONE);
    ASSERT_TRUE(test::wait_for_keyboard(app, doc->client));

    // Typing, Enter, Backspace, cursor keys and a selection made with Shift, which typing replaces.
    test::type(app, "The quick fox");
    test::press(app, {"Return"});
    test::type(app, "jumpz");
    test::press(app, {"BackSpace"});
    test::type(app, "s");
    test::press(app, {"Home"});
    test::type(app, "then ");
    test::press(app, {"Up", "End", "shift+Left", "shift+Left", "shift+Left"});
    test::type(app, "cat");
    test::press(app, {"ctrl+End"});
    test::type(app, " na\xC3\xAFve caf\xC3\xA9");
    const Pars typed = {"The quick cat", "then jumps na\x8Bve caf\x82"};
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return paragraphs(g_edit) == typed; }))
        << testing::PrintToString(paragraphs(g_edit));

    // All of it to another program, with its line end between the paragraphs.
    test::press(app, {"ctrl+Home", "ctrl+shift+End", "ctrl+c"});
    std::string theirs;
    EXPECT_TRUE(test::wait_until(app, 5000,
                                 [&] {
                                   return (theirs = test::clipboard_of_others(app)) ==
                                          "The quick cat\nthen jumps na\xC3\xAFve caf\xC3\xA9";
                                 }))
        << "xclip read \"" << theirs << "\"";

    // Paragraphs from another program, an empty one among them, pasted after the last.
    const std::string offered = "First paragraph.\nSecond one,\n\nafter an empty one.";
    const pid_t xclip = test::offer_clipboard(offered);
    EXPECT_EQ(wait_for_offer(app, "First paragraph.\r\nSecond one,\r\n\r\nafter an empty one."),
              "First paragraph.\r\nSecond one,\r\n\r\nafter an empty one.");
    test::press(app, {"ctrl+End", "Return", "ctrl+v"});
    const Pars pasted = {
        "The quick cat",      "then jumps na\x8Bve caf\x82", "First paragraph.", "Second one,", "",
        "after an empty one."};
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return paragraphs(g_edit) == pasted; }))
        << testing::PrintToString(paragraphs(g_edit));
    zem_test::XServer::kill(xclip);

    // And the whole back out again.
    test::press(app, {"ctrl+Home", "ctrl+shift+End", "ctrl+c"});
    const std::string all = "The quick cat\nthen jumps na\xC3\xAFve caf\xC3\xA9\n" + offered;
    EXPECT_TRUE(test::wait_until(app, 5000, [&] { return (theirs = test::clipboard_of_others(app)) == all; }))
        << "xclip read \"" << theirs << "\"";
    EXPECT_TRUE(app.reports().empty());
  });
}

// The point of the edit's text after the characters before on line row, in the middle of the line, on
// the document's client in its own coordinates, y upward. The window measures in the edit's font.
struct TextPoint {
  LONG x, y;
};
TextPoint at_text(WINDOW doc, const char* before, int row) {
  ZEM_RECT view{};
  zemv_tx_get_view(g_edit, &view);
  int32_t leading = 0, ascender = 0, descender = 0;
  zemk_font_get_metrics(zemk_dwin_get_font(doc, FALSE), &leading, &ascender, &descender);
  const int32_t line = leading + ascender + descender;
  RECTL client{};
  WinQueryWindowRect(doc->client, &client);
  const LONG v = view.top + row * line + line / 2;
  return {view.left + zemk_dwin_get_text_width(doc, before, static_cast<int32_t>(std::strlen(before))),
          client.yTop - 1 - v};
}

// The task window's handler passes its events to the edits too: the commands of its menu bar.
int32_t task_handler(WINDOW window, EVENT* event) {
  zemv_tx_process_event(window, event);
  return 0;
}

TEST(X11Clipboard, TheRealPointerSelectsTextInATextEditForAnotherProgramAndTheMenuPastesIt) {
  test::AppOptions options;
  options.task_handler = task_handler;
  test::run_app_on_x11(options, [](App& app) {
    WINDOW doc = make_doc(app);
    ZEM_FONT* font = zemv_font_create();
    zemv_font_set_family(font, "helvetica");
    zemv_font_set_size(font, 12);
    zemv_dwin_set_font(doc, font);  // so that the window measures as the edit draws
    const ZEM_RECT frame = {10, 10, 250, 400};
    g_edit = zemv_tx_create(doc, &frame, TX_ATTR_BORDER, font, 0, 0);
    zemv_font_destroy(font);
    ASSERT_NE(g_edit, TX_NONE);
    zemv_tx_add_par(g_edit, 0xFFFF, "alpha beta gamma");
    zemv_tx_add_par(g_edit, 0xFFFF, "second line here");
    ASSERT_TRUE(test::wait_for_keyboard(app, doc->client));

    // A double click takes the word.
    const TextPoint beta = at_text(doc, "alpha be", 0);
    const test::ScreenPoint on = test::on_screen(doc->client, beta.x, beta.y);
    ASSERT_EQ(test::run_tool(app, {"xdotool", "mousemove", std::to_string(on.x), std::to_string(on.y),
                                   "sleep", "0.1", "click", "--repeat", "2", "--delay", "80", "1"}),
              0);
    test::press(app, {"ctrl+c"});
    std::string theirs;
    EXPECT_TRUE(
        test::wait_until(app, 5000, [&] { return (theirs = test::clipboard_of_others(app)) == "beta"; }))
        << "xclip read \"" << theirs << "\"";

    // A drag from the start of the text to the end of a word of the next paragraph.
    const TextPoint from = at_text(doc, "", 0), to = at_text(doc, "second", 1);
    test::drag(app, doc->client, from.x + 1, from.y, to.x + 1, to.y);
    // Copied this time by the other key of the common keyboard.
    test::press(app, {"ctrl+Insert"});
    EXPECT_TRUE(test::wait_until(
        app, 5000, [&] { return (theirs = test::clipboard_of_others(app)) == "alpha beta gamma\nsecond"; }))
        << "xclip read \"" << theirs << "\"";

    // Pasted back over the selection from the menu bar's Edit item, by the pointer.
    const pid_t xclip = test::offer_clipboard("pasted");
    EXPECT_EQ(wait_for_offer(app, "pasted"), "pasted");
    test::drag(app, doc->client, from.x + 1, from.y, to.x + 1, to.y);
    const HWND bar = WinWindowFromID(pm_obj_get_frame_hwnd(app.task()), FID_MENU);
    ASSERT_NE(bar, 0u);
    RECTL bar_rect{};
    WinQueryWindowRect(bar, &bar_rect);
    test::click(app, bar, 15, bar_rect.yTop / 2);
    const auto first_id = static_cast<USHORT>(
        reinterpret_cast<uintptr_t>(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, nullptr, nullptr)));
    MENUITEM edit{};
    ASSERT_TRUE(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(first_id, FALSE), &edit));
    ASSERT_TRUE(test::wait_until(app, 5000, [&] { return WinIsWindowVisible(edit.hwndSubMenu) != FALSE; }))
        << "the Edit menu never opened";
    // Cut, Copy, Paste and Clear, in rows of one height: the middle of the third.
    RECTL popup{};
    WinQueryWindowRect(edit.hwndSubMenu, &popup);
    const LONG row = popup.yTop / 4;
    test::click(app, edit.hwndSubMenu, 30, popup.yTop - 1 - 2 * row - row / 2);
    EXPECT_TRUE(test::wait_until(app, 5000, [] { return paragraphs(g_edit) == Pars{"pasted line here"}; }))
        << testing::PrintToString(paragraphs(g_edit));
    zem_test::XServer::kill(xclip);
    EXPECT_TRUE(app.reports().empty());
  });
}

}  // namespace
}  // namespace zem
