// The painters of buttons, statics, entry fields and scroll bars. Text is drawn from the caller's
// characters in runs between its "~" marks, so that no paint copies or allocates.
#include "platform/controls/control_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

LONG run_width(HPS hps, std::string_view run) {
  if (run.empty()) return 0;
  POINTL box[TXTBOX_COUNT] = {};
  if (!GpiQueryTextBox(hps, static_cast<LONG>(run.size()), run.data(), TXTBOX_COUNT, box)) return 0;
  return box[TXTBOX_CONCAT].x;
}

// Calls each(run, underlined) for the runs of text as shown: with mnemonics, a "~" is left out and
// underlines the character after it, and "~~" shows one "~".
template <typename Each>
void for_each_run(std::string_view text, bool mnemonics, Each each) {
  if (!mnemonics) {
    each(text, false);
    return;
  }
  bool underlined = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~' || i + 1 >= text.size()) continue;
    each(text.substr(start, i - start), false);
    if (text[i + 1] == '~') {
      each(text.substr(i, 1), false);
    } else if (!underlined) {
      each(text.substr(i + 1, 1), true);
      underlined = true;
    } else {
      each(text.substr(i + 1, 1), false);
    }
    start = i + 2;
    ++i;
  }
  each(text.substr(start), false);
}

LONG shown_width(HPS hps, std::string_view text, bool mnemonics) {
  LONG width = 0;
  for_each_run(text, mnemonics, [&](std::string_view run, bool) { width += run_width(hps, run); });
  return width;
}

void draw_runs(HPS hps, LONG x, LONG y, std::string_view text, bool mnemonics, LONG rgb) {
  GpiSetColor(hps, rgb);
  GpiSetBackMix(hps, BM_LEAVEALONE);
  for_each_run(text, mnemonics, [&](std::string_view run, bool underlined) {
    if (run.empty()) return;
    const POINTL at = {x, y};
    GpiCharStringAt(hps, &at, static_cast<LONG>(run.size()), run.data());
    const LONG width = run_width(hps, run);
    if (underlined) hline(hps, x, x + width, y - 2, rgb);
    x += width;
  });
}

LONG line_height(const TextMetrics& metrics) { return metrics.ascender + metrics.descender; }

RECTL inset(const RECTL& r, LONG by) { return {r.xLeft + by, r.yBottom + by, r.xRight - by, r.yTop - by}; }

bool empty(const RECTL& r) { return r.xRight <= r.xLeft || r.yTop <= r.yBottom; }

// Cuts the corner pixels of a box to the colour behind it, which softens its outline.
void soften_corners(HPS hps, const RECTL& r, LONG behind) {
  fill(hps, {r.xLeft, r.yBottom, r.xLeft + 1, r.yBottom + 1}, behind);
  fill(hps, {r.xRight - 1, r.yBottom, r.xRight, r.yBottom + 1}, behind);
  fill(hps, {r.xLeft, r.yTop - 1, r.xLeft + 1, r.yTop}, behind);
  fill(hps, {r.xRight - 1, r.yTop - 1, r.xRight, r.yTop}, behind);
}

// A filled disc of diameter size with its lower left corner at x, y, drawn as spans.
void disc(HPS hps, LONG x, LONG y, LONG size, double shrink, LONG rgb) {
  const double radius = size / 2.0 - shrink;
  if (radius <= 0) return;
  for (LONG row = 0; row < size; ++row) {
    const double dy = row + 0.5 - size / 2.0;
    if (std::abs(dy) >= radius) continue;
    const double half = std::sqrt(radius * radius - dy * dy);
    const LONG from = x + static_cast<LONG>(std::lround(size / 2.0 - half));
    const LONG to = x + static_cast<LONG>(std::lround(size / 2.0 + half));
    fill(hps, {from, y + row, to, y + row + 1}, rgb);
  }
}

// A triangle pointing away from the middle of a scroll bar, centred in rect.
void scroll_arrow(HPS hps, const RECTL& rect, bool vertical, bool toward_high, LONG rgb) {
  const LONG side = std::min(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
  const LONG depth = std::max<LONG>(2, side / 4);
  const LONG cx = (rect.xLeft + rect.xRight) / 2, cy = (rect.yBottom + rect.yTop) / 2;
  for (LONG i = 0; i < depth; ++i) {
    // Row i from the apex is 2 i + 1 wide.
    if (vertical) {
      // The low end is the top: its arrow points up.
      const LONG y = toward_high ? cy - depth / 2 + i : cy - depth / 2 + (depth - 1 - i);
      fill(hps, {cx - i, y, cx + i + 1, y + 1}, rgb);
    } else {
      const LONG x = toward_high ? cx - depth / 2 + (depth - 1 - i) : cx - depth / 2 + i;
      fill(hps, {x, cy - i, x + 1, cy + i + 1}, rgb);
    }
  }
}

LONG text_colour(bool disabled) { return disabled ? theme::kDisabledText : theme::kFaceText; }

}  // namespace

ControlPaint::ControlPaint(HWND hwnd) : hps_(0) {
  RECTL update;
  text_[0] = 0;
  hps_ = WinBeginPaint(hwnd, 0, &update);
  if (!hps_) return;
  WinQueryWindowRect(hwnd, &rect_);
  length_ = static_cast<size_t>(WinQueryWindowText(hwnd, sizeof text_, text_));
}

ControlPaint::~ControlPaint() {
  if (hps_) WinEndPaint(hps_);
}

LONG background_of(HWND control) {
  ULONG rgb = 0;
  if (WinQueryPresParam(control, PP_BACKGROUNDCOLOR, 0, nullptr, sizeof rgb, &rgb, 0) == sizeof rgb)
    return static_cast<LONG>(rgb & 0xFFFFFF);
  // Controls of a dialog stand on the frame's face.
  char parent_class[8] = {};
  WinQueryClassName(WinQueryWindow(control, QW_PARENT), sizeof parent_class, parent_class);
  if (std::string_view(parent_class) == "#1") return theme::kFace;
  return WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0);
}

LONG foreground_of(HWND control) {
  ULONG rgb = 0;
  if (WinQueryPresParam(control, PP_FOREGROUNDCOLOR, 0, nullptr, sizeof rgb, &rgb, 0) == sizeof rgb)
    return static_cast<LONG>(rgb & 0xFFFFFF);
  return theme::kFaceText;
}

void paint_push_button(HPS hps, const ButtonLook& look) {
  use_theme_font(hps);
  const RECTL& r = look.rect;
  fill(hps, r, look.background);
  const LONG face = look.disabled  ? theme::kDisabledFace
                    : look.pressed ? theme::kButtonPressed
                                   : theme::kButtonFace;
  fill(hps, inset(r, 1), face);
  if (look.border) {
    const LONG line = look.disabled     ? theme::kDisabledLine
                      : look.is_default ? theme::kAccent
                                        : theme::kControlLine;
    outline(hps, r, line);
    if (look.is_default && !look.disabled) outline(hps, inset(r, 1), line);
    soften_corners(hps, r, look.background);
  }
  if (look.focused) outline(hps, inset(r, theme::focus_inset()), theme::kAccent);
  const LONG shift = look.pressed ? 1 : 0;
  const LONG width = shown_width(hps, look.text, true);
  const LONG x = (r.xLeft + r.xRight - width) / 2 + shift;
  draw_runs(hps, x, centred_baseline(hps, r) - shift, look.text, true, text_colour(look.disabled));
}

void paint_check_button(HPS hps, const ButtonLook& look, bool round) {
  use_theme_font(hps);
  const RECTL& r = look.rect;
  fill(hps, r, look.background);
  const LONG size = std::min(theme::check_box_size(), r.yTop - r.yBottom);
  const LONG bottom = r.yBottom + (r.yTop - r.yBottom - size) / 2;
  const RECTL box = {r.xLeft + 1, bottom, r.xLeft + 1 + size, bottom + size};
  const LONG line = look.disabled  ? theme::kDisabledLine
                    : look.checked ? theme::kAccent
                                   : theme::kControlLine;
  // A held box darkens, checked or not, so that the press shows either way.
  const LONG checked_face = look.pressed ? theme::kAccentPressed : theme::kAccent;
  const LONG clear_face = look.pressed ? theme::kButtonPressed : theme::kFieldBackground;
  const LONG inside = look.disabled ? theme::kDisabledFace : look.checked ? checked_face : clear_face;
  const LONG mark = look.disabled ? theme::kDisabledText : theme::kAccentText;
  if (round) {
    disc(hps, box.xLeft, box.yBottom, size, 0, line);
    disc(hps, box.xLeft, box.yBottom, size, 1, inside);
    if (look.checked) disc(hps, box.xLeft, box.yBottom, size, size * 0.3, mark);
  } else {
    fill(hps, box, inside);
    outline(hps, box, line);
    soften_corners(hps, box, look.background);
    if (look.checked) draw_glyph(hps, inset(box, 1), Glyph::kCheck, mark);
  }
  const TextMetrics metrics = text_metrics(hps);
  const LONG x = box.xRight + theme::check_gap();
  const LONG baseline = centred_baseline(hps, r);
  draw_runs(hps, x, baseline, look.text, true, text_colour(look.disabled));
  if (look.focused) {
    const LONG width = shown_width(hps, look.text, true);
    const RECTL ring = {x - 3, baseline - metrics.descender - 1, x + width + 3,
                        baseline + metrics.ascender + 1};
    outline(hps,
            {std::max(ring.xLeft, r.xLeft), std::max(ring.yBottom, r.yBottom),
             std::min(ring.xRight, r.xRight), std::min(ring.yTop, r.yTop)},
            theme::kAccent);
  }
}

void paint_scroll_bar(HPS hps, const ScrollLook& look) {
  fill(hps, look.rect, theme::kTrack);
  const auto pressed = [&](ScrollPart part) { return !look.disabled && look.pressed == part; };
  // The held part of the shaft, between the slider and an arrow.
  if (!empty(look.thumb) && (pressed(ScrollPart::kLessPage) || pressed(ScrollPart::kMorePage))) {
    RECTL page = look.rect;
    const bool less = pressed(ScrollPart::kLessPage);
    if (look.vertical) {
      page = less ? RECTL{page.xLeft, look.thumb.yTop, page.xRight, look.less_arrow.yBottom}
                  : RECTL{page.xLeft, look.more_arrow.yTop, page.xRight, look.thumb.yBottom};
    } else {
      page = less ? RECTL{look.less_arrow.xRight, page.yBottom, look.thumb.xLeft, page.yTop}
                  : RECTL{look.thumb.xRight, page.yBottom, look.more_arrow.xLeft, page.yTop};
    }
    fill(hps, page, theme::kTrackPressed);
  }
  for (const bool high : {false, true}) {
    const RECTL& arrow = high ? look.more_arrow : look.less_arrow;
    const bool held = pressed(high ? ScrollPart::kMoreArrow : ScrollPart::kLessArrow);
    if (held) fill(hps, arrow, theme::kTrackPressed);
    scroll_arrow(hps, arrow, look.vertical, high, look.disabled ? theme::kDisabledText : theme::kArrow);
  }
  if (!empty(look.thumb) && !look.disabled) {
    const LONG colour = pressed(ScrollPart::kThumb) ? theme::kThumbPressed
                        : look.focused              ? theme::kAccent
                                                    : theme::kThumb;
    // The slider stands a little apart from the sides of the shaft.
    RECTL thumb = look.thumb;
    if (look.vertical) {
      thumb.xLeft += 3, thumb.xRight -= 3, thumb.yBottom += 1, thumb.yTop -= 1;
    } else {
      thumb.yBottom += 3, thumb.yTop -= 3, thumb.xLeft += 1, thumb.xRight -= 1;
    }
    fill(hps, thumb, colour);
    soften_corners(hps, thumb, theme::kTrack);
  }
}

void paint_static_text(HPS hps, const TextLook& look) {
  use_theme_font(hps);
  const RECTL& r = look.rect;
  fill(hps, r, look.background);
  const bool mnemonics = look.flags & DT_MNEMONIC;
  const LONG colour = look.disabled || (look.flags & DT_HALFTONE) ? theme::kDisabledText : look.foreground;
  const LONG width = r.xRight - r.xLeft;
  const TextMetrics metrics = text_metrics(hps);
  const LONG height = line_height(metrics);
  // Lines end at a line feed, and with DT_WORDBREAK also at the last blank that fits; a word longer
  // than the width is cut where it stops fitting.
  const auto next_line = [&](std::string_view rest, std::string_view* line) -> size_t {
    const size_t feed = rest.find('\n');
    std::string_view candidate = rest.substr(0, feed);
    size_t used = feed == std::string_view::npos ? rest.size() : feed + 1;
    if ((look.flags & DT_WORDBREAK) && shown_width(hps, candidate, mnemonics) > width) {
      size_t fit = 0;
      for (size_t blank = candidate.find(' '); blank != std::string_view::npos;
           blank = candidate.find(' ', blank + 1)) {
        if (shown_width(hps, candidate.substr(0, blank), mnemonics) > width) break;
        fit = blank;
      }
      if (fit == 0) {
        fit = 1;
        while (fit < candidate.size() && shown_width(hps, candidate.substr(0, fit + 1), mnemonics) <= width)
          ++fit;
        used = fit;
      } else {
        used = fit + 1;
      }
      candidate = candidate.substr(0, fit);
    }
    if (!candidate.empty() && candidate.back() == '\r') candidate.remove_suffix(1);
    *line = candidate;
    return used;
  };
  LONG lines = 0;
  for (std::string_view rest = look.text, line; !rest.empty(); rest.remove_prefix(next_line(rest, &line)))
    ++lines;
  const LONG block = lines * height;
  LONG top = r.yTop;
  if (look.flags & DT_VCENTER) top = r.yTop - (r.yTop - r.yBottom - block) / 2;
  if (look.flags & DT_BOTTOM) top = r.yBottom + block;
  std::string_view line;
  for (std::string_view rest = look.text; !rest.empty() && top > r.yBottom; top -= height) {
    rest.remove_prefix(next_line(rest, &line));
    const LONG shown = shown_width(hps, line, mnemonics);
    LONG x = r.xLeft;
    if (look.flags & DT_CENTER) x = r.xLeft + (width - shown) / 2;
    if (look.flags & DT_RIGHT) x = r.xRight - shown;
    draw_runs(hps, x, top - metrics.ascender, line, mnemonics, colour);
  }
}

void paint_group_box(HPS hps, const TextLook& look) {
  use_theme_font(hps);
  const RECTL& r = look.rect;
  const TextMetrics metrics = text_metrics(hps);
  const LONG height = line_height(metrics);
  const LONG middle = r.yTop - height / 2 - 1;
  const LONG line = look.disabled ? theme::kDisabledLine : theme::kGroupLine;
  // The frame: its top line runs through the middle of the title. What it holds is its parent's,
  // painted beneath it, and the controls inside, above or below it.
  outline(hps, {r.xLeft, r.yBottom, r.xRight, middle + 1}, line);
  if (look.text.empty()) return;
  const bool mnemonics = look.flags & DT_MNEMONIC;
  const LONG pad = theme::popup_padding();
  const LONG x = r.xLeft + 2 * pad;
  const LONG width = std::min(shown_width(hps, look.text, mnemonics), r.xRight - x - 2 * pad);
  fill(hps, {x - pad, middle - 1, x + width + pad, middle + 1}, look.background);
  draw_runs(hps, x, r.yTop - metrics.ascender, look.text, mnemonics,
            look.disabled ? theme::kDisabledText : look.foreground);
}

LONG field_text_width(HPS hps, std::string_view text) { return run_width(hps, text); }

RECTL field_text_area(const RECTL& rect, bool margin) {
  return margin ? inset(rect, 2 + theme::field_padding())
                : RECTL{rect.xLeft + 1, rect.yBottom, rect.xRight - 1, rect.yTop};
}

void paint_entry_field(HPS hps, const FieldLook& look) {
  use_theme_font(hps);
  const RECTL& r = look.rect;
  const LONG inside = look.disabled || look.read_only ? theme::kDisabledFace : theme::kFieldBackground;
  fill(hps, r, inside);
  if (look.margin) {
    outline(hps, r,
            look.disabled  ? theme::kDisabledLine
            : look.focused ? theme::kAccent
                           : theme::kControlLine);
    if (look.focused) outline(hps, inset(r, 1), theme::kAccent);
  }
  const RECTL area = field_text_area(r, look.margin);
  const LONG baseline = centred_baseline(hps, area);
  const TextMetrics metrics = text_metrics(hps);
  // Only whole characters are shown: the last one that would cross the edge is left out.
  std::string_view shown = look.text.substr(std::min<size_t>(look.first, look.text.size()));
  while (!shown.empty() && look.text_x + run_width(hps, shown) > area.xRight) shown.remove_suffix(1);
  const int from = std::clamp(look.selection_from - look.first, 0, static_cast<int>(shown.size()));
  const int to = std::clamp(look.selection_to - look.first, 0, static_cast<int>(shown.size()));
  const LONG colour = text_colour(look.disabled);
  LONG x = look.text_x;
  const std::string_view before = shown.substr(0, static_cast<size_t>(from));
  const std::string_view selected = shown.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  const std::string_view after = shown.substr(static_cast<size_t>(to));
  draw_runs(hps, x, baseline, before, false, colour);
  x += run_width(hps, before);
  if (!selected.empty()) {
    const LONG width = run_width(hps, selected);
    fill(hps, {x, baseline - metrics.descender, x + width, baseline + metrics.ascender},
         look.focused ? theme::kAccent : theme::kSelectionDim);
    draw_runs(hps, x, baseline, selected, false, look.focused ? theme::kAccentText : colour);
    x += width;
  }
  draw_runs(hps, x, baseline, after, false, colour);
}

}  // namespace pm::controls
