// String resources and the library's texts with their defaults.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/report.h"
#include "tests/support/reports.h"
#include "window/strings/resource_strings.h"
#include "zem/slist.h"

namespace {

using zem::test::Reports;
using zem::test::SeenReport;

// The application of these tests has no string resources at all.
const SeenReport kMissing{zem::kResourceNotFound, SEV_ERROR, "pres", 58};

TEST(ResourceStrings, AMissingStringIsReportedAndTheDefaultTakesItsPlace) {
  Reports probe;
  char buffer[40];
  // The caller's buffer comes back as the result, so the text can be used directly in an
  // expression.
  EXPECT_EQ(zem::pm_res_get_text(STR_SYSTEM_ERROR, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, "System Error");
  // Falling back to the default does not silence the report of the missing resource.
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{kMissing}));
  // Cut to a small buffer; without one, the shared buffer.
  char small[5];
  // Five bytes hold four characters and the terminator: "~Next Window" becomes "~Nex".
  zem::pm_res_get_text(STR_NEXT_WINDOW, small, sizeof small);
  EXPECT_STREQ(small, "~Nex");
  EXPECT_STREQ(zem::pm_res_get_str_default(STR_CANCEL, nullptr, 0, "Cancel"), "Cancel");
  EXPECT_STREQ(zem::pm_res_get_text(STR_NEXT_WINDOW, nullptr, 0), "~Next Window\tCtrl+F6");
  // No default: NULL, still reported.
  probe.clear();
  EXPECT_EQ(zem::pm_res_get_text(STR_FACE_TIMES, buffer, sizeof buffer), nullptr);
  // This loader never turns to the defaults: STR_OK has the default "OK", as the next test shows,
  // and still gives NULL here.
  EXPECT_EQ(pm_res_load_string(STR_OK, buffer, sizeof buffer), nullptr);
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{kMissing, kMissing}));
}

TEST(ResourceStrings, EveryLibraryTextHasItsDefault) {
  struct Case {
    int32_t id;
    const char* text;
  };
  // The entries with a null text fix which ids have no default, so that callers must be ready for
  // NULL.
  const Case cases[] = {{STR_OK, "OK"},
                        {STR_PRINTING_PAGE, "(Printing Page %d)"},
                        {STR_PICT_LOCKED, "Picture still locked."},
                        {STR_CTRL, "Ctrl"},
                        {30003, nullptr},
                        {STR_FILE_OPEN_BUTTON, nullptr}};
  for (const Case& c : cases) {
    const char* text = zem::pm_res_builtin_text(c.id);
    // Null on either side is read as "(none)", so an id without a text passes only where none is
    // expected.
    EXPECT_STREQ(text ? text : "(none)", c.text ? c.text : "(none)") << c.id;
  }
}

TEST(ResourceStrings, AListWithAMissingStringIsNotMade) {
  Reports probe;
  EXPECT_EQ(pm_res_load_string_list(30007, 30005), nullptr);
  // One report stands for the whole failed list, made at a different place from that of a single
  // string.
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{{zem::kResourceNotFound, SEV_ERROR, "pres", 106}}));
  char data[8] = {1};
  EXPECT_FALSE(pm_res_load_rcdata(10000, data, sizeof data));
  // The count is still one: missing binary data is answered with FALSE alone, without a report.
  EXPECT_EQ(probe.count(), 1u);
}

}  // namespace
