// Scrolling: the origin stays within the text and the margin, the pixels follow it, the caret is
// followed, and suspension holds back drawing and the scroll callback until the resume.
#include <string>
#include <vector>

#include "view_fixture.h"

namespace zem {
namespace {

std::vector<int16_t> g_reports;

void record(TX_HANDLE, int16_t first, int16_t total, int16_t h) {
  g_reports.insert(g_reports.end(), {first, total, h});
}

class Scrolling : public test::ViewTest {
 protected:
  uint16_t first_line(TX_HANDLE h = -1) {
    uint16_t first = 0;
    zemv_tx_get_origin(h < 0 ? handle : h, nullptr, nullptr, &first, nullptr);
    return first;
  }
  uint16_t h_origin(TX_HANDLE h) {
    uint16_t value = 0;
    zemv_tx_get_origin(h, nullptr, nullptr, nullptr, &value);
    return value;
  }
  void add_lines(int n, TX_HANDLE h = -1) {
    std::vector<std::string> pars;
    for (int i = 0; i < n; ++i) pars.push_back("line " + std::to_string(i));
    add(pars, h);
  }
};

TEST_F(Scrolling, TheOriginStaysBetweenTheStartAndTheLastFullView) {
  add_lines(30);
  const int visible = txm_visible_lines(Locked(handle).e);
  zemv_tx_scroll_vert(handle, 1);
  EXPECT_EQ(first_line(), 0);
  zemv_tx_scroll_vert(handle, -5);
  EXPECT_EQ(first_line(), 5);
  zemv_tx_scroll_vert(handle, -1000);
  EXPECT_EQ(first_line(), 30 - visible);
  zemv_tx_scroll_vert(handle, 2);
  EXPECT_EQ(first_line(), 28 - visible);
  EXPECT_EQ(difference_from_full_repaint(), "");
  // A text shorter than the view does not move.
  const TX_HANDLE short_text = make_edit(0, 0, 1);
  add_lines(2, short_text);
  zemv_tx_scroll_vert(short_text, -3);
  EXPECT_EQ(first_line(short_text), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Scrolling, NewParagraphsAtTheTopOfTheViewShowThere) {
  // The first paragraph of an empty edit, wrapped into several lines, is shown from its first line.
  const TX_HANDLE h = four_a_edit(0, 1);
  ASSERT_TRUE(zemv_tx_add_par(h, 0xFFFF, "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa"));
  ASSERT_EQ(zemv_tx_get_num_lines(h), 10);
  EXPECT_EQ(first_line(h), 0);
  // One inserted before the first visible line shows at the top.
  ASSERT_TRUE(zemv_tx_add_par(h, 0, "a"));
  uint16_t par = 9, line = 9;
  zemv_tx_get_origin(h, &par, &line, nullptr, nullptr);
  EXPECT_EQ(par, 0);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(difference_from_full_repaint(h, 1), "");
  // Below the top of the view the origin follows its text.
  zemv_tx_scroll_vert(h, -1);
  ASSERT_TRUE(zemv_tx_add_par(h, 0, "b"));
  zemv_tx_get_origin(h, &par, &line, nullptr, nullptr);
  EXPECT_EQ(par, 2);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(difference_from_full_repaint(h, 1), "");
  EXPECT_TRUE(log.empty());
}

TEST_F(Scrolling, PixelAmountsRoundToWholeLines) {
  add_lines(30);
  Locked e(handle);
  EXPECT_EQ(txv_scroll_pixels_v(e.e, -1), -e->line_height);
  EXPECT_EQ(txv_scroll_pixels_v(e.e, 1), e->line_height);
  EXPECT_EQ(txv_scroll_pixels_v(e.e, 0), 0);
}

TEST_F(Scrolling, SidewaysOnlyAsFarAsTheMarginAllows) {
  const TX_HANDLE fits = make_edit(TX_ATTR_WORD_WRAP, 0, 1, 0, ZEM_RECT{0, 0, 50, 100});
  add({std::string(50, 'a')}, fits);
  zemv_tx_scroll_hor(fits, -40);
  EXPECT_EQ(h_origin(fits), 0);
  zemv_tx_destroy(fits);
  const TX_HANDLE wide = make_edit(TX_ATTR_WORD_WRAP, 0, 1, 0, ZEM_RECT{0, 0, 50, 100}, 300);
  add({std::string(80, 'a')}, wide);
  zemv_tx_scroll_hor(wide, -500);
  EXPECT_EQ(h_origin(wide), 200);
  zemv_tx_scroll_hor(wide, 50);
  EXPECT_EQ(h_origin(wide), 150);
  EXPECT_EQ(difference_from_full_repaint(wide, 1), "");
}

TEST_F(Scrolling, TypingPastTheRightEdgeFollowsTheCaretOnlyWhenAsked) {
  const TX_HANDLE follows = make_edit(TX_ATTR_FOLLOW_H, 0, 1, 0, ZEM_RECT{0, 0, 50, 100});
  type(std::string(60, 'x'), 1);
  EXPECT_GT(h_origin(follows), 0);
  EXPECT_EQ(difference_from_full_repaint(follows, 1), "");
  zemv_tx_destroy(follows);
  const TX_HANDLE stays = make_edit(0, 0, 1, 0, ZEM_RECT{0, 0, 50, 100});
  type(std::string(60, 'x'), 1);
  EXPECT_EQ(h_origin(stays), 0);
}

TEST_F(Scrolling, SuspensionHoldsBackTheCallbackUntilTheResume) {
  g_reports.clear();
  zemv_tx_set_scroll_callback(handle, record);
  zemv_tx_suspend(handle);
  add_lines(20);
  EXPECT_TRUE(g_reports.empty());
  zemv_tx_resume(handle);
  EXPECT_EQ(g_reports, (std::vector<int16_t>{0, 20, 0}));
  g_reports.clear();
  zemv_tx_scroll_vert(handle, -2);
  EXPECT_EQ(g_reports, (std::vector<int16_t>{2, -1, -1}));
  g_reports.clear();
  // Lines that come above the origin move the first visible line, and that is reported too.
  zemv_tx_add_par(handle, 0, "new first");
  EXPECT_EQ(first_line(), 3);
  int16_t first = -1, total = -1;
  for (size_t i = 0; i + 2 < g_reports.size(); i += 3) {
    if (g_reports[i] != -1) first = g_reports[i];
    if (g_reports[i + 1] != -1) total = g_reports[i + 1];
  }
  EXPECT_EQ(first, 3);
  EXPECT_EQ(total, 21);
  EXPECT_EQ(difference_from_full_repaint(), "");
}

TEST_F(Scrolling, ReLayoutEndsASuspensionAndPutsEverythingAtTheStart) {
  const TX_HANDLE h = make_edit(TX_ATTR_WORD_WRAP, 0, 1);
  add_lines(30, h);
  zemv_tx_scroll_vert(h, -4);
  zemv_tx_set_sel(h, 5, 0, 1, 5, 0, 1);
  zemv_tx_suspend(h);
  zemv_tx_set_margin(h, 60);
  EXPECT_EQ(Locked(h)->state & TX_STATE_SUSPENDED, 0);
  EXPECT_EQ(first_line(h), 0);
  EXPECT_EQ(Locked(h)->sel_active.par, 0);
  EXPECT_EQ(difference_from_full_repaint(h, 1), "");
}

}  // namespace
}  // namespace zem
