// Pages of a printer's presentation space, read back from the PDF file with poppler's tools: their words
// as text, their marks as pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pm/dev.h"
#include "pm/gpi.h"
#include "pm/win.h"
#include "print_support.h"

namespace {

using zem::test::PageImage;
using zem::test::render;
using zem::test::run;
using zem::test::ScopedEnv;
using zem::test::ScratchDir;

// Draws on a queued printer context and checks the PDF that results. The fixture opens the context
// and its presentation space before each test; box and text then take dots counted down from the
// top of the page, and end_document closes the document and gives its file's path. pdftotext reads
// that file back as words and render as pixels, each pixel standing for ten dots. One test prints
// nothing and checks only how the context and its space are tied.
constexpr LONG kPageHeight = 3508;  // A4 at 300 dots an inch

class PrintedPage : public testing::Test {
 protected:
  // Stands before target, which takes its path. Members go in reverse order, so the directory is
  // removed last, after TearDown has closed the context.
  ScratchDir dir;
  ScopedEnv target{"ZEM_PDF_DIR", dir.path().c_str()};
  ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};

  void SetUp() override {
    const DEVOPENSTRUC data{"PDF", "ZEMPDF", nullptr, "PM_Q_STD"};
    dc = DevOpenDC(0, OD_QUEUED, "*", 4, &data, 0);
    ASSERT_NE(dc, DEV_ERROR);
    const SIZEL page{0, 0};
    ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps, 0u);
    // Switches the space to RGB colours, so that values such as 0xFF0000 are read as colours and
    // not as table indexes.
    GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  }
  // Destroys whatever ps holds at the end, so a test that replaces the space must store the new
  // handle there.
  void TearDown() override {
    GpiDestroyPS(ps);
    DevCloseDC(dc);
  }

  // A filled box of dots from the top-left corner of the page.
  void box(LONG left, LONG top, LONG right, LONG bottom, LONG colour, LONG mix = FM_OVERPAINT) {
    GpiSetColor(ps, colour);
    GpiSetMix(ps, mix);
    // The space counts y upwards and GpiBox includes both corners, hence the two subtractions of
    // one. Top 300 and bottom 600 become y 2908 to 3207, exactly 300 rows.
    const POINTL from{left, kPageHeight - bottom}, to{right - 1, kPageHeight - top - 1};
    GpiMove(ps, &from);
    GpiBox(ps, DRO_FILL, &to, 0, 0);
    GpiSetMix(ps, FM_OVERPAINT);
  }
  void text(LONG left, LONG baseline, const char* words) {
    GpiSetColor(ps, 0x000000);
    const POINTL at{left, kPageHeight - baseline};
    GpiCharStringAt(ps, &at, static_cast<LONG>(std::strlen(words)), words);
  }
  // The file is named after the document, so title must be the one given to DEVESC_STARTDOC.
  std::string end_document(const char* title) {
    EXPECT_EQ(DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr), DEV_OK);
    return dir.file(std::string(title) + ".pdf");
  }

  HDC dc = 0;
  HPS ps = 0;
};

TEST_F(PrintedPage, PagesKeepTheirWordsAndTheirMarksWhereTheyWereDrawn) {
  ASSERT_EQ(DevEscape(dc, DEVESC_STARTDOC, 6, "Report", nullptr, nullptr), DEV_OK);
  box(300, 300, 600, 600, 0xFF0000);
  box(900, 300, 1200, 600, 0x00FF00, FM_XOR);          // no equal in PDF: overpaints
  box(1500, 300, 1800, 600, 0x0000FF, FM_LEAVEALONE);  // draws nothing
  text(300, 1000, "Quarterly figures");

  // A 2 × 2 bitmap, blue and yellow by rows, stretched into 600 × 600 dots.
  const DEVOPENSTRUC memory{nullptr, "Display"};
  const HDC source_dc = DevOpenDC(0, OD_MEMORY, "*", 4, &memory, 0);
  const SIZEL none{0, 0};
  const HPS source = GpiCreatePS(0, source_dc, &none, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  BITMAPINFOHEADER2 header{};
  header.cbFix = sizeof header;
  header.cx = header.cy = 2;
  header.cPlanes = 1;
  header.cBitCount = 24;
  const HBITMAP bitmap = GpiCreateBitmap(source, &header, 0, nullptr, nullptr);
  GpiSetBitmap(source, bitmap);
  // The colour mode belongs to a space, so the memory space needs the same switch before the fills
  // below.
  GpiCreateLogColorTable(source, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  const RECTL bottom_row{0, 0, 2, 1}, top_row{0, 1, 2, 2};
  WinFillRect(source, &bottom_row, 0xFFFF00);
  WinFillRect(source, &top_row, 0x0000FF);
  // Target corners come first, then the source's. Counted from the top, the target covers rows
  // 1500 to 2100, with blue in the upper half and yellow in the lower.
  const POINTL blit[4] = {{300, kPageHeight - 2100}, {900, kPageHeight - 1500}, {0, 0}, {2, 2}};
  EXPECT_NE(GpiBitBlt(ps, source, 4, blit, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
  // Inverting the page has no equal either: it overpaints, black as the inverse of white paper.
  const POINTL inverted[4] = {{2100, kPageHeight - 600}, {2400, kPageHeight - 300}, {0, 0}, {2, 2}};
  EXPECT_NE(GpiBitBlt(ps, source, 4, inverted, ROP_DSTINVERT, BBO_IGNORE), GPI_ERROR);

  ASSERT_EQ(DevEscape(dc, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr), DEV_OK);
  text(300, 400, "Second page");
  const std::string pdf = end_document("Report");

  EXPECT_NE(run("pdftotext -f 1 -l 1 '" + pdf + "' -").find("Quarterly figures"), std::string::npos);
  EXPECT_NE(run("pdftotext -f 2 -l 2 '" + pdf + "' -").find("Second page"), std::string::npos);
  const PageImage page = render(pdf, 1);
  // 2480 dots give 248 pixels; 3508 give 350.8, which is rounded up to 351.
  ASSERT_EQ(page.width, 248);
  ASSERT_EQ(page.height, 351);
  struct Mark {
    int x, y;
    uint32_t colour;
  };
  // Each point lies well inside its mark, away from blended edges: pixel (45, 45) is dot (450,
  // 450), the middle of the box from 300 to 600.
  for (const Mark& mark : std::vector<Mark>{{45, 45, 0xFF0000},
                                            {105, 45, 0x00FF00},
                                            {165, 45, 0xFFFFFF},
                                            {225, 45, 0x000000},
                                            {10, 10, 0xFFFFFF},
                                            {45, 165, 0x0000FF},
                                            {75, 195, 0xFFFF00}}) {
    EXPECT_EQ(page.at(mark.x, mark.y), mark.colour) << "at " << mark.x << ", " << mark.y;
  }
  // The text's ink lies on its line.
  bool ink = false;
  // The baseline at dot 1000 is pixel row 100, so row 98 cuts through the letters just above it.
  for (int x = 30; x < 120; ++x) ink = ink || page.at(x, 98) != 0xFFFFFF;
  EXPECT_TRUE(ink);

  // A bitmap has to be deselected before it can be deleted, and the space goes before its context.
  GpiSetBitmap(source, 0);
  GpiDeleteBitmap(bitmap);
  GpiDestroyPS(source);
  DevCloseDC(source_dc);
}

TEST_F(PrintedPage, ContextHasOnePresentationSpaceAtATime) {
  const SIZEL page{0, 0};
  EXPECT_EQ(GpiCreatePS(0, dc, &page, PU_PELS | GPIA_ASSOC), 0u);
  LONG width = 0;
  // Asked through the first space, to show that the refused second one has not disturbed its link
  // to the context.
  EXPECT_TRUE(DevQueryCaps(GpiQueryDevice(ps), CAPS_WIDTH, 1, &width));
  EXPECT_EQ(width, 2480);
  EXPECT_TRUE(GpiDestroyPS(ps));
  ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIA_ASSOC);
  EXPECT_NE(ps, 0u);
}

TEST_F(PrintedPage, DrawingOutsideADocumentLeavesNoMark) {
  box(300, 300, 600, 600, 0xFF0000);  // before the document: nowhere to go
  ASSERT_EQ(DevEscape(dc, DEVESC_STARTDOC, 5, "Blank", nullptr, nullptr), DEV_OK);
  // The document still yields a page of full width, so a white pixel means an empty page and not a
  // failed rendering.
  const PageImage page = render(end_document("Blank"), 1);
  ASSERT_EQ(page.width, 248);
  EXPECT_EQ(page.at(45, 45), 0xFFFFFFu);
}

}  // namespace
