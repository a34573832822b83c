// The kernel attributes: every row's kind and default, the reports for unknown ids, read-only and
// computed rows, objects given where none belongs, the computed values and the font mapper.
#include <cstring>
#include <thread>

#include "core/base/report.h"
#include "graphics/fonts/fonts.h"
#include "graphics/presentation/presentation_space.h"
#include "pm/dev.h"
#include "pm/win.h"
#include "support/reports.h"
#include "tests/graphics/fonts/font_fixture.h"
#include "tests/platform/print_support.h"
#include "window/dialogs/dialog_units.h"
#include "window/window_support.h"

namespace zem {
namespace {

// Sorts the attributes by how they answer a set and where their value comes from, which decides
// what the table test below expects of each. A stored one takes the caller's value. A read-only
// one refuses it with a fatal report, though pm_attr_init can still fill it. A computed one
// refuses it as well and works its value out when it is read. The attributes are shared by the
// whole process, so tests that change one put its default back.
enum class Kind { kStored, kReadOnly, kComputed };

struct Row {
  int32_t id;
  Kind kind;
  // The value before anything sets the attribute. It is not compared for computed rows, whose 0
  // just fills the place.
  intptr_t initial;  // of stored and read-only rows
};

// The read-only metrics are listed as 0 because that is what they hold until pm_attr_init_metrics
// runs, which the control metrics test further down does.
constexpr Row kRows[] = {
    {ATTR_BACK_COLOR, Kind::kComputed, 0},
    {ATTR_HAS_COLOR, Kind::kComputed, 0},
    {ATTR_HAS_MOUSE, Kind::kComputed, 0},
    {ATTR_TIMER_COUNT, Kind::kComputed, 0},
    {ATTR_APP_CONFIG, Kind::kReadOnly, 0},
    {ATTR_COLOR_CLASS, Kind::kComputed, 0},
    {ATTR_CTL_METRIC_0, Kind::kReadOnly, 0},
    {ATTR_CTL_METRIC_1, Kind::kReadOnly, 0},
    {ATTR_EDIT_HEIGHT, Kind::kReadOnly, 0},
    {ATTR_HSCROLL_HEIGHT, Kind::kComputed, 0},
    {ATTR_VSCROLL_WIDTH, Kind::kComputed, 0},
    {ATTR_CTL_METRIC_5, Kind::kReadOnly, 0},
    {ATTR_CTL_METRIC_6, Kind::kReadOnly, 0},
    {ATTR_ICON_WIDTH, Kind::kComputed, 0},
    {ATTR_ICON_HEIGHT, Kind::kComputed, 0},
    {ATTR_SCREEN_WIN, Kind::kReadOnly, 0},
    {ATTR_TASK_WIN, Kind::kReadOnly, 0},
    {ATTR_SCREEN_HEIGHT, Kind::kComputed, 0},
    {ATTR_SCREEN_WIDTH, Kind::kComputed, 0},
    {ATTR_SCREEN_HRES, Kind::kComputed, 0},
    {ATTR_SCREEN_VRES, Kind::kComputed, 0},
    {ATTR_PRINTER_WIDTH, Kind::kComputed, 0},
    {ATTR_PRINTER_HEIGHT, Kind::kComputed, 0},
    {ATTR_PRINTER_HRES, Kind::kComputed, 0},
    {ATTR_PRINTER_VRES, Kind::kComputed, 0},
    {ATTR_FRAME_X_INSET, Kind::kComputed, 0},
    {ATTR_FRAME_Y_INSET, Kind::kComputed, 0},
    {ATTR_SIZEBORDER_WIDTH, Kind::kComputed, 0},
    {ATTR_SIZEBORDER_HEIGHT, Kind::kComputed, 0},
    {ATTR_BORDER_WIDTH, Kind::kComputed, 0},
    {ATTR_BORDER_HEIGHT, Kind::kComputed, 0},
    {ATTR_DLGBORDER_WIDTH, Kind::kComputed, 0},
    {ATTR_DLGBORDER_HEIGHT, Kind::kComputed, 0},
    {ATTR_MENU_HEIGHT, Kind::kComputed, 0},
    {ATTR_TITLE_HEIGHT, Kind::kComputed, 0},
    {ATTR_NATIVE_HPS, Kind::kComputed, 0},
    {ATTR_NATIVE_HWND, Kind::kComputed, 0},
    {ATTR_MEM_FAIL_HOOK, Kind::kStored, 0},
    {ATTR_CHAR_HOOK, Kind::kStored, 0},
    {ATTR_NATIVE_MSG_HOOK, Kind::kStored, 0},
    {ATTR_ERRMSG_NO_DEFER, Kind::kStored, 0},
    {ATTR_FATAL_HOOK, Kind::kStored, 0},
    {ATTR_ERRMSG_HOOK, Kind::kStored, 0},
    {ATTR_SPARE_707, Kind::kStored, 0},
    {ATTR_DEFAULT_PALET_TYPE, Kind::kStored, 1},
    {ATTR_SPARE_709, Kind::kStored, 0},
    {ATTR_EVENT_HOOK, Kind::kStored, 0},
    {ATTR_EVENT_HOOK_DATA, Kind::kStored, 0},
    {ATTR_FONT_MAPPER, Kind::kStored, 0},
    {ATTR_FONT_DIALOG, Kind::kStored, 0},
    {ATTR_FONT_CACHE_SIZE, Kind::kStored, 0},
    {ATTR_PM_HAB, Kind::kReadOnly, 0},
    {ATTR_PM_TASK_DRAWABLE, Kind::kStored, 0},
    {ATTR_PM_SPARE_11002, Kind::kStored, 0},
    {ATTR_PM_NO_TASK_WIN, Kind::kStored, 0},
    {ATTR_PM_TASK_DATA, Kind::kStored, 0},
    {ATTR_PM_TASK_EVENT_MASK, Kind::kStored, -1},
    {ATTR_PM_TASK_FLAGS, Kind::kStored, 0x83},
    {ATTR_PM_HMQ, Kind::kReadOnly, 0},
    {ATTR_PM_MSG_FILTER, Kind::kStored, 0},
    {ATTR_PM_TASK_RECT, Kind::kStored, 0},
    {ATTR_PM_ICON_ID, Kind::kStored, 0},
    {ATTR_PM_QUEUE_SIZE, Kind::kStored, 64},
    {ATTR_PM_OWNER_UTILITY, Kind::kStored, 1},
};

// Reads with no object, which is how the attributes of the process as a whole are addressed.
intptr_t get(int32_t id) { return zemk_vobj_get_attr(nullptr, id); }

TEST(Attributes, EveryRowHasItsKindAndDefault) {
  // A row added to the table must raise this count as well.
  EXPECT_EQ(std::size(kRows), 64u);  // with ATTR_DEBUG_FILE, tested below, all 65 ids
  zem::test::Reports log;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    ASSERT_GE(attr_find(row.id), 0);
    // The default has to be read before the set below replaces it. Computed values depend on the
    // machine, so other tests compare them with their sources.
    if (row.kind != Kind::kComputed) {
      EXPECT_EQ(get(row.id), row.initial);
    }
    // The log gathers reports over all rows, so each row is judged by how far the count moves.
    const size_t reports = log.seen.size();
    zemk_vobj_set_attr(nullptr, row.id, 12345);
    if (row.kind == Kind::kStored) {
      EXPECT_EQ(log.seen.size(), reports);
      EXPECT_EQ(get(row.id), 12345);
      // Rows such as ATTR_CHAR_HOOK now hold 12345, which is no function's address, so the default
      // goes back before anything else can read it.
      zemk_vobj_set_attr(nullptr, row.id, row.initial);
    } else {
      // Stops the test if no report came, since the checks below read the last one.
      ASSERT_EQ(log.seen.size(), reports + 1);
      EXPECT_EQ(log.last().id, 0x3477EDu);
      EXPECT_EQ(log.last().severity, SEV_FATAL);
      EXPECT_EQ(log.last().unit, "pval");
      // The reported unit and line are compared as literals: a report that gave another line
      // number would fail here.
      EXPECT_EQ(log.last().line, 197);
      if (row.kind == Kind::kReadOnly) {
        EXPECT_EQ(get(row.id), row.initial);  // the report changed nothing
      }
    }
  }
}

TEST(Attributes, TheSystemSetsReadOnlyRowsAndAReadOfAComputedOneReplacesWhatItSet) {
  zem::test::Reports log;
  // Unlike zemk_vobj_set_attr, this call may write a read-only row, and it makes no report.
  pm_attr_init(nullptr, ATTR_APP_CONFIG, 77);
  EXPECT_EQ(get(ATTR_APP_CONFIG), 77);
  // Puts back the 0 that the table gives as this row's default.
  pm_attr_init(nullptr, ATTR_APP_CONFIG, 0);
  // The 1 is accepted without a report but does not last: the next read asks the system for the
  // screen's height.
  pm_attr_init(nullptr, ATTR_SCREEN_HEIGHT, 1);
  EXPECT_EQ(get(ATTR_SCREEN_HEIGHT), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  EXPECT_TRUE(log.empty());
}

TEST(Attributes, UnknownIdsAreReportedAndGiveZero) {
  zem::test::Reports log;
  // The sum with 65536 has the same low 16 bits as ATTR_PM_QUEUE_SIZE, so a lookup that cut ids to
  // 16 bits would take it for that attribute.
  for (const int32_t id : {0, 99, 600, 712, 11006, 11007, 65536 + ATTR_PM_QUEUE_SIZE, -1}) {
    SCOPED_TRACE(id);
    const size_t reports = log.seen.size();
    EXPECT_EQ(get(id), 0);
    zemk_vobj_set_attr(nullptr, id, 5);
    // One report comes from the get and one from the set. Both carry the same id, unit and line.
    ASSERT_EQ(log.seen.size(), reports + 2);
    for (size_t i = reports; i < log.seen.size(); ++i) {
      const auto& seen = log.seen[i];
      EXPECT_EQ(seen.id, kInvalidAttribute);
      EXPECT_EQ(seen.severity, SEV_ERROR);
      EXPECT_EQ(seen.unit, "pval");
      EXPECT_EQ(seen.line, 166);
    }
  }
  // Had the large id been cut to 16 bits, the 5 set above would have landed here in place of 64.
  EXPECT_EQ(get(ATTR_PM_QUEUE_SIZE), 64);
}

TEST(Attributes, AnObjectGivenToAStoredAttributeIsFatalAndChangesNothing) {
  test::Records records;
  WINDOW doc = records.make(WK_DOC, W_DOC);
  zem::test::Reports log;
  zemk_vobj_set_attr(nullptr, ATTR_SPARE_707, 3);
  // With an object the set is refused, so the 3 stored without one must survive.
  zemk_vobj_set_attr(doc, ATTR_SPARE_707, 4);
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.last().id, 0x3477EEu);
  EXPECT_EQ(log.last().line, 202);
  EXPECT_EQ(get(ATTR_SPARE_707), 3);
  // A read with an object gives 0, not the stored 3, and makes a fatal report of its own with
  // another id.
  EXPECT_EQ(zemk_vobj_get_attr(doc, ATTR_SPARE_707), 0);
  ASSERT_EQ(log.seen.size(), 2u);
  EXPECT_EQ(log.last().id, 0x3477F0u);
  EXPECT_EQ(log.last().severity, SEV_FATAL);
  EXPECT_EQ(log.last().line, 290);
  zemk_vobj_set_attr(nullptr, ATTR_SPARE_707, 0);
}

TEST(Attributes, SystemValuesAndColoursComeFromPm) {
  const struct {
    int32_t id;
    LONG index;
  } values[] = {
      {ATTR_FRAME_X_INSET, SV_CYTITLEBAR},
      {ATTR_FRAME_Y_INSET, SV_CYTITLEBAR},
      {ATTR_SIZEBORDER_WIDTH, SV_CXSIZEBORDER},
      {ATTR_SIZEBORDER_HEIGHT, SV_CYSIZEBORDER},
      {ATTR_BORDER_WIDTH, SV_CXBORDER},
      {ATTR_BORDER_HEIGHT, SV_CYBORDER},
      {ATTR_DLGBORDER_WIDTH, SV_CXDLGFRAME},
      {ATTR_DLGBORDER_HEIGHT, SV_CYDLGFRAME},
      {ATTR_MENU_HEIGHT, SV_CYMENU},
      {ATTR_TITLE_HEIGHT, SV_CYTITLEBAR},
      {ATTR_SCREEN_WIDTH, SV_CXSCREEN},
      {ATTR_SCREEN_HEIGHT, SV_CYSCREEN},
      {ATTR_ICON_WIDTH, SV_CXICON},
      {ATTR_ICON_HEIGHT, SV_CYICON},
      {ATTR_HSCROLL_HEIGHT, SV_CYHSCROLL},
      {ATTR_VSCROLL_WIDTH, SV_CXVSCROLL},
      {ATTR_TIMER_COUNT, SV_CTIMERS},
      {ATTR_HAS_MOUSE, SV_MOUSEPRESENT},
  };
  const HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  zem::test::Reports log;
  for (const auto& v : values) EXPECT_EQ(get(v.id), WinQuerySysValue(HWND_DESKTOP, v.index)) << v.id;
  // The comparisons above would also hold if both sides gave 0 throughout, so at least one value
  // must be a real size.
  EXPECT_GT(get(ATTR_TITLE_HEIGHT), 0);
  // The attribute holds just the low 24 bits of the system colour, which are its red, green and
  // blue.
  EXPECT_EQ(get(ATTR_BACK_COLOR), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0) & 0xFFFFFF);
  EXPECT_TRUE(log.empty());
}

TEST(Attributes, TheDisplaysCapabilitiesGiveItsColourClassAndResolution) {
  zem::test::Reports log;
  // A memory device context gives the test its own reading of the display's capabilities, to set
  // against what the attributes report.
  const HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  LONG caps[CAPS_COUNT] = {};
  ASSERT_TRUE(DevQueryCaps(dc, 0, CAPS_COUNT, caps));
  DevCloseDC(dc);
  const LONG colors = caps[CAPS_COLORS];
  EXPECT_EQ(get(ATTR_HAS_COLOR), colors > 2);
  // The limits are exclusive: 257 colours or more give 5, exactly 256 give 4, 16 give 3, and 2
  // give 0, where ATTR_HAS_COLOR is false too.
  EXPECT_EQ(get(ATTR_COLOR_CLASS), colors > 256 ? 5 : colors > 16 ? 4 : colors > 2 ? 3 : 0);
  EXPECT_EQ(get(ATTR_SCREEN_HRES), caps[CAPS_HORIZONTAL_FONT_RES]);
  EXPECT_EQ(get(ATTR_SCREEN_VRES), caps[CAPS_VERTICAL_FONT_RES]);
  EXPECT_TRUE(log.empty());
}

TEST(Attributes, PrinterValuesAreThoseOfTheDefaultQueueOr100WithoutOne) {
  // Keeps the print queues of the machine that runs the test out of the result.
  const zem::test::ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};
  zem::test::Reports log;
  {
    const zem::test::ScopedEnv pdf{"ZEM_PRINT_QUEUES", "pdf"};  // A4 at 300 dots an inch
    // A4 is 210 by 297 mm. At 300 dots an inch that is 2480.3 by 3507.9, rounded to 2480 by 3508.
    EXPECT_EQ(get(ATTR_PRINTER_WIDTH), 2480);
    EXPECT_EQ(get(ATTR_PRINTER_HEIGHT), 3508);
    EXPECT_EQ(get(ATTR_PRINTER_HRES), 300);
    EXPECT_EQ(get(ATTR_PRINTER_VRES), 300);
  }
  // The pdf setting ended with the block above. The same four attributes must now give 100, so a
  // value kept from the earlier reads would fail.
  const zem::test::ScopedEnv none{"ZEM_PRINT_QUEUES", "none"};
  for (const int32_t id : {ATTR_PRINTER_WIDTH, ATTR_PRINTER_HEIGHT, ATTR_PRINTER_HRES, ATTR_PRINTER_VRES}) {
    EXPECT_EQ(get(id), 100) << id;
  }
}

TEST(Attributes, ComputedFromAnObjectNeedALiveOne) {
  test::Records records;
  WINDOW doc = records.make(WK_DOC, W_DOC);
  // A made-up handle with no window behind it: the attribute must hand back the record's field as
  // it is.
  doc->client = 0x4321;
  zem::test::Reports log;
  EXPECT_EQ(zemk_vobj_get_attr(doc, ATTR_NATIVE_HWND), 0x4321);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(zemk_vobj_get_attr(nullptr, ATTR_NATIVE_HWND), 0);
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.last().id, 0x347595u);
  HPS ps = 0;
  const BOOLEAN acquired = pm_ps_acquire(doc, nullptr, &ps, nullptr);
  // Whether this record can get a presentation space depends on the platform, so both outcomes are
  // accepted: the same space when there is one, otherwise 0.
  EXPECT_EQ(zemk_vobj_get_attr(doc, ATTR_NATIVE_HPS), acquired ? static_cast<intptr_t>(ps) : 0);
  // A live object without a presentation space is no error, so the count stays at the one report
  // made for the null object.
  EXPECT_EQ(log.seen.size(), 1u);
  WINDOW gone = records.make(WK_PIXMAP, W_PIXMAP);
  records.free(gone);
  // A freed record must be recognised as dead and treated like null: each gives 0 and one report,
  // which brings the total to three.
  for (const WINDOW object : {static_cast<WINDOW>(nullptr), gone}) {
    EXPECT_EQ(zemk_vobj_get_attr(object, ATTR_NATIVE_HPS), 0);
    EXPECT_EQ(log.last().id, 0x347595u);
  }
  EXPECT_EQ(log.seen.size(), 3u);
}

TEST(Attributes, TheDebugFileGoesThroughTheTrace) {
  // The attribute is a pointer to text carried in an integer, so the text is compared and not the
  // address.
  EXPECT_STREQ(reinterpret_cast<const char*>(get(ATTR_DEBUG_FILE)), "debug");
  zemk_vobj_set_attr(nullptr, ATTR_DEBUG_FILE, reinterpret_cast<intptr_t>("trace.txt"));
  EXPECT_STREQ(reinterpret_cast<const char*>(get(ATTR_DEBUG_FILE)), "trace.txt");
  // Zero does not store a null name but brings back the default, "debug".
  zemk_vobj_set_attr(nullptr, ATTR_DEBUG_FILE, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(get(ATTR_DEBUG_FILE)), "debug");
}

// The tests store and compare the addresses of these two functions.
BOOLEAN first_mapper(ZEM_FONT*) { return FALSE; }
BOOLEAN second_mapper(ZEM_FONT*) { return TRUE; }

// That the portable setter also empties the font cache is a test of the font cache's.
TEST(Attributes, BothSettersStoreTheMapper) {
  const auto first = reinterpret_cast<intptr_t>(first_mapper);
  const auto second = reinterpret_cast<intptr_t>(second_mapper);
  zemk_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, first);
  EXPECT_EQ(get(ATTR_FONT_MAPPER), first);
  zemv_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, second);
  EXPECT_EQ(get(ATTR_FONT_MAPPER), second);
  // For an attribute other than the mapper the portable setter stores the value just as the
  // kernel's does.
  zemv_vobj_set_attr(nullptr, ATTR_SPARE_709, 1);
  EXPECT_EQ(get(ATTR_SPARE_709), 1);
  zemk_vobj_set_attr(nullptr, ATTR_SPARE_709, 0);
  zemk_vobj_set_attr(nullptr, ATTR_FONT_MAPPER, 0);
}

// A refused mapper leaves the fonts cached for the mapper in place.
class MapperRefused : public zem::testing::FontTest {};

TEST_F(MapperRefused, LeavesTheFontCacheAlone) {
  const zem::testing::FontPtr font;
  zemv_font_set_native_desc(font, zem::testing::exact_desc("Sans").c_str());
  zem::testing::give_platform_font(font, "Sans");
  // Adding hands out a reference, which is released at once. The entry stays in the cache without
  // a user, so a flush could remove it.
  font_cache_release(font_cache_add(font).font);
  test::Records records;
  WINDOW doc = records.make(WK_DOC, W_DOC);
  zem::test::Reports log;
  // The object makes the set fail. The portable setter must notice that before it empties the
  // cache, because the old mapper, and the fonts chosen under it, still apply.
  zemv_vobj_set_attr(doc, ATTR_FONT_MAPPER, reinterpret_cast<intptr_t>(second_mapper));
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.last().id, 0x3477EEu);
  EXPECT_EQ(get(ATTR_FONT_MAPPER), 0);
  const CachedFont kept = font_cache_find(font);
  // Finding the font shows that the cache was not emptied. This lookup hands out a reference as
  // well, which has to be released.
  EXPECT_NE(kept.font, nullptr);
  font_cache_release(kept.font);
}

TEST(Attributes, TheScreenAndTaskObjectsLeaveTheirAttributesWithTheirRecords) {
  WINDOW screen = test::make_record(WK_SCREEN, W_SCREEN);
  WINDOW task = test::make_record(WK_NOTASK, W_TASK, screen);
  pm_attr_init(nullptr, ATTR_SCREEN_WIN, reinterpret_cast<intptr_t>(screen));
  pm_attr_init(nullptr, ATTR_TASK_WIN, reinterpret_cast<intptr_t>(task));
  // Freeing a record must clear the attribute that points to it, or a later read would return a
  // dangling pointer. The task goes first because its record was made with the screen as parent,
  // and the screen's attribute must not change with it.
  test::free_record(task);
  EXPECT_EQ(get(ATTR_TASK_WIN), 0);
  EXPECT_EQ(get(ATTR_SCREEN_WIN), reinterpret_cast<intptr_t>(screen));
  test::free_record(screen);
  EXPECT_EQ(get(ATTR_SCREEN_WIN), 0);
}

TEST(Attributes, ControlMetricsAreSemicharsInPixels) {
  // Fills the read-only metrics, which cannot be set through zemk_vobj_set_attr.
  pm_attr_init_metrics();
  int16_t eight = 8;
  int16_t twelve = 12;
  // Converts in place, so the variable holds pixels afterwards.
  pm_units_convert(nullptr, &eight, U_SEMICHARS, U_PIXELS);
  pm_units_convert(nullptr, &twelve, U_SEMICHARS, U_PIXELS);
  EXPECT_EQ(get(ATTR_CTL_METRIC_1), eight);
  EXPECT_EQ(get(ATTR_CTL_METRIC_5), eight);
  EXPECT_EQ(get(ATTR_CTL_METRIC_6), eight);
  EXPECT_EQ(get(ATTR_CTL_METRIC_0), twelve);
  EXPECT_EQ(get(ATTR_EDIT_HEIGHT), twelve);
  // If both lengths came to the same number of pixels, the checks above could not tell the two
  // groups of metrics apart.
  EXPECT_NE(eight, twelve);
}

TEST(AttributesThreadTest, APrintThreadReadsWhileTheGuiThreadSets) {
  std::thread print([] {
    for (int i = 0; i < 5000; ++i) {
      const intptr_t value = get(ATTR_EVENT_HOOK_DATA);
      // The other thread writes nothing but 0 and 1, and either may be seen at any moment. Another
      // value would mean a read that caught a write halfway.
      EXPECT_TRUE(value == 0 || value == 1) << value;
    }
  });
  for (int i = 0; i < 5000; ++i) zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK_DATA, i & 1);
  // Must come before the thread object is destroyed, which would end the program if it were still
  // joinable, and before the final reset.
  print.join();
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK_DATA, 0);
}

}  // namespace
}  // namespace zem
