// List boxes and drop-down lists in a running dialog: adding, reading and selecting items.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pm/win.h"
#include "tests/support/app_harness.h"
#include "window/records/window_record.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/list.h"
#include "zem/res.h"
#include "zem/slist.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::App;
using Items = std::vector<std::pair<std::string, intptr_t>>;

// WIN_DEF takes its title as a plain char*, which a string literal does not convert to, so the
// empty title is a writable array shared by the dialog and both controls.
char g_empty[] = "";

int32_t ignore(WINDOW, EVENT*) { return 0; }

// A modeless dialog with a multiple-selection list box (id 4) and a drop-down list (id 5).
WINDOW make_dialog() {
  // The vector zeroes all four records, so a field not set below is 0. Rectangles run top, left,
  // bottom, right: the dialog's {20, 20, 140, 220} is 200 wide and 120 high. The W_NONE record
  // ends the array and has to stay last.
  std::vector<WIN_DEF> def(4);
  def[0].wtype = WD_MODELESS;
  def[0].rect = {20, 20, 140, 220};
  def[0].title = g_empty;
  def[0].units = U_SEMICHARS;
  def[1].wtype = WC_LBOX;
  def[1].rect = {10, 10, 70, 190};
  def[1].title = g_empty;
  def[1].units = U_SEMICHARS;
  def[1].u.ctl.ctrl_id = 4;
  def[1].u.ctl.flags = CTL_FLAG_MULTIPLE;
  def[2].wtype = WC_LISTBUTTON;
  def[2].rect = {80, 10, 130, 190};
  def[2].title = g_empty;
  def[2].units = U_SEMICHARS;
  def[2].u.ctl.ctrl_id = 5;
  def[3].wtype = W_NONE;
  return zemk_dlg_create_def(def.data(), EVENT_MASK_ALL, ignore, 0);
}

// Goes from the control id to the platform's window and from there back to the library's WINDOW.
// The tests check the result for null before they rely on it.
WINDOW child(WINDOW dialog, ULONG id) { return pm_obj_from_hwnd(WinWindowFromID(dialog->client, id)); }

// Takes the list and destroys it.
Items items_of(SLIST* list) {
  // Each text is copied into a std::string before the list is destroyed, so the result does not
  // depend on the list's memory. The second half of a pair is the element's refcon, which in the
  // lists read from a control is the item's index.
  Items out;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e)) {
    intptr_t refcon = 0;
    const char* text = zemv_slist_get(list, e, &refcon);
    out.emplace_back(text, refcon);
  }
  zemv_slist_destroy(list);
  return out;
}

// Keeps the order of the texts, as a null element adds at the end. The caller owns the list and
// destroys it.
SLIST* strings(std::initializer_list<const char*> texts) {
  SLIST* list = zemv_slist_create();
  for (const char* t : texts) zemv_slist_add_at_elt(list, nullptr, t, 0);
  return list;
}

TEST(Lists, AllItemsAreReadEmptyTextsIncludedAndTheSelectedOnesInOrder) {
  test::run_app({}, [](App& app) {
    WINDOW dialog = make_dialog();
    WINDOW list = child(dialog, 4);
    ASSERT_NE(list, nullptr);
    for (const char* text : {"alpha", "", "gamma", "delta"})
      ASSERT_TRUE(zemk_list_add(list, LIST_POS_END, text));
    // The empty text at index 1 counts as an item like the others and must not end the reading
    // early.
    EXPECT_EQ(items_of(zemk_list_get_all(list)), (Items{{"alpha", 0}, {"", 1}, {"gamma", 2}, {"delta", 3}}));
    EXPECT_EQ(zemk_list_count_sel(list), 0);
    EXPECT_EQ(zemk_list_get_sel_index(list), -1);
    EXPECT_EQ(items_of(zemk_list_get_sel(list)), Items{});
    // Drops what creating the dialog raised, so that the check for control events at the end sees
    // only what the selection calls cause.
    app.clear_events();
    ASSERT_TRUE(zemk_list_set_sel(list, 1, TRUE));
    ASSERT_TRUE(zemk_list_set_sel(list, 3, TRUE));
    EXPECT_EQ(zemk_list_count_sel(list), 2);
    EXPECT_TRUE(zemk_list_is_sel(list, 1));
    EXPECT_FALSE(zemk_list_is_sel(list, 2));
    EXPECT_EQ(zemk_list_get_sel_index(list), 1);
    // The refcon is the position in the whole list, 1 and 3, not the position among the selected
    // items, 0 and 1.
    EXPECT_EQ(items_of(zemk_list_get_sel(list)), (Items{{"", 1}, {"delta", 3}}));
    // The buffer starts as "x" so that reading "" afterwards proves it was written to.
    char buffer[8] = "x";
    EXPECT_TRUE(zemk_list_get_first_sel(list, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // An item with an empty text gives FALSE, just as an index past the end does, so the result
    // alone does not tell the two apart. zemk_list_get_first_sel, in contrast, gave TRUE for this
    // same item.
    EXPECT_FALSE(zemk_list_get_elt(list, 1, buffer, sizeof buffer));  // an empty text
    EXPECT_TRUE(zemk_list_get_elt(list, 2, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "gamma");
    EXPECT_FALSE(zemk_list_get_elt(list, 4, buffer, sizeof buffer));  // past the end
    // Index -1 stands for all items, here to select the four and then to deselect them.
    ASSERT_TRUE(zemk_list_set_sel(list, -1, TRUE));
    EXPECT_EQ(zemk_list_count_sel(list), 4);
    ASSERT_TRUE(zemk_list_set_sel(list, -1, FALSE));
    EXPECT_EQ(zemk_list_count_sel(list), 0);
    EXPECT_TRUE(app.of(dialog, E_CONTROL).empty());  // the library's own changes raise nothing
    EXPECT_TRUE(app.reports().empty());
  });
}

TEST(Lists, AStringListGoesInInOrderAtAPositionOrAtTheEndAndOneTextIsSortedIn) {
  test::run_app({}, [](App&) {
    WINDOW list = child(make_dialog(), 4);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(zemk_list_add(list, LIST_POS_END, "m"));
    ASSERT_TRUE(zemk_list_add(list, LIST_POS_END, "n"));
    SLIST* both = strings({"b", "a"});
    // Position 1 is where the first new item lands and the others follow it: m, n becomes m, b, a,
    // n. The string list stays the caller's and is destroyed right after the call.
    ASSERT_TRUE(zemk_list_add(list, 1, both));
    zemv_slist_destroy(both);
    SLIST* tail = strings({"z", "c"});
    // For a whole string list LIST_POS_SORTED does not sort: z and c go to the end in their own
    // order. Only a single text is sorted in, as the three fruits below show.
    ASSERT_TRUE(zemk_list_add(list, LIST_POS_SORTED, tail));
    zemv_slist_destroy(tail);
    EXPECT_EQ(items_of(zemk_list_get_all(list)),
              (Items{{"m", 0}, {"b", 1}, {"a", 2}, {"n", 3}, {"z", 4}, {"c", 5}}));
    ASSERT_TRUE(zemk_list_clear(list));
    for (const char* text : {"pear", "apple", "fig"}) ASSERT_TRUE(zemk_list_add(list, LIST_POS_SORTED, text));
    EXPECT_EQ(items_of(zemk_list_get_all(list)), (Items{{"apple", 0}, {"fig", 1}, {"pear", 2}}));
    ASSERT_TRUE(zemk_list_rem(list, 1));
    EXPECT_EQ(zemk_list_count_all(list), 2);
  });
}

TEST(Lists, TheFirstItemOfADropDownListIsSelectedQuietlyAndDeselectingAllEmptiesItsField) {
  test::run_app({}, [](App& app) {
    WINDOW dialog = make_dialog();
    WINDOW drop = child(dialog, 5);
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->type, WC_LISTBUTTON);
    app.clear_events();
    ASSERT_TRUE(zemk_list_add(drop, LIST_POS_END, "first"));
    ASSERT_TRUE(zemk_list_add(drop, LIST_POS_END, "second"));
    // The first item added became the selection, and adding the second did not move it.
    EXPECT_EQ(zemk_list_get_sel_index(drop), 0);
    char field[16] = "";
    WinQueryWindowText(drop->client, sizeof field, field);
    EXPECT_STREQ(field, "first");
    EXPECT_TRUE(app.of(dialog, E_CONTROL).empty());
    // The buffer still holds "first" from the query above, so finding "" after the next one shows
    // that the field itself was emptied.
    ASSERT_TRUE(zemk_list_set_sel(drop, -1, FALSE));
    EXPECT_EQ(zemk_list_get_sel_index(drop), -1);
    WinQueryWindowText(drop->client, sizeof field, field);
    EXPECT_STREQ(field, "");
  });
}

TEST(Lists, QueriesOnWhatIsNoListAndRefusedRemovalsAreReported) {
  test::run_app({}, [](App& app) {
    WINDOW dialog = make_dialog();
    WINDOW list = child(dialog, 4);
    // The dialog is a valid window but no list, so counts and indexes answer -1 and the list query
    // null. The five refused calls leave five report ids, compared in the order of the calls.
    EXPECT_EQ(zemk_list_count_sel(dialog), -1);
    EXPECT_EQ(zemk_list_get_all(dialog), nullptr);
    EXPECT_EQ(zemk_list_get_sel_index(dialog), -1);
    EXPECT_FALSE(zemk_list_is_sel(nullptr, 0));
    EXPECT_FALSE(zemk_list_rem(list, 9));
    EXPECT_EQ(app.reports().ids(),
              (std::vector<uint32_t>{0x347882, 0x347886, 0x347887, 0x347888, 0x1540003}));
  });
}

TEST(Lists, TheUncheckedOperationsRefuseAListThatIsGoneWithoutAReport) {
  test::run_app({}, [](App& app) {
    WINDOW dialog = make_dialog();
    WINDOW list = child(dialog, 4);
    ASSERT_NE(list, nullptr);
    // Only the control is destroyed and its dialog stays. The old WINDOW value is then passed on
    // purpose, and the calls have to recognise it as gone.
    zemk_vobj_destroy(list);
    for (WINDOW gone : {list, static_cast<WINDOW>(nullptr)}) {
      // The answer is -1 because 0 would mean a list that is there but empty.
      EXPECT_EQ(zemk_list_count_all(gone), -1);
      EXPECT_FALSE(zemk_list_add(gone, -1, "text"));
      EXPECT_FALSE(zemk_list_set_sel(gone, 0, TRUE));
      EXPECT_FALSE(zemk_list_rem(gone, 0));
      EXPECT_FALSE(zemk_list_clear(gone));
      EXPECT_FALSE(zemk_list_suspend(gone));
      EXPECT_FALSE(zemk_list_resume(gone));
    }
    EXPECT_TRUE(app.reports().ids().empty());
  });
}

}  // namespace
}  // namespace zem
