// Wrapping and the view: where lines break, how tabs measure, and that after each change the window shows
// exactly what a full repaint of the edit shows, with the window's own drawing state given back.
#include <functional>
#include <string>
#include <vector>

#include "view_fixture.h"

namespace zem {
namespace {

using Lines = std::vector<std::string>;
using View = test::ViewTest;

// Each case is wrapped in an edit whose lines are as wide as "aaaa", and the line texts are
// compared with their blanks included. In "aaa aaa aaa" a second word would need seven characters,
// so the line ends after the blank and gives "aaa ", "aaa ", "aaa". Blanks may run past the margin
// without starting a line, and empty text still counts as one line.
TEST_F(View, LinesBreakAtBlanksOrWhereAWordNoLongerFits) {
  struct Case {
    const char* text;
    Lines lines;
  } const cases[] = {
      {"aaaaaa", {"aaaa", "aa"}},                // a word longer than the line breaks where it stops fitting
      {"aaa aaa aaa", {"aaa ", "aaa ", "aaa"}},  // at the blank
      {"aa      aa", {"aa      ", "aa"}},        // blanks stay at the end of the line they follow
      {"aaa     ", {"aaa     "}},                // trailing blanks make no empty line
      {"", {""}},
  };
  // One edit serves all cases, so it is cleared before each and the case's text is again paragraph
  // 0.
  const TX_HANDLE h = four_a_edit();
  for (const Case& c : cases) {
    zemv_tx_clear(h);
    ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, c.text));
    EXPECT_EQ(par_lines(0, h), c.lines) << c.text;
    EXPECT_EQ(zemv_tx_get_num_lines(h), c.lines.size()) << c.text;
  }
  // A character wider than the whole line still makes a line of its own.
  zemv_tx_set_margin(h, 1);
  // With a margin of one pixel no letter fits, yet each line must take at least one character or
  // wrapping would make no progress: "ab" gives "a" and "b".
  zemv_tx_clear(h);
  ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, "ab"));
  EXPECT_EQ(par_lines(0, h), (Lines{"a", "b"}));
  EXPECT_TRUE(log.empty());
}

TEST_F(View, WithoutWordWrapEveryParagraphIsOneLine) {
  add({std::string(300, 'a') + " " + std::string(300, 'b'), "short"});
  EXPECT_EQ(zemv_tx_get_num_lines(handle), 2);
  zemv_tx_set_attr(handle, TX_ATTR_WORD_WRAP);
  // How many lines the 601 characters need depends on the font and the view, so this is a lower
  // bound. Taking the attribute away again must bring back exactly two, which shows that lines are
  // recounted on each change.
  EXPECT_GT(zemv_tx_get_num_lines(handle), 4);
  zemv_tx_set_attr(handle, 0);
  EXPECT_EQ(zemv_tx_get_num_lines(handle), 2);
}

TEST_F(View, TabsMoveToTheNextStopAndAStopOfZeroCountsAsOne) {
  Locked e(handle);
  const uint16_t stop = static_cast<uint16_t>(8 * e->avg_width);
  EXPECT_EQ(txm_text_width(e.e, "\t", 1, 0), stop);
  // The last argument is the position where the text starts and the result is the position where
  // it ends, not the distance moved. A tab from exactly one stop therefore goes on to the second,
  // and one from 3 ends at the first stop, not at stop - 3.
  EXPECT_EQ(txm_text_width(e.e, "\t", 1, stop), 2 * stop);
  EXPECT_EQ(txm_text_width(e.e, "\t", 1, 3), stop);
  // A NUL ends the text: what follows adds no width.
  EXPECT_EQ(txm_text_width(e.e, "a\0aaaa", 6, 0), txm_text_width(e.e, "a", 1, 0));
  // The field is changed directly in the locked edit. Two tabs then end at two average widths, as
  // they would with a stop of 1.
  e->tab_stop = 0;
  EXPECT_EQ(txm_text_width(e.e, "\t\t", 2, 0), 2 * e->avg_width);
}

TEST_F(View, MarginZeroWrapsAtTheViewWidthLessTwo) {
  const TX_HANDLE h = make_edit(TX_ATTR_WORD_WRAP, 0, 0, 0, ZEM_RECT{0, 0, 100, 100});
  Locked e(h);
  EXPECT_EQ(txm_wrap_width(e.e), 98);
}

// A change of the text, made in an edit that holds text, after which the window must equal a full
// repaint.
struct Change {
  const char* name;
  std::vector<std::string> text;
  // Gets the fixture, for sending keys, and the edit to change.
  std::function<void(test::ViewTest&, TX_HANDLE)> act;
  // The whole text afterwards, with paragraphs joined by "\n".
  const char* expected;
};

using Redraw = test::ViewTest;

TEST_F(Redraw, EveryChangeLeavesTheWindowAsAFullRepaintWould) {
  const Change cases[] = {
      {"delete at column 3 of a wrapped word",
       {"aaaaaa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         // Both ends of the selection are given as paragraph, line within the paragraph, and
         // column. Equal ends make a plain cursor, here before the fourth 'a', and the delete must
         // pull the wrapped rest up from the second line.
         zemv_tx_set_sel(h, 0, 0, 3, 0, 0, 3);
         t.key(127, false, 1);
       },
       "aaaaa"},
      {"delete whole wrapped lines",
       {"aaa aaa aaa aaa aaa aaa aaa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         zemv_tx_set_sel(h, 0, 1, 0, 0, 4, 0);
         t.key(127, false, 1);
       },
       "aaa aaa aaa aaa"},
      {"overtype at a wrapped line's end",
       {"aaaaaa", "aaaa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         // The call replaces the whole attribute set, so word wrap has to be named again. The
         // blank then overwrites the fourth 'a', giving "aaa aa".
         zemv_tx_set_attr(h, TX_ATTR_WORD_WRAP | TX_ATTR_OVERTYPE);
         zemv_tx_set_sel(h, 0, 0, 3, 0, 0, 3);
         t.key(' ', false, 1);
       },
       "aaa aa\naaaa"},
      {"remove a paragraph above others",
       {"aaaa", "aaaaaa", "aa", "a"},
       [](test::ViewTest&, TX_HANDLE h) { zemv_tx_rem_par(h, 1); },
       "aaaa\naa\na"},
      {"remove a paragraph with an update pending",
       {"aaaa", "aaaaaa", "aa", "a"},
       [](test::ViewTest&, TX_HANDLE h) {
         ZEM_RECT frame{};
         zemv_tx_get_rect(h, &frame);
         // Leaves a paint outstanding for the old layout, so the removal has to cope with an area
         // that is not yet drawn.
         zemk_dwin_invalidate_rect(zemv_tx_get_win(h), &frame);
         zemv_tx_rem_par(h, 0);
       },
       "aaaaaa\naa\na"},
      {"grow a paragraph above the origin",
       {"aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa", "aaaa"},
       [](test::ViewTest&, TX_HANDLE h) {
         zemv_tx_scroll_vert(h, -3);
         // Paragraph 1 grows from one line to three, and the lines on show must still match a full
         // repaint.
         zemv_tx_append(h, 1, "aaaaaaaa");
       },
       "aaaa\naaaaaaaaaaaa\naaaa\naaaa\naaaa\naaaa\naaaa\naaaa\naaaa\naaaa"},
      {"join two paragraphs",
       {"aaaa", "aaa aaa", "aa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         zemv_tx_set_sel(h, 1, 0, 0, 1, 0, 0);
         t.key(8, false, 1);
       },
       "aaaaaaa aaa\naa"},
      {"split a paragraph",
       {"aaa aaa aaa", "aa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         zemv_tx_set_sel(h, 0, 1, 1, 0, 1, 1);
         t.key(13, false, 1);
       },
       "aaa a\naa aaa\naa"},
      {"type a descender above a line of text",
       {"aa", "aa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         zemv_tx_set_sel(h, 0, 0, 0, 0, 0, 0);
         t.key('g', false, 1);
       },
       "gaa\naa"},
      {"select across lines, then type over the selection",
       {"aaa aaa aaa", "aaaa"},
       [](test::ViewTest& t, TX_HANDLE h) {
         zemv_tx_set_sel(h, 0, 0, 1, 1, 0, 2);
         t.key('b', false, 1);
       },
       "abaa"},
  };
  for (const Change& c : cases) {
    const TX_HANDLE h = four_a_edit(0, 1);
    for (const std::string& p : c.text) ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, p.c_str())) << c.name;
    const test::WindowTools before = test::WindowTools::of(window(1));
    // Shows that the window was right before the change, so a later difference comes from the
    // change itself. The drawing state was saved earlier and so covers this repaint too.
    EXPECT_EQ(difference_from_full_repaint(h, 1), "") << c.name << ", before";
    c.act(*this, h);
    EXPECT_TRUE(test::WindowTools::of(window(1)) == before) << c.name;
    EXPECT_EQ(all_text(h), c.expected) << c.name;
    EXPECT_EQ(difference_from_full_repaint(h, 1), "") << c.name;
    zemv_tx_destroy(h);
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// With a margin one 'a' wide, 5000 letters make 5000 lines, so 13 paragraphs give 65000. Another
// 600 would make 65600, more than the 65535 that 16 bits hold, and both ways of adding text must
// refuse without keeping part of it.
TEST_F(View, TextWhoseLinesTheTotalCannotCountIsRefusedWhole) {
  const TX_HANDLE h = make_edit(TX_ATTR_WORD_WRAP, 0, 1);
  zemv_tx_set_margin(h, width_of("a", h));
  zemv_tx_suspend(h);
  const std::string par(5000, 'a');
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, par.c_str()));
  ASSERT_EQ(zemv_tx_get_num_lines(h), 65000);
  ASSERT_TRUE(log.empty());
  EXPECT_FALSE(zemv_tx_append(h, 3, std::string(600, 'a').c_str()));
  EXPECT_EQ(log.last().id, 0x1260002u);
  EXPECT_FALSE(zemv_tx_add_par(h, 0, std::string(600, 'b').c_str()));
  EXPECT_EQ(zemv_tx_get_num_pars(h), 13);
  EXPECT_EQ(zemv_tx_get_num_lines(h), 65000);
  // Paragraph 3 was the target of the append, and paragraph 0 is where the refused one would have
  // gone in.
  EXPECT_EQ(par_text(3, h), par);
  EXPECT_EQ(par_text(0, h), par);
}

}  // namespace
}  // namespace zem
