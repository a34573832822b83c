// The painters of the frame and its title bar.
#include "platform/controls/frame_painter.h"

#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

// The text cut with "..." to fit a width.
std::string fitted(HPS hps, const std::string& text, LONG width) {
  // Widths are measured in the font selected in the presentation space, so callers run
  // use_theme_font before this.
  if (text_width(hps, text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && text_width(hps, cut + "...") > width) cut.pop_back();
  // When not even one character fits beside the dots, nothing is shown rather than bare dots.
  return cut.empty() ? std::string() : cut + "...";
}

}  // namespace

void paint_frame(HPS hps, const FrameLook& look) {
  use_theme_font(hps);
  const RECTL& r = look.rect;
  const LONG line = look.active ? theme::kActiveBorder : theme::kInactiveBorder;
  if (look.minimized) {
    fill(hps, r, theme::kFace);
    outline(hps, r, line);
    const LONG icon = theme::sys(SV_CYICON);
    const LONG pad = theme::popup_padding();
    // The y axis points up, so the icon band hangs from the top edge: with yTop 100, a padding of
    // 4 and an icon of 32 it spans 64 to 96, and the label gets what lies below it.
    const RECTL glyph = {r.xLeft, r.yTop - pad - icon, r.xRight, r.yTop - pad};
    // Only a square of the icon's size is coloured, centred across the tile: 120 wide with an icon
    // of 32 gives x from 44 to 76.
    fill(hps, {(r.xLeft + r.xRight - icon) / 2, glyph.yBottom, (r.xLeft + r.xRight + icon) / 2, glyph.yTop},
         look.active ? theme::kAccent : theme::kInactiveTitle);
    draw_glyph(hps, glyph, Glyph::kSysMenu, look.active ? theme::kAccentText : theme::kInactiveTitleText);
    const RECTL label = {r.xLeft + pad, r.yBottom + pad, r.xRight - pad, glyph.yBottom};
    const std::string shown = fitted(hps, look.title, label.xRight - label.xLeft);
    const LONG x = (label.xLeft + label.xRight - text_width(hps, shown)) / 2;
    draw_text(hps, x, centred_baseline(hps, label), shown,
              look.active ? theme::kFaceText : theme::kInactiveTitleText);
    return;
  }
  fill(hps, r, theme::kFace);
  if (look.border > 0) outline(hps, r, line);
  // A border of 2 or less would put the inner line on or right beside the outer one. With 4, it
  // runs 3 in from each edge.
  if (look.sizing && look.border > 2) {
    // The inner line sets the sizing border apart from what it holds.
    outline(hps,
            {r.xLeft + look.border - 1, r.yBottom + look.border - 1, r.xRight - look.border + 1,
             r.yTop - look.border + 1},
            theme::kSeparator);
  }
}

void paint_title_bar(HPS hps, const RECTL& rect, const std::string& title, bool active) {
  use_theme_font(hps);
  fill(hps, rect, active ? theme::kAccent : theme::kInactiveTitle);
  const LONG pad = theme::bar_padding();
  // Padding is taken off both sides: a bar 200 wide with a padding of 6 leaves 188 for the text. A
  // bar narrower than its padding gives a negative width, for which fitted returns an empty
  // string.
  const std::string shown = fitted(hps, title, rect.xRight - rect.xLeft - 2 * pad);
  draw_text(hps, rect.xLeft + pad, centred_baseline(hps, rect), shown,
            active ? theme::kAccentText : theme::kInactiveTitleText);
}

}  // namespace pm::controls
