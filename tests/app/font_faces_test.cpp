// The standard font families of a running application map to real faces, and a mapped font comes back
// the same from its text form.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/app_harness.h"
#include "zem/font.h"
#include "zem/win.h"

namespace zem {
namespace {

int32_t ignore(WINDOW, EVENT*) { return 0; }

// Runs 5 families by 3 sizes by 4 styles, 60 fonts in all, through one window. Each font is
// mapped, written out as text, read into a second font and mapped again. What is compared is the
// outcome of the two mappings, not the text, so both fonts have to be mapped to the same window.
TEST(FontFaces, StandardFamiliesMapToRealFacesAtAnySizeAndStyleAndSurviveTheirText) {
  test::run_app({}, [](test::App& app) {
    const ZEM_RECT where{10, 10, 110, 210};
    WINDOW doc = zemk_win_create(W_DOC, &where, "Fonts", 0, app.task(), 0, EVENT_MASK_ALL, ignore, 0);
    ASSERT_NE(doc, nullptr);
    for (const char* family : {"system", "helvetica", "times", "fixed", "courier"}) {
      for (int32_t size : {6, 12, 72}) {
        for (uint32_t style : {0u, FONT_STYLE_BOLD, FONT_STYLE_ITALIC, FONT_STYLE_BOLD | FONT_STYLE_ITALIC}) {
          SCOPED_TRACE(std::string(family) + " " + std::to_string(size) + " " + std::to_string(style));
          ZEM_FONT* font = zemv_font_create();
          zemv_font_set_family(font, family);
          zemv_font_set_size(font, size);
          zemv_font_set_style(font, style);
          ASSERT_TRUE(zemv_font_map(font, doc));
          // The family getter may answer null, and a std::string built from null is undefined
          // behaviour, so null becomes "" and fails the next check instead.
          const std::string face = zemk_font_get_family_mapped(font) ? zemk_font_get_family_mapped(font) : "";
          EXPECT_FALSE(face.empty());
          EXPECT_GT(zemk_font_get_size_mapped(font), 0);
          // Starting from zero means that metrics left unfilled give a sum of 0 and fail.
          int32_t leading = 0, ascender = 0, descender = 0;
          zemk_font_get_metrics(font, &leading, &ascender, &descender);
          EXPECT_GT(ascender + descender, 0) << "a face of real glyphs";

          char text[200];
          ASSERT_GT(zemv_font_serialize(font, text, sizeof text), 0);
          ZEM_FONT* back = zemv_font_create();
          ASSERT_TRUE(zemv_font_deserialize(back, text));
          ASSERT_TRUE(zemv_font_map(back, doc));
          // The copy was built from the text alone, so a family, size or style that the text lost
          // would show up here.
          EXPECT_EQ(zemk_font_get_family_mapped(back) ? zemk_font_get_family_mapped(back) : "", face);
          EXPECT_EQ(zemk_font_get_size_mapped(back), zemk_font_get_size_mapped(font));
          EXPECT_EQ(zemk_font_get_style_mapped(back), zemk_font_get_style_mapped(font));
          zemv_font_destroy(back);
          zemv_font_destroy(font);
        }
      }
    }
  });
}

}  // namespace
}  // namespace zem
