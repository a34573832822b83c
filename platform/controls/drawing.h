// What the painters of the controls share: the theme's font on a presentation space, measured and
// drawn text with its "~" mnemonic, filled and outlined rectangles and the small glyphs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

// Selects the theme's text size into hps (for measuring and drawing).
void use_theme_font(HPS hps);
// The ascender and descender of the theme's font in hps.
struct TextMetrics {
  LONG ascender = 0, descender = 0;
};
TextMetrics text_metrics(HPS hps);
// The width of text as shown: "~" marks are left out.
LONG text_width(HPS hps, std::string_view text);
// A presentation space of the screen in the theme's font, for measuring outside a paint.
struct MeasuringSpace {
  MeasuringSpace();
  ~MeasuringSpace();
  MeasuringSpace(const MeasuringSpace&) = delete;
  MeasuringSpace& operator=(const MeasuringSpace&) = delete;
  HPS hps;
};
// Measures with a presentation space of its own (for layout outside a paint).
LONG measure_text(std::string_view text);
TextMetrics measure_metrics();

// The text without its "~" marks, and the position in it of the mnemonic (-1: none).
std::string strip_mnemonic(std::string_view text, int* mnemonic = nullptr);
// The mnemonic character of text, lower-cased (0: none).
char mnemonic_of(std::string_view text);

// The lines of text as shown in width: broken at blanks where it can, within a word where it must, and
// at every line end (LF or CR LF). Each line is a view into text, without its line end.
std::vector<std::string_view> wrap_text(HPS hps, std::string_view text, LONG width);

void fill(HPS hps, const RECTL& rect, LONG rgb);
// A one-pixel outline just inside rect.
void outline(HPS hps, const RECTL& rect, LONG rgb);
void hline(HPS hps, LONG x1, LONG x2, LONG y, LONG rgb);
// Text with its baseline at y from x, its mnemonic underlined.
void draw_text(HPS hps, LONG x, LONG y, std::string_view text, LONG rgb);
// The baseline that centres the theme's text vertically in rect.
LONG centred_baseline(HPS hps, const RECTL& rect);

// The glyphs of the frame's buttons and menus, centred in rect.
enum class Glyph : uintptr_t {
  kNone = 0,
  kSysMenu = 1,
  kMinimize,
  kMaximize,
  kRestore,
  kClose,
  kCheck,
  kSubmenu,
  kDropDown
};
void draw_glyph(HPS hps, const RECTL& rect, Glyph glyph, LONG rgb);

}  // namespace pm::controls
