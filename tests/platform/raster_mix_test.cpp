// Mixes, raster operations and patterns, each against the expression that defines it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/raster/blit.h"
#include "platform/raster/paint.h"
#include "tests/platform/raster_support.h"

namespace {

using namespace pm::raster;
using namespace raster_test;

// The complementing lambdas also set the eight bits above the colour, so expected values are cut
// to 24 bits before comparing: ~0x3C5AA5 is 0xFFC3A55A and becomes 0xC3A55A.
constexpr uint32_t kColours = 0xFFFFFF;

struct MixCase {
  Mix mix;
  uint32_t (*expected)(uint32_t s, uint32_t d);
};

// Each lambda captures nothing, which is what lets it convert to the plain function pointer in
// MixCase.
const MixCase kMixes[] = {
    {Mix::Or, [](uint32_t s, uint32_t d) { return s | d; }},
    {Mix::Overpaint, [](uint32_t s, uint32_t) { return s; }},
    {Mix::Xor, [](uint32_t s, uint32_t d) { return s ^ d; }},
    {Mix::LeaveAlone, [](uint32_t, uint32_t d) { return d; }},
    {Mix::And, [](uint32_t s, uint32_t d) { return s & d; }},
    {Mix::Subtract, [](uint32_t s, uint32_t d) { return d & ~s; }},
    {Mix::MaskSrcNot, [](uint32_t s, uint32_t d) { return s & ~d; }},
    {Mix::Zero, [](uint32_t, uint32_t) { return 0u; }},
    {Mix::NotMergeSrc, [](uint32_t s, uint32_t d) { return ~(s | d); }},
    {Mix::NotXorSrc, [](uint32_t s, uint32_t d) { return ~(s ^ d); }},
    {Mix::Invert, [](uint32_t, uint32_t d) { return ~d; }},
    {Mix::MergeSrcNot, [](uint32_t s, uint32_t d) { return s | ~d; }},
    {Mix::NotCopySrc, [](uint32_t s, uint32_t) { return ~s; }},
    {Mix::MergeNotSrc, [](uint32_t s, uint32_t d) { return ~s | d; }},
    {Mix::NotMaskSrc, [](uint32_t s, uint32_t d) { return ~(s & d); }},
    {Mix::One, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
};

TEST(RasterMix, EveryMixCombinesColourAndDestination) {
  Surface s;
  ASSERT_TRUE(s.allocate(8, 1));
  // In each byte of these two colours all four pairings of a source bit with a destination bit
  // occur, so two different mixes cannot give the same result here. Other constants could let a
  // wrong mix pass.
  constexpr uint32_t kSource = 0x3C5AA5, kDest = 0x0FF0C3;
  for (const MixCase& c : kMixes) {
    fill_all(s, kDest);
    // The right edge is exclusive: this covers x = 2, 3 and 4, so the pixels at 1 and 5 are the
    // nearest neighbours that must stay as they were.
    fill_rect(s, {2, 0, 5, 1}, Paint::solid(kSource, c.mix));
    EXPECT_EQ(s.pixel(1, 0), kDest) << static_cast<int>(c.mix);
    EXPECT_EQ(s.pixel(3, 0), c.expected(kSource, kDest) & kColours) << static_cast<int>(c.mix);
    EXPECT_EQ(s.pixel(5, 0), kDest) << static_cast<int>(c.mix);
  }
}

struct RopCase {
  Rop rop;
  uint32_t (*expected)(uint32_t p, uint32_t s, uint32_t d);
};

// A raster operation's code is its own truth table: put 0xF0 for P, 0xCC for S and 0xAA for D into
// the expression. For 0xB8, S & D gives 0x88 and P & ~S gives 0x30, together 0xB8. New rows can be
// checked the same way.
const RopCase kRops[] = {
    {rops::kSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {rops::kSrcPaint, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {rops::kSrcAnd, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {rops::kSrcInvert, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {rops::kNotSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {rops::kMergePaint, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {0x99, [](uint32_t, uint32_t s, uint32_t d) { return ~(s ^ d); }},
    {0x22, [](uint32_t, uint32_t s, uint32_t d) { return d & ~s; }},
    {rops::kDstInvert, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {rops::kPatCopy, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {rops::kPatInvert, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {rops::kMergeCopy, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {rops::kPatPaint, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {0xB8, [](uint32_t p, uint32_t s, uint32_t d) { return (s & d) | (p & ~s); }},  // P where S is clear
    {0xE2, [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); }},  // D where S is clear
};

TEST(RasterRop, BlitsApplyTheOperationToPatternSourceAndDestination) {
  // The top bytes 0x0F, 0x3C and 0x66 line up so that all eight combinations of pattern, source
  // and destination bits occur, which tells any two operations apart.
  constexpr uint32_t kDest = 0x0FF0C3, kSource = 0x3C5AA5, kPattern = 0x6699CC;
  Surface target, source;
  ASSERT_TRUE(target.allocate(6, 3));
  ASSERT_TRUE(source.allocate(6, 3));
  fill_all(source, kSource);
  const Paint pattern = Paint::solid(kPattern);
  for (const RopCase& c : kRops) {
    fill_all(target, kDest);
    // Only x = 1 to 3 of row 1 is written. The probes at x = 0, x = 4 and row 0 catch a blit that
    // spills to the left, right or above.
    blit(target, {1, 1, 4, 2}, source, {0, 0, 3, 1}, {c.rop, &pattern});
    EXPECT_EQ(target.pixel(2, 1), c.expected(kPattern, kSource, kDest) & kColours) << int{c.rop};
    EXPECT_EQ(target.pixel(0, 1), kDest);
    EXPECT_EQ(target.pixel(4, 1), kDest);
    EXPECT_EQ(target.pixel(2, 0), kDest);
  }
}

TEST(RasterPattern, SetBitsTakeTheForegroundAndClearBitsTheBackground) {
  Surface s;
  ASSERT_TRUE(s.allocate(16, 16));
  fill_all(s, 0x808080);
  Paint p{0x0000FF, 0xFF0000, Mix::Overpaint, Mix::Overpaint, &pattern_of(PatternSymbol::Horiz)};
  fill_rect(s, {0, 0, 16, 16}, p);
  // Sixteen rows hold two repeats of the eight-row pattern, so the foreground is due at y = 0 and
  // y = 8.
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(s.pixel(5, y), y % 8 == 0 ? 0x0000FFu : 0xFF0000u) << y;
  }
  // A background that is left alone keeps what lay beneath, and the pattern follows its origin.
  fill_all(s, 0x808080);
  p.back_mix = Mix::LeaveAlone;
  p.pattern = &pattern_of(PatternSymbol::Vert);
  p.origin = {2, 0};
  fill_rect(s, {0, 0, 16, 16}, p);
  // With the origin at x = 2 the set column falls on 2 and 10. For x = 0 and 1 the remainder is -2
  // and -1, not zero, so the background is rightly expected there.
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(s.pixel(x, 7), (x - 2) % 8 == 0 ? 0x0000FFu : 0x808080u) << x;
  }
}

TEST(RasterPattern, PatternedBlitTakesPatternColours) {
  Surface s;
  ASSERT_TRUE(s.allocate(8, 8));
  const Paint p{0xFFFFFF, 0x000000, Mix::Overpaint, Mix::Overpaint, &pattern_of(PatternSymbol::Halftone)};
  // This form of blit has no source surface, and the operation needs only the pattern.
  blit(s, {0, 0, 8, 8}, {rops::kPatCopy, &p});
  EXPECT_EQ(s.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.pixel(1, 0), 0u);
  EXPECT_EQ(s.pixel(0, 1), 0u);
  EXPECT_EQ(s.pixel(1, 1), 0xFFFFFFu);
}

TEST(RasterPattern, ComesFromTheTopLeftOfABitmap) {
  // A one-bit 4 × 2 bitmap, bottom row first as bitmaps keep them: rows 1000 and 0110.
  uint8_t mono[8] = {0x60, 0, 0, 0, 0x80, 0, 0, 0};
  // The second stored row, 0x80, is the top one: its four pixels 1000 repeat to 10001000, which is
  // 0x88. The first, 0x60, gives 0110 and so 0x66.
  const Pattern a = pattern_from_bits({4, 2, 1, 4, mono, true});
  EXPECT_EQ(a.rows[0], 0x88);  // the bitmap repeats across and down
  EXPECT_EQ(a.rows[1], 0x66);
  EXPECT_EQ(a.rows[2], 0x88);
  // At other depths the dark pixels are set.
  const uint32_t grey[4] = {0x101010, 0xF0F0F0, 0xF0F0F0, 0x404040};
  uint8_t bytes[16];
  std::memcpy(bytes, grey, sizeof grey);
  // The rows are stored top first here, eight bytes each. Dark then light gives the bits 10,
  // repeated to 0xAA, and the second row gives 01, repeated to 0x55.
  const Pattern b = pattern_from_bits({2, 2, 32, 8, bytes});
  EXPECT_EQ(b.rows[0], 0xAA);
  EXPECT_EQ(b.rows[1], 0x55);
  // An empty bitmap yields set bits, so such a pattern paints in the foreground.
  EXPECT_EQ(pattern_from_bits({}).rows[3], 0xFF);
}

}  // namespace
