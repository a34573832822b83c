// Strikes: a face at one size and synthesised style, with its metrics and the glyphs of the 256
// characters of code page 850, each made on first use and kept. A strike is found once when a font is
// chosen; drawing and measuring then take no lock (but the first use of a glyph).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

namespace pm::fonts {

// Styles made from a face that lacks them.
namespace style {
constexpr uint32_t kBold = 1;
constexpr uint32_t kItalic = 2;
constexpr uint32_t kUnderline = 4;
constexpr uint32_t kStrikeout = 8;
constexpr uint32_t kOutline = 16;
}  // namespace style

struct StrikeKey {
  int face = 0;        // index into the font list
  int em_width = 0;    // the em square in 1/64 pixel; 0: as high
  int em_height = 0;   // 1/64 pixel
  uint32_t style = 0;  // style bits to synthesise

  bool operator==(const StrikeKey&) const = default;
};

// In whole pixels, as a font's metrics are given to programs.
struct Metrics {
  int ascender = 0;   // highest ink above the baseline
  int descender = 0;  // lowest ink below the baseline, positive
  int em_height = 0;
  int internal_leading = 0;  // ascender + descender - em height
  int external_leading = 0;  // space the face asks for between lines
  int average_width = 0;
  int max_width = 0;  // widest advance
  int x_height = 0;
  int underline_position = 0;  // rows below the baseline to the top of the underline
  int underline_size = 1;
  int strikeout_position = 0;  // rows above the baseline to the top of the strikeout
  int strikeout_size = 1;
  bool fixed_pitch = false;
};

// A glyph's coverage, one byte a pixel (0 to 255; an unsmoothed glyph holds 0 and 255 only), placed
// relative to the pen on the baseline: its top-left pixel is left to the right and top above.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;  // width × height, rows from the top
};

class Strike {
 public:
  ~Strike();
  Strike(const Strike&) = delete;
  Strike& operator=(const Strike&) = delete;

  const StrikeKey& key() const { return key_; }
  const Metrics& metrics() const { return metrics_; }
  // The pen's move after a character, in pixels; drawing moves by exactly this.
  int advance(uint8_t ch) const { return slot(ch, kAdvance).advance; }
  // Sum of the advances: the width that drawing the text takes.
  int text_width(std::string_view cp850) const;
  // The glyph of a character, smoothed (grey) or unsmoothed.
  const Glyph& glyph(uint8_t ch, bool smooth) const {
    const Slot& s = slot(ch, smooth ? kSmooth : kMono);
    return smooth ? s.smooth : s.mono;
  }

 private:
  friend Strike* find_strike(const StrikeKey& key);
  struct Face;
  enum Part : uint8_t { kAdvance = 1, kSmooth = 2, kMono = 4 };
  struct Slot {
    std::atomic<uint8_t> ready{0};
    int advance = 0;
    Glyph smooth, mono;
    std::unique_ptr<uint8_t[]> smooth_pixels, mono_pixels;
  };

  Strike(const StrikeKey& key, std::unique_ptr<Face> face);
  const Slot& slot(uint8_t ch, Part part) const {
    Slot& s = slots_[ch];
    if (!(s.ready.load(std::memory_order_acquire) & part)) make(ch, part);
    return s;
  }
  void make(uint8_t ch, Part part) const;

  StrikeKey key_;
  Metrics metrics_;
  int bold_extra_ = 0;     // pixels by which synthesised bold widens each glyph
  int extra_advance_ = 0;  // pixels that synthesised styles add to each advance
  std::unique_ptr<Face> face_;
  mutable std::mutex mutex_;  // guards the face while a glyph is made
  mutable Slot slots_[256];
};

// The strike of a key, opened on first use and kept until release_strikes; null when the face cannot be
// opened or the size is not positive. Safe from any thread.
Strike* find_strike(const StrikeKey& key);
// Frees every strike, at shut-down, when nothing draws any more.
void release_strikes();

}  // namespace pm::fonts
