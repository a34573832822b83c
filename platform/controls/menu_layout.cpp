// Where a menu's items go: bars in rows that wrap at the bar's width, submenus in columns.
#include <algorithm>

#include "platform/controls/menu.h"
#include "platform/controls/theme.h"

namespace pm::controls {
namespace {

// Turns a menu's items into rectangles. lay_out_bar and lay_out_popup measure each item by its
// glyph, its bitmap or its text and store the place in its rect, which item_at and the painters
// read, so a changed menu has to be laid out before either is right. Text splits at its first tab
// into label and accelerator. Heights count upwards from the bottom, so the total height must be
// known before the first item can be placed at the top.
std::string_view label_of(const MenuEntry& entry) {
  const std::string_view text = entry.text;
  return text.substr(0, text.find('\t'));
}

std::string_view accelerator_of(const MenuEntry& entry) {
  const std::string_view text = entry.text;
  const size_t tab = text.find('\t');
  return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

LONG bar_item_width(const MenuEntry& entry) {
  if (glyph_of(entry) != Glyph::kNone) return theme::button_width();
  if (const SIZEL picture = picture_of(entry); picture.cx) return picture.cx + 2 * theme::bar_padding();
  return measure_text(label_of(entry)) + 2 * theme::bar_padding();
}

LONG popup_row_height(const MenuEntry& entry) {
  if (entry.style & MIS_SEPARATOR) return theme::separator_height();
  // The 2 leaves a pixel above and below a tall bitmap: one 30 high needs a row of at least 32.
  return std::max(theme::menu_row(), picture_of(entry).cy + 2);
}

}  // namespace

SIZEL picture_of(const MenuEntry& entry) {
  // The handle of a glyph item is a small number, not a bitmap, so it must not reach the query
  // below.
  if (!(entry.style & MIS_BITMAP) || glyph_of(entry) != Glyph::kNone) return {0, 0};
  BITMAPINFOHEADER2 header = {};
  // GPI reads the size of the header from this field, so it is set before the call.
  header.cbFix = sizeof header;
  if (!GpiQueryBitmapInfoHeader(entry.handle, &header)) return {0, 0};
  return {static_cast<LONG>(header.cx), static_cast<LONG>(header.cy)};
}

bool is_button_bar(const MenuState& state) {
  // all_of is true for an empty list, which would make a menu without items a button bar.
  if (state.items.empty()) return false;
  return std::all_of(state.items.begin(), state.items.end(),
                     [](const MenuEntry& entry) { return glyph_of(entry) != Glyph::kNone; });
}

LONG lay_out_bar(MenuState& state, LONG width, LONG height) {
  // Buttons stay in one row whatever the width, and fill the height given.
  if (is_button_bar(state)) {
    LONG x = 0;
    for (MenuEntry& entry : state.items) {
      entry.rect = {x, 0, x + theme::button_width(), height};
      x += theme::button_width();
    }
    return height;
  }
  // Rows from the top; the first pass counts them, as the rectangles are measured from the top.
  const LONG row = theme::menu_row();
  const LONG line = theme::border();
  std::vector<int> row_of(state.items.size());
  std::vector<LONG> left(state.items.size());
  int rows = 1;
  LONG x = 0;
  for (size_t i = 0; i < state.items.size(); ++i) {
    const LONG w = bar_item_width(state.items[i]);
    const bool broken = (state.items[i].style & (MIS_BREAK | MIS_BREAKSEPARATOR)) && i > 0;
    // With width 100, items of 40, 40 and 30 put the third on a new row, as 80 + 30 is over 100.
    // An item wider than the bar stays where it is if it already starts its row, so no row is left
    // empty.
    if (i > 0 && (broken || (x + w > width && x > 0))) {
      ++rows;
      x = 0;
    }
    row_of[i] = rows - 1;
    left[i] = x;
    x += w;
  }
  // Items set apart with MIS_BUTTONSEPARATOR go to the right end of their row, in their order.
  LONG right_end = width;
  // Runs from the last item back, so each one lands against its right neighbour: with width 200,
  // two such items of 30 at the end of a row go to 170 and 140. The max keeps an item from moving
  // left over those before it.
  for (size_t i = state.items.size(); i-- > 0;) {
    // Tested before the continue, so that a row ending in an ordinary item also starts again from
    // the full width.
    if (i + 1 < state.items.size() && row_of[i + 1] != row_of[i]) right_end = width;
    if (!(state.items[i].style & MIS_BUTTONSEPARATOR)) continue;
    const LONG w = bar_item_width(state.items[i]);
    left[i] = std::max(left[i], right_end - w);
    right_end = left[i];
  }
  const LONG total = rows * row + 2 * line;
  for (size_t i = 0; i < state.items.size(); ++i) {
    // With 2 rows of 20 and a border of 1 the total is 42: the first row spans 21 to 41 and the
    // second 1 to 21.
    const LONG top = total - line - row_of[i] * row;
    state.items[i].rect = {left[i], top - row, left[i] + bar_item_width(state.items[i]), top};
  }
  return total;
}

SIZEL lay_out_popup(MenuState& state) {
  const LONG line = theme::border();
  const LONG pad = theme::popup_padding();
  const LONG gutter = theme::popup_gutter();
  const LONG gap = 2 * theme::bar_padding();
  // Columns: each starts at an item with MIS_BREAK; widths and heights per column.
  struct Column {
    size_t first, end;
    LONG label = 0, accel = 0, height = 0;
    bool submenu = false;
  };
  std::vector<Column> columns;
  for (size_t i = 0; i < state.items.size(); ++i) {
    const MenuEntry& entry = state.items[i];
    if (columns.empty() || ((entry.style & (MIS_BREAK | MIS_BREAKSEPARATOR)) && i > 0)) {
      columns.push_back({i, i});
    }
    Column& column = columns.back();
    column.end = i + 1;
    column.height += popup_row_height(entry);
    // A separator adds to the column's height but has nothing to widen it.
    if (entry.style & MIS_SEPARATOR) continue;
    const SIZEL picture = picture_of(entry);
    column.label = std::max(column.label, picture.cx ? picture.cx : measure_text(label_of(entry)));
    column.accel = std::max(column.accel, measure_text(accelerator_of(entry)));
    column.submenu = column.submenu || (entry.style & MIS_SUBMENU);
  }
  LONG height = 0;
  for (const Column& column : columns) height = std::max(height, column.height);
  const LONG total_height = height + 2 * (pad + line);
  LONG x = line;
  for (const Column& column : columns) {
    // The items of a column share one width, so their accelerators and arrows line up. Room for
    // accelerators is added only when some item in the column has one.
    const LONG width = gutter + column.label + (column.accel ? gap + column.accel : 0) +
                       (column.submenu ? theme::menu_row() : theme::bar_padding()) + theme::bar_padding();
    // Each column starts again at the top; a shorter one leaves its free space at the bottom.
    LONG top = total_height - line - pad;
    for (size_t i = column.first; i < column.end; ++i) {
      const LONG h = popup_row_height(state.items[i]);
      state.items[i].rect = {x, top - h, x + width, top};
      top -= h;
    }
    x += width;
  }
  // A submenu without items still gets a size, four rows wide and one row high.
  if (columns.empty()) x += 4 * theme::menu_row();
  return {x + line, columns.empty() ? theme::menu_row() + 2 * (pad + line) : total_height};
}

// The right and top edges are outside, so a point on the border of two items belongs to just one:
// with items at 0 to 40 and 40 to 80, x = 40 is the second. Separators are found too; the caller
// has to test selectable.
int item_at(const MenuState& state, POINTL point) {
  for (size_t i = 0; i < state.items.size(); ++i) {
    const RECTL& r = state.items[i].rect;
    if (point.x >= r.xLeft && point.x < r.xRight && point.y >= r.yBottom && point.y < r.yTop) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace pm::controls
