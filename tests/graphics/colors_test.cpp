/*
 * Tests the lookup of colour names and the searches that match a colour to a table. Names go
 * through lookup(), which shows whether the outputs were touched, and are compared both with fixed
 * values and with the X11 colour database. The table tests cover direct searches, index maps from
 * one table to another, and inverse maps that are acquired, asked and released. Maps are cached
 * per thread, so the last tests count references and compare map addresses between threads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "graphics/colors/colors.h"
#include "support/reports.h"

namespace {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << c.red << ", " << c.green << ", " << c.blue;
}

bool lookup(const char* name, Rgb* out) {
  // -1 is no colour component, so it shows when color_name_lookup leaves the outputs alone. *out
  // is filled in either case.
  int16_t r = -1, g = -1, b = -1;
  const BOOLEAN found = color_name_lookup(name, &r, &g, &b);
  *out = {r, g, b};
  return found;
}

// Spaces, tabs, newlines and case do not count. A number after gray or grey is a percentage,
// rounded down: 50 gives 127 and 5 gives 12. It is capped at 255 even when the digits overflow 32
// bits, and what follows the digits is ignored.
TEST(ColorNames, NamesAndGreyPercentages) {
  struct Case {
    const char* name;
    Rgb want;
  } cases[] = {
      {" Alice Blue", {240, 248, 255}},
      {"NAVY", {0, 0, 128}},
      {"gray50", {127, 127, 127}},
      {"Grey 50", {127, 127, 127}},
      {"gray5x", {12, 12, 12}},
      {"gray", {190, 190, 190}},
      {"grey", {190, 190, 190}},
      {"grey100", {255, 255, 255}},
      {"gray0", {0, 0, 0}},
      {"gray250", {255, 255, 255}},
      {"gray99999999999", {255, 255, 255}},
      {"snow2", {255, 250, 250}},
      {"violetred4", {139, 34, 8}},
      {"dark\tgoldenrod\n1", {255, 185, 15}},
  };
  for (const Case& c : cases) {
    Rgb got;
    EXPECT_TRUE(lookup(c.name, &got)) << c.name;
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(ColorNames, UnknownAndOverlongNamesAreNotFound) {
  const std::string overlong = "a" + std::string(80, 'b');
  // "grayish" has no digit after gray, so unlike "gray5x" it is not taken for a percentage.
  for (const char* name : {"grayish", "nosuchcolour", "none", overlong.c_str()}) {
    Rgb got;
    zem::test::Reports log;
    EXPECT_FALSE(lookup(name, &got)) << name;
    EXPECT_EQ(got, (Rgb{-1, -1, -1})) << "the outputs are left alone";
    EXPECT_TRUE(log.empty());
  }
}

TEST(ColorNames, AnEmptyNameIsWhiteWithAWarning) {
  zem::test::Reports log;
  Rgb got;
  EXPECT_TRUE(lookup(" \t\n ", &got));
  EXPECT_EQ(got, (Rgb{255, 255, 255}));
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.last().id, 0x537922u);
  EXPECT_EQ(log.last().severity, SEV_WARNING);
  EXPECT_EQ(log.last().unit, "vcnames");
  EXPECT_EQ(log.last().line, 596);
}

// Every name of the colour database that the table holds gives the database's colour.
TEST(ColorNames, AgreeWithTheColourDatabase) {
  std::ifstream in("/usr/share/X11/rgb.txt");
  // A successful open clears the error state left by the first attempt, so the check below covers
  // both paths.
  if (!in) in.open("/etc/X11/rgb.txt");
  ASSERT_TRUE(in) << "rgb.txt (package x11-common) is not installed";
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Rgb want;
    std::string name, word;
    // Lines that do not start with three numbers, such as comments, are passed over.
    if (!(fields >> want.red >> want.green >> want.blue)) continue;
    while (fields >> word) name += word;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The fixed cases above expect their own values for these names, and grey numbers are worked
    // out as percentages.
    if (name == "snow2" || name == "violetred4" || name.rfind("gray", 0) == 0 || name.rfind("grey", 0) == 0) {
      continue;
    }
    Rgb got;
    if (!lookup(name.c_str(), &got)) continue;
    EXPECT_EQ(got, want) << name;
    ++checked;
  }
  // Names missing from the table are skipped, so without this floor the test would pass with
  // nothing compared.
  EXPECT_GE(checked, 400);
}

TEST(ColorTables, NearestSearchesBreakTiesOppositeWays) {
  const ZEM_COLOR table[] = {0x000000, 0x101010, 0x101010};
  // 0x08 is 8 away from both 0x00 and 0x10. The plain search keeps the first of equals, the packed
  // one the last, which is index 2 of the two 0x101010 entries.
  EXPECT_EQ(color_nearest_index(0x080808, table, 3), 0);
  PACKED_COLOR packed[3];
  for (int i = 0; i < 3; ++i) packed[i] = {uint8_t(table[i]), uint8_t(table[i]), uint8_t(table[i]), 1};
  EXPECT_EQ(ctable_nearest_packed(0x080808, packed, 3), 2);

  const ZEM_COLOR unused[] = {COLOR_UNUSED | 0x080808, COLOR_UNUSED};
  EXPECT_EQ(color_nearest_index(0x080808, unused, 2), 0);
  const PACKED_COLOR none[] = {{8, 8, 8, 0}, {0, 0, 0, 0}};
  EXPECT_EQ(ctable_nearest_packed(0x080808, none, 2), 0);
  // Entry 0 matches exactly but is marked unused, so the answer is black at index 2.
  const ZEM_COLOR skip[] = {COLOR_UNUSED | 0x080808, 0xFFFFFF, 0x000000};
  EXPECT_EQ(color_nearest_index(0x080808, skip, 3), 2);
}

TEST(ColorTables, IndexMaps) {
  ZEM_COLOR grey[16];
  for (int i = 0; i < 16; ++i) grey[i] = static_cast<ZEM_COLOR>(i * 0x111111);
  uint8_t map[256];
  // Filled with a pattern so that an entry the call does not write cannot pass for 0.
  std::memset(map, 0xAA, sizeof map);
  ctable_build_index_map(grey, 16, grey, 16, map);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(map[i], i);
  for (int i = 16; i < 256; ++i) ASSERT_EQ(map[i], 0) << "entries beyond the source count map to 0";

  const ZEM_COLOR two[] = {0x000000, 0xFFFFFF};
  ctable_build_index_map(grey, 16, two, 2, map);
  // Grey 7 is 0x77, 119 from black and 136 from white; grey 8 is 0x88 and the other way round.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(map[i], i >= 8 ? 1 : 0) << i;
  // Again, now from the thread's cache.
  uint8_t again[256];
  ctable_build_index_map(grey, 16, two, 2, again);
  EXPECT_EQ(std::memcmp(map, again, 256), 0);

  // A shorter source after a longer one leaves no stale bytes behind.
  ctable_build_index_map(grey, 4, two, 2, map);
  // Entries 8 to 15 were 1 after the previous call, so leftovers would show.
  for (int i = 4; i < 16; ++i) EXPECT_EQ(map[i], 0) << i;
}

TEST(ColorTables, InverseMapAnswersByCellCentre) {
  const ZEM_COLOR near_black[] = {0x000000, 0x181818};
  CTABLE_MAP_HANDLE* h = ctable_map_acquire(near_black, 2, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ctable_map_lookup(0x0E0E0E, h), 0) << "cell 0's centre is nearer to black";
  // 0x0E is 14 from black and 10 from 0x18, so the exact search says 1 where the map, answering
  // for a whole cell, says 0.
  EXPECT_EQ(color_nearest_index(0x0E0E0E, near_black, 2), 1);
  ctable_map_release(h);

  const ZEM_COLOR shadowed[] = {0x000000, 0x0F0F0F};
  h = ctable_map_acquire(shadowed, 2, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->map->list_count, 1);
  // Both colours fall into cell 0, which then keeps a list to choose from: 0x0A is 10 from black
  // but 5 from 0x0F.
  EXPECT_EQ(h->map->cube[0].state, CTABLE_CELL_LIST);
  EXPECT_EQ(ctable_map_lookup(0x000000, h), 0);
  EXPECT_EQ(ctable_map_lookup(0x0A0A0A, h), 1);
  EXPECT_EQ(ctable_map_lookup(0xF0F0F0, h), 1);
  ctable_map_release(h);
}

TEST(ColorTables, AThreadBuildsOneMapForOneTable) {
  const ZEM_COLOR table[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  CTABLE_MAP_HANDLE* a = ctable_map_acquire(table, 5, 0);
  CTABLE_MAP_HANDLE* b = ctable_map_acquire(table, 5, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->map, b->map);
  // One reference for each handle and one for the thread's cache, which is why 2 remain after b is
  // released.
  EXPECT_EQ(a->map->references, 3);
  EXPECT_EQ(a->map->last_colour, COLOR_WHITE);
  EXPECT_EQ(a->map->last_index, 4);
  EXPECT_EQ(ctable_map_lookup(0xEE1111, a), 1);
  ctable_map_release(b);
  EXPECT_EQ(a->map->references, 2);
  ctable_map_release(a);
}

TEST(ColorTables, EachThreadHasItsOwnCaches) {
  const ZEM_COLOR table[] = {0x000000, 0xFFFFFF};
  // Held until the other thread has finished, so its map stays alive and the two addresses can be
  // compared.
  CTABLE_MAP_HANDLE* mine = ctable_map_acquire(table, 2, 0);
  CTABLE_MAP* theirs = nullptr;
  std::thread other([&] {
    CTABLE_MAP_HANDLE* h = ctable_map_acquire(table, 2, 0);
    theirs = h->map;
    EXPECT_EQ(h->map->references, 2);
    ctable_map_release(h);
  });
  other.join();
  EXPECT_NE(mine->map, theirs);
  ctable_map_release(mine);
}

}  // namespace
