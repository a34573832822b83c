// Listing families, styles and sizes: the device's, then the standard families and the font-map
// table's additions. The device's families are those of the machine; the table's here are not among
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/fonts/font_fixture.h"
#include "zem/fmap.h"

namespace zem::testing {
namespace {

class FontEnumeration : public FontTest {
 protected:
  void SetUp() override {
    // The base class ends its SetUp by removing the table, so it has to run before the entries are
    // installed. Its TearDown takes them away again.
    FontTest::SetUp();
    // Order and repetition matter here: Times differs from a standard family only in case, one
    // courier entry appears twice, one fits any style, and Gothic has an entry of size zero beside
    // a bold one of size 9.
    install_table({{"Times", 0, 12, exact_desc("Times")},
                   {"courier", 0, 10, exact_desc("Courier")},
                   {"courier", FONT_STYLE_BOLD, 12, exact_desc("Courier")},
                   {"courier", 0, 10, exact_desc("Courier")},
                   {"courier", FONT_STYLE_ANY, 14, exact_desc("Courier")},
                   {"Gothic", 0, 0, exact_desc("Gothic")},
                   {"Gothic", FONT_STYLE_BOLD, 9, exact_desc("Gothic")}});
  }

  static std::vector<std::string> families(int32_t max) {
    // The extra place at the end stays null unless the listing writes more than max names; the
    // check after the loop looks at it. The names themselves belong to the caller and are freed
    // here.
    std::vector<char*> names(max + 1, nullptr);
    const int32_t n = zemv_fmap_get_families(nullptr, names.data(), max);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i) {
      out.push_back(names[i]);
      zemv_mem_free(names[i]);
    }
    EXPECT_EQ(names[max], nullptr);
    return out;
  }
};

TEST_F(FontEnumeration, ListsTheStandardFamiliesThenTheTablesNotListedYet) {
  std::vector<char*> names(400, nullptr);
  // This lists the device's families alone, so the expected list can be built on whatever the
  // machine has. The 400 places must be enough for all of them.
  const int32_t n = fmap_list_families(nullptr, names.data(), static_cast<int32_t>(names.size()));
  ASSERT_GE(n, 2) << "the machine's fonts";
  std::vector<std::string> device(names.begin(), names.begin() + n);
  for (int32_t i = 0; i < n; ++i) zemv_mem_free(names[i]);
  std::vector<std::string> all = device;
  // Five standard families and Gothic make the six extra names. Times and courier are not added
  // again, so Times is taken as already listed under times, without regard to case.
  for (const char* extra : {"system", "fixed", "helvetica", "times", "courier", "Gothic"})
    all.push_back(extra);
  EXPECT_EQ(families(n + 6), all);
  // A smaller limit cuts the list from the end, so the device's names are the ones that stay.
  EXPECT_EQ(families(2), (std::vector<std::string>{device[0], device[1]}));
  EXPECT_EQ(families(0), std::vector<std::string>{});
}

TEST_F(FontEnumeration, ListsEachStyleOfTheTableOnce) {
  uint32_t styles[8];
  // Four of the entries with courier's name carry only three styles, given in the table's order;
  // style 0 appears at its first place alone.
  ASSERT_EQ(zemv_fmap_get_family_styles(nullptr, "courier", styles, 8), 3);
  EXPECT_EQ(std::vector<uint32_t>(styles, styles + 3),
            (std::vector<uint32_t>{0, FONT_STYLE_BOLD, FONT_STYLE_ANY}));
  EXPECT_EQ(zemv_fmap_get_family_styles(nullptr, "courier", styles, 1), 1);
  EXPECT_EQ(zemv_fmap_get_family_styles(nullptr, "Courier", styles, 8), 0) << "names compare exactly here";
  // Only the bold entry has size 12; the entry for any style has size 14 and does not count.
  ASSERT_EQ(zemv_fmap_get_familysize_styles(nullptr, "courier", 12, styles, 8), 1);
  EXPECT_EQ(styles[0], FONT_STYLE_BOLD);
  // The entry of size zero fits 30 and gives style 0, while the bold entry fits nothing but 9.
  ASSERT_EQ(zemv_fmap_get_familysize_styles(nullptr, "Gothic", 30, styles, 8), 1);
  EXPECT_EQ(styles[0], 0u);
}

TEST_F(FontEnumeration, ListsTheTablesSizesOrAnySizeForAnEntryOfSizeZero) {
  // An entry of size zero turns the list into the range from 1 to 128, and Gothic's 9 is not
  // listed beside it. A limit of 1 cuts off the upper end but the family still counts as scalable.
  const struct {
    const char* family;
    const uint32_t* style;
    int32_t max;
    std::vector<int32_t> sizes;
    bool scalable;
  } cases[] = {
      {"courier", nullptr, 8, {10, 12, 14}, false}, {"courier", nullptr, 2, {10, 12}, false},
      {"Gothic", nullptr, 8, {1, 128}, true},       {"Gothic", nullptr, 1, {1}, true},
      {"Times", nullptr, 8, {12}, false},           {"nothing", nullptr, 8, {}, false},
  };
  for (const auto& c : cases) {
    int32_t sizes[8] = {};
    // It starts as TRUE so that the call has to write FALSE itself, even for a family that is not
    // there.
    BOOLEAN scalable = TRUE;
    const int32_t n = zemv_fmap_get_family_sizes(nullptr, c.family, sizes, &scalable, c.max);
    EXPECT_EQ(std::vector<int32_t>(sizes, sizes + n), c.sizes) << c.family << " " << c.max;
    EXPECT_EQ(scalable, c.scalable) << c.family;
  }
  int32_t sizes[8];
  BOOLEAN scalable;
  const int32_t bold =
      zemv_fmap_get_familystyle_sizes(nullptr, "courier", FONT_STYLE_BOLD, sizes, &scalable, 8);
  // The bold entry gives 12 and the one for any style gives 14; the entries of style 0 with size
  // 10 are left out.
  EXPECT_EQ(std::vector<int32_t>(sizes, sizes + bold), (std::vector<int32_t>{12, 14}));
  const int32_t gothic_bold =
      zemv_fmap_get_familystyle_sizes(nullptr, "Gothic", FONT_STYLE_BOLD, sizes, &scalable, 8);
  // Gothic's entry of size zero has style 0, so the bold request sees only size 9 and the result
  // is not scalable.
  EXPECT_EQ(std::vector<int32_t>(sizes, sizes + gothic_bold), (std::vector<int32_t>{9}));
  EXPECT_FALSE(scalable);
}

}  // namespace
}  // namespace zem::testing
