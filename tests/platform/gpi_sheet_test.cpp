// One sheet of shapes, mixes, patterns and fonts drawn through a memory presentation space, written as
// gpi_sheet.png into the directory the tests run in, for the eye.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gpi_support.h"
#include "tests/platform/print_support.h"

namespace {

using namespace gpi_test;

void at(HPS ps, LONG x, LONG y) { move(ps, x, y); }

// The results are not checked here: the sheet is judged as a whole, by eye and by comparing
// pixels.
void box(HPS ps, LONG control, LONG x0, LONG y0, LONG x1, LONG y1, LONG round = 0) {
  at(ps, x0, y0);
  const POINTL corner{x1, y1};
  GpiBox(ps, control, &corner, round, round);
}

// Fills the top band of the 800 × 400 sheet, y counting up from the bottom. It relies on the
// default mix and pattern of a fresh space, so it has to run before the parts that change them.
void shapes(HPS ps) {
  GpiSetColor(ps, 0xE03020);
  box(ps, DRO_OUTLINEFILL, 10, 330, 70, 380);
  GpiSetColor(ps, 0x2040C0);
  box(ps, DRO_OUTLINEFILL, 80, 330, 140, 380, 20);
  GpiSetColor(ps, 0);
  box(ps, DRO_OUTLINE, 150, 330, 210, 380);
  const ARCPARAMS arc{40, 25, 0, 0};
  GpiSetArcParams(ps, &arc);
  at(ps, 265, 355);
  GpiSetColor(ps, 0x30A040);
  GpiFullArc(ps, DRO_OUTLINEFILL, MAKEFIXED(1, 0));
  const ARCPARAMS circle{25, 25, 0, 0};
  GpiSetArcParams(ps, &circle);
  GpiSetColor(ps, 0);
  at(ps, 330, 355);
  // The position lies outside the arc, so a line joins it to the arc's start at 45 degrees, about
  // (378,373). The arc then sweeps 270 degrees and stays open on the right.
  const POINTL centre{360, 355};
  GpiPartialArc(ps, &centre, MAKEFIXED(1, 0), MAKEFIXED(45, 0), MAKEFIXED(270, 0));
  // A star as a filled path, and a wide stroked zigzag.
  const POINTL star[5] = {{430, 330}, {450, 385}, {470, 330}, {420, 365}, {480, 365}};
  GpiSetColor(ps, 0xC08000);
  GpiBeginPath(ps, 1);
  // Starting at the last point lets the polyline come back to it, so the five points give five
  // edges.
  at(ps, star[4].x, star[4].y);
  GpiPolyLine(ps, 5, star);
  GpiCloseFigure(ps);
  GpiEndPath(ps);
  // The edges of the star cross. Winding fills the pentagon in the middle as well, which the
  // alternate rule would leave empty.
  GpiFillPath(ps, 1, FPATH_WINDING);
  const POINTL zigzag[4] = {{520, 380}, {540, 330}, {560, 380}, {580, 330}};
  GpiSetColor(ps, 0x8030A0);
  GpiSetLineWidthGeom(ps, 6);
  GpiBeginPath(ps, 1);
  at(ps, 500, 330);
  GpiPolyLine(ps, 4, zigzag);
  GpiEndPath(ps);
  GpiStrokePath(ps, 1, 0);
  // Line types.
  GpiSetColor(ps, 0);
  const LONG types[] = {LINETYPE_SOLID, LINETYPE_DOT, LINETYPE_LONGDASH, LINETYPE_ALTERNATE};
  for (int i = 0; i < 4; ++i) {
    GpiSetLineType(ps, types[i]);
    at(ps, 600, 380 - i * 12);
    const POINTL to{780, 380 - i * 12};
    GpiLine(ps, &to);
  }
  // Set back to solid, since the outlines of later boxes would otherwise take the last line type.
  GpiSetLineType(ps, LINETYPE_SOLID);
}

void mixes_and_patterns(HPS ps) {
  const LONG mixes[] = {FM_OR,       FM_OVERPAINT, FM_XOR,        FM_AND,
                        FM_SUBTRACT, FM_NOTXORSRC, FM_NOTCOPYSRC, FM_MERGENOTSRC};
  // Each step draws a blue box and a second one over its corner in the mix to be shown. For the
  // first, the overlap is 30 to 50 by 250 to 280, and the rest of the second box shows the same
  // mix against white paper.
  for (int i = 0; i < 8; ++i) {
    // The base has to go down in FM_OVERPAINT, or it would be drawn in the mix left by the
    // previous step.
    GpiSetMix(ps, FM_OVERPAINT);
    GpiSetColor(ps, 0x3060C0);
    box(ps, DRO_FILL, 10 + i * 60, 250, 50 + i * 60, 300);
    GpiSetMix(ps, mixes[i]);
    GpiSetColor(ps, 0xE0A020);
    box(ps, DRO_FILL, 30 + i * 60, 230, 65 + i * 60, 280);
  }
  GpiSetMix(ps, FM_OVERPAINT);
  const LONG patterns[] = {PATSYM_DENSE3, PATSYM_DENSE6, PATSYM_VERT,     PATSYM_HORIZ,
                           PATSYM_DIAG1,  PATSYM_DIAG3,  PATSYM_HALFTONE, PATSYM_NOSHADE};
  GpiSetBackColor(ps, 0xFFE0C0);
  GpiSetBackMix(ps, BM_OVERPAINT);
  GpiSetColor(ps, 0x205020);
  for (int i = 0; i < 8; ++i) {
    GpiSetPattern(ps, patterns[i]);
    box(ps, DRO_OUTLINEFILL, 10 + i * 60, 160, 60 + i * 60, 210);
  }
  // Pattern and background mix are put back, as the filled box and the text that follow depend on
  // them.
  GpiSetPattern(ps, PATSYM_SOLID);
  GpiSetBackMix(ps, BM_LEAVEALONE);
}

void fonts(HPS ps) {
  const struct {
    USHORT selection;
    LONG size;
    const char* text;
  } kLines[] = {
      {0, 10, "Regular 10: The quick brown fox jumps over the lazy dog"},
      {FATTR_SEL_BOLD, 12, "Bold 12: \x82l\x8An \x84 \x94 \x81 \x9C 100\xF8"},
      {FATTR_SEL_ITALIC, 14, "Italic 14: Presentation spaces"},
      {FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT, 12, "Underline and strikeout"},
      {FATTR_SEL_OUTLINE, 24, "Outline 24"},
  };
  // The baselines go down by twice the point size of the line just drawn: 130, 110, 86, 58 and 34.
  LONG y = 130;
  // The local ids count up from 1 in the order of the table, which makes the bold font id 2. The
  // code after the loop selects it by that number, so reordering the table changes the face used
  // there.
  LONG lcid = 1;
  for (const auto& line : kLines) {
    FATTRS attrs{};
    attrs.usRecordLength = sizeof attrs;
    attrs.fsSelection = line.selection;
    attrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
    std::strcpy(attrs.szFacename, "Liberation Sans");
    GpiCreateLogFont(ps, nullptr, lcid, &attrs);
    GpiSetCharSet(ps, lcid);
    // Points become pixels at 96 to the inch in whole numbers: 10 points give 13, 12 give 16, 14
    // give 18 and 24 give 32. The box is taken before the text is drawn because it sets the size
    // of an outline font.
    const SIZEF box{MAKEFIXED(line.size * 96 / 72, 0), MAKEFIXED(line.size * 96 / 72, 0)};
    GpiSetCharBox(ps, &box);
    GpiSetColor(ps, 0x101010);
    const POINTL p{10, y};
    GpiCharStringAt(ps, &p, static_cast<LONG>(std::strlen(line.text)), line.text);
    y -= line.size * 2;
    ++lcid;
  }
  // Text over a colour in XOR, and on a cell in the back colour, in the bold face at 18 points.
  GpiSetCharSet(ps, 2);
  const SIZEF large{MAKEFIXED(24, 0), MAKEFIXED(24, 0)};
  GpiSetCharBox(ps, &large);
  GpiSetColor(ps, 0x2040C0);
  ::box(ps, DRO_FILL, 500, 80, 780, 130);
  // White in XOR inverts the blue beneath, so the letters come out as 0x2040C0 ^ 0xFFFFFF =
  // 0xDFBF3F.
  GpiSetMix(ps, FM_XOR);
  GpiSetColor(ps, 0xFFFFFF);
  const POINTL p{510, 100};
  GpiCharStringAt(ps, &p, 14, "XOR over blue!");
  GpiSetMix(ps, FM_OVERPAINT);
  GpiSetBackMix(ps, BM_OVERPAINT);
  GpiSetBackColor(ps, 0xFFFF80);
  GpiSetColor(ps, 0);
  const POINTL q{510, 40};
  GpiCharStringAt(ps, &q, 12, "On a cell...");
  GpiSetBackMix(ps, BM_LEAVEALONE);
}

void sheet(HPS ps) {
  shapes(ps);
  mixes_and_patterns(ps);
  fonts(ps);
}

// The sheet as it is drawn on a memory presentation space, top row first.
std::vector<uint32_t> raster_sheet() {
  MemoryPs m(800, 400);
  m.fill(0xFFFFFF);
  sheet(m.ps());
  const std::vector<uint32_t> pixels = m.pixels();
  std::vector<uint32_t> image(pixels.size());
  // The space stores its bottom row first. Image row 0 is therefore copied from row 399, and row
  // 399 from row 0.
  for (int y = 0; y < 400; ++y) std::memcpy(&image[y * 800], &pixels[(399 - y) * 800], 800 * 4);
  for (uint32_t& p : image) p &= 0xFFFFFF;
  return image;
}

TEST(GpiSheet, DrawsEveryKindOnOnePage) {
  MemoryPs m(800, 400);
  m.fill(0xFFFFFF);
  sheet(m.ps());
  std::vector<uint32_t> pixels = m.pixels();
  // Bottom-up rows to the top-down image that PNG stores.
  std::vector<uint32_t> image(pixels.size());
  for (int y = 0; y < 400; ++y) std::memcpy(&image[y * 800], &pixels[(399 - y) * 800], 800 * 4);
  // The top byte is alpha in this cairo format, and without it set the pixels would be transparent
  // in the PNG.
  for (uint32_t& p : image) p |= 0xFF000000u;
  // Cairo draws on the caller's memory and does not copy it, so the vector has to live until the
  // surface is destroyed.
  cairo_surface_t* png = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data()),
                                                             CAIRO_FORMAT_ARGB32, 800, 400, 800 * 4);
  EXPECT_EQ(cairo_surface_write_to_png(png, "gpi_sheet.png"), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(png);
  // At most 288000 of the 320000 pixels may be white, so a blank or nearly blank sheet fails even
  // though the PNG was written.
  EXPECT_LT(m.count(0xFFFFFF), 800 * 400 * 9 / 10) << "the sheet is drawn";
}

// The same calls on a printer's page: the marks fall where the raster engine puts its pixels (the page
// is smoothed where the raster is exact, so edges may differ), and the words read back as text.
TEST(GpiSheet, PrintedPageCarriesTheSameMarks) {
  const zem::test::ScratchDir dir;
  // Sends the printed file to the scratch directory, where the test looks for it. The environment
  // has to be set before the device is opened.
  const zem::test::ScopedEnv target{"ZEM_PDF_DIR", dir.path().c_str()};
  const zem::test::ScopedEnv server{"CUPS_SERVER", zem::test::kNoCupsServer};
  const DEVOPENSTRUC queue{"PDF", "ZEMPDF", nullptr, "PM_Q_STD"};
  const HDC dc = DevOpenDC(0, OD_QUEUED, "*", 4, &queue, 0);
  const SIZEL page{0, 0};
  const HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  ASSERT_NE(ps, 0u);
  // The sheet passes its colours as RGB values, so the printer's space is put into RGB mode before
  // drawing.
  GpiCreateLogColorTable(ps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  // The document name, given with its length of 5, becomes the file name: Sheet.pdf. Drawing has
  // to lie between the start and the end of the document.
  ASSERT_EQ(DevEscape(dc, DEVESC_STARTDOC, 5, "Sheet", nullptr, nullptr), DEV_OK);
  sheet(ps);
  ASSERT_EQ(DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr), DEV_OK);
  GpiDestroyPS(ps);
  DevCloseDC(dc);

  // The sheet lies at the bottom-left corner of the A4 page, 3508 dots high.
  const std::string pdf = dir.file("Sheet.pdf");
  // At 300 dots an inch the crop starts 3508 - 400 = 3108 rows from the top, which leaves the
  // bottom 400 rows. That is the area the memory sheet covers, one dot to a pixel.
  std::string command =
      "pdftoppm -r 300 -x 0 -y 3108 -W 800 -H 400 -singlefile -png '" + pdf + "' gpi_sheet_page";
  ASSERT_EQ(std::system(command.c_str()), 0);
  command = "pdftotext '" + pdf + "' " + dir.file("sheet.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string words = zem::test::read_file(dir.file("sheet.txt"));
  // Finding the phrases proves that the page holds real text, and not merely the outlines or a
  // picture of it.
  EXPECT_NE(words.find("Presentation spaces"), std::string::npos) << words;
  EXPECT_NE(words.find("Underline and strikeout"), std::string::npos) << words;

  cairo_surface_t* png = cairo_image_surface_create_from_png("gpi_sheet_page.png");
  // Cairo returns a surface even when loading fails, so the status and the size are checked before
  // the pixels are read.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png), 800);
  ASSERT_EQ(cairo_image_surface_get_height(png), 400);
  const std::vector<uint32_t> raster = raster_sheet();
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  int far = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Rows are found through the stride in bytes, which may be larger than the width. The mask
      // removes alpha, as the raster image has none.
      const uint32_t printed = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
      const uint32_t drawn = raster[static_cast<size_t>(y) * 800 + x];
      int distance = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        // The distance is that of the channel that differs most. Green of 0xE0 against 0x80 is 96
        // and still tolerated; from 97 on the pixel counts as far off.
        distance = std::max(distance, std::abs(static_cast<int>((printed >> shift) & 0xFF) -
                                               static_cast<int>((drawn >> shift) & 0xFF)));
      }
      if (distance > 96) ++far;
    }
  }
  cairo_surface_destroy(png);
  // Allows 12800 pixels, 4 percent of the sheet, to differ strongly, which leaves room for
  // smoothed edges but not for a misplaced shape of any size.
  EXPECT_LT(far, 800 * 400 / 25) << "pixels that differ by far";
}

}  // namespace
