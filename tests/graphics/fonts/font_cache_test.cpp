// The font cache: the ring of realised fonts, references that protect a slot, clearing, and two
// threads realising fonts at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/graphics/fonts/font_fixture.h"

namespace zem::testing {
namespace {

using FontCacheTest = FontTest;

// A font with its own descriptor and platform font, as realising hands it to the cache.
struct Realised : FontPtr {
  // The face serves as family name, face name and platform font alike, so a test can tell by
  // platform_face which font a slot holds. The descriptor leaves no field open.
  explicit Realised(const std::string& face) {
    zemv_font_set_native_desc(font, exact_desc(face).c_str());
    give_platform_font(font, face.c_str());
  }
};

// Adds a font and lets the reference go; gives the slot's font.
const ZEM_FONT* add_released(const ZEM_FONT* font) {
  // The add takes a reference, and a slot with a reference is never overwritten, so it is given
  // back at once. The pointer returned afterwards only identifies the slot: a later add may put
  // another font there.
  const CachedFont cached = font_cache_add(font);
  font_cache_release(cached.font);
  return cached.font;
}

TEST_F(FontCacheTest, FindsAFontByItsDescriptorWithItsPlatformFont) {
  const Realised sans("Sans"), serif("Serif");
  const ZEM_FONT* cached = add_released(sans);
  add_released(serif);
  // This font has a descriptor but no platform font. The find below still succeeds, so the
  // descriptor is the key and the platform font is what the cache supplies.
  const FontPtr asking;
  zemv_font_set_native_desc(asking, exact_desc("Sans").c_str());
  const CachedFont found = font_cache_find(asking);
  EXPECT_EQ(found.font, cached);
  EXPECT_STREQ(platform_face(found.font), "Sans");
  // A successful find holds the slot just as an add does and needs its own release. The two finds
  // below give null and leave nothing to release.
  font_cache_release(found.font);
  const FontPtr unknown;
  zemv_font_set_native_desc(unknown, exact_desc("Mono").c_str());
  EXPECT_EQ(font_cache_find(unknown).font, nullptr);
  EXPECT_EQ(font_cache_find(FontPtr()).font, nullptr) << "a font without descriptor";
}

TEST_F(FontCacheTest, HasAtLeastFourSlotsAndOverwritesTheOldestFirst) {
  // SetUp has already built a ring, so it is freed before the size changes and built anew
  // afterwards. The size of 2 asked for here still yields four slots.
  font_cache_free();
  zemk_vobj_set_attr(nullptr, ATTR_FONT_CACHE_SIZE, 2);
  font_cache_init();
  const Realised a("A"), b("B"), c("C"), d("D"), e("E");
  const ZEM_FONT* first = add_released(a);
  std::vector<const ZEM_FONT*> slots{first, add_released(b), add_released(c), add_released(d)};
  // Four different addresses show that no add reused a slot, so the ring holds at least four even
  // though 2 was set.
  EXPECT_EQ(std::set<const ZEM_FONT*>(slots.begin(), slots.end()).size(), 4u);
  // With A to D in the four slots, the fifth add wraps round to the slot of A. The address stays
  // the same while its content becomes E, and A can no longer be found.
  const CachedFont fifth = font_cache_add(e);
  EXPECT_EQ(fifth.font, first);
  EXPECT_STREQ(platform_face(fifth.font), "E");
  font_cache_release(fifth.font);
  EXPECT_EQ(font_cache_find(a).font, nullptr);
}

TEST_F(FontCacheTest, NeverOverwritesASlotThatIsHeld) {
  const Realised a("A"), b("B"), c("C"), d("D"), e("E"), f("F");
  const CachedFont held = font_cache_add(a);
  // A holds one of the four slots, which leaves three for five fonts. The ring therefore comes
  // round to the held slot during this loop and has to step over it.
  for (const ZEM_FONT* font : {b.font, c.font, d.font, e.font, f.font})
    EXPECT_NE(add_released(font), held.font);
  EXPECT_STREQ(platform_face(held.font), "A");

  const ReportLog log;
  std::vector<CachedFont> all;
  // These three references and the one on A hold all four slots, so the next add finds no place:
  // it gives a null font and makes one report.
  for (const ZEM_FONT* font : {b.font, c.font, d.font}) all.push_back(font_cache_add(font));
  EXPECT_EQ(font_cache_add(e).font, nullptr);
  EXPECT_EQ(log.reports(), (std::vector<Reported>{{0x1570003, 2, "vfont", 1721}}));
  for (const CachedFont& cached : all) font_cache_release(cached.font);
  font_cache_release(held.font);
  // Once the references are gone the ring takes fonts again; the failed add has not blocked it.
  EXPECT_NE(add_released(e), nullptr);
}

TEST_F(FontCacheTest, ChangesTheStampOfASlotGivenAnotherFont) {
  const Realised a("A"), b("B"), c("C"), d("D"), e("E");
  const CachedFont first = font_cache_add(a);
  font_cache_release(first.font);
  const CachedFont again = font_cache_find(a);
  // Finding a font that is still in its slot gives the stamp that its add gave.
  EXPECT_EQ(again.stamp, first.stamp);
  // Without this release the slot would still be held, the ring would pass over it, and E would
  // not land there below.
  font_cache_release(again.font);
  for (const ZEM_FONT* font : {b.font, c.font, d.font}) add_released(font);
  const CachedFont reused = font_cache_add(e);
  EXPECT_EQ(reused.font, first.font);
  // The slot's address is the same for A and E, so a remembered pointer alone cannot show that the
  // font has changed. Pointer and stamp together can.
  EXPECT_NE(reused.stamp, first.stamp);
  font_cache_release(reused.font);
}

TEST_F(FontCacheTest, ReportsFontsThatAreNotItsOwnAndACacheWithoutSlots) {
  const ReportLog log;
  const Realised a("A");
  // Of these two releases and the add below, two calls are reported: one release and the add. The
  // add's report differs from that of a fully held ring only in its last number.
  font_cache_release(a);
  font_cache_release(nullptr);
  // TearDown frees the cache once more, so freeing one that has no slots must be harmless.
  font_cache_free();
  EXPECT_EQ(font_cache_add(a).font, nullptr);
  EXPECT_EQ(log.reports(),
            (std::vector<Reported>{{0x1220003, 2, "vfont", 1783}, {0x1570003, 2, "vfont", 1706}}));
}

TEST_F(FontCacheTest, FindsNothingOnceClearedAndFillsAgainFromTheStart) {
  const Realised a("A"), b("B"), c("C"), d("D"), e("E");
  const ZEM_FONT* first = add_released(a);
  for (const ZEM_FONT* font : {b.font, c.font, d.font}) add_released(font);
  // D went into the fourth slot, and this reference is kept across the clearing to show what
  // happens to a font in use.
  const CachedFont held = font_cache_find(d);
  font_cache_clear();
  // D is not found either, although it is still held: clearing ends the finding of a font at once,
  // while its reference only keeps the slot's content alive.
  for (const ZEM_FONT* font : {a.font, b.font, c.font, d.font})
    EXPECT_EQ(font_cache_find(font).font, nullptr);
  EXPECT_STREQ(platform_face(held.font), "D") << "a held font keeps its platform font";

  // The ring starts afresh and passes over the slot that is still held.
  EXPECT_EQ(add_released(e), first);
  std::vector<const ZEM_FONT*> refilled;
  // E took the first slot, so A and B go into the second and third. C would come to the fourth,
  // which is held, and goes round to the first instead.
  for (const ZEM_FONT* font : {a.font, b.font, c.font}) refilled.push_back(add_released(font));
  EXPECT_EQ(std::count(refilled.begin(), refilled.end(), held.font), 0);
  font_cache_release(held.font);
  EXPECT_NE(add_released(d), nullptr);
}

TEST_F(FontCacheTest, IsClearedWhenTheApplicationChangesItsMapper) {
  const Realised a("A");
  add_released(a);
  zemk_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, 0);  // the system's own setter leaves the cache alone
  const CachedFont kept = font_cache_find(a);
  EXPECT_NE(kept.font, nullptr);
  font_cache_release(kept.font);
  // SetUp already set the mapper to 0, so this call changes no value. The cache is emptied by the
  // call itself, not by a difference between old and new mapper.
  zemv_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, 0);
  EXPECT_EQ(font_cache_find(a).font, nullptr);
}

TEST_F(FontCacheTest, GivesAFontWithoutDescriptorTheOneAMappingChoseForItsKind) {
  const Window screen(W_DOC), print(W_PRINT);
  Realised mapped("Sans");
  zemv_font_set_family(mapped, "helvetica");
  zemv_font_set_native_desc(mapped, exact_desc("Sans").c_str());
  give_platform_font(mapped, "Sans");
  // The flag marks the descriptor as chosen by a mapping and not set by the application. The match
  // below hands it on together with the descriptor and the platform font.
  mapped->desc_from_mapping = 1;
  zemv_font_set_win(mapped, screen);
  add_released(mapped);

  // None of the three has a descriptor. The first agrees with the cached font in family, size and
  // kind and is bound to no window, the second differs by its print window, the third by its size.
  const FontPtr same, printing, other_size;
  for (ZEM_FONT* f : {same.font, printing.font, other_size.font}) zemv_font_set_family(f, "helvetica");
  zemv_font_set_win(printing, print);
  zemv_font_set_size(other_size, 10);
  for (ZEM_FONT* f : {same.font, printing.font, other_size.font}) font_cache_match(f);
  EXPECT_EQ(zemv_font_get_native_desc(same, FALSE), exact_desc("Sans"));
  EXPECT_TRUE(font_desc_from_mapping(same));
  EXPECT_STREQ(platform_face(same), "Sans");
  // A null descriptor shows that the match left the font alone; neither the kind nor the size may
  // differ.
  EXPECT_EQ(zemv_font_get_native_desc(printing, FALSE), nullptr);
  EXPECT_EQ(zemv_font_get_native_desc(other_size, FALSE), nullptr);
}

TEST_F(FontCacheTest, LetsGoOfPrintFontsAndKeepsFindingTheOthers) {
  const Window print(W_PRINT);
  const Realised a("A"), p("P"), b("B"), c("C"), q("Q");
  for (ZEM_FONT* f : {p.font, q.font}) zemv_font_set_win(f, print);
  const auto expect_cached = [](std::initializer_list<ZEM_FONT*> kept,
                                std::initializer_list<ZEM_FONT*> gone) {
    for (ZEM_FONT* f : kept) {
      const CachedFont found = font_cache_find(f);
      // A failed ASSERT leaves only the lambda, so the remaining fonts of this call go unchecked
      // but the test itself goes on.
      ASSERT_NE(found.font, nullptr) << platform_face(f);
      EXPECT_STREQ(platform_face(found.font), platform_face(f));
      // Releasing after each look keeps the slots free for the later adds.
      font_cache_release(found.font);
    }
    for (ZEM_FONT* f : gone) EXPECT_EQ(font_cache_find(f).font, nullptr) << platform_face(f);
  };
  // A print font inside the ring: the last slot moves into its place.
  for (ZEM_FONT* f : {a.font, p.font, b.font}) add_released(f);
  font_cache_remove_print();
  expect_cached({a.font, b.font}, {p.font});
  // A print font in the last slot filled: the ring ends before it.
  for (ZEM_FONT* f : {c.font, q.font}) add_released(f);
  font_cache_remove_print();
  expect_cached({a.font, b.font, c.font}, {q.font});
}

TEST_F(FontCacheTest, TellsFontsOfTheSameDescriptor) {
  const Realised a("A"), also_a("A"), b("B");
  const FontPtr none, also_none;
  EXPECT_TRUE(font_same_desc(a, also_a));
  EXPECT_FALSE(font_same_desc(a, b));
  EXPECT_FALSE(font_same_desc(a, none));
  // Two fonts without descriptor count as the same here, whereas font_cache_find gives nothing for
  // a font without one.
  EXPECT_TRUE(font_same_desc(none, also_none));
}

// The GUI thread repaints while the print thread draws: both realise fonts through the one cache.
TEST_F(FontCacheTest, ServesTwoThreadsThatRealiseAtOnceThread) {
  std::atomic<int> wrong{0};
  const auto realise = [&wrong](const char* prefix) {
    std::vector<std::unique_ptr<Realised>> fonts;
    // Each thread has six fonts under names of its own. Twelve fonts compete for four slots, so
    // slots change their content throughout the run. The fonts sit behind pointers because a
    // Realised cannot be copied or moved.
    for (int i = 0; i < 6; ++i) fonts.push_back(std::make_unique<Realised>(prefix + std::to_string(i)));
    for (int round = 0; round < 3000; ++round) {
      const Realised& font = *fonts[round % fonts.size()];
      CachedFont cached = font_cache_find(font);
      if (!cached.font) cached = font_cache_add(font);
      if (!cached.font) continue;  // every slot held by the other thread at this moment
      // The reference keeps the other thread from overwriting the slot during this comparison. It
      // compares native_desc itself and not its text, so it relies on fonts of equal descriptors
      // having equal members.
      if (cached.font->native_desc != font->native_desc ||
          std::string(platform_face(cached.font)) != prefix + std::to_string(round % fonts.size())) {
        ++wrong;
      }
      font_cache_release(cached.font);
    }
  };
  const ReportLog log;
  std::thread printing([&] {
    const ReportLog own;
    realise("print ");
  });
  realise("screen ");
  // The thread uses the lambda and the counter by reference, so it must end before the count is
  // read and before they go out of scope.
  printing.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zem::testing
