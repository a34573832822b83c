// The painters' shared drawing: the theme's font, text with mnemonics, rectangles and glyphs.
#include "platform/controls/drawing.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

// Presentation spaces draw in RGB once the theme has set them up.
void use_rgb(HPS hps) { GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr); }

}  // namespace

// A failed WinGetScreenPS leaves hps at 0. The font is then not set up, the destructor releases
// nothing, and measure_text and measure_metrics test hps and fall back to estimates.
MeasuringSpace::MeasuringSpace() : hps(WinGetScreenPS(HWND_DESKTOP)) {
  if (hps) use_theme_font(hps);
}

MeasuringSpace::~MeasuringSpace() {
  if (hps) WinReleasePS(hps);
}

void use_theme_font(HPS hps) {
  // The colour table is switched to RGB along with the font, because the colours passed to fill
  // and draw_text are RGB values and not colour indices.
  use_rgb(hps);
  // FIXED is 16.16 fixed point, so an em of 16 becomes 16 << 16, or 0x100000. The box is square,
  // which keeps the font's own proportions.
  const FIXED em = theme::text_em() << 16;
  const SIZEF box = {em, em};
  GpiSetCharMode(hps, CM_MODE1);
  GpiSetCharBox(hps, &box);
}

TextMetrics text_metrics(HPS hps) {
  FONTMETRICS metrics = {};
  // If the query fails, the metrics are estimated from the em so that layout still gets a usable
  // height: an em of 16 gives an ascender of 14 and a descender of 4.
  if (!GpiQueryFontMetrics(hps, sizeof metrics, &metrics))
    return {theme::text_em() * 9 / 10, theme::text_em() / 4};
  return {metrics.lMaxAscender, metrics.lMaxDescender};
}

// Copies text and drops each "~" that marks a letter, noting where the first marked letter lands
// in the result: "Save ~As" gives "Save As" and 5. Later marks are dropped without being recorded.
// The mnemonic pointer may be null.
std::string strip_mnemonic(std::string_view text, int* mnemonic) {
  std::string shown;
  if (mnemonic) *mnemonic = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "~" at the very end has nothing to mark and is kept as an ordinary character. A doubled
    // "~~" stands for one shown "~" and sets no mnemonic.
    if (text[i] == '~' && i + 1 < text.size()) {
      if (text[i + 1] == '~') {
        shown += '~';
        ++i;
        continue;
      }
      if (mnemonic && *mnemonic < 0) *mnemonic = static_cast<int>(shown.size());
      continue;
    }
    shown += text[i];
  }
  return shown;
}

char mnemonic_of(std::string_view text) {
  int at = -1;
  const std::string shown = strip_mnemonic(text, &at);
  if (at < 0 || at >= static_cast<int>(shown.size())) return 0;
  // The cast to unsigned char matters for bytes from 0x80 up, since std::tolower is undefined for
  // negative values other than EOF.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(shown[static_cast<size_t>(at)])));
}

LONG text_width(HPS hps, std::string_view text) {
  const std::string shown = strip_mnemonic(text);
  if (shown.empty()) return 0;
  POINTL box[TXTBOX_COUNT] = {};
  if (!GpiQueryTextBox(hps, static_cast<LONG>(shown.size()), shown.c_str(), TXTBOX_COUNT, box)) return 0;
  // The concatenation point is where the next character would start, so blanks at the end of the
  // text count towards the width.
  return box[TXTBOX_CONCAT].x;
}

LONG measure_text(std::string_view text) {
  const MeasuringSpace space;
  // Without a presentation space a character is taken as half an em: 10 characters at an em of 16
  // give 80.
  if (!space.hps) return static_cast<LONG>(text.size()) * theme::text_em() / 2;
  return text_width(space.hps, text);
}

TextMetrics measure_metrics() {
  const MeasuringSpace space;
  if (!space.hps) return {theme::text_em() * 9 / 10, theme::text_em() / 4};
  return text_metrics(space.hps);
}

namespace {

// Unlike text_width this measures the characters as they stand, "~" included. It needs no
// terminator, so it works on views into the middle of a text.
LONG plain_width(HPS hps, std::string_view text) {
  if (text.empty()) return 0;
  POINTL box[TXTBOX_COUNT] = {};
  if (!GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box)) return 0;
  return box[TXTBOX_CONCAT].x;
}

// How much of a paragraph fits the first line of width: up to its last blank that fits, else as many
// characters as fit (at least one).
size_t fitting(HPS hps, std::string_view paragraph, LONG width) {
  if (plain_width(hps, paragraph) <= width) return paragraph.size();
  size_t fit = 0;
  for (size_t blank = paragraph.find(' '); blank != std::string_view::npos;
       blank = paragraph.find(' ', blank + 1)) {
    // The width is tested without the blank, but the blank is counted as taken. In "one two three"
    // with room for "one two", fit goes from 4 to 8, so the next line starts at "three".
    if (plain_width(hps, paragraph.substr(0, blank)) > width) break;
    fit = blank + 1;
  }
  if (fit > 0) return fit;
  // Starting at one character guarantees progress: wrap_text would loop for ever if nothing were
  // taken in a width narrower than a character.
  size_t chars = 1;
  while (chars < paragraph.size() && plain_width(hps, paragraph.substr(0, chars + 1)) <= width) ++chars;
  return chars;
}

}  // namespace

// The lines point into text, so the caller must keep that storage alive and unchanged while it
// uses them.
std::vector<std::string_view> wrap_text(HPS hps, std::string_view text, LONG width) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    // The body runs once even for an empty paragraph, so blank lines are kept: "a\n\nb" gives
    // three lines, and an empty text gives one empty line.
    do {
      const size_t taken = fitting(hps, paragraph, width);
      std::string_view line = paragraph.substr(0, taken);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      lines.push_back(line);
      paragraph.remove_prefix(taken);
    } while (!paragraph.empty());
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

void fill(HPS hps, const RECTL& rect, LONG rgb) {
  // Rectangles exclude xRight and yTop. An empty or inverted one paints nothing, so callers may
  // pass computed rectangles without checking them.
  if (rect.xRight > rect.xLeft && rect.yTop > rect.yBottom) WinFillRect(hps, &rect, rgb);
}

void outline(HPS hps, const RECTL& rect, LONG rgb) {
  // The test cannot be left to fill: with xLeft equal to xRight, the side strips below would still
  // be one pixel wide and would be painted.
  if (rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom) return;
  fill(hps, {rect.xLeft, rect.yBottom, rect.xRight, rect.yBottom + 1}, rgb);
  fill(hps, {rect.xLeft, rect.yTop - 1, rect.xRight, rect.yTop}, rgb);
  fill(hps, {rect.xLeft, rect.yBottom, rect.xLeft + 1, rect.yTop}, rgb);
  fill(hps, {rect.xRight - 1, rect.yBottom, rect.xRight, rect.yTop}, rgb);
}

void hline(HPS hps, LONG x1, LONG x2, LONG y, LONG rgb) { fill(hps, {x1, y, x2, y + 1}, rgb); }

void draw_text(HPS hps, LONG x, LONG y, std::string_view text, LONG rgb) {
  int mnemonic = -1;
  const std::string shown = strip_mnemonic(text, &mnemonic);
  if (shown.empty()) return;
  GpiSetColor(hps, rgb);
  // BM_LEAVEALONE keeps what is already painted behind the letters, so the caller fills the
  // background first.
  GpiSetBackMix(hps, BM_LEAVEALONE);
  const POINTL at = {x, y};
  GpiCharStringAt(hps, &at, static_cast<LONG>(shown.size()), shown.c_str());
  if (mnemonic >= 0 && mnemonic < static_cast<int>(shown.size())) {
    // The underline runs from the width of the text before the marked letter to the width
    // including it, so it fits letters of different widths.
    const LONG left = x + text_width(hps, std::string_view(shown).substr(0, static_cast<size_t>(mnemonic)));
    const LONG right =
        x + text_width(hps, std::string_view(shown).substr(0, static_cast<size_t>(mnemonic) + 1));
    hline(hps, left, right, y - 2, rgb);
  }
}

LONG centred_baseline(HPS hps, const RECTL& rect) {
  const TextMetrics metrics = text_metrics(hps);
  const LONG height = metrics.ascender + metrics.descender;
  // With yBottom 0, yTop 20, ascender 12 and descender 4, the spare height is 4, so the text
  // starts at 2 and the baseline is 6. The + 1 puts an odd spare pixel below the text.
  return rect.yBottom + (rect.yTop - rect.yBottom - height + 1) / 2 + metrics.descender;
}

void draw_glyph(HPS hps, const RECTL& rect, Glyph glyph, LONG rgb) {
  const LONG size = std::min({theme::glyph_size(), rect.xRight - rect.xLeft, rect.yTop - rect.yBottom});
  const LONG half = size / 2;
  const LONG cx = (rect.xLeft + rect.xRight) / 2, cy = (rect.yBottom + rect.yTop) / 2;
  // Right and top are derived from left and bottom plus size, not from the centre plus half, so an
  // odd size keeps its last pixel.
  const LONG left = cx - half, bottom = cy - half, right = left + size, top = bottom + size;
  GpiSetColor(hps, rgb);
  switch (glyph) {
    case Glyph::kSysMenu:
      outline(hps, {left, bottom + 1, right, top - 1}, rgb);
      fill(hps, {left, top - 4, right, top - 1}, rgb);
      return;
    case Glyph::kMinimize:
      fill(hps, {left + 1, bottom + 1, right - 1, bottom + 3}, rgb);
      return;
    case Glyph::kMaximize:
      outline(hps, {left + 1, bottom + 1, right - 1, top - 1}, rgb);
      fill(hps, {left + 1, top - 3, right - 1, top - 1}, rgb);
      return;
    case Glyph::kRestore:
      outline(hps, {left + 1, bottom + 1, right - 3, top - 3}, rgb);
      fill(hps, {left + 1, top - 5, right - 3, top - 3}, rgb);
      fill(hps, {left + 3, top - 2, right - 1, top - 1}, rgb);
      fill(hps, {right - 2, bottom + 3, right - 1, top - 1}, rgb);
      return;
    case Glyph::kClose:
      // Each row paints one two-pixel step of both diagonals, which cross in the middle; the
      // outermost row and column steps are left out as a margin.
      for (LONG i = 1; i < size - 1; ++i) {
        fill(hps, {left + i, bottom + i, left + i + 2, bottom + i + 1}, rgb);
        fill(hps, {right - i - 2, bottom + i, right - i, bottom + i + 1}, rgb);
      }
      return;
    case Glyph::kCheck: {
      // A tick: down from the left third, up to the right.
      const LONG s = std::max<LONG>(6, size * 2 / 3);
      // The second stroke starts at the block where the first ends. For a size of 12, s is 8:
      // three blocks go down to x0 + 2, y0 - 2, and six go up from there.
      const LONG x0 = cx - s / 2, y0 = cy - s / 6;
      for (LONG i = 0; i <= s / 3; ++i) fill(hps, {x0 + i, y0 - i, x0 + i + 2, y0 - i + 2}, rgb);
      for (LONG i = 0; i <= s * 2 / 3; ++i)
        fill(hps, {x0 + s / 3 + i, y0 - s / 3 + i, x0 + s / 3 + i + 2, y0 - s / 3 + i + 2}, rgb);
      return;
    }
    case Glyph::kSubmenu: {
      // A small triangle pointing right.
      const LONG h = std::max<LONG>(3, size / 3);
      // The rows widen up to cy and then narrow again: h of 4 gives widths 1, 2, 3, 4, 3, 2, 1.
      // Both loops paint the row at cy.
      for (LONG i = 0; i < h; ++i)
        fill(hps, {cx - h / 2, cy - h + 1 + i, cx - h / 2 + i + 1, cy - h + 2 + i}, rgb);
      for (LONG i = 0; i < h; ++i) fill(hps, {cx - h / 2, cy + i, cx - h / 2 + h - i, cy + i + 1}, rgb);
      return;
    }
    case Glyph::kDropDown: {
      // A small triangle pointing down.
      const LONG h = std::max<LONG>(3, size / 3);
      // From the top down each row loses a pixel at both ends, so h of 4 gives widths 7, 5, 3, 1.
      for (LONG i = 0; i < h; ++i)
        fill(hps, {cx - h + 1 + i, cy + h / 2 - i - 1, cx + h - i, cy + h / 2 - i}, rgb);
      return;
    }
    case Glyph::kNone:
      return;
  }
}

}  // namespace pm::controls
