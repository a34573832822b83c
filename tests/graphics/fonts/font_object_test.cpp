// Font objects: their defaults, which changes throw the mapping away, binding to windows and copying.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/graphics/fonts/font_fixture.h"

namespace zem::testing {
namespace {

using FontObject = FontTest;

// A font as the mapping leaves it: bound to a screen window, mapped, with a descriptor of its own.
void map_by_hand(ZEM_FONT* font, WINDOW window, const std::string& desc) {
  // The window and the descriptor come first and the flag last, since either setter can drop the
  // mapping and would clear a flag set earlier. The descriptor counts as the application's,
  // because desc_from_mapping is not touched.
  zemv_font_set_win(font, window);
  zemv_font_set_native_desc(font, desc.c_str());
  font->mapped = 1;
}

TEST_F(FontObject, StartsAsSystemTwelveUnboundAndUnmapped) {
  const FontPtr font;
  EXPECT_TRUE(zemv_font_is_valid(font));
  // A null font is answered with FALSE, so this check may be made before anything else is known of
  // the pointer.
  EXPECT_FALSE(zemv_font_is_valid(nullptr));
  EXPECT_STREQ(zemv_font_get_family(font), "system");
  EXPECT_EQ(zemv_font_get_size(font), 12);
  EXPECT_EQ(zemv_font_get_style(font), 0u);
  EXPECT_EQ(zemv_font_get_app_data(font), 0);
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), nullptr);
  EXPECT_EQ(zemv_font_get_win(font), nullptr);
  EXPECT_FALSE(zemv_font_is_mapped(font));
  // The kernel part exists from the start; only its platform font data is still absent.
  EXPECT_EQ(font->kernel->fattrs, nullptr);
}

// set_same must give the value a new font already has, so these cases depend on the defaults:
// "system", size 12, style 0, data 0.
struct SetterCase {
  const char* name;
  std::function<void(ZEM_FONT*)> set_same;
  std::function<void(ZEM_FONT*)> set_other;
};

TEST_F(FontObject, KeepsTheMappingForAnEqualValueAndDropsItForAnother) {
  // "System" counts as another family than "system": the setter compares letter case, although the
  // font-map table does not.
  const SetterCase cases[] = {
      {"size", [](ZEM_FONT* f) { zemv_font_set_size(f, 12); },
       [](ZEM_FONT* f) { zemv_font_set_size(f, 14); }},
      {"style", [](ZEM_FONT* f) { zemv_font_set_style(f, 0); },
       [](ZEM_FONT* f) { zemv_font_set_style(f, FONT_STYLE_BOLD); }},
      {"data", [](ZEM_FONT* f) { zemv_font_set_app_data(f, 0); },
       [](ZEM_FONT* f) { zemv_font_set_app_data(f, 7); }},
      {"family", [](ZEM_FONT* f) { zemv_font_set_family(f, "system"); },
       [](ZEM_FONT* f) { zemv_font_set_family(f, "System"); }},
  };
  const Window screen(W_DOC);
  for (const auto& c : cases) {
    // Each case gets a fresh font, since set_other leaves the font unmapped and without its
    // descriptor.
    const FontPtr font;
    map_by_hand(font, screen, exact_desc("Sans"));
    c.set_same(font);
    EXPECT_TRUE(zemv_font_is_mapped(font)) << c.name;
    EXPECT_NE(zemv_font_get_native_desc(font, FALSE), nullptr) << c.name;
    c.set_other(font);
    EXPECT_FALSE(zemv_font_is_mapped(font)) << c.name;
    // The descriptor goes too, even one set by the application, because it was chosen for the old
    // properties. Plain unmapping is milder and keeps such a descriptor.
    EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), nullptr) << c.name;
  }
}

TEST_F(FontObject, UnmapsForAnotherDescriptorOnly) {
  const Window screen(W_DOC);
  const FontPtr font;
  map_by_hand(font, screen, exact_desc("Sans"));
  // This is a newly built string with the same text, so equality goes by content and not by
  // address.
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  EXPECT_TRUE(zemv_font_is_mapped(font));
  zemv_font_set_native_desc(font, exact_desc("Serif").c_str());
  EXPECT_FALSE(zemv_font_is_mapped(font));
  EXPECT_EQ(zemv_font_get_native_desc(font, FALSE), exact_desc("Serif"));
}

TEST_F(FontObject, DropsADescriptorOfTheMappingWhenUnmappedAndKeepsTheApplications) {
  const FontPtr mine, filled;
  zemv_font_set_native_desc(mine, exact_desc("Sans").c_str());
  zemv_font_set_native_desc(filled, exact_desc("Sans").c_str());
  // Set by hand as the mapping would leave it; this flag is the only difference between the two
  // fonts, and so it alone decides which descriptor survives.
  filled->desc_from_mapping = 1;
  zemv_font_unmap(mine);
  zemv_font_unmap(filled);
  EXPECT_EQ(zemv_font_get_native_desc(mine, FALSE), exact_desc("Sans"));
  EXPECT_EQ(zemv_font_get_native_desc(filled, FALSE), nullptr);
  EXPECT_FALSE(filled->kernel->has_desc);
}

TEST_F(FontObject, NotesWhetherADescriptorIsValidAndExact) {
  const struct {
    std::string desc;
    bool valid, exact;
  } cases[] = {{exact_desc("Sans"), true, true},
               {wildcard_desc(), true, false},
               {"(null)", false, false},
               {"PM_01/only/three", false, false}};
  for (const auto& c : cases) {
    const FontPtr font;
    zemv_font_set_native_desc(font, c.desc.c_str());
    EXPECT_EQ(zemv_font_has_valid_native_desc(font), c.valid) << c.desc;
    // has_desc follows validity, not mere presence: for "(null)" it is false although a text was
    // set. A wildcard descriptor shows that valid and exact are separate: it is usable but does
    // not name one single font.
    EXPECT_EQ(font->kernel->has_desc, c.valid) << c.desc;
    EXPECT_EQ(font->kernel->exact, c.exact) << c.desc;
  }
}

TEST_F(FontObject, HandsOutTheSharedDescriptorOrACopy) {
  const FontPtr font;
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  // With FALSE the pointer refers to the font's own text and must not be freed; with TRUE the
  // caller owns a copy and releases it with zemv_mem_free.
  char* shared = zemv_font_get_native_desc(font, FALSE);
  char* copy = zemv_font_get_native_desc(font, TRUE);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shared);
  EXPECT_STREQ(copy, shared);
  zemv_mem_free(copy);
}

// A descriptor names one platform font: a font must not keep the one chosen for its former descriptor.
TEST_F(FontObject, DropsThePlatformFontWhenTheDescriptorChanges) {
  const FontPtr font;
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  give_platform_font(font, "Sans");
  // Values other than zero, so that the checks below can see them being cleared.
  font->kernel->box_width = 16 << 16;
  font->kernel->x_resolution = 96;
  // An equal descriptor changes nothing, so the platform font may stay.
  zemv_font_set_native_desc(font, exact_desc("Sans").c_str());
  EXPECT_STREQ(platform_face(font), "Sans");
  zemv_font_set_native_desc(font, exact_desc("Serif").c_str());
  EXPECT_EQ(platform_face(font), nullptr);
  // The measures were filled in for the former platform font and would be wrong for the next one,
  // so they go with it.
  EXPECT_EQ(font->kernel->box_width, 0);
  EXPECT_EQ(font->kernel->x_resolution, 0);
  EXPECT_TRUE(font->kernel->exact);
}

TEST_F(FontObject, MarksFontsOfPrintWindowsAndTheirPixmaps) {
  const Window doc(W_DOC), print(W_PRINT);
  // A pixmap has no printing nature of its own; it takes it from the window it was made for.
  const Window print_pixmap(W_PIXMAP, print), doc_pixmap(W_PIXMAP, doc);
  const struct {
    WINDOW window;
    uint8_t print;
  } cases[] = {{print, 1}, {print_pixmap, 1}, {doc_pixmap, 0}, {doc, 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    const FontPtr font;
    // Binding to the print window first sets the mark to 1. Without this step the cases expecting
    // 0 would pass on the default value alone, even if the mark were never cleared.
    zemv_font_set_win(font, print);
    zemv_font_set_win(font, c.window);
    EXPECT_EQ(font->print, c.print);
    EXPECT_EQ(zemv_font_get_win(font), c.window);
  }
}

TEST_F(FontObject, StaysMappedBetweenScreenWindowsOnly) {
  const Window a(W_DOC), b(W_PLAIN), print(W_PRINT);
  const struct {
    const char* name;
    WINDOW to;
    bool mapped;
  } cases[] = {{"screen to screen", b, true}, {"screen to print", print, false}};
  for (const auto& c : cases) {
    const FontPtr font;
    map_by_hand(font, a, exact_desc("Sans"));
    zemv_font_set_win(font, c.to);
    EXPECT_EQ(zemv_font_is_mapped(font), c.mapped) << c.name;
  }
  const FontPtr font;
  {
    // The handle stays in the font after the window is gone. The target is an ordinary screen
    // window, so a living source window would have kept the mapping.
    const Window gone(W_DOC);
    map_by_hand(font, gone, exact_desc("Sans"));
  }
  zemv_font_set_win(font, b);
  EXPECT_FALSE(zemv_font_is_mapped(font)) << "away from a window that no longer exists";
}

TEST_F(FontObject, CopiesAllButTheMappingForFewerThanAllProperties) {
  const Window screen(W_DOC);
  const FontPtr source, destination;
  map_by_hand(source, screen, exact_desc("Sans"));
  zemv_font_set_native_desc(destination, exact_desc("Serif").c_str());
  // Only the size is asked for, so the destination keeps "Serif" and stays unmapped although the
  // source is mapped.
  zemv_font_copy(destination, source, FONT_COPY_SIZE);
  EXPECT_FALSE(zemv_font_is_mapped(destination));
  EXPECT_EQ(zemv_font_get_native_desc(destination, FALSE), exact_desc("Serif"));
}

TEST_F(FontObject, CopiesTheMappingAndPlatformFontWithAllProperties) {
  const Window screen(W_DOC), print(W_PRINT);
  const FontPtr source, destination;
  map_by_hand(source, screen, exact_desc("Sans"));
  give_platform_font(source, "Sans");
  zemv_font_set_win(destination, screen);
  // Differs from the source's 12, so the later check proves that the size was copied.
  zemv_font_set_size(destination, 20);
  // 31 is 1 + 2 + 4 + 8 + 16, five property bits together. The mapping is taken over only with the
  // full set, and here only because both fonts are bound to the same screen window.
  zemv_font_copy(destination, source, 31);
  EXPECT_TRUE(zemv_font_is_mapped(destination));
  EXPECT_EQ(zemv_font_get_size(destination), 12);
  EXPECT_STREQ(platform_face(destination), "Sans");
  // The platform font data is duplicated: each font has its own block, so dropping it in one
  // leaves the other whole.
  EXPECT_NE(destination->kernel->fattrs, source->kernel->fattrs);
  EXPECT_TRUE(font_equal(destination, source));

  // The same font bound to a print window does not suit a destination on the screen.
  const FontPtr on_screen;
  map_by_hand(on_screen, screen, exact_desc("Serif"));
  zemv_font_set_win(source, print);
  // Binding to the print window has just unmapped the source, so the flag is set again; otherwise
  // the last check would pass merely because there was no mapping to copy.
  source->mapped = 1;
  zemv_font_copy(on_screen, source, 31);
  EXPECT_FALSE(zemv_font_is_mapped(on_screen));
}

TEST_F(FontObject, GivesTheDescriptorWithoutThePlatformFontOfTheFormerOne) {
  const FontPtr source, destination;
  zemv_font_set_native_desc(source, exact_desc("Sans").c_str());
  zemv_font_set_native_desc(destination, wildcard_desc().c_str());
  // "Mono" was chosen for the wildcard descriptor and must not remain under the exact one that is
  // copied in.
  give_platform_font(destination, "Mono");
  zemv_font_copy(destination, source, FONT_COPY_NATIVE);
  EXPECT_EQ(platform_face(destination), nullptr);
  EXPECT_TRUE(destination->kernel->exact);
}

TEST_F(FontObject, CopiesEverythingWithAll) {
  const Window print(W_PRINT);
  const FontPtr source, destination;
  map_by_hand(source, print, exact_desc("Sans"));
  // A difference for the copy to overwrite; font_equal takes application data into account and
  // would fail if it survived.
  zemv_font_set_app_data(destination, 3);
  source->desc_from_mapping = 1;
  zemv_font_copy(destination, source, FONT_COPY_ALL);
  EXPECT_TRUE(zemv_font_is_valid(destination));
  // Unlike a copy of the properties alone, this one also takes the window, and with it the print
  // mark.
  EXPECT_EQ(zemv_font_get_win(destination), print.w);
  EXPECT_EQ(destination->print, 1);
  EXPECT_TRUE(font_desc_from_mapping(destination));
  EXPECT_TRUE(font_equal(destination, source));
  // The contents are equal but the kernel part is separate, so a later change to one font does not
  // reach the other.
  EXPECT_NE(destination->kernel, source->kernel);
}

}  // namespace
}  // namespace zem::testing
