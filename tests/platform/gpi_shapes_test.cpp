// Shapes drawn through a presentation space cover exactly the pixels that their coordinates name, are
// undone by drawing them again in FM_XOR, keep to the clip and move with the page viewport.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gpi/rectangles.h"
#include "pm/win.h"
#include "tests/platform/gpi_support.h"

namespace {

using namespace gpi_test;

// The background that extents are measured against. A shape has to be drawn in another colour to
// be seen, and the shapes here are black or use a coloured text background.
constexpr uint32_t kWhite = 0xFFFFFF;

// One row of the shape tables. The draw function must set its own starting position and
// attributes, because the XOR test calls it twice on the same space and the second run has to hit
// the same pixels.
struct ShapeCase {
  const char* name;
  std::function<void(HPS)> draw;
  // The first and last pixels touched, both inclusive: a blit to the exclusive corner (20,30) is
  // listed as ending at 19, 29.
  Extent covered;
  bool mixed = true;  // drawn in the foreground mix (blits take a raster operation instead)
};

void line(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1) {
  move(ps, x0, y0);
  const POINTL to{x1, y1};
  GpiLine(ps, &to);
}

// Draws from the current position to the opposite corner. Both corners are covered, and they may
// come in any order. The one rounding value serves as both axes of the corner ellipse, and 0 gives
// square corners.
void box(HPS ps, LONG control, LONG x0, LONG y0, LONG x1, LONG y1, LONG round = 0) {
  move(ps, x0, y0);
  const POINTL corner{x1, y1};
  EXPECT_EQ(GpiBox(ps, control, &corner, round, round), GPI_OK);
}

// With the last two arc parameters 0 the axes stay parallel to the page, and p and q are the
// half-width and half-height at a multiplier of 1. Centre (50,40) with 10 and 6 covers 40 to 60 by
// 34 to 46. The parameters stay set in the space.
void ellipse(HPS ps, LONG control, LONG cx, LONG cy, LONG p, LONG q) {
  const ARCPARAMS arc{p, q, 0, 0};
  GpiSetArcParams(ps, &arc);
  move(ps, cx, cy);
  EXPECT_EQ(GpiFullArc(ps, control, MAKEFIXED(1, 0)), GPI_OK);
}

// ROP_ZERO writes black without reading a source, so the source space may be 0. The second point
// is the exclusive corner of the target, unlike that of a box.
void black_blit(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1) {
  const POINTL points[3] = {{x0, y0}, {x1, y1}, {0, 0}};
  EXPECT_EQ(GpiBitBlt(ps, 0, 3, points, ROP_ZERO, BBO_IGNORE), GPI_OK);
}

// A small black bitmap (4 × 3) drawn with inclusive target corners.
void bitmap_blit(HPS ps, bool through_bits) {
  const BITMAPINFOHEADER2 h = header_of(4, 3, 24);
  // Four pixels of 24 bits make a row of 12 bytes, and three rows make 36 zero bytes: an all-black
  // image.
  const std::vector<BYTE> bits(PM_BITMAP_ROW_SIZE(4, 24) * 3, 0);
  // The info structure starts with the same fields as the header, so the header is copied to the
  // front of a zeroed buffer. A colour depth of 24 bits needs no colour table behind it.
  std::vector<BYTE> info_bytes(sizeof(BITMAPINFO2));
  std::memcpy(info_bytes.data(), &h, sizeof h);
  const auto* info = reinterpret_cast<const BITMAPINFO2*>(info_bytes.data());
  // The target corners are inclusive and the source corners exclusive: 10 to 13 is four pixels, as
  // is 0 to 4, and 20 to 22 is three rows, as is 0 to 3. The image is therefore copied without
  // stretching.
  const POINTL points[4] = {{10, 20}, {13, 22}, {0, 0}, {4, 3}};
  // Both routes, straight from memory and through a bitmap handle, must cover the same pixels, so
  // they share points and data.
  if (through_bits) {
    EXPECT_EQ(GpiDrawBits(ps, bits.data(), info, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    return;
  }
  const HBITMAP hbm = GpiCreateBitmap(ps, &h, CBM_INIT, bits.data(), info);
  EXPECT_EQ(GpiWCBitBlt(ps, hbm, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  GpiDeleteBitmap(hbm);
}

void region(HPS ps, RECTL r) {
  const HRGN rgn = GpiCreateRegion(ps, 1, &r);
  EXPECT_EQ(GpiPaintRegion(ps, rgn), GPI_OK);
  GpiDestroyRegion(ps, rgn);
}

// Builds the rectangle as path 1. Closing the figure adds the left side from (10,25) back to
// (10,10). Filling or stroking uses the path up, so id 1 can be begun again on the next call.
void path_box(HPS ps, bool stroke) {
  GpiBeginPath(ps, 1);
  move(ps, 10, 10);
  const POINTL points[3] = {{30, 10}, {30, 25}, {10, 25}};
  GpiPolyLine(ps, 3, points);
  GpiCloseFigure(ps);
  GpiEndPath(ps);
  if (stroke) {
    // Stroking takes its width from the geometric line width, not the cosmetic one, so this must
    // be set before the stroke.
    GpiSetLineWidthGeom(ps, 5);
    EXPECT_EQ(GpiStrokePath(ps, 1, 0), GPI_OK);
  } else {
    EXPECT_EQ(GpiFillPath(ps, 1, FPATH_ALTERNATE), GPI_OK);
  }
}

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of its raw bytes, so it has to stay in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

// The names carry meaning: those that begin with "text" are measured from the text box in the
// coverage test, and "text cell" is compared as a whole string there. Names must also stay
// distinct once punctuation has become underscores, since they become test names.
const ShapeCase kShapes[] = {
    {"line", [](HPS ps) { line(ps, 5, 7, 25, 17); }, {5, 7, 25, 17}},
    {"line backwards", [](HPS ps) { line(ps, 25, 17, 5, 7); }, {5, 7, 25, 17}},
    {"polyline",
     [](HPS ps) {
       // The extent is the bounding box of all four vertices: x from 3 to 40 and y from 3 to 50,
       // the last reached by the final segment.
       move(ps, 3, 3);
       const POINTL points[3] = {{40, 3}, {40, 30}, {20, 50}};
       GpiPolyLine(ps, 3, points);
     },
     {3, 3, 40, 50}},
    {"box outline", [](HPS ps) { box(ps, DRO_OUTLINE, 10, 20, 30, 40); }, {10, 20, 30, 40}},
    {"box fill, corners swapped", [](HPS ps) { box(ps, DRO_FILL, 30, 40, 10, 20); }, {10, 20, 30, 40}},
    {"rounded box", [](HPS ps) { box(ps, DRO_OUTLINEFILL, 10, 20, 50, 45, 12); }, {10, 20, 50, 45}},
    {"ellipse outline", [](HPS ps) { ellipse(ps, DRO_OUTLINE, 50, 40, 10, 6); }, {40, 34, 60, 46}},
    {"ellipse fill", [](HPS ps) { ellipse(ps, DRO_FILL, 50, 40, 20, 15); }, {30, 25, 70, 55}},
    {"blit, exclusive target", [](HPS ps) { black_blit(ps, 10, 10, 20, 30); }, {10, 10, 19, 29}, false},
    {"bitmap, inclusive target", [](HPS ps) { bitmap_blit(ps, false); }, {10, 20, 13, 22}, false},
    {"bits, inclusive target", [](HPS ps) { bitmap_blit(ps, true); }, {10, 20, 13, 22}, false},
    {"region, exclusive",
     [](HPS ps) {
       region(ps, {5, 5, 15, 25});
     },
     {5, 5, 14, 24}},
    {"filled path", [](HPS ps) { path_box(ps, false); }, {10, 10, 30, 25}},
    {"text cell",
     [](HPS ps) {
       // Painting the background makes the whole cell visible, including the margins that the
       // glyphs leave blank. The background follows its own mix and not the foreground mix, which
       // is why this case is kept out of the XOR test.
       GpiSetBackMix(ps, BM_OVERPAINT);
       GpiSetBackColor(ps, 0xFF0000);
       const POINTL at{12, 30};
       GpiCharStringAt(ps, &at, 5, "Hello");
     },
     {0, 0, 0, 0},
     false},  // measured below from the text box
    {"text",
     [](HPS ps) {
       const POINTL at{12, 30};
       GpiCharStringAt(ps, &at, 5, "Hello");
     },
     {12, 20, 40, 40}},
};

// Two fixtures without members, so that the two tests can run over different lists: this one takes
// all shapes, the other those drawn in the foreground mix.
class GpiShape : public ::testing::TestWithParam<ShapeCase> {};
class GpiMixedShape : public ::testing::TestWithParam<ShapeCase> {};

std::vector<ShapeCase> mixed_shapes() {
  std::vector<ShapeCase> mixed;
  for (const ShapeCase& c : kShapes) {
    if (c.mixed) mixed.push_back(c);
  }
  return mixed;
}

// GoogleTest accepts letters, digits and underscores in parameter names, so "blit, exclusive
// target" becomes "blit__exclusive_target". The cast is needed because isalnum is undefined for
// negative char values.
std::string name_of(const ::testing::TestParamInfo<ShapeCase>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

TEST_P(GpiShape, CoverExactlyTheirCoordinates) {
  MemoryPs m(100, 80);
  m.fill(kWhite);
  GetParam().draw(m.ps());
  Extent expected = GetParam().covered;
  const std::string name = GetParam().name;
  if (name.starts_with("text")) {
    // Text is measured as it is drawn: its cell is the text box, and its ink lies within the cell.
    POINTL box[TXTBOX_COUNT];
    // Measured on the same space after drawing, so the font and character box are those that the
    // text was drawn with.
    ASSERT_TRUE(GpiQueryTextBox(m.ps(), 5, "Hello", TXTBOX_COUNT, box));
    // The baseline starts at (12,30). The bottom offset is negative for the descender, and the
    // right and top ends are exclusive in the text box, hence the - 1: an advance of 30 would give
    // columns 12 to 41.
    const Extent cell{12, 30 + box[TXTBOX_BOTTOMLEFT].y, 12 + box[TXTBOX_CONCAT].x - 1,
                      30 + box[TXTBOX_TOPLEFT].y - 1};
    POINTL position;
    GpiQueryCurrentPosition(m.ps(), &position);
    EXPECT_EQ(position.x, 12 + box[TXTBOX_CONCAT].x);
    const Extent ink = m.extent(kWhite);
    if (name == "text cell") {
      expected = cell;
    } else {
      EXPECT_GE(ink.x0, cell.x0);
      EXPECT_LE(ink.x1, cell.x1);
      EXPECT_GE(ink.y0, cell.y0);
      EXPECT_LE(ink.y1, cell.y1);
      // Lying within the cell would also hold for a single dot, so the ink must span more than
      // half of the cell's width.
      EXPECT_GT(ink.x1 - ink.x0, (cell.x1 - cell.x0) / 2) << "the text is drawn";
      return;
    }
  }
  EXPECT_EQ(m.extent(kWhite), expected);
}

// XOR undoes itself when the second run touches the same pixels with the same colour. Smoothed
// edges, or a shape that depends on what lies beneath it, would leave traces. Noise as background
// lets a wrong mix show on many different values, and the check after the first run keeps a shape
// that draws nothing from passing.
TEST_P(GpiMixedShape, XorTwiceRestores) {
  MemoryPs m(100, 80);
  m.fill_noise();
  const std::vector<uint32_t> before = m.pixels();
  GpiSetMix(m.ps(), FM_XOR);
  GpiSetColor(m.ps(), 0x5A3C96);
  GetParam().draw(m.ps());
  EXPECT_NE(m.pixels(), before);
  GetParam().draw(m.ps());
  EXPECT_EQ(m.pixels(), before);
}

// The empty prefix leaves the suite name as it is, so a case is called
// GpiShape.CoverExactlyTheirCoordinates/rounded_box.
INSTANTIATE_TEST_SUITE_P(, GpiShape, ::testing::ValuesIn(kShapes), name_of);
INSTANTIATE_TEST_SUITE_P(, GpiMixedShape, ::testing::ValuesIn(mixed_shapes()), name_of);

TEST(GpiDrawing, SourceInvertBlitTwiceRestores) {
  MemoryPs m(60, 40), source(20, 20);
  m.fill_noise();
  source.fill(0x1F2E3D);
  const std::vector<uint32_t> before = m.pixels();
  // The target is 40 × 20 and the source 20 × 20, so the blit stretches to double width. The
  // source is one flat colour, which makes the expected pixel independent of how the stretch picks
  // its columns.
  const POINTL points[4] = {{5, 5}, {45, 25}, {0, 0}, {20, 20}};
  ASSERT_EQ(GpiBitBlt(m.ps(), source.ps(), 4, points, ROP_SRCINVERT, BBO_IGNORE), GPI_OK);
  // Pixels are stored row by row from the bottom, 60 to a row, so (44,24) is element 24 × 60 + 44.
  // It is the last column and row inside the target.
  EXPECT_EQ(m.pixel(44, 24), before[24 * 60 + 44] ^ 0x1F2E3D);
  EXPECT_EQ(m.pixel(45, 24), before[24 * 60 + 45]) << "the target's right edge is exclusive";
  GpiBitBlt(m.ps(), source.ps(), 4, points, ROP_SRCINVERT, BBO_IGNORE);
  EXPECT_EQ(m.pixels(), before);
}

// The stroke is wide, so its corners overlap; the second call rebuilds the same path under the
// same id and must cancel the first one completely.
TEST(GpiDrawing, StrokedPathStaysInXorTwice) {
  MemoryPs m(60, 40);
  m.fill_noise();
  const std::vector<uint32_t> before = m.pixels();
  GpiSetMix(m.ps(), FM_XOR);
  GpiSetColor(m.ps(), 0xFFFFFF);
  path_box(m.ps(), true);
  EXPECT_NE(m.pixels(), before);
  path_box(m.ps(), true);
  EXPECT_EQ(m.pixels(), before);
}

TEST(GpiDrawing, ClipRegionHoldsAndMovesWithTheViewport) {
  MemoryPs m(80, 60);
  m.fill(kWhite);
  const RECTL r{20, 10, 40, 30};
  const HRGN rgn = GpiCreateRegion(m.ps(), 1, &r);
  EXPECT_EQ(GpiSetClipRegion(m.ps(), rgn, nullptr), RGN_RECT);
  EXPECT_FALSE(GpiDestroyRegion(m.ps(), rgn)) << "the clip region is in use";
  // The box covers the whole bitmap, so what is left of it is the shape of the clip: 20 to 39 and
  // 10 to 29, as the region's right and top edges are exclusive.
  box(m.ps(), DRO_FILL, 0, 0, 79, 59);
  EXPECT_EQ(m.extent(kWhite), (Extent{20, 10, 39, 29}));

  m.fill(kWhite);
  RECTL viewport;
  ASSERT_TRUE(GpiQueryPageViewport(m.ps(), &viewport));
  // Both corners move by (5,7), which keeps the size. The clip region moves along, from 20–39 by
  // 10–29 to 25–44 by 17–36.
  viewport = {viewport.xLeft + 5, viewport.yBottom + 7, viewport.xRight + 5, viewport.yTop + 7};
  ASSERT_TRUE(GpiSetPageViewport(m.ps(), &viewport));
  box(m.ps(), DRO_FILL, 0, 0, 79, 59);
  EXPECT_EQ(m.extent(kWhite), (Extent{25, 17, 44, 36}));

  HRGN old = 0;
  // Selecting region 0 removes the clip and hands back the old region. From then on it is no
  // longer in use, and destroying it succeeds where it failed above.
  GpiSetClipRegion(m.ps(), 0, &old);
  EXPECT_EQ(old, rgn);
  EXPECT_TRUE(GpiDestroyRegion(m.ps(), rgn));
}

TEST(GpiDrawing, PageViewportTranslatesDrawingAndPosition) {
  MemoryPs m(80, 60);
  m.fill(kWhite);
  RECTL viewport;
  ASSERT_TRUE(GpiQueryPageViewport(m.ps(), &viewport));
  const RECTL shifted{viewport.xLeft + 10, viewport.yBottom + 20, viewport.xRight + 10, viewport.yTop + 20};
  ASSERT_TRUE(GpiSetPageViewport(m.ps(), &shifted));
  // One unit more in width would mean scaling, and the call has to refuse it and leave the shifted
  // viewport in force for the box below.
  const RECTL resized{shifted.xLeft, shifted.yBottom, shifted.xRight + 1, shifted.yTop};
  EXPECT_FALSE(GpiSetPageViewport(m.ps(), &resized)) << "only translation is supported";
  box(m.ps(), DRO_FILL, 0, 0, 5, 5);
  EXPECT_EQ(m.extent(kWhite), (Extent{10, 20, 15, 25}));
  POINTL position;
  GpiQueryCurrentPosition(m.ps(), &position);
  // The position is reported in page coordinates, so the shift does not show in it, and a box
  // leaves it at the corner where it began.
  EXPECT_EQ(position.x, 0);
  EXPECT_EQ(position.y, 0);
}

TEST(GpiDrawing, ArcsRunCounterClockwiseFromTheCurrentPosition) {
  MemoryPs m(100, 100);
  m.fill(kWhite);
  const ARCPARAMS arc{20, 20, 0, 0};
  GpiSetArcParams(m.ps(), &arc);
  move(m.ps(), 5, 5);
  const POINTL centre{50, 50};
  // A radius of 20 around (50,50), starting at 0 degrees and sweeping 90: the arc runs from
  // (70,50) to (50,70) and passes (64,64), since 20 × cos 45° is about 14.
  ASSERT_EQ(GpiPartialArc(m.ps(), &centre, MAKEFIXED(1, 0), MAKEFIXED(0, 0), MAKEFIXED(90, 0)), GPI_OK);
  // The line from the position to the arc's start, then the quarter from east to north.
  EXPECT_EQ(m.pixel(5, 5), 0u);
  EXPECT_EQ(m.pixel(70, 50), 0u);
  EXPECT_EQ(m.pixel(50, 70), 0u);
  EXPECT_EQ(m.pixel(64, 64), 0u);
  EXPECT_EQ(m.pixel(36, 36), kWhite) << "the south-west quarter stays empty";
  EXPECT_EQ(m.pixel(64, 36), kWhite);
  POINTL position;
  GpiQueryCurrentPosition(m.ps(), &position);
  // The position is left at the end of the arc. The second drawing must therefore move back to
  // (5,5), or its joining line would start elsewhere.
  EXPECT_EQ(position.x, 50);
  EXPECT_EQ(position.y, 70);
  // Each pixel of line and arc once: drawn again in XOR, all is white.
  GpiSetMix(m.ps(), FM_XOR);
  GpiSetColor(m.ps(), 0xFFFFFF);
  move(m.ps(), 5, 5);
  GpiPartialArc(m.ps(), &centre, MAKEFIXED(1, 0), MAKEFIXED(0, 0), MAKEFIXED(90, 0));
  // XOR with white turns a black pixel white when it is touched once, but black again when touched
  // twice, and turns a white one black. A count of all 10000 pixels thus proves that line and arc
  // share no pixel, their joint included, and that both runs match.
  EXPECT_EQ(m.count(kWhite), 100 * 100);
}

// Nothing to draw is a success and not an error: no points with a null pointer, a path without
// figures, an ellipse of size zero. Deleting the null handles succeeds too.
TEST(GpiDrawing, EmptyShapesSucceedAndDrawNothing) {
  MemoryPs m(40, 40);
  m.fill(kWhite);
  const HPS ps = m.ps();
  EXPECT_EQ(GpiPolyLine(ps, 0, nullptr), GPI_OK);
  EXPECT_TRUE(GpiBeginPath(ps, 1));
  EXPECT_TRUE(GpiEndPath(ps));
  EXPECT_EQ(GpiFillPath(ps, 1, FPATH_ALTERNATE), GPI_OK);
  const ARCPARAMS zero{0, 0, 0, 0};
  EXPECT_TRUE(GpiSetArcParams(ps, &zero));
  EXPECT_EQ(GpiFullArc(ps, DRO_OUTLINEFILL, MAKEFIXED(1, 0)), GPI_OK);
  EXPECT_EQ(m.count(kWhite), 40 * 40);
  EXPECT_TRUE(GpiDeleteBitmap(0));
  EXPECT_TRUE(GpiDestroyRegion(ps, 0));
}

TEST(GpiDrawing, StaleAndForeignHandlesFail) {
  MemoryPs m(10, 10);
  const POINTL p{1, 1};
  // Handles are plain integers, so the compiler accepts a bitmap where a space is expected, and
  // the kind has to be checked at run time.
  EXPECT_FALSE(GpiMove(m.bitmap(), &p)) << "a bitmap is no presentation space";
  EXPECT_FALSE(GpiDeleteBitmap(m.bitmap())) << "a selected bitmap stays";
  HPS gone;
  {
    MemoryPs other(10, 10);
    gone = other.ps();
  }
  const HAB hab = WinInitialize(0);
  // Reading the error also clears it. This throws away what the failed calls above left behind, so
  // the error read next comes from the stale handle.
  WinFreeErrorInfo(WinGetErrorInfo(hab));
  EXPECT_FALSE(GpiMove(gone, &p));
  ERRINFO* info = WinGetErrorInfo(hab);
  ASSERT_NE(info, nullptr);
  // The stored id combines a severity with the error code, and the macro takes the code out.
  EXPECT_EQ(ERRORIDERROR(info->idError), PMERR_INVALID_HANDLE);
  WinFreeErrorInfo(info);
  // Each function fails with the error value of its own return type: false, GPI_ERROR or
  // HDC_ERROR.
  EXPECT_EQ(GpiLine(gone, &p), GPI_ERROR);
  EXPECT_EQ(GpiQueryDevice(gone), HDC_ERROR);
}

TEST(GpiDrawing, MixesCombineColourAndDestination) {
  // The top four bits are 0011 in the destination and 0101 in the source, which covers all four
  // pairings of two bits and so tells the mixes apart. FM_SUBTRACT, for instance, gives 0011 &
  // 1010 = 0010 there. The masks below drop the high byte that a complement sets.
  constexpr uint32_t kDst = 0x33CC0F, kSrc = 0x5AF031;
  const struct {
    LONG mix;
    uint32_t result;
  } kMixes[] = {
      {FM_OR, kSrc | kDst},
      {FM_OVERPAINT, kSrc},
      {FM_XOR, kSrc ^ kDst},
      {FM_LEAVEALONE, kDst},
      {FM_AND, kSrc & kDst},
      {FM_SUBTRACT, kDst & ~kSrc & 0xFFFFFF},
      {FM_NOTXORSRC, ~(kSrc ^ kDst) & 0xFFFFFF},
      {FM_NOTCOPYSRC, ~kSrc & 0xFFFFFF},
      {FM_MERGENOTSRC, (kDst | ~kSrc) & 0xFFFFFF},
  };
  MemoryPs m(8, 8);
  for (const auto& c : kMixes) {
    // Filled again for each mix, as the result depends on what the previous one left.
    m.fill(kDst);
    ASSERT_TRUE(GpiSetMix(m.ps(), c.mix));
    GpiSetColor(m.ps(), static_cast<LONG>(kSrc));
    box(m.ps(), DRO_FILL, 0, 0, 7, 7);
    EXPECT_EQ(m.pixel(3, 3), c.result) << "mix " << c.mix;
  }
  EXPECT_FALSE(GpiSetMix(m.ps(), 99));
}

TEST(GpiDrawing, PatternsRepeatFromTheBottomLeftInBothColours) {
  MemoryPs m(16, 16);
  // Green is in neither colour of the pattern. With 128 black and 128 white pixels the 256 are
  // accounted for, so no green is left.
  m.fill(0x00FF00);
  GpiSetPattern(m.ps(), PATSYM_HALFTONE);
  GpiSetColor(m.ps(), 0x000000);
  GpiSetBackColor(m.ps(), 0xFFFFFF);
  GpiSetBackMix(m.ps(), BM_OVERPAINT);
  box(m.ps(), DRO_FILL, 0, 0, 15, 15);
  EXPECT_EQ(m.count(0), 128);
  EXPECT_EQ(m.count(0xFFFFFF), 128);
  EXPECT_NE(m.pixel(0, 0), m.pixel(1, 0));
  EXPECT_NE(m.pixel(0, 0), m.pixel(0, 1));

  m.fill(0x00FF00);
  GpiSetBackMix(m.ps(), BM_LEAVEALONE);
  box(m.ps(), DRO_FILL, 0, 0, 15, 15);
  EXPECT_EQ(m.count(0x00FF00), 128) << "the background is left alone";
}

TEST(GpiDrawing, OneBitBitmapPatternsTakeTheForegroundWhereTheirBitsAreSet) {
  MemoryPs m(16, 16);
  m.fill(0x00FF00);
  // Rows of 8 pixels: the bottom row set, the rest clear.
  const BITMAPINFOHEADER2 h = header_of(8, 8, 1);
  // BITMAPINFO2 has room for one colour entry and a bitmap of one bit per pixel needs two, hence
  // the extra RGB2.
  std::vector<BYTE> info_bytes(sizeof(BITMAPINFO2) + sizeof(RGB2));
  std::memcpy(info_bytes.data(), &h, sizeof h);
  auto* info = reinterpret_cast<BITMAPINFO2*>(info_bytes.data());
  info->argbColor[0] = {0, 0, 0, 0};
  info->argbColor[1] = {255, 255, 255, 0};
  // Rows are padded to four bytes, so the eight rows take 32 bytes. They are stored from the
  // bottom, and the first byte is the whole bottom row of eight pixels.
  std::vector<BYTE> bits(PM_BITMAP_ROW_SIZE(8, 1) * 8, 0);
  bits[0] = 0xFF;
  const HBITMAP hbm = GpiCreateBitmap(m.ps(), &h, CBM_INIT, bits.data(), info);
  // A bitmap becomes a pattern through a local id, which is then chosen as the pattern set. At the
  // end the id is released first, and the bitmap is deleted after it.
  ASSERT_TRUE(GpiSetBitmapId(m.ps(), hbm, 5));
  ASSERT_TRUE(GpiSetPatternSet(m.ps(), 5));
  GpiSetColor(m.ps(), 0xFF0000);
  box(m.ps(), DRO_FILL, 0, 0, 15, 15);
  EXPECT_EQ(m.pixel(3, 0), 0xFF0000u);
  // The pattern is 8 rows high, so its set row returns at y = 8. Two rows of 16 pixels make the 32
  // counted below, and the clear bits leave the green as it was.
  EXPECT_EQ(m.pixel(3, 8), 0xFF0000u);
  EXPECT_EQ(m.pixel(3, 1), 0x00FF00u);
  EXPECT_EQ(m.count(0xFF0000), 32);
  ASSERT_TRUE(GpiDeleteSetId(m.ps(), 5));
  EXPECT_TRUE(GpiDeleteBitmap(hbm));
}

}  // namespace

namespace {

using namespace gpi_test;

TEST(GpiDrawing, RectanglesFillAndInvertOnMemorySpacesWithExclusiveEdges) {
  MemoryPs m(20, 20);
  m.fill(0xFFFFFF);
  const RECTL r{2, 3, 8, 9};
  ASSERT_TRUE(pm::gpi::fill_rect(m.ps(), r, 0x00FF00));
  // The right and top edges are left out: x runs from 2 to 7 and y from 3 to 8, which is 6 × 6 =
  // 36 pixels. Inverting the same rectangle turns 0x00FF00 into 0xFF00FF.
  EXPECT_EQ(m.extent(0xFFFFFF), (Extent{2, 3, 7, 8}));
  ASSERT_TRUE(pm::gpi::invert_rect(m.ps(), r));
  EXPECT_EQ(m.pixel(2, 3), 0xFF00FFu);
  EXPECT_EQ(m.count(0xFF00FF), 36);
  EXPECT_FALSE(pm::gpi::fill_rect(m.bitmap(), r, 0));
}

}  // namespace

namespace {

using namespace gpi_test;

TEST(GpiDrawing, FarCoordinatesAreClippedNotWrapped) {
  MemoryPs m(50, 20);
  m.fill(0xFFFFFF);
  // The ends are 4000000000 apart, more than a signed 32-bit value holds, so a length computed in
  // LONG would wrap. The line must still fill the visible row from 0 to 49.
  move(m.ps(), -2000000000, 5);
  const POINTL far{2000000000, 5};
  ASSERT_EQ(GpiLine(m.ps(), &far), GPI_OK);
  EXPECT_EQ(m.extent(0xFFFFFF), (Extent{0, 5, 49, 5}));
  move(m.ps(), 10, 10);
  // The corner is inclusive, so the edge one past it would be 2147483648 and no longer fit. The
  // box has to reach the bitmap's far corner and still start at x = 10.
  const POINTL corner{2147483647, 2147483647};
  ASSERT_EQ(GpiBox(m.ps(), DRO_FILL, &corner, 0, 0), GPI_OK);
  EXPECT_EQ(m.pixel(49, 19), 0u);
  EXPECT_EQ(m.pixel(9, 19), 0xFFFFFFu);
}

}  // namespace
