// List boxes (WC_LISTBOX): items of text with a handle each, single, multiple (LS_MULTIPLESEL) or
// extended (LS_EXTENDEDSEL) selection, a scroll bar of their own, typing to find, and LN_ notices to
// the owner for what the user does. Items live in one vector: adding at the end is amortised constant,
// and painting draws only the rows in the update rectangle.
#include "platform/controls/listbox.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/controls/theme.h"
#include "platform/windows/window_system.h"

namespace pm::controls {
namespace {

// One row of the list. The selected flag is what painting and multiple selection read; in a
// single-selection list ListState::single names the same item, and set_selected keeps the two in
// step.
struct Item {
  std::string text;
  uintptr_t handle = 0;
  bool selected = false;
};

// Made in WM_CREATE, freed in WM_DESTROY and reached through a window word. The cursor, anchor and
// single are indexes, with -1 for none, so whatever adds or removes items has to shift or reset
// all three. A change in the items' number or selection must also call forget_query, or a
// remembered answer would outlive the facts it rests on.
struct ListState {
  std::vector<Item> items;
  LONG top = 0;      // the first row shown
  LONG cursor = -1;  // the item that the keyboard works on
  LONG anchor = -1;  // where an extended range starts
  LONG single = -1;  // without LS_MULTIPLESEL and LS_EXTENDEDSEL: the one selected item
  // The row height in pixels. It starts as list_row_height and LM_SETITEMHEIGHT takes nothing
  // under 1, because paint divides by it.
  LONG row = 0;
  bool focused = false;
  bool tracking = false;  // button 1 held over the items
  std::string typed;      // typed to find, while keys follow each other quickly
  ULONG typed_at = 0;
  // Holds the bar's place and range, and also its press and drag state, which must last from one
  // mouse message to the next.
  ListBar bar;
  // The last LM_QUERYSELECTION: no item after query_from and before query_answer is selected, so that
  // asking item after item stays linear.
  LONG query_from = INT32_MAX, query_answer = LIT_NONE;
};

// The longest pause between two keys of one typed word; after a longer one type_to_find starts a
// new word.
constexpr ULONG kTypeAheadMs = 1000;

// Null until WM_CREATE has stored the state and again once WM_DESTROY has cleared it, so callers
// test it first.
ListState* state_of(HWND hwnd) { return static_cast<ListState*>(WinQueryWindowPtr(hwnd, kListStateWord)); }
MRESULT answer(LONG value) { return MRFROMLONG(value); }
LONG count(const ListState& s) { return static_cast<LONG>(s.items.size()); }
ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
// True for both styles that allow several selected items; where the two behave differently,
// extended is asked as well.
bool multiple(HWND hwnd) { return style_of(hwnd) & (LS_MULTIPLESEL | LS_EXTENDEDSEL); }
bool extended(HWND hwnd) { return style_of(hwnd) & LS_EXTENDEDSEL; }

// An index from mp1: a LONG, or a LIT_ value packed as a SHORT.
LONG index_of(MPARAM mp) {
  const LONG value = LONGFROMMP(mp);
  // Only 0xFFFD to 0xFFFF with an empty upper half are taken as packed negatives: 0xFFFF becomes
  // -1 and 0xFFFD becomes -3, while 0xFFFC stays 65532. A value already negative as a LONG has its
  // upper half set and passes unchanged.
  if ((static_cast<ULONG>(value) & 0xFFFF0000u) == 0 && value >= 0xFFFD) return static_cast<SHORT>(value);
  return value;
}

// The notice is sent, not posted, so the owner handles it before this returns and may query the
// list meanwhile. Callers therefore bring the selection, cursor and top row up to date first.
void notify(HWND hwnd, USHORT code) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner)
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

// ---- Geometry, y upward: a one-pixel border, the bar at the right, rows from the top down ----------

RECTL inner(HWND hwnd) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  const LONG b = theme::border();
  // The max calls keep a window smaller than its borders from giving an inverted rectangle; it
  // becomes an empty one instead.
  return {rect.xLeft + b, rect.yBottom + b, std::max(rect.xLeft + b, rect.xRight - b),
          std::max(rect.yBottom + b, rect.yTop - b)};
}

RECTL items_area(HWND hwnd) {
  RECTL area = inner(hwnd);
  // The bar's strip is taken off whether or not there is anything to scroll, so rows keep their
  // width as items come and go.
  area.xRight = std::max(area.xLeft, area.xRight - theme::scroll_thickness());
  return area;
}

LONG rows_shown(HWND hwnd, const ListState& s) {
  const RECTL area = items_area(hwnd);
  // Counts whole rows only: a height of 100 with rows of 16 gives 6. At least 1 is reported even
  // in a tiny window, so that paging and scrolling still have a step to work with.
  return std::max<LONG>(1, (area.yTop - area.yBottom) / std::max<LONG>(1, s.row));
}

RECTL row_rect(HWND hwnd, const ListState& s, LONG index) {
  const RECTL area = items_area(hwnd);
  // Rows go down from the top edge while y grows upward: with yTop 100, a row height of 16 and top
  // 5, item 7 spans 52 to 68. The result is not clipped and can lie outside the area.
  const LONG top = area.yTop - (index - s.top) * s.row;
  return {area.xLeft, top - s.row, area.xRight, top};
}

bool row_shown(HWND hwnd, const ListState& s, LONG index) {
  // One more than the whole rows, for the row cut off at the bottom: with 6 whole rows and top 0,
  // indexes 0 to 6 count as shown.
  return index >= s.top && index < s.top + rows_shown(hwnd, s) + 1;
}

void invalidate_row(HWND hwnd, const ListState& s, LONG index) {
  if (index < 0 || !row_shown(hwnd, s, index)) return;
  RECTL rect = row_rect(hwnd, s, index);
  const RECTL area = items_area(hwnd);
  // A partly visible last row would otherwise reach below the items and repaint the border too.
  rect.yBottom = std::max(rect.yBottom, area.yBottom);
  WinInvalidateRect(hwnd, &rect, FALSE);
}

// From a row to the end of the items shown.
void invalidate_from(HWND hwnd, const ListState& s, LONG index) {
  const RECTL area = items_area(hwnd);
  RECTL rect = area;
  // An index at or above the top row leaves the whole area to repaint, as every visible row may
  // have moved. An index below the rows shown repaints nothing.
  if (index > s.top) rect.yTop = std::min(area.yTop, row_rect(hwnd, s, index).yTop);
  if (index < s.top + rows_shown(hwnd, s) + 1) WinInvalidateRect(hwnd, &rect, FALSE);
}

LONG item_at(HWND hwnd, const ListState& s, POINTL point) {
  const RECTL area = items_area(hwnd);
  // The pixel row yTop itself is outside the area, hence the 1: with yTop 100 and rows of 16, y 99
  // and y 84 both give the top row and y 83 the next. The x is not looked at; press rules out the
  // bar beforehand.
  const LONG index = s.top + (area.yTop - 1 - point.y) / std::max<LONG>(1, s.row);
  return point.y < area.yTop && point.y >= area.yBottom && index < count(s) ? index : LIT_NONE;
}

// ---- The bar and the top row -----------------------------------------------------------------------

// Sets the bar as SBM_SETSCROLLBAR and SBM_SETTHUMBSIZE would, and repaints it only when its look changed.
void update_bar(HWND hwnd, ListState& s) {
  // Starting from a copy keeps the parts of the bar not set here, such as a drag in progress,
  // across items being added or the list scrolling.
  ListBar next = s.bar;
  RECTL area = inner(hwnd);
  next.rect = {items_area(hwnd).xRight, area.yBottom, area.xRight, area.yTop};
  const LONG rows = rows_shown(hwnd, s);
  // The last position is the highest top row, not the last item: 20 items with 6 rows shown give
  // 14. With 3 items it is 0, and the total below is raised to 6 so that the visible part never
  // exceeds it.
  next.last = std::max<LONG>(0, count(s) - rows);
  next.position = std::min(s.top, next.last);
  next.visible = rows;
  next.total = std::max(count(s), rows);
  const BarLayout before = bar_layout(s.bar), after = bar_layout(next);
  const bool same = std::memcmp(&before, &after, sizeof before) == 0 && (s.bar.last > 0) == (next.last > 0) &&
                    std::memcmp(&s.bar.rect, &next.rect, sizeof next.rect) == 0;
  s.bar = next;
  // Filling a list calls this for each item, so a bar that looks the same is not repainted.
  if (!same) WinInvalidateRect(hwnd, &s.bar.rect, FALSE);
}

LONG last_top(HWND hwnd, const ListState& s) { return std::max<LONG>(0, count(s) - rows_shown(hwnd, s)); }

void set_top(HWND hwnd, ListState& s, LONG top) {
  // Callers may pass a row out of range, as line and page steps do at either end. With 20 items
  // and 6 rows shown, a top of 17 becomes 14 and one of -1 becomes 0.
  top = std::clamp<LONG>(top, 0, last_top(hwnd, s));
  if (top == s.top) return;
  s.top = top;
  const RECTL area = items_area(hwnd);
  WinInvalidateRect(hwnd, &area, FALSE);
  // Must follow the change of s.top, which update_bar reads for the bar's position.
  update_bar(hwnd, s);
}

// Scrolls only as far as needed. With 6 rows shown from top 0, item 8 moves the top to 3, so that
// it becomes the last whole row; an item above the top becomes the first row.
void show_item(HWND hwnd, ListState& s, LONG index) {
  if (index < 0) return;
  const LONG rows = rows_shown(hwnd, s);
  if (index < s.top) set_top(hwnd, s, index);
  if (index >= s.top + rows) set_top(hwnd, s, index - rows + 1);
}

// ---- Selection -------------------------------------------------------------------------------------

void forget_query(ListState& s) { s.query_from = INT32_MAX; }

// Sets one item's state; true when it changed.
bool set_selected(HWND hwnd, ListState& s, LONG index, bool on) {
  Item& item = s.items[static_cast<size_t>(index)];
  if (item.selected == on) return false;
  item.selected = on;
  if (on && !multiple(hwnd)) {
    // A single-selection list gives up its former item here, so callers need not deselect it
    // first.
    if (s.single >= 0 && s.single != index) {
      s.items[static_cast<size_t>(s.single)].selected = false;
      invalidate_row(hwnd, s, s.single);
    }
    s.single = index;
  } else if (!on && s.single == index) {
    s.single = LIT_NONE;
  }
  forget_query(s);
  invalidate_row(hwnd, s, index);
  return true;
}

bool deselect_all(HWND hwnd, ListState& s, LONG except = LIT_NONE) {
  bool changed = false;
  // The one selected item is known by index, so a single-selection list needs no pass over its
  // items.
  if (!multiple(hwnd)) {
    if (s.single >= 0 && s.single != except) changed = set_selected(hwnd, s, s.single, false);
    return changed;
  }
  for (LONG i = 0; i < count(s); ++i) {
    if (i != except && s.items[static_cast<size_t>(i)].selected) changed |= set_selected(hwnd, s, i, false);
  }
  return changed;
}

LONG query_selection(ListState& s, HWND hwnd, LONG after) {
  if (!multiple(hwnd)) return s.single > after ? s.single : LIT_NONE;
  // Suppose a question after -1 found item 5. Then any question after -1 to 4 has the same answer
  // without a scan, since nothing between is selected; one after 5 scans on from 6. A remembered
  // LIT_NONE holds for every later start.
  if (after >= s.query_from && (s.query_answer == LIT_NONE || after < s.query_answer)) return s.query_answer;
  LONG found = LIT_NONE;
  for (LONG i = std::max<LONG>(0, after + 1); i < count(s); ++i) {
    if (s.items[static_cast<size_t>(i)].selected) {
      found = i;
      break;
    }
  }
  s.query_from = after;
  s.query_answer = found;
  return found;
}

void move_cursor(HWND hwnd, ListState& s, LONG index) {
  if (index == s.cursor) return;
  // Both the old and the new row are repainted, as the focus outline leaves one and appears on the
  // other.
  invalidate_row(hwnd, s, s.cursor);
  s.cursor = index;
  invalidate_row(hwnd, s, index);
}

// What the user's choice of an item does: the keyboard and the mouse both come here.
enum class Choice { kMove, kToggle, kRange };

// A single-selection list selects the item whatever the choice is. With LS_MULTIPLESEL alone,
// kMove and kRange change no selection and only move the cursor, which is how typing to find works
// there. In an extended list, kMove selects just the item and kRange everything from the anchor to
// it.
void choose(HWND hwnd, ListState& s, LONG index, Choice how) {
  if (index < 0 || index >= count(s)) return;
  bool changed = false;
  if (!multiple(hwnd)) {
    changed = set_selected(hwnd, s, index, true);
  } else if (how == Choice::kToggle) {
    changed = set_selected(hwnd, s, index, !s.items[static_cast<size_t>(index)].selected);
    s.anchor = index;
  } else if (extended(hwnd)) {
    // A plain move sets the anchor anew, which makes the range one item long. A range keeps the
    // anchor, so it can grow and shrink about it.
    if (how == Choice::kMove || s.anchor < 0) s.anchor = index;
    const LONG low = std::min(s.anchor, index), high = std::max(s.anchor, index);
    // All items are visited, so those outside the range are deselected: with the anchor at 2,
    // going to 5 selects 2 to 5, and coming back to 3 drops 4 and 5.
    for (LONG i = 0; i < count(s); ++i) {
      const bool want = i >= low && i <= high;
      if (s.items[static_cast<size_t>(i)].selected != want) changed |= set_selected(hwnd, s, i, want);
    }
  }
  move_cursor(hwnd, s, index);
  show_item(hwnd, s, index);
  // Comes last, so that an owner asking for the selection in its LN_SELECT gets the new one.
  // Choosing an item that is already the selection sends nothing.
  if (changed) notify(hwnd, LN_SELECT);
}

// ---- Items -----------------------------------------------------------------------------------------

// Sorted lists order by letter regardless of case, and by case only between otherwise equal texts.
int compare_texts(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // signed char above 0x7F would give.
    const int x = std::tolower(static_cast<unsigned char>(a[i])),
              y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Reached only when the texts differ in case at most: "Abc" comes before "abc", as 'A' has the
  // lower code, while "apple" has already been put before "Zebra" above.
  return a.compare(b);
}

// A binary search, so the items must already be in the order asked for. Equal texts count as
// before the new one, which puts it after them: "b" added to a, b, c in ascending order gets index
// 2.
LONG sorted_place(const ListState& s, std::string_view text, bool ascending) {
  auto before = [&](const Item& item) {
    const int order = compare_texts(item.text, text);
    return ascending ? order <= 0 : order >= 0;
  };
  return static_cast<LONG>(std::partition_point(s.items.begin(), s.items.end(), before) - s.items.begin());
}

LONG insert_item(HWND hwnd, ListState& s, LONG position, const char* text) {
  if (!text || position < LIT_SORTDESCENDING) return LIT_ERROR;
  LONG at = position;
  // A position past the end means the end: 9 in a list of 4 items becomes 4.
  if (position == LIT_END || position > count(s)) at = count(s);
  if (position == LIT_SORTASCENDING || position == LIT_SORTDESCENDING)
    at = sorted_place(s, text, position == LIT_SORTASCENDING);
  Item item;
  item.text = text;
  s.items.insert(s.items.begin() + at, std::move(item));
  // Items from the insertion point on move down by one, so indexes to them follow: a cursor on
  // item 3 becomes 4 after an insertion at 3 and stays 3 after one at 4. An index of -1 stays, as
  // the place is never negative.
  for (LONG* index : {&s.single, &s.cursor, &s.anchor}) {
    if (*index >= at) ++*index;
  }
  forget_query(s);
  invalidate_from(hwnd, s, at);
  update_bar(hwnd, s);
  return at;
}

LONG delete_item(HWND hwnd, ListState& s, LONG index) {
  if (index < 0 || index >= count(s)) return LIT_ERROR;
  s.items.erase(s.items.begin() + index);
  for (LONG* at : {&s.single, &s.cursor, &s.anchor}) {
    // A deleted item takes its selection and anchor with it, but the cursor goes to the item that
    // moves into its place. Deleting index 4 of 5 items leaves the cursor at 3, and deleting the
    // only item leaves it at -1.
    if (*at == index) {
      *at = at == &s.cursor ? std::min(index, count(s) - 1) : LIT_NONE;
    } else if (*at > index) {
      --*at;
    }
  }
  forget_query(s);
  invalidate_from(hwnd, s, index);
  s.top = std::min(s.top, last_top(hwnd, s));
  update_bar(hwnd, s);
  return count(s);
}

void delete_all(HWND hwnd, ListState& s) {
  s.items.clear();
  s.top = 0;
  // Resetting these with the items matters, as set_selected would otherwise use single to index an
  // empty vector.
  s.cursor = s.anchor = s.single = LIT_NONE;
  forget_query(s);
  const RECTL area = items_area(hwnd);
  WinInvalidateRect(hwnd, &area, FALSE);
  update_bar(hwnd, s);
}

bool has_prefix(const std::string& text, std::string_view prefix, bool case_sensitive) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
    if (case_sensitive ? a != b : std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

bool matches(const std::string& text, std::string_view wanted, ULONG how) {
  const bool case_sensitive = how & LSS_CASESENSITIVE;
  if (how & LSS_SUBSTRING) {
    // Written as a sum because the sizes are unsigned: subtracting a longer search text from a
    // shorter item would wrap to a huge bound.
    for (size_t i = 0; i + wanted.size() <= text.size(); ++i) {
      if (has_prefix(text.substr(i, wanted.size()), wanted, case_sensitive)) return true;
    }
    return false;
  }
  if (how & LSS_PREFIX) return has_prefix(text, wanted, case_sensitive);
  // With neither flag the whole text must match. Equal lengths turn the prefix test into a full
  // comparison, still with the case rule asked for.
  return text.size() == wanted.size() && has_prefix(text, wanted, case_sensitive);
}

// The first item after start (LIT_FIRST: from the top), going round, that matches; LIT_NONE when none.
LONG search(const ListState& s, LONG start, std::string_view wanted, ULONG how) {
  const LONG n = count(s);
  for (LONG step = 1; step <= n; ++step) {
    // The starting item is tried last: with 5 items and a start of 3 the order is 4, 0, 1, 2, 3. A
    // negative start counts as -1, which gives 0 to 4. An empty list never gets here, so the
    // remainder has no zero divisor.
    const LONG i = ((start < 0 ? -1 : start) + step) % n;
    if (matches(s.items[static_cast<size_t>(i)].text, wanted, how)) return i;
  }
  return LIT_NONE;
}

// ---- Messages --------------------------------------------------------------------------------------

MRESULT list_message(HWND hwnd, ListState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case LM_QUERYITEMCOUNT:
      return answer(count(s));
    case LM_INSERTITEM:
      // The new index goes back to the sender, which needs it for a sorted insertion, where the
      // list picks the place.
      return answer(insert_item(hwnd, s, index_of(mp1), static_cast<const char*>(mp2)));
    case LM_SETTOPINDEX: {
      const LONG index = index_of(mp1);
      if (index < 0 || index >= count(s)) return answer(FALSE);
      set_top(hwnd, s, index);
      return answer(TRUE);
    }
    case LM_DELETEITEM:
      return answer(delete_item(hwnd, s, index_of(mp1)));
    case LM_SELECTITEM: {
      const LONG index = index_of(mp1);
      const bool on = SHORT1FROMMP(mp2) != 0;
      // LIT_NONE together with a false flag clears the whole selection; with a true flag it falls
      // to the range check and is refused.
      if (index == LIT_NONE && !on) {
        deselect_all(hwnd, s);
        return answer(TRUE);
      }
      if (index < 0 || index >= count(s)) return answer(FALSE);
      // This bypasses choose, so a selection made by message sends no LN_SELECT, unlike one made
      // with the mouse or keyboard.
      set_selected(hwnd, s, index, on);
      if (on) {
        move_cursor(hwnd, s, index);
        if (!multiple(hwnd)) show_item(hwnd, s, index);
      }
      return answer(TRUE);
    }
    case LM_QUERYSELECTION:
      return answer(query_selection(s, hwnd, index_of(mp1)));
    case LM_SETITEMTEXT: {
      const LONG index = index_of(mp1);
      if (index < 0 || index >= count(s) || !mp2) return answer(FALSE);
      s.items[static_cast<size_t>(index)].text = static_cast<const char*>(mp2);
      invalidate_row(hwnd, s, index);
      return answer(TRUE);
    }
    case LM_QUERYITEMTEXTLENGTH: {
      const LONG index = index_of(mp1);
      if (index < 0 || index >= count(s)) return answer(LIT_ERROR);
      return answer(static_cast<LONG>(s.items[static_cast<size_t>(index)].text.size()));
    }
    case LM_QUERYITEMTEXT: {
      const LONG index = SHORT1FROMMP(mp1);
      // The upper half of mp1 carries the buffer size, the lower half the index.
      const LONG size = USHORT1FROMMP(reinterpret_cast<MPARAM>(reinterpret_cast<uintptr_t>(mp1) >> 16));
      char* buffer = static_cast<char*>(mp2);
      if (index < 0 || index >= count(s) || !buffer || size < 1) return answer(0);
      const std::string& text = s.items[static_cast<size_t>(index)].text;
      // One byte is kept for the closing zero: "banana" into a buffer of 5 gives "bana" and the
      // answer 4, the length without the zero.
      const size_t length = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
      std::memcpy(buffer, text.data(), length);
      buffer[length] = 0;
      return answer(static_cast<LONG>(length));
    }
    case LM_SETITEMHANDLE: {
      const LONG index = index_of(mp1);
      if (index < 0 || index >= count(s)) return answer(FALSE);
      s.items[static_cast<size_t>(index)].handle = reinterpret_cast<uintptr_t>(mp2);
      return answer(TRUE);
    }
    case LM_QUERYITEMHANDLE: {
      const LONG index = index_of(mp1);
      if (index < 0 || index >= count(s)) return nullptr;
      return reinterpret_cast<MRESULT>(s.items[static_cast<size_t>(index)].handle);
    }
    case LM_SEARCHSTRING: {
      if (!mp2 || s.items.empty()) return answer(LIT_NONE);
      const LONG start = SHORT2FROMMP(mp1);
      return answer(search(s, start, static_cast<const char*>(mp2), USHORT1FROMMP(mp1)));
    }
    case LM_SETITEMHEIGHT: {
      const LONG height = LONGFROMMP(mp1);
      if (height < 1) return answer(FALSE);
      s.row = height;
      // Lower rows let more items fit, so the highest top row may fall. The top is brought back
      // within it before the bar is worked out from it.
      s.top = std::min(s.top, last_top(hwnd, s));
      WinInvalidateRect(hwnd, nullptr, FALSE);
      update_bar(hwnd, s);
      return answer(TRUE);
    }
    case LM_QUERYTOPINDEX:
      return answer(s.items.empty() ? LIT_NONE : s.top);
    case LM_DELETEALL:
      delete_all(hwnd, s);
      return answer(TRUE);
    default:
      return nullptr;
  }
}

// ---- Painting --------------------------------------------------------------------------------------

void paint_row(HPS hps, HWND hwnd, const ListState& s, LONG index, bool enabled) {
  const RECTL rect = row_rect(hwnd, s, index);
  const Item& item = s.items[static_cast<size_t>(index)];
  // A selected row keeps a dimmer background while the list lacks the focus, so the selection
  // stays visible without looking active.
  const LONG back = !item.selected ? theme::kFieldBackground
                    : s.focused    ? theme::kAccent
                                   : theme::kSelectionDim;
  fill(hps, rect, back);
  const LONG ink = !enabled                     ? theme::kDisabledText
                   : item.selected && s.focused ? theme::kAccentText
                                                : theme::kFaceText;
  if (!item.text.empty()) {
    GpiSetColor(hps, ink);
    // Characters are drawn over the background just filled, without painting a box of their own.
    GpiSetBackMix(hps, BM_LEAVEALONE);
    const POINTL at = {rect.xLeft + theme::list_margin(), centred_baseline(hps, rect)};
    GpiCharStringAt(hps, &at, static_cast<LONG>(item.text.size()), item.text.c_str());
  }
  if (index == s.cursor && s.focused) {
    outline(hps, rect, item.selected ? theme::kAccentPressed : theme::kAccent);
  }
}

// The outline is one line at any resolution, the border as wide as the system says: the room between
// them has the items' background.
void paint_border_room(HPS hps, const RECTL& whole, const RECTL& in) {
  fill(hps, {whole.xLeft, whole.yBottom, whole.xRight, in.yBottom}, theme::kFieldBackground);
  fill(hps, {whole.xLeft, in.yTop, whole.xRight, whole.yTop}, theme::kFieldBackground);
  fill(hps, {whole.xLeft, in.yBottom, in.xLeft, in.yTop}, theme::kFieldBackground);
  fill(hps, {in.xRight, in.yBottom, whole.xRight, in.yTop}, theme::kFieldBackground);
}

void paint(HWND hwnd, ListState& s) {
  RECTL update;
  const HPS hps = WinBeginPaint(hwnd, 0, &update);
  if (!hps) return;
  use_theme_font(hps);
  const bool enabled = WinIsWindowEnabled(hwnd);
  const RECTL area = items_area(hwnd);
  // Only the part of the update rectangle within the items is filled and drawn, so a small change
  // costs a few rows however long the list is.
  const RECTL clipped = {std::max(update.xLeft, area.xLeft), std::max(update.yBottom, area.yBottom),
                         std::min(update.xRight, area.xRight), std::min(update.yTop, area.yTop)};
  if (clipped.xRight > clipped.xLeft && clipped.yTop > clipped.yBottom) {
    fill(hps, clipped, theme::kFieldBackground);
    const LONG first = s.top + (area.yTop - clipped.yTop) / s.row;
    // The 1 keeps out a row that only touches the lower edge: with yTop 100, rows of 16 and a clip
    // from 68 to 84, first and last are both top + 1. The min stops at the last item, and in an
    // empty list last is -1, so the loop does not run.
    const LONG last = std::min(count(s) - 1, s.top + (area.yTop - clipped.yBottom - 1) / s.row);
    for (LONG i = first; i <= last; ++i) paint_row(hps, hwnd, s, i, enabled);
  }
  // The rows may reach into the bottom border's line; border and bar go over them.
  if (update.xRight > s.bar.rect.xLeft) paint_list_bar(hps, s.bar, enabled);
  RECTL whole;
  WinQueryWindowRect(hwnd, &whole);
  paint_border_room(hps, whole, inner(hwnd));
  outline(hps, whole, s.focused ? theme::kAccent : theme::kControlLine);
  WinEndPaint(hps);
}

// ---- Input -----------------------------------------------------------------------------------------

POINTL point_of(MPARAM mp1) { return {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}; }

bool in_bar(const ListState& s, POINTL point) {
  return point.x >= s.bar.rect.xLeft && point.x < s.bar.rect.xRight && point.y >= s.bar.rect.yBottom &&
         point.y < s.bar.rect.yTop;
}

// Shared by single presses and the second press of a double click. The bar is tested first because
// item_at ignores x and would find a row beside it.
void press(HWND hwnd, ListState& s, MPARAM mp1, MPARAM mp2) {
  if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
  const POINTL point = point_of(mp1);
  if (in_bar(s, point)) {
    bar_press(hwnd, s.bar, point);
    // The capture is taken only if the bar still holds a part or a drag after the press, so that
    // track and release go on getting the pointer outside the window.
    if (s.bar.dragging_from >= 0 || s.bar.held != BarPart::kNone) WinSetCapture(HWND_DESKTOP, hwnd);
    return;
  }
  const LONG index = item_at(hwnd, s, point);
  if (index < 0) return;
  const USHORT keys = SHORT2FROMMP(mp2);
  Choice how = Choice::kMove;
  if (multiple(hwnd) && (!extended(hwnd) || (keys & KC_CTRL))) how = Choice::kToggle;
  // Tested after Ctrl, so Shift wins when both are held in an extended list.
  if (extended(hwnd) && (keys & KC_SHIFT)) how = Choice::kRange;
  choose(hwnd, s, index, how);
  // A toggle is not tracked: in an extended list, dragging on would choose a range and deselect
  // the items outside it.
  s.tracking = how != Choice::kToggle;
  if (s.tracking) WinSetCapture(HWND_DESKTOP, hwnd);
}

void track(HWND hwnd, ListState& s, POINTL point) {
  if (s.bar.dragging_from >= 0 || s.bar.held != BarPart::kNone) {
    bar_drag(hwnd, s.bar, point);
    return;
  }
  if (!s.tracking || s.items.empty()) return;
  const RECTL area = items_area(hwnd);
  LONG index = s.top + (area.yTop - 1 - point.y) / std::max<LONG>(1, s.row);
  // Above the area the division rounds toward zero and could still name the top row: with yTop
  // 100, rows of 16 and y 105, -6 / 16 is 0. Taking the row before the top makes the list scroll
  // up, one row for each move. Below the area the index grows by itself and show_item scrolls
  // down.
  if (point.y >= area.yTop) index = s.top - 1;
  index = std::clamp<LONG>(index, 0, count(s) - 1);
  // The press has set the anchor, so dragging in an extended list spans from there to the pointer;
  // in a single-selection list the selection simply follows it.
  choose(hwnd, s, index, extended(hwnd) ? Choice::kRange : Choice::kMove);
}

void release(HWND hwnd, ListState& s, POINTL point) {
  bar_release(hwnd, s.bar, point);
  s.tracking = false;
  WinSetCapture(HWND_DESKTOP, 0);
}

void scroll(HWND hwnd, ListState& s, MPARAM mp2) {
  const LONG rows = rows_shown(hwnd, s);
  const LONG before = s.top;
  switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP:
      set_top(hwnd, s, s.top - 1);
      break;
    case SB_LINEDOWN:
      set_top(hwnd, s, s.top + 1);
      break;
    case SB_PAGEUP:
      // Paging keeps one row in view from the page before: 6 rows shown move by 5. With one row
      // shown it still moves by 1.
      set_top(hwnd, s, s.top - std::max<LONG>(1, rows - 1));
      break;
    case SB_PAGEDOWN:
      set_top(hwnd, s, s.top + std::max<LONG>(1, rows - 1));
      break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
      set_top(hwnd, s, USHORT1FROMMP(mp2));
      break;
    default:
      return;
  }
  // set_top may have clamped the step away at either end, so the owner hears of scrolling only
  // when the top row really moved.
  if (s.top != before) notify(hwnd, LN_SCROLL);
}

// Typing finds the next item that starts with what was typed in quick succession.
void type_to_find(HWND hwnd, ListState& s, char ch) {
  const ULONG now = win::message_time();
  // The times are unsigned, so the difference stays right when the clock wraps round to zero.
  if (now - s.typed_at > kTypeAheadMs) s.typed.clear();
  s.typed_at = now;
  s.typed += ch;
  if (s.items.empty()) return;
  // A first letter looks past the current item; more letters may still match it.
  const LONG start = s.typed.size() == 1 ? s.cursor : s.cursor - 1;
  const LONG found = search(s, start, s.typed, LSS_PREFIX);
  // Without a match the cursor and selection stay as they are, but the letter stays in the typed
  // text, so further letters extend it until the pause runs out.
  if (found >= 0) choose(hwnd, s, found, Choice::kMove);
}

// The keys a list acts on; TRUE when it took the key.
bool key(HWND hwnd, ListState& s, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return false;
  const USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  const char ch = static_cast<char>(SHORT1FROMMP(mp2));
  // Shift extends a range only in an extended list. With LS_MULTIPLESEL alone, kToggle marks that
  // a movement key must not change the selection, and the code below moves just the cursor.
  const Choice move = extended(hwnd) && (flags & KC_SHIFT) ? Choice::kRange
                      : multiple(hwnd) && !extended(hwnd)  ? Choice::kToggle
                                                           : Choice::kMove;
  const LONG rows = rows_shown(hwnd, s);
  LONG target = LIT_NONE;
  bool moves = true;
  // In a list with nothing chosen yet, the first arrow chooses the item under the cursor.
  const bool unchosen = !multiple(hwnd) && s.single < 0 && s.cursor >= 0;
  switch (vk) {
    case VK_UP:
      target = unchosen ? s.cursor : s.cursor - 1;
      break;
    case VK_DOWN:
      target = unchosen ? s.cursor : s.cursor + 1;
      break;
    case VK_PAGEUP:
      target = s.cursor - std::max<LONG>(1, rows - 1);
      break;
    case VK_PAGEDOWN:
      target = s.cursor + std::max<LONG>(1, rows - 1);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count(s) - 1;
      break;
    case VK_SPACE:
      if (multiple(hwnd) && s.cursor >= 0) choose(hwnd, s, s.cursor, Choice::kToggle);
      return true;
    case VK_NEWLINE:
    case VK_ENTER:
      // Enter goes on to the owner as well, so that in a dialog it also presses the default button.
      notify(hwnd, LN_ENTER);
      return false;
    default:
      moves = false;
      break;
  }
  if (moves) {
    // The key counts as taken even with no items, and the clamp below needs a count of at least 1,
    // since its upper bound would otherwise be -1.
    if (s.items.empty()) return true;
    target = std::clamp<LONG>(target, 0, count(s) - 1);
    if (move == Choice::kToggle) {
      // Moving in a multiple-selection list moves the cursor alone; Space chooses.
      move_cursor(hwnd, s, target);
      show_item(hwnd, s, target);
    } else {
      choose(hwnd, s, target, move);
    }
    return true;
  }
  if ((flags & KC_CHAR) && ch == '\r') {
    notify(hwnd, LN_ENTER);
    return false;
  }
  // The comparisons are made unsigned, as a signed char above 0x7F would be negative and fail the
  // first test. Ctrl and Alt combinations are left for the default procedure.
  if ((flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT)) && static_cast<unsigned char>(ch) >= ' ' &&
      static_cast<unsigned char>(ch) < 0xE0) {
    if (ch == ' ' && multiple(hwnd)) {
      if (s.cursor >= 0) choose(hwnd, s, s.cursor, Choice::kToggle);
      return true;
    }
    type_to_find(hwnd, s, ch);
    return true;
  }
  return false;
}

// Without LS_NOADJUSTPOS a list is as high as its whole rows, its top edge where it was asked for.
bool whole_rows(HWND hwnd, const ListState& s, SWP& swp) {
  if (!(swp.fl & SWP_SIZE) || (style_of(hwnd) & LS_NOADJUSTPOS) || s.row <= 0) return false;
  const LONG borders = 2 * theme::border();
  // The division drops the part row: with a border of 1, rows of 16 and a height of 100 asked for,
  // 98 / 16 gives 6 rows and a height of 98. A height too small for one row is left alone.
  const LONG rows = (swp.cy - borders) / s.row;
  if (rows < 1 || rows * s.row + borders == swp.cy) return false;
  SWP now;
  WinQueryWindowPos(hwnd, &now);
  // As y grows upward, a lower height alone would drop the top edge. In the example, y 10 and
  // height 100 put the top at 110, so y becomes 12. Without SWP_MOVE the current y is used, and
  // the flag is then added so that the new y takes effect.
  const LONG top = ((swp.fl & SWP_MOVE) ? swp.y : now.y) + swp.cy;
  swp.cy = rows * s.row + borders;
  swp.y = top - swp.cy;
  swp.fl |= SWP_MOVE;
  return true;
}

}  // namespace

LONG list_item_at(HWND list, POINTL point) {
  ListState* s = state_of(list);
  return s ? item_at(list, *s, point) : LIT_NONE;
}

// False means that the point is not on the bar, which leaves the click to the caller.
bool list_bar_click(HWND list, POINTL point) {
  ListState* s = state_of(list);
  if (!s || !in_bar(*s, point)) return false;
  bar_press(list, s->bar, point);
  bar_release(list, s->bar, point);  // one step: the combo holds the pointer, not the list
  return true;
}

LONG list_row_height() {
  const TextMetrics metrics = measure_metrics();
  return metrics.ascender + metrics.descender + 2 * theme::popup_padding();
}

MRESULT listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ListState* s = state_of(hwnd);
  // The list's own messages are picked out by their number range, and get a null answer when the
  // window has no state.
  if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL)
    return s ? list_message(hwnd, *s, msg, mp1, mp2) : nullptr;
  switch (msg) {
    case WM_CREATE: {
      auto* made = new (std::nothrow) ListState;
      // TRUE from WM_CREATE stops the window's creation, so a list never goes on without its state
      // for want of memory.
      if (!made) return answer(TRUE);
      made->row = list_row_height();
      // Stored before the resize below, as WinSetWindowPos sends messages back to this procedure,
      // which then need the state.
      WinSetWindowPtr(hwnd, kListStateWord, made);
      if (const auto* create = static_cast<const CREATESTRUCT*>(mp2)) {
        SWP swp = {SWP_SIZE | SWP_MOVE, create->x, create->y, create->cx, create->cy, 0, hwnd};
        if (whole_rows(hwnd, *made, swp)) {
          WinSetWindowPos(hwnd, 0, swp.x, swp.y, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE);
        }
      }
      return answer(FALSE);
    }
    case WM_DESTROY:
      // The word is cleared before the state is freed, so a later message finds null and takes the
      // default path.
      WinSetWindowPtr(hwnd, kListStateWord, nullptr);
      delete s;
      return nullptr;
    default:
      break;
  }
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_ADJUSTWINDOWPOS:
      if (auto* swp = static_cast<SWP*>(mp1)) whole_rows(hwnd, *s, *swp);
      return nullptr;
    case WM_SIZE:
      // A taller window shows more rows: with 20 items and the top at 15, growing from 5 to 10
      // rows brings the top back to 10, so no empty rows are left under the last item.
      s->top = std::min(s->top, last_top(hwnd, *s));
      update_bar(hwnd, *s);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_PAINT:
      paint(hwnd, *s);
      return nullptr;
    case WM_SETFOCUS: {
      s->focused = SHORT1FROMMP(mp2) != 0;
      // Gives the arrow keys a place to start from when the focus first arrives: the selected
      // item, or else the first row in view. Nothing is selected by this.
      if (s->focused && s->cursor < 0 && !s->items.empty()) s->cursor = s->single >= 0 ? s->single : s->top;
      WinInvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, s->focused ? LN_SETFOCUS : LN_KILLFOCUS);
      return nullptr;
    }
    case WM_ENABLE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_BUTTON1DOWN:
      press(hwnd, *s, mp1, mp2);
      return answer(TRUE);
    case WM_MOUSEMOVE:
      track(hwnd, *s, point_of(mp1));
      // The move still goes to the default procedure, whether or not track used it for a drag.
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      release(hwnd, *s, point_of(mp1));
      return answer(TRUE);
    case WM_BUTTON1DBLCLK: {
      const POINTL point = point_of(mp1);
      // The second press of a double click: chosen as a press is, then entered.
      press(hwnd, *s, mp1, mp2);
      if (!in_bar(*s, point) && item_at(hwnd, *s, point) >= 0) notify(hwnd, LN_ENTER);
      return answer(TRUE);
    }
    case WM_VSCROLL:
      scroll(hwnd, *s, mp2);
      return nullptr;
    case WM_TIMER:
      // Only the bar's repeat timer is handled here; any other timer goes to the default
      // procedure.
      if (USHORT1FROMMP(mp1) == kBarRepeatTimer) {
        bar_repeat(hwnd, s->bar);
        return nullptr;
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
      // Keys that the list does not take, Enter among them, go on to the default procedure.
      if (key(hwnd, *s, mp1, mp2)) return answer(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void register_list_controls() {
  win::register_builtin_class(PM_CLASS_INDEX(WC_LISTBOX), listbox_proc, 0, kListWords);
  win::register_builtin_class(PM_CLASS_INDEX(WC_COMBOBOX), combo_proc, 0, kComboWords);
  win::register_builtin_class(PM_CLASS_INDEX(WC_MLE), mle_proc, 0, 16);
}

}  // namespace pm::controls
