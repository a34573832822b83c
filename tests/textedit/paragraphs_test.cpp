// The paragraph model: blocks, the array, line access, the 16-bit limits, and the positions that
// follow the text when paragraphs come and go.
#include <functional>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "textedit/editing.h"
#include "textedit/positions.h"

namespace zem {
namespace {

using test::EditTest;

// Exercises paragraph storage through the calls on a handle and through the txm_ functions on a
// locked record. It checks the blocks, the paragraph array, reading by line, and the sizes at
// which a change is refused; for a refused change it looks at the result and also at whether the
// old text survived. Further down, tables of cases move the selection, the drawn highlight and the
// first shown paragraph through insertions, removals, joins and splits. Where a test needs a state
// that is awkward to reach by calls, it writes the record's fields directly while holding
// `Locked`.
constexpr uint32_t kSizeTooBigId = 0x1260002;
constexpr uint32_t kWrongStateId = 0x640000;

using Paragraphs = EditTest;

TEST_F(Paragraphs, NewBlockHoldsItsTextAndRoomForFourLineStarts) {
  ZEM_GMEM empty = txm_create_block("", 0);
  ASSERT_NE(empty, nullptr);
  const ParBlock b = par_block(empty);
  EXPECT_EQ(b.header(), 0x1F21);
  EXPECT_EQ(b.length(), 0);
  EXPECT_EQ(b.capacity(), 18);
  EXPECT_EQ(zemv_gmem_get_size(empty), 24);
  txm_free_block(empty);

  const std::string largest(kMaxParText, 'a');
  // The largest text is accepted without a report; one character more, below, gives a null block
  // and an error.
  ZEM_GMEM big = txm_create_block(largest.c_str(), kMaxParText);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(par_block(big).length(), kMaxParText);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(par_block(big).text()), kMaxParText), largest);
  txm_free_block(big);
  EXPECT_TRUE(log.empty());

  const std::string too_big(kMaxParText + 1, 'a');
  EXPECT_EQ(txm_create_block(too_big.c_str(), kMaxParText + 1), nullptr);
  EXPECT_EQ(log.last().id, kSizeTooBigId);
  EXPECT_EQ(log.last().severity, SEV_ERROR);
}

TEST_F(Paragraphs, ArrayStartsWithOneEntryAndGrowsByATenthAtLeastTen) {
  static_assert(sizeof(TX_PAR) == 16, "an entry holds a 16-bit count and an 8-byte handle");
  ASSERT_TRUE(zemv_tx_add_par(handle, 0, "first"));
  ZEM_GMEM pars = Locked(handle)->pars;
  EXPECT_EQ(zemv_gmem_get_size(pars), static_cast<int32_t>(sizeof(TX_PAR)));
  ASSERT_TRUE(zemv_tx_add_par(handle, 0xFFFF, "second"));
  // Two entries are needed now, and a tenth of so few is less than the least growth of ten, so the
  // array gets 2 + 10 = 12.
  EXPECT_EQ(zemv_gmem_get_size(Locked(handle)->pars), static_cast<int32_t>(12 * sizeof(TX_PAR)));
  EXPECT_EQ(all_text(), "first\nsecond");
  EXPECT_TRUE(log.empty());
}

TEST_F(Paragraphs, EditWhoseLastParagraphWasRemovedHasNone) {
  ASSERT_TRUE(zemv_tx_add_par(handle, 0, "only"));
  ASSERT_TRUE(zemv_tx_rem_par(handle, 0));
  EXPECT_EQ(zemv_tx_get_num_pars(handle), 0);
  EXPECT_EQ(zemv_tx_get_num_lines(handle), 0);
  // 99 marks the variable: without paragraphs the reads return null and never write the length.
  uint16_t length = 99;
  EXPECT_EQ(zemv_tx_get_line(handle, 0, TX_LINE_OPEN, 0, &length), nullptr);
  EXPECT_EQ(zemv_tx_get_line(handle, 0, TX_LINE_READ, 0, &length), nullptr);
  EXPECT_EQ(length, 99);
  EXPECT_EQ(zemv_tx_get_num_chars(handle, 0, 0), 0);
  EXPECT_EQ(zemv_tx_get_num_par_lines(handle, 0), 0);
  EXPECT_FALSE(zemv_tx_append(handle, 0, "more"));
  EXPECT_FALSE(zemv_tx_set_par(handle, 0, "more"));
  // Reading, appending and replacing fail silently on an edit without paragraphs; removing from
  // it, next, is reported.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(zemv_tx_rem_par(handle, 0));
  EXPECT_EQ(log.last().id, kSizeTooBigId);
  ASSERT_TRUE(zemv_tx_add_par(handle, 0xFFFF, "again"));
  EXPECT_EQ(all_text(), "again");
  EXPECT_EQ(zemv_tx_get_num_lines(handle), 1);
}

TEST_F(Paragraphs, LineAccessGivesEachWrappedLine) {
  add({"hello world foo"});
  {
    // Lay the paragraph out in three lines, as a wrap at the blanks would.
    Locked e(handle);
    ZEM_GMEM* block = &e->pars_ptr[0].block;
    ASSERT_TRUE(txm_set_line_start(e.e, 0, block, 1, 6));
    ASSERT_TRUE(txm_set_line_start(e.e, 0, block, 2, 12));
    // The line table was filled by hand, so the paragraph's line count and the edit's total have
    // to be raised with it; the reads below go by these counts.
    e->pars_ptr[0].lines = 3;
    e->total_lines = 3;
  }
  zemv_tx_get_line(handle, 0, TX_LINE_OPEN, 0, nullptr);
  const char* expected[] = {"hello ", "world ", "foo"};
  for (uint16_t line = 0; line < 3; ++line) {
    uint16_t length = 0;
    const char* text = zemv_tx_get_line(handle, 0, TX_LINE_READ, line, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, length), expected[line]);
    EXPECT_EQ(zemv_tx_get_num_chars(handle, 0, line), length);
  }
  EXPECT_EQ(zemv_tx_get_num_chars(handle, 0, 9), 3);  // a line past the last counts as the last
  EXPECT_TRUE(log.empty());

  uint16_t length = 77;
  EXPECT_EQ(zemv_tx_get_line(handle, 0, TX_LINE_READ, 3, &length), nullptr);
  // The two failures differ: a line past the last sets the length to 0, while a paragraph past the
  // last, below, leaves it at 77.
  EXPECT_EQ(length, 0);
  EXPECT_EQ(log.last().id, kSizeTooBigId);
  length = 77;
  EXPECT_EQ(zemv_tx_get_line(handle, 1, TX_LINE_READ, 0, &length), nullptr);
  EXPECT_EQ(length, 77);
  EXPECT_EQ(log.last().id, kSizeTooBigId);
  zemv_tx_get_line(handle, 0, TX_LINE_CLOSE, 0, nullptr);

  // Growing the block keeps the line table at its end.
  ASSERT_TRUE(zemv_tx_get_num_pars(handle) == 1);
  {
    Locked e(handle);
    ZEM_GMEM* block = &e->pars_ptr[0].block;
    // The line table sits behind the text, so growing has to move it to the new end. Lost entries
    // would show as starts other than 6 and 12.
    ASSERT_TRUE(txm_grow_block(e.e, 0, block, 100));
    EXPECT_EQ(txm_line_start(e.e, 0, 1), 6u);
    EXPECT_EQ(txm_line_start(e.e, 0, 2), 12u);
  }
  EXPECT_EQ(par_text(0), "hello world foo");
}

TEST_F(Paragraphs, OpenParagraphOutlivesTheLibrarysOwnReadingAndChanges) {
  add({"zero", "one"});
  zemv_tx_get_line(handle, 1, TX_LINE_OPEN, 0, nullptr);
  // The library reads and changes other paragraphs, and grows the open one.
  EXPECT_EQ(zemv_tx_get_num_chars(handle, 0, 0), 4);
  ASSERT_TRUE(zemv_tx_set_par(handle, 0, "nought"));
  // 500 more characters outgrow the block that is open for reading, so the open block has to
  // follow the paragraph's current one.
  const std::string longer(500, 'x');
  ASSERT_TRUE(zemv_tx_append(handle, 1, longer.c_str()));
  EXPECT_EQ(tx_globals()->line_block, Locked(handle)->pars_ptr[1].block);
  uint16_t length = 0;
  const char* text = zemv_tx_get_line(handle, 1, TX_LINE_READ, 0, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, length), "one" + longer);
  // Removing the open paragraph closes nothing that could be read through afterwards.
  ASSERT_TRUE(zemv_tx_rem_par(handle, 1));
  // The globals must not keep the block of a removed paragraph. Reading paragraph 0 still works
  // without a new open; after the close below, the same read returns null and is reported.
  EXPECT_EQ(tx_globals()->line_block, nullptr);
  text = zemv_tx_get_line(handle, 0, TX_LINE_READ, 0, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, length), "nought");
  zemv_tx_get_line(handle, 0, TX_LINE_CLOSE, 0, nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(zemv_tx_get_line(handle, 0, TX_LINE_READ, 0, &length), nullptr);
  EXPECT_EQ(log.last().id, 0x34FA83u);  // read without an open paragraph
}

TEST_F(Paragraphs, ParagraphCountStopsAtWhatSixteenBitsHold) {
  // ASSERT stops at the first failure, so a broken limit does not produce thousands of messages.
  for (int i = 0; i < kMaxPars; ++i) ASSERT_TRUE(zemv_tx_add_par(handle, 0xFFFF, "")) << i;
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(zemv_tx_add_par(handle, 0xFFFF, "one too many"));
  EXPECT_EQ(log.last().id, kSizeTooBigId);
  EXPECT_EQ(zemv_tx_get_num_pars(handle), kMaxPars);
  EXPECT_EQ(zemv_tx_get_num_lines(handle), kMaxPars);
  Locked e(handle);
  // Splitting would add a paragraph too, so it meets the same limit. The position is at the start
  // of the last paragraph.
  TX_POS at_end{static_cast<uint16_t>(kMaxPars - 1), 0, 0, 0};
  ZEM_GMEM block = e->pars_ptr[kMaxPars - 1].block;
  EXPECT_FALSE(txm_split(e.e, &at_end, &block));
  EXPECT_EQ(e->par_count, kMaxPars);
}

// One case: a paragraph of `before` characters gets `added` more appended, which must fail with
// the id in `report`.
struct TooMuchText {
  const char* name;
  size_t before;
  size_t added;
  uint32_t report;
};

TEST_F(Paragraphs, TextBeyondTheBlockLimitsIsRefusedAndTheOldTextKept) {
  // 65000 + 600 = 65600 passes 65535, the largest 16-bit length. 32000 + 1000 = 33000 fits that
  // but passes 32767, the limit for growing an existing block, and is reported under another id.
  const TooMuchText cases[] = {
      {"past the 16-bit length", 65000, 600, kSizeTooBigId},
      {"growth to 32767 bytes", 32000, 1000, kWrongStateId},
  };
  for (const TooMuchText& c : cases) {
    const std::string before(c.before, 'b');
    // In the first round there is no paragraph to replace, so set fails and add makes one; in the
    // second round set replaces the text.
    ASSERT_TRUE(zemv_tx_set_par(handle, 0, before.c_str()) || zemv_tx_add_par(handle, 0, before.c_str()));
    const std::string added(c.added, 'a');
    EXPECT_FALSE(zemv_tx_append(handle, 0, added.c_str())) << c.name;
    EXPECT_EQ(log.last().id, c.report) << c.name;
    EXPECT_EQ(par_text(0), before) << c.name;
  }
  // Replacing keeps the old text when the new one cannot be had, and takes a long one whole.
  const std::string huge(70000, 'h');
  EXPECT_FALSE(zemv_tx_set_par(handle, 0, huge.c_str()));
  EXPECT_EQ(log.last().id, kSizeTooBigId);
  EXPECT_EQ(par_text(0), std::string(32000, 'b'));
  // 40000 characters are beyond what a block can grow to, but replacing does not grow the old
  // block, so they are accepted.
  const std::string long_text(40000, 'l');
  EXPECT_TRUE(zemv_tx_set_par(handle, 0, long_text.c_str()));
  EXPECT_EQ(par_text(0), long_text);
  EXPECT_EQ(zemv_tx_get_num_pars(handle), 1);
}

TEST_F(Paragraphs, SplitWithALongTailWorks) {
  const std::string tail(20000, 't');
  add({"h" + tail});
  Locked e(handle);
  // Column 1 leaves just "h" in front and sends 20000 characters to the new paragraph.
  TX_POS caret{0, 0, 1, 0};
  ZEM_GMEM block = e->pars_ptr[0].block;
  ASSERT_TRUE(txm_split(e.e, &caret, &block));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e->par_count, 2);
  EXPECT_EQ(e->total_lines, 2);
  EXPECT_EQ(txm_par_length(e.e, 0), 1);
  EXPECT_EQ(txm_par_length(e.e, 1), 20000);
  // The split also moves the selection to the start of the new paragraph.
  EXPECT_EQ(e->sel_anchor.par, 1);
  EXPECT_EQ(e->sel_anchor.col, 0);
}

TEST_F(Paragraphs, RefusedSplitLosesNoText) {
  const TX_HANDLE single = make_edit(TX_ATTR_SINGLE_PAR);
  ASSERT_TRUE(zemv_tx_add_par(single, 0, "one paragraph"));
  EXPECT_FALSE(zemv_tx_add_par(single, 0xFFFF, "two"));
  Locked e(single);
  // Start, middle and end of the 13 characters. The refusal must come before the tail is cut off,
  // or the text would be shorter for the first two.
  for (uint16_t col : {uint16_t{0}, uint16_t{3}, uint16_t{13}}) {
    TX_POS caret{0, 0, col, 0};
    ZEM_GMEM block = e->pars_ptr[0].block;
    EXPECT_FALSE(txm_split(e.e, &caret, &block)) << col;
    EXPECT_EQ(e->par_count, 1);
    EXPECT_EQ(e->total_lines, 1);
    const LineText t = txm_line_text(e.e, 0, 0);
    EXPECT_EQ(std::string(t.text, t.length), "one paragraph") << col;
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(Paragraphs, RefusedJoinLosesNoText) {
  const std::string a(20000, 'a');
  const std::string b(20000, 'b');
  add({a, b});
  {
    Locked e(handle);
    // The range runs from the end of the first paragraph to the start of the second, so it holds
    // only the break. The joined text would have 40000 characters, more than a block can grow to.
    EXPECT_FALSE(txm_join_delete(e.e, 0, 0, 20000, 1, 0, 0));
  }
  EXPECT_EQ(log.last().id, kWrongStateId);
  EXPECT_EQ(all_text(), a + "\n" + b);
  EXPECT_EQ(zemv_tx_get_num_lines(handle), 2);
}

// Positions as (par, col) of a one-line paragraph.
struct Place {
  uint16_t par;
  uint16_t col;
};

// One case: `change` is applied to four known paragraphs, and the other fields say what text,
// selection, origin and highlight must come out. The highlight's start is expected where the
// anchor is, so only its end has a field. Rows that leave out the last field expect the highlight
// to be kept.
struct Renumbering {
  const char* name;
  std::function<bool(TX_EDIT*)> change;
  const char* text;
  Place anchor;
  Place active;
  uint16_t origin;
  Place hl_end;  // the highlight follows the text; only the selection is set by the change itself
  bool highlight_removed = false;  // the change takes the drawn highlight away first
};

TEST_F(Paragraphs, SelectionHighlightAndOriginFollowTheirText) {
  // Every row starts with the anchor at (2, 1), the active end at (3, 2) and the origin at 2.
  // Removing paragraph 2 puts the anchor at the start of the one that takes its place; removing
  // the last puts the active end behind "two". In "join across" the cut ends at (3, 1), so a
  // highlight end at (3, 2) is one character past it and becomes (1, 2).
  const Renumbering cases[] = {
      {"insert before",
       [](TX_EDIT* e) { return txm_add_par(e, 0, "new"); },
       "new\nzero\none\ntwo\nthree",
       {3, 1},
       {4, 2},
       3,
       {4, 2}},
      {"insert after",
       [](TX_EDIT* e) { return txm_add_par(e, 0xFFFF, "new"); },
       "zero\none\ntwo\nthree\nnew",
       {2, 1},
       {3, 2},
       2,
       {3, 2}},
      {"remove before",
       [](TX_EDIT* e) { return txm_rem_par(e, 0); },
       "one\ntwo\nthree",
       {1, 1},
       {2, 2},
       1,
       {2, 2},
       true},
      {"remove the anchor's",
       [](TX_EDIT* e) { return txm_rem_par(e, 2); },
       "zero\none\nthree",
       {2, 0},
       {2, 2},
       2,
       {2, 2},
       true},
      {"remove the last",
       [](TX_EDIT* e) { return txm_rem_par(e, 3); },
       "zero\none\ntwo",
       {2, 1},
       {2, 3},
       2,
       {2, 3},
       true},
      {"join across",
       [](TX_EDIT* e) { return txm_join_delete(e, 1, 0, 1, 3, 0, 1); },
       "zero\nohree",
       {1, 1},
       {1, 1},
       1,
       {1, 2}},
      {"split before",
       [](TX_EDIT* e) {
         // The anchor stands exactly where "two" is split. It goes with the tail to (3, 0), while
         // the origin stays on the paragraph that keeps the "t".
         TX_POS at{2, 0, 1, 0};
         return txm_split(e, &at, &e->pars_ptr[2].block);
       },
       "zero\none\nt\nwo\nthree",
       {3, 0},
       {4, 2},
       2,
       {4, 2}},
      {"delete in the anchor's",
       [](TX_EDIT* e) { return txm_delete_in_par(e, 2, 0, 0, 0xFFFF, 0); },
       "zero\none\n\nthree",
       {2, 0},
       {2, 0},
       2,
       {3, 2}},
  };
  for (const Renumbering& c : cases) {
    // Earlier rows leave a different number of paragraphs, so each row rebuilds the four.
    zemv_tx_clear(handle);
    add({"zero", "one", "two", "three"});
    {
      Locked e(handle);
      // The positions are written straight into the record, so `change` is the only call that can
      // have moved them.
      e->sel_anchor = e->hl_start = TX_POS{2, 0, 1, 0};
      e->sel_active = e->hl_end = TX_POS{3, 0, 2, 0};
      e->org_par = 2;
      ASSERT_TRUE(c.change(e.e)) << c.name;
      EXPECT_EQ(e->sel_anchor.par, c.anchor.par) << c.name;
      EXPECT_EQ(e->sel_anchor.col, c.anchor.col) << c.name;
      EXPECT_EQ(e->sel_active.par, c.active.par) << c.name;
      EXPECT_EQ(e->sel_active.col, c.active.col) << c.name;
      EXPECT_EQ(e->org_par, c.origin) << c.name;
      EXPECT_EQ(e->org_line, 0) << c.name;
      if (c.highlight_removed) {
        // A highlight that was taken away is an empty range; where it stands does not matter.
        EXPECT_EQ(txm_pos_compare(e->hl_start, e->hl_end), 0) << c.name;
      } else {
        EXPECT_EQ(e->hl_start.par, c.anchor.par) << c.name;
        EXPECT_EQ(e->hl_start.col, c.anchor.col) << c.name;
        EXPECT_EQ(e->hl_end.par, c.hl_end.par) << c.name;
        EXPECT_EQ(e->hl_end.col, c.hl_end.col) << c.name;
      }
    }
    EXPECT_EQ(all_text(), c.text) << c.name;
  }
  EXPECT_TRUE(log.empty());
}

// One call of the callback. -1 in a number means that this value did not change.
struct ScrollReport {
  TX_HANDLE edit;
  int16_t first, total, h;
};
// The callback is a plain function without a data argument, so the reports are kept outside the
// test, which has to clear them first.
std::vector<ScrollReport> scroll_reports;

void record_scroll(TX_HANDLE edit, int16_t first, int16_t total, int16_t h) {
  scroll_reports.push_back({edit, first, total, h});
}

TEST_F(Paragraphs, ChangedCountsReachTheScrollCallback) {
  scroll_reports.clear();
  zemv_tx_set_scroll_callback(handle, record_scroll);
  EXPECT_TRUE(scroll_reports.empty());  // nothing is reported at once
  add({"zero", "one", "two"});
  {
    Locked e(handle);
    e->org_par = 2;
  }
  ASSERT_TRUE(zemv_tx_rem_par(handle, 0));
  // Three adds report the totals 1, 2 and 3. The removal reports twice, first the new total and
  // then the new first line.
  ASSERT_EQ(scroll_reports.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scroll_reports[i].edit, handle);
    EXPECT_EQ(scroll_reports[i].total, i + 1);
    EXPECT_EQ(scroll_reports[i].first, -1);
    EXPECT_EQ(scroll_reports[i].h, -1);
  }
  EXPECT_EQ(scroll_reports[3].total, 2);
  EXPECT_EQ(scroll_reports[4].first, 1);  // the origin followed its paragraph
  EXPECT_EQ(scroll_reports[4].total, -1);
  zemv_tx_set_scroll_callback(handle, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(Paragraphs, ClearPutsEveryPositionAtTheStart) {
  add({"zero", "one"});
  {
    Locked e(handle);
    // Selection, highlight end and origin all point into paragraph 1, which the clear removes.
    e->sel_anchor = e->sel_active = e->hl_end = TX_POS{1, 0, 2, 6};
    e->org_par = 1;
  }
  ASSERT_TRUE(zemv_tx_clear(handle));
  uint16_t v[6];
  zemv_tx_get_sel(handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  for (uint16_t x : v) EXPECT_EQ(x, 0);
  // 9 is a value the call has to overwrite, so a result of 0 was really written.
  uint16_t par = 9, first = 9;
  zemv_tx_get_origin(handle, &par, nullptr, &first, nullptr);
  EXPECT_EQ(par, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(zemv_tx_get_num_pars(handle), 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zem
