// Rectangle operations and the repair of a definition's rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/report.h"
#include "tests/support/reports.h"
#include "zem/rect.h"
#include "zem/res.h"

namespace {

using zem::test::Reports;
using zem::test::SeenReport;

// Braced ZEM_RECT values run top, left, bottom, right, while zemv_rect_set takes left, top, right,
// bottom. Mixing up the two orders still compiles and swaps the axes.
bool same(const ZEM_RECT& a, const ZEM_RECT& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(Rect, EdgesAreExclusiveOnTheRightAndBottom) {
  ZEM_RECT r;
  zemv_rect_set(&r, 10, 20, 30, 50);  // left, top, right, bottom
  EXPECT_TRUE(same(r, {20, 10, 50, 30}));
  EXPECT_EQ(zemv_rect_get_width(&r), 20);
  EXPECT_EQ(zemv_rect_get_height(&r), 30);
  EXPECT_TRUE(zemv_rect_has_point(&r, {20, 10}));
  // Points are written {v, h}. Here h = 30 equals the right edge, and in the next check v = 50
  // equals the bottom edge, so both lie outside; {49, 29} is the last point inside.
  EXPECT_FALSE(zemv_rect_has_point(&r, {20, 30}));
  EXPECT_FALSE(zemv_rect_has_point(&r, {50, 10}));
  EXPECT_TRUE(zemv_rect_has_point(&r, {49, 29}));
  // Right is 10 less than left, yet a negative width does not count as empty. The flat rectangle
  // below does, because its top and bottom are both 3.
  const ZEM_RECT inside_out = {0, 10, 5, 0};
  EXPECT_FALSE(zemv_rect_is_empty(&inside_out));
  const ZEM_RECT flat = {3, 1, 3, 9};
  EXPECT_TRUE(zemv_rect_is_empty(&flat));
}

TEST(Rect, MovingAndResizingKeepTheOtherEdges) {
  ZEM_RECT r = {20, 10, 50, 30};
  // The size of 20 by 30 is kept, so bottom becomes 130 and right 220. The offset that follows
  // takes its horizontal step first: left 200 - 5 = 195, top 100 + 7 = 107.
  zemv_rect_set_pos(&r, {100, 200});
  EXPECT_TRUE(same(r, {100, 200, 130, 220}));
  zemv_rect_offset(&r, -5, 7);
  EXPECT_TRUE(same(r, {107, 195, 137, 215}));
  zemv_rect_set_width(&r, 1);
  zemv_rect_set_height(&r, 2);
  EXPECT_TRUE(same(r, {107, 195, 109, 196}));
  ZEM_POINT p;
  EXPECT_EQ(zemv_rect_get_pos(&r, &p), &p);
  EXPECT_EQ(p.v, 107);
  EXPECT_EQ(p.h, 195);
  zemv_rect_set_empty(&r);
  EXPECT_TRUE(zemv_rect_is_empty(&r));
  // Coordinates are 16 bits wide and wrap round, so 32767 + 1 becomes -32768.
  ZEM_RECT wraps = {0, 32767, 0, 32767};
  zemv_rect_offset(&wraps, 1, 0);
  EXPECT_EQ(wraps.left, -32768);
}

TEST(Rect, IntersectionOfRectanglesThatOnlyTouchIsEmpty) {
  const ZEM_RECT a = {0, 0, 10, 10}, b = {0, 10, 10, 20}, c = {5, 5, 15, 15};
  ZEM_RECT out = {1, 1, 1, 1};
  EXPECT_FALSE(zemv_rect_intersect(&out, &a, &b));
  EXPECT_TRUE(zemv_rect_is_empty(&out));
  // The output may be null when only the answer matters, and it may also be one of the inputs, as
  // in the call below.
  EXPECT_TRUE(zemv_rect_intersect(nullptr, &a, &c));
  ZEM_RECT in_place = a;
  EXPECT_TRUE(zemv_rect_intersect(&in_place, &in_place, &c));
  EXPECT_TRUE(same(in_place, {5, 5, 10, 10}));
}

TEST(Rect, RepairSortsEdgesAndWidensZeroExtents) {
  // Left 20 and right 5 change places, and the equal top and bottom of 10 are widened to 10 and
  // 11.
  ZEM_RECT r = {10, 20, 10, 5};
  zemv_rect_repair(&r);
  EXPECT_TRUE(same(r, {10, 5, 11, 20}));
  const ZEM_RECT src = {9, 9, 1, 9};
  ZEM_RECT dst;
  EXPECT_EQ(zemv_rect_repair_ptr(&src, &dst), &dst);
  EXPECT_TRUE(same(dst, {1, 9, 9, 10}));
}

WIN_DEF item(WIN_TYPE type, ZEM_RECT rect) {
  WIN_DEF d = {};
  d.wtype = type;
  d.rect = rect;
  return d;
}

TEST(Rect, DefinitionRepairSavesWhatItChangesAndPutsItBack) {
  WIN_DEF defs[] = {item(WD_MODAL, {0, 0, 100, 100}), item(WC_PUSHBUTTON, {5, 5, 5, 50}),
                    item(WC_LBOX, {5, 5, 5, 50}),     item(WC_VSCROLL, {0, 9, 40, 9}),
                    item(WC_CHECKBOX, {8, 8, 2, 1}),  item(W_NONE, {0, 0, 0, 0}),
                    item(WC_LBOX, {0, 0, 0, 0})};
  ZEM_RECT saved[3];
  // One slot more than saved has: the list of pointers ends with a null, which needs no saved
  // rectangle.
  ZEM_RECT* where[4];
  Reports probe;
  EXPECT_TRUE(zemv_rect_repair_windef(defs, saved, where, 4));
  const SeenReport repaired{zem::kBadRectFormat, SEV_WARNING, "vrect", 279};
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{repaired, repaired}));
  EXPECT_TRUE(same(defs[1].rect, {5, 5, 5, 50}));  // a flat push button is allowed
  EXPECT_TRUE(same(defs[2].rect, {5, 5, 6, 50}));
  EXPECT_TRUE(same(defs[3].rect, {0, 9, 40, 9}));  // so is a thin vertical scroll bar
  EXPECT_TRUE(same(defs[4].rect, {2, 1, 8, 8}));
  EXPECT_TRUE(same(defs[6].rect, {0, 0, 0, 0}));  // after the end
  EXPECT_EQ(where[0], &defs[2].rect);
  EXPECT_EQ(where[1], &defs[4].rect);
  EXPECT_EQ(where[2], nullptr);
  zemv_rect_restore(saved, where);
  EXPECT_TRUE(same(defs[2].rect, {5, 5, 5, 50}));
  EXPECT_TRUE(same(defs[4].rect, {8, 8, 2, 1}));
}

TEST(Rect, DefinitionRepairWithoutRoomReportsAndStillRepairs) {
  WIN_DEF defs[] = {item(W_DOC, {0, 0, 0, 10}), item(W_NONE, {})};
  // Starts out non-null so that the check below proves the terminator was written. A single slot
  // has room for that null and for no saved rectangle.
  ZEM_RECT* where[1] = {&defs[0].rect};
  Reports probe;
  EXPECT_TRUE(zemv_rect_repair_windef(defs, nullptr, where, 1));
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{{zem::kBadRectFormat, SEV_ERROR, "vrect", 272},
                                                      {zem::kBadRectFormat, SEV_WARNING, "vrect", 279}}));
  EXPECT_TRUE(same(defs[0].rect, {0, 0, 1, 10}));
  EXPECT_EQ(where[0], nullptr);
  WIN_DEF fine[] = {item(W_DOC, {0, 0, 10, 10}), item(W_NONE, {})};
  EXPECT_FALSE(zemv_rect_repair_windef(fine, nullptr, where, 1));
}

}  // namespace
