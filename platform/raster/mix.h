// Mixes and raster operations. A raster operation is the truth table of a function of pattern P, source
// S and destination D, one bit for each of the eight combinations: bit (4p + 2s + d) holds the result
// for P = p, S = s, D = d, so P alone is 0xF0, S alone 0xCC and D alone 0xAA. It is applied to every bit
// of a pixel. A mix combines a colour (the source) with the destination and is the raster operation that
// ignores P.
#pragma once

#include <cstdint>

namespace pm::raster {

using Rop = uint8_t;

// The presentation manager's foreground and background mixes, by their numbers.
enum class Mix : uint8_t {
  Or = 1,
  Overpaint = 2,
  Xor = 4,
  LeaveAlone = 5,
  And = 6,
  Subtract = 7,    // D and not S
  MaskSrcNot = 8,  // S and not D
  Zero = 9,
  NotMergeSrc = 10,  // not (S or D)
  NotXorSrc = 11,
  Invert = 12,       // not D
  MergeSrcNot = 13,  // S or not D
  NotCopySrc = 14,
  MergeNotSrc = 15,  // not S or D
  NotMaskSrc = 16,   // not (S and D)
  One = 17,
};

namespace rops {
constexpr Rop kSrcCopy = 0xCC;
constexpr Rop kSrcPaint = 0xEE;     // S or D
constexpr Rop kSrcAnd = 0x88;       // S and D
constexpr Rop kSrcInvert = 0x66;    // S xor D
constexpr Rop kSrcErase = 0x44;     // S and not D
constexpr Rop kNotSrcCopy = 0x33;   // not S
constexpr Rop kNotSrcErase = 0x11;  // not (S or D)
constexpr Rop kMergeCopy = 0xC0;    // P and S
constexpr Rop kMergePaint = 0xBB;   // not S or D
constexpr Rop kPatCopy = 0xF0;
constexpr Rop kPatPaint = 0xFB;   // P or not S or D
constexpr Rop kPatInvert = 0x5A;  // P xor D
constexpr Rop kDstInvert = 0x55;
constexpr Rop kZero = 0x00;
constexpr Rop kOne = 0xFF;
constexpr Rop kLeaveAlone = 0xAA;
}  // namespace rops

// The raster operation of a mix; an unknown mix leaves the destination alone.
constexpr Rop rop_of(Mix mix) {
  switch (mix) {
    case Mix::Or:
      return 0xEE;
    case Mix::Overpaint:
      return 0xCC;
    case Mix::Xor:
      return 0x66;
    case Mix::LeaveAlone:
      return 0xAA;
    case Mix::And:
      return 0x88;
    case Mix::Subtract:
      return 0x22;
    case Mix::MaskSrcNot:
      return 0x44;
    case Mix::Zero:
      return 0x00;
    case Mix::NotMergeSrc:
      return 0x11;
    case Mix::NotXorSrc:
      return 0x99;
    case Mix::Invert:
      return 0x55;
    case Mix::MergeSrcNot:
      return 0xDD;
    case Mix::NotCopySrc:
      return 0x33;
    case Mix::MergeNotSrc:
      return 0xBB;
    case Mix::NotMaskSrc:
      return 0x77;
    case Mix::One:
      return 0xFF;
  }
  return 0xAA;
}

// The result of a raster operation on every bit of three values, limited to the 24 colour bits.
constexpr uint32_t apply_rop(Rop rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(rop & (1 << i))) continue;
    result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result & 0xFFFFFF;
}

// A raster operation whose pattern and source are fixed colours reduces, bit by bit, to keeping,
// inverting, clearing or setting the destination: d' = (d & keep) ^ flip.
struct Ink {
  uint32_t keep = 0;
  uint32_t flip = 0;

  static constexpr Ink of(Rop rop, uint32_t p, uint32_t s) {
    // The result for each combination of P and S, where D is 0 and where it is 1.
    auto when = [rop](int bit) { return 0u - ((rop >> bit) & 1u); };
    auto pick = [&](int d) {
      return ((p & s & when(6 + d)) | (p & ~s & when(4 + d)) | (~p & s & when(2 + d)) | (~p & ~s & when(d))) &
             0xFFFFFF;
    };
    const uint32_t at0 = pick(0), at1 = pick(1);
    return {at0 ^ at1, at0};
  }
  static constexpr Ink of(Mix mix, uint32_t colour) { return of(rop_of(mix), 0, colour); }

  constexpr uint32_t operator()(uint32_t d) const { return (d & keep) ^ flip; }
  constexpr bool leaves_alone() const { return keep == 0xFFFFFF && flip == 0; }
  constexpr bool overwrites() const { return keep == 0; }
};

// A raster operation whose pattern is a fixed colour is, for each bit, one of the sixteen functions of
// S and D: the four masks say for which bits each combination of S and D gives 1.
struct SourceInk {
  uint32_t when[4] = {};  // index 2s + d

  static constexpr SourceInk of(Rop rop, uint32_t p) {
    SourceInk ink;
    for (int sd = 0; sd < 4; ++sd) {
      ink.when[sd] = (((rop >> (4 + sd)) & 1) ? p : 0) | (((rop >> sd) & 1) ? ~p : 0);
    }
    return ink;
  }
  constexpr uint32_t operator()(uint32_t s, uint32_t d) const {
    return ((~s & ~d & when[0]) | (~s & d & when[1]) | (s & ~d & when[2]) | (s & d & when[3])) & 0xFFFFFF;
  }
};

constexpr bool rop_uses_source(Rop rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
constexpr bool rop_uses_pattern(Rop rop) { return (rop >> 4) != (rop & 0x0F); }

}  // namespace pm::raster
