// How menus look: the bar on the frame's face, the frame's buttons on its title bar, and submenus as
// white panels with a check gutter, the accelerator column and the arrows of their submenus.
#include <algorithm>

#include "platform/controls/menu.h"
#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

// An item's bitmap at left, centred in the item's height; FALSE when it has none.
bool paint_picture(HPS hps, const MenuEntry& entry, const RECTL& rect, LONG left) {
  const SIZEL picture = picture_of(entry);
  if (!picture.cx) return false;
  // An item from 1 to 21 with a bitmap 16 high gives 1 + (20 - 16) / 2 = 3.
  const LONG bottom = rect.yBottom + (rect.yTop - rect.yBottom - picture.cy) / 2;
  // The target corners include the last pixel and the source corners do not: a bitmap 16 wide at
  // left 10 goes to 10 to 25, from 0 to 16. Without the - 1 it would be stretched by a pixel.
  const POINTL points[4] = {
      {left, bottom}, {left + picture.cx - 1, bottom + picture.cy - 1}, {0, 0}, {picture.cx, picture.cy}};
  GpiWCBitBlt(hps, entry.handle, 4, points, ROP_SRCCOPY, BBO_IGNORE);
  return true;
}

void paint_label(HPS hps, const MenuEntry& entry, const RECTL& rect, LONG left, LONG accel_right,
                 LONG colour) {
  // A bitmap takes the place of the whole text, the accelerator included.
  if (paint_picture(hps, entry, rect, left)) return;
  const std::string_view text = entry.text;
  const size_t tab = text.find('\t');
  const LONG baseline = centred_baseline(hps, rect);
  // Without a tab the position is npos, and substr gives the whole text.
  draw_text(hps, left, baseline, text.substr(0, tab), colour);
  if (tab != std::string_view::npos) {
    const std::string_view accel = text.substr(tab + 1);
    // Accelerators end at a common right edge: one 50 wide with accel_right at 200 starts at 150.
    draw_text(hps, accel_right - text_width(hps, accel), baseline, accel, colour);
  }
}

}  // namespace

void paint_bar(HPS hps, const RECTL& rect, const MenuState& state, bool) {
  use_theme_font(hps);
  fill(hps, rect, theme::kFace);
  // lay_out_bar keeps a border free below the lowest row, which is where this line goes.
  hline(hps, rect.xLeft, rect.xRight, rect.yBottom, theme::kBarLine);
  for (size_t i = 0; i < state.items.size(); ++i) {
    const MenuEntry& entry = state.items[i];
    // A bar shows its selection only in menu mode, so a selected index left from before stays
    // invisible.
    const bool selected = static_cast<int>(i) == state.selected && state.mode;
    const bool disabled = entry.attr & MIA_DISABLED;
    if (selected) fill(hps, entry.rect, theme::kAccent);
    const LONG colour = selected ? theme::kAccentText : disabled ? theme::kDisabledText : theme::kFaceText;
    paint_label(hps, entry, entry.rect, entry.rect.xLeft + theme::bar_padding(), entry.rect.xRight, colour);
  }
}

void paint_button_bar(HPS hps, const RECTL& rect, const MenuState& state, bool frame_active) {
  use_theme_font(hps);
  fill(hps, rect, frame_active ? theme::kAccent : theme::kInactiveTitle);
  for (size_t i = 0; i < state.items.size(); ++i) {
    const MenuEntry& entry = state.items[i];
    const bool held = static_cast<int>(i) == state.selected && state.mode;
    if (held) fill(hps, entry.rect, frame_active ? theme::kAccentPressed : theme::kInactivePressed);
    // Disabled comes first: such a button looks the same on an active and an inactive frame.
    const LONG colour = (entry.attr & MIA_DISABLED) ? theme::kDisabledText
                        : frame_active              ? theme::kAccentText
                                                    : theme::kInactiveTitleText;
    draw_glyph(hps, entry.rect, glyph_of(entry), colour);
  }
}

void paint_popup(HPS hps, const RECTL& rect, const MenuState& state) {
  use_theme_font(hps);
  fill(hps, rect, theme::kPopup);
  outline(hps, rect, theme::kPopupBorder);
  const LONG pad = theme::bar_padding();
  for (size_t i = 0; i < state.items.size(); ++i) {
    const MenuEntry& entry = state.items[i];
    const RECTL& r = entry.rect;
    // The line stands just left of the new column and takes its height from the panel, not from
    // the item, so it runs past the end of a short column. The first item starts no new column and
    // gets none.
    if ((entry.style & MIS_BREAKSEPARATOR) && i > 0) {
      fill(hps, {r.xLeft - 1, rect.yBottom + 2, r.xLeft, rect.yTop - 2}, theme::kSeparator);
    }
    if (entry.style & MIS_SEPARATOR) {
      hline(hps, r.xLeft + pad / 2, r.xRight - pad / 2, (r.yBottom + r.yTop) / 2, theme::kSeparator);
      // Skips the rest, so a separator shows no highlight, check or text even if it is selected.
      continue;
    }
    // Unlike the bar this does not ask for mode, which is kept on the root menu and not on an open
    // submenu.
    const bool selected = static_cast<int>(i) == state.selected;
    const bool disabled = entry.attr & MIA_DISABLED;
    // A disabled item can be selected too; it gets the separator colour instead of the accent, and
    // its text stays in the disabled colour.
    if (selected)
      fill(hps, {r.xLeft + 1, r.yBottom, r.xRight - 1, r.yTop},
           disabled ? theme::kSeparator : theme::kAccent);
    const LONG colour = disabled ? theme::kDisabledText : selected ? theme::kAccentText : theme::kFaceText;
    // The gutter is part of every column's width, so labels start at the same place with or
    // without a check.
    if (entry.attr & MIA_CHECKED) {
      draw_glyph(hps, {r.xLeft, r.yBottom, r.xLeft + theme::popup_gutter(), r.yTop}, Glyph::kCheck, colour);
    }
    // An item with a submenu ends its accelerator before the square kept for the arrow.
    const LONG right = r.xRight - ((entry.style & MIS_SUBMENU) ? theme::menu_row() : pad);
    paint_label(hps, entry, r, r.xLeft + theme::popup_gutter(), right, colour);
    if (entry.style & MIS_SUBMENU) {
      draw_glyph(hps, {r.xRight - theme::menu_row(), r.yBottom, r.xRight, r.yTop}, Glyph::kSubmenu, colour);
    }
  }
}

}  // namespace pm::controls
