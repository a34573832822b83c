// Entry fields (WC_ENTRYFIELD): one line of text, its window text, with a cursor and a selection that
// the mouse and Shift with the cursor keys make, horizontal scrolling that keeps the cursor in sight, a
// text limit, a read-only form, and cut, copy and paste through the clipboard.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/controls/control_painter.h"
#include "platform/controls/controls.h"
#include "platform/controls/drawing.h"
#include "platform/windows/window_system.h"
#include "pm/clipboard.h"
#include "pm/shmem.h"

namespace pm::controls {
namespace {

// The limit that holds until EM_SETTEXTLIMIT sets another; it also cuts the text the window is
// created with.
constexpr int kDefaultLimit = 32;
// While the mouse selects with the pointer beyond an end of the text's room, the text scrolls a
// character every kScrollRate milliseconds.
constexpr ULONG kScrollTimer = 1;
constexpr ULONG kScrollRate = 50;

// What a field keeps besides its text. WM_CREATE allocates it, the window word at kEntryStateWord
// holds it and WM_DESTROY deletes it. Positions are character offsets from 0 to the text's length;
// anchor may lie on either side of caret, and equal values mean no selection.
struct EntryState {
  int anchor = 0, caret = 0;  // the selection runs from the anchor to the cursor
  int first = 0;              // the first character shown
  int limit = kDefaultLimit;
  bool changed = false;  // since EM_QUERYCHANGED last asked
  bool insert = true;
  bool selecting = false;  // the mouse is held
  int drift = 0;           // -1 or 1 while the held pointer is beyond the left or right end
  std::string shown;       // ES_UNREADABLE: the stars painted, kept between paints
};

// Null before WM_CREATE has stored the state and after WM_DESTROY has cleared it. Code that has
// called out to other windows uses this to learn whether its EntryState still exists.
EntryState* state_of(HWND hwnd) { return static_cast<EntryState*>(WinQueryWindowPtr(hwnd, kEntryStateWord)); }

MRESULT answer(LONG value) { return reinterpret_cast<MRESULT>(static_cast<intptr_t>(value)); }

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool read_only(HWND hwnd) { return style_of(hwnd) & ES_READONLY; }
bool has_focus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

// The field's text lives in its window record.
std::string& text_of(HWND hwnd) {
  static std::string none;
  // The reference leads straight into the record, so a change through it sends no message: whoever
  // edits must also fix the positions, repaint and notify the owner.
  win::Window* window = win::window_of(hwnd);
  return window ? window->text : none;
}

int length_of(HWND hwnd) { return static_cast<int>(text_of(hwnd).size()); }
int selection_start(const EntryState& s) { return std::min(s.anchor, s.caret); }
int selection_end(const EntryState& s) { return std::max(s.anchor, s.caret); }

void notify(HWND hwnd, USHORT code) {
  if (const HWND owner = WinQueryWindow(hwnd, QW_OWNER)) {
    // WinSendMsg returns only after the owner has handled the message, and the owner may destroy
    // the field in it. Callers that go on to use the state check state_of first.
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
  }
}

// Where text is measured and placed: the text's room and the x of any position in it. It measures in
// the presentation space of a paint when it is given one (set up in the theme's font), else in one of
// its own.
class Geometry {
 public:
  // The presentation space must be chosen first, because width needs it to work out the origin. s
  // is kept by reference, so x_of follows later changes to s.first, while the origin stays as
  // computed here.
  Geometry(HWND hwnd, const EntryState& s, HPS painting = 0) : hwnd_(hwnd), s_(s) {
    if (painting) {
      hps_ = painting;
    } else {
      own_.emplace();
      hps_ = own_->hps;
    }
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    area_ = field_text_area(rect, style_of(hwnd) & ES_MARGIN);
    origin_ = area_.xLeft;
    const ULONG style = style_of(hwnd);
    // Alignment applies only while the text is unscrolled and shorter than the room. With a room
    // of 100 and a text of 40, ES_RIGHT moves the origin by 60 and ES_CENTER by 30; with both set,
    // ES_RIGHT wins.
    if (s.first == 0 && (style & (ES_CENTER | ES_RIGHT))) {
      const LONG room = area_.xRight - area_.xLeft - width(0, length_of(hwnd));
      if (room > 0) origin_ += (style & ES_RIGHT) ? room : room / 2;
    }
  }
  const RECTL& area() const { return area_; }
  LONG origin() const { return origin_; }
  LONG width(int from, int to) const {
    const std::string& text = text_of(hwnd_);
    if (to <= from) return 0;
    // Masked text is measured as the stars that are painted, so the cursor and mouse positions
    // match what is seen.
    if (style_of(hwnd_) & ES_UNREADABLE) return (to - from) * field_text_width(hps_, "*");
    return field_text_width(
        hps_, std::string_view(text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  }
  LONG x_of(int pos) const { return origin_ + width(s_.first, pos); }
  // The position nearest to x; left of the text a step back, right of the room a step on.
  int position_at(LONG x) const {
    const int length = length_of(hwnd_);
    // Going one position beyond the visible text makes the following select scroll by a character,
    // which is how dragging past an end moves the text.
    if (x < area_.xLeft) return std::max(0, s_.first - 1);
    int low = s_.first, high = length;
    // A binary search for the last position that starts at or before x, which works because x_of
    // never falls as the position grows.
    while (low < high) {
      const int mid = (low + high) / 2;
      if (x_of(mid + 1) <= x)
        low = mid + 1;
      else
        high = mid;
    }
    // Rounds to the nearer edge of the character under x. With characters 10 wide from 0, x of 26
    // finds position 2 at 20 and moves on to 3; x of 25 is a tie and stays at 2.
    if (low < length && x - x_of(low) > x_of(low + 1) - x) ++low;
    if (x >= area_.xRight && low < length) return low + 1;
    return low;
  }
  TextMetrics metrics() const { return text_metrics(hps_); }
  LONG baseline() const { return centred_baseline(hps_, area_); }

 private:
  HWND hwnd_;
  const EntryState& s_;
  std::optional<MeasuringSpace> own_;
  HPS hps_ = 0;
  RECTL area_ = {};
  LONG origin_ = 0;
};

// Scrolls so that the cursor is in the room, with as much of the text as fits.
void keep_cursor_in_sight(HWND hwnd, EntryState& s) {
  const int before = s.first;
  {
    // The inner block ends the Geometry, and with it its presentation space, before the owner is
    // notified below.
    Geometry g(hwnd, s);
    const LONG room = g.area().xRight - g.area().xLeft;
    // Three steps: first moves back to a cursor on its left, then forward until the cursor fits,
    // then back again while the whole tail still fits. The last step fills the room after a
    // deletion or a widening.
    s.first = std::min(s.first, s.caret);
    while (s.first < s.caret && g.width(s.first, s.caret) > room) ++s.first;
    while (s.first > 0 && g.width(s.first - 1, length_of(hwnd)) <= room) --s.first;
  }
  if (s.first != before) notify(hwnd, EN_SCROLL);
}

void place_cursor(HWND hwnd, EntryState& s) {
  // A field without the focus must not create a cursor, since that would take it from the window
  // that has the focus.
  if (!has_focus(hwnd)) return;
  const Geometry g(hwnd, s);
  const TextMetrics m = g.metrics();
  // Behind a text that fills the room the cursor would fall on xRight, outside the clipping
  // rectangle, so it is held one pixel inside.
  const LONG x = std::min(g.x_of(s.caret), g.area().xRight - 1);
  // Coordinates grow upwards, so the cursor's lower edge is the baseline less the descender.
  const LONG y = g.baseline() - m.descender;
  WinCreateCursor(hwnd, x, y, 0, m.ascender + m.descender, CURSOR_SOLID | CURSOR_FLASH, &g.area());
  WinShowCursor(hwnd, TRUE);
}

// The common end of a change to the text, the cursor or the size: scroll, repaint, then place the
// cursor, which depends on the scrolled position.
void moved(HWND hwnd, EntryState& s) {
  keep_cursor_in_sight(hwnd, s);
  // EN_SCROLL may have led the owner to destroy the field, and s would then be deleted.
  if (!state_of(hwnd)) return;
  WinInvalidateRect(hwnd, nullptr, FALSE);
  place_cursor(hwnd, s);
}

void select(HWND hwnd, EntryState& s, int anchor, int caret) {
  const int length = length_of(hwnd);
  // Clamping here lets callers pass positions just outside the text: Left at 0 asks for -1 and
  // stays at 0, and a drag past the end stays at the length.
  s.anchor = std::clamp(anchor, 0, length);
  s.caret = std::clamp(caret, 0, length);
  moved(hwnd, s);
}

// Puts text in place of the selection, as much as the limit lets in. FALSE when nothing changed.
bool replace_selection(HWND hwnd, EntryState& s, std::string_view insert) {
  std::string& text = text_of(hwnd);
  const int from = selection_start(s), to = selection_end(s);
  // The selected characters count as free room since they are about to go. With a limit of 32, 30
  // characters and 3 selected, the room is 32 - 27 = 5, so a paste of 8 puts in its first 5.
  const int room = s.limit - (static_cast<int>(text.size()) - (to - from));
  if (static_cast<int>(insert.size()) > room) {
    // The room is negative when the limit has been lowered below the text's length, hence the
    // std::max.
    insert = insert.substr(0, static_cast<size_t>(std::max(0, room)));
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    notify(hwnd, EN_OVERFLOW);
    if (!state_of(hwnd)) return false;
  }
  // An empty insert over a selection goes on, because that is how cut, clear and delete remove
  // text.
  if (insert.empty() && from == to) return false;
  text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
  // The positions are set before moved runs, because the old ones may lie beyond the end of the
  // shortened text.
  s.anchor = s.caret = from + static_cast<int>(insert.size());
  s.changed = true;
  moved(hwnd, s);
  notify(hwnd, EN_CHANGE);
  return true;
}

// Guards the user's edits and the edit messages in a read-only field, with an alarm. set_text does
// not ask it, so a program can still change the text.
bool edit_refused(HWND hwnd) {
  if (!read_only(hwnd)) return false;
  WinAlarm(HWND_DESKTOP, WA_WARNING);
  return true;
}

bool copy(HWND hwnd, const EntryState& s) {
  const int from = selection_start(s), to = selection_end(s);
  // Masked text is never copied. As cut deletes only after a successful copy, it leaves a masked
  // field unchanged too.
  if (from == to || (style_of(hwnd) & ES_UNREADABLE)) return false;
  const HAB hab = anchor_of(hwnd);
  if (!WinOpenClipbrd(hab)) return false;
  bool done = false;
  PVOID block = nullptr;
  const auto count = static_cast<size_t>(to - from);
  // The clipboard must be open and emptied before data is set. The block is shared and giveable so
  // that other processes can be given it, and has one byte more than the text for the terminator
  // CF_TEXT needs.
  if (WinEmptyClipbrd(hab) &&
      DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(count + 1),
                        PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE) == NO_ERROR) {
    std::memcpy(block, text_of(hwnd).data() + from, count);
    static_cast<char*>(block)[count] = 0;
    done = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
  }
  WinCloseClipbrd(hab);
  return done;
}

void paste(HWND hwnd, EntryState& s) {
  if (edit_refused(hwnd)) return;
  const HAB hab = anchor_of(hwnd);
  if (!WinOpenClipbrd(hab)) return;
  std::string line;
  if (const auto* data = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT))) {
    // One line is what a field holds: the text up to the first line end.
    line.assign(data, std::strcspn(data, "\r\n"));
  }
  WinCloseClipbrd(hab);
  // When the clipboard has no text, or its text starts with a line end, the selection is left as
  // it is instead of being deleted.
  if (!line.empty()) replace_selection(hwnd, s, line);
}

void cut(HWND hwnd, EntryState& s) {
  // The copy comes first and must succeed, so a clipboard that cannot be opened costs the user no
  // text.
  if (edit_refused(hwnd) || !copy(hwnd, s)) return;
  replace_selection(hwnd, s, {});
}

void clear(HWND hwnd, EntryState& s) {
  if (!edit_refused(hwnd)) replace_selection(hwnd, s, {});
}

// Bytes from 0x80 up count as parts of words, so accented letters do not split one. The cast keeps
// std::isalnum defined for them.
bool word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// The start of the word before pos, or the end of the word after it.
int word_step(const std::string& text, int pos, bool forward) {
  const int length = static_cast<int>(text.size());
  // Forward passes the rest of the word and then the gap, and so stops where the next word starts:
  // in "ab cd" it goes from 0 to 3. Backward passes the gap first: from 5 to 3, and from 3 to 0.
  if (forward) {
    while (pos < length && word_character(text[static_cast<size_t>(pos)])) ++pos;
    while (pos < length && !word_character(text[static_cast<size_t>(pos)])) ++pos;
    return pos;
  }
  while (pos > 0 && !word_character(text[static_cast<size_t>(pos - 1)])) --pos;
  while (pos > 0 && word_character(text[static_cast<size_t>(pos - 1)])) --pos;
  return pos;
}

void select_word(HWND hwnd, EntryState& s, int pos) {
  const std::string& text = text_of(hwnd);
  const int length = static_cast<int>(text.size());
  if (length == 0) return;
  // A double click behind the text counts as one on its last character.
  pos = std::min(pos, length - 1);
  // The run grows both ways over characters of the same kind as the one hit, so a double click on
  // a gap selects the gap: position 3 in "foo  bar" selects 3 to 5.
  const bool kind = word_character(text[static_cast<size_t>(pos)]);
  int from = pos, to = pos;
  while (from > 0 && word_character(text[static_cast<size_t>(from - 1)]) == kind) --from;
  while (to < length && word_character(text[static_cast<size_t>(to)]) == kind) ++to;
  select(hwnd, s, from, to);
}

void move_cursor(HWND hwnd, EntryState& s, int to, bool extend) {
  // Without extend the anchor goes along with the cursor, which drops any selection.
  select(hwnd, s, extend ? s.anchor : to, to);
}

void delete_beside(HWND hwnd, EntryState& s, bool forward) {
  if (edit_refused(hwnd)) return;
  // An existing selection is deleted as a whole, whichever key was used. Otherwise the neighbour
  // is selected first: Backspace at 4 sets the anchor to 3 and removes 3 to 4. At either end of
  // the text nothing happens and no EN_CHANGE is sent.
  if (s.anchor == s.caret) {
    const int other = s.caret + (forward ? 1 : -1);
    if (other < 0 || other > length_of(hwnd)) return;
    s.anchor = other;
  }
  replace_selection(hwnd, s, {});
}

void type(HWND hwnd, EntryState& s, char c) {
  if (edit_refused(hwnd)) return;
  // Overtyping replaces the character after the cursor.
  if (!s.insert && s.anchor == s.caret && s.caret < length_of(hwnd)) s.anchor = s.caret + 1;
  replace_selection(hwnd, s, std::string_view(&c, 1));
}

// TRUE means the key belongs to the field, even when it changes nothing, such as Left at the
// start. For other keys FALSE lets key try them as characters or pass them on.
bool virtual_key(HWND hwnd, EntryState& s, USHORT vk, USHORT flags) {
  const bool shift = flags & KC_SHIFT, ctrl = flags & KC_CTRL;
  const std::string& text = text_of(hwnd);
  switch (vk) {
    case VK_LEFT:
      move_cursor(hwnd, s, ctrl ? word_step(text, s.caret, false) : s.caret - 1, shift);
      return true;
    case VK_RIGHT:
      move_cursor(hwnd, s, ctrl ? word_step(text, s.caret, true) : s.caret + 1, shift);
      return true;
    case VK_HOME:
      move_cursor(hwnd, s, 0, shift);
      return true;
    case VK_END:
      move_cursor(hwnd, s, length_of(hwnd), shift);
      return true;
    case VK_BACKSPACE:
      delete_beside(hwnd, s, false);
      return true;
    case VK_DELETE:
      if (shift) {
        cut(hwnd, s);
      } else {
        delete_beside(hwnd, s, true);
      }
      return true;
    case VK_INSERT:
      if (shift) {
        paste(hwnd, s);
      } else if (ctrl) {
        copy(hwnd, s);
      } else {
        // Insert without Shift or Ctrl switches between inserting and overtyping, which type looks
        // at.
        s.insert = !s.insert;
      }
      return true;
    default:
      return false;
  }
}

// Tries virtual keys first, then the Ctrl letters, then plain characters; whatever is left, key
// releases and Alt combinations included, goes to WinDefWindowProc.
MRESULT key(HWND hwnd, EntryState& s, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const auto c = static_cast<unsigned char>(SHORT1FROMMP(mp2));
  if (flags & KC_KEYUP) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if ((flags & KC_VIRTUALKEY) && !(flags & KC_ALT) && virtual_key(hwnd, s, SHORT2FROMMP(mp2), flags))
    return answer(TRUE);
  if ((flags & KC_CTRL) && !(flags & (KC_ALT | KC_CHAR))) {
    // Lower-casing makes the shortcuts work with Shift or Caps Lock too.
    switch (std::tolower(c)) {
      case 'c':
        copy(hwnd, s);
        return answer(TRUE);
      case 'x':
        cut(hwnd, s);
        return answer(TRUE);
      case 'v':
        paste(hwnd, s);
        return answer(TRUE);
      default:
        break;
    }
  }
  // Cursor and editing keys carry 0xE0 with their virtual key; Space carries its character.
  const bool cursor_key = (flags & KC_VIRTUALKEY) && c == 0xE0;
  // Control codes below 32 and 127 are not text. c is unsigned, so characters from 128 up pass the
  // test.
  if ((flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT)) && !cursor_key && c >= 32 && c != 127) {
    type(hwnd, s, static_cast<char>(c));
    return answer(TRUE);
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

void paint_field(HWND hwnd, EntryState& s) {
  const ControlPaint paint(hwnd);
  if (!paint) return;
  FieldLook look;
  look.rect = paint.rect();
  const ULONG style = style_of(hwnd);
  const std::string& text = text_of(hwnd);
  if (style & ES_UNREADABLE) {
    // look.text is only a view, so the stars need an owner that outlives the call to
    // paint_entry_field. Keeping the string in the state also reuses its memory from paint to
    // paint.
    s.shown.assign(text.size(), '*');
    look.text = s.shown;
  } else {
    look.text = text;
  }
  look.first = s.first;
  look.selection_from = selection_start(s);
  look.selection_to = selection_end(s);
  look.margin = style & ES_MARGIN;
  look.focused = has_focus(hwnd);
  look.disabled = style & WS_DISABLED;
  look.read_only = style & ES_READONLY;
  // The font must be set before Geometry measures, since Geometry does not set up a space it is
  // given; otherwise the text's start would be worked out in another font than it is drawn in.
  use_theme_font(paint.hps());
  look.text_x = Geometry(hwnd, s, paint.hps()).origin();
  paint_entry_field(paint.hps(), look);
}

void set_text(HWND hwnd, EntryState& s, const WNDPARAMS& params) {
  std::string& text = text_of(hwnd);
  const char* given = params.pszText ? params.pszText : "";
  // Text beyond the limit is dropped without an alarm or EN_OVERFLOW, unlike text that is typed or
  // pasted. A null pointer sets an empty text.
  text.assign(given, std::min<size_t>(std::strlen(given), static_cast<size_t>(s.limit)));
  // All positions return to 0, since the old ones may lie beyond the new text.
  s.anchor = s.caret = s.first = 0;
  s.changed = true;
  moved(hwnd, s);
  notify(hwnd, EN_CHANGE);
}

void focus_changed(HWND hwnd, EntryState& s, bool gained) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
  if (gained) {
    place_cursor(hwnd, s);
  } else {
    WinDestroyCursor(hwnd);
    // Losing the focus in mid-drag ends the selecting, so the timer cannot go on scrolling a field
    // that is no longer in use.
    WinStopTimer(anchor_of(hwnd), hwnd, kScrollTimer);
    s.selecting = false;
    s.drift = 0;
  }
  notify(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// Which way the text should drift for the pointer at x: -1 left of the room, 1 right of it, else 0.
int drift_of(HWND hwnd, const EntryState& s, LONG x) {
  const Geometry g(hwnd, s);
  // xRight is already outside the room, the same boundary that position_at uses.
  return x < g.area().xLeft ? -1 : x >= g.area().xRight ? 1 : 0;
}

MRESULT mouse(HWND hwnd, EntryState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const LONG x = SHORT1FROMMP(mp1);
  switch (msg) {
    case WM_BUTTON1DOWN: {
      if (!has_focus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
      // WinSetFocus sends messages that reach the owner through EN_SETFOCUS, and the owner may
      // destroy the field, so the state is fetched again and s is not used after it.
      EntryState* still = state_of(hwnd);
      if (!still) return answer(TRUE);
      const int pos = Geometry(hwnd, *still).position_at(x);
      const bool extend = SHORT2FROMMP(mp2) & KC_SHIFT;
      still->selecting = true;
      // With the mouse captured, moves and the button's release reach the field even when the
      // pointer has left it.
      WinSetCapture(HWND_DESKTOP, hwnd);
      select(hwnd, *still, extend ? still->anchor : pos, pos);
      return answer(TRUE);
    }
    case WM_MOUSEMOVE:
      if (s.selecting) {
        const int drift = drift_of(hwnd, s, x);
        // The timer is started or stopped only when the pointer crosses an end of the room.
        // Starting it on every move would keep resetting it, and a steadily moving pointer would
        // hold the scrolling back.
        if (drift && !s.drift) WinStartTimer(anchor_of(hwnd), hwnd, kScrollTimer, kScrollRate);
        if (!drift && s.drift) WinStopTimer(anchor_of(hwnd), hwnd, kScrollTimer);
        s.drift = drift;
        select(hwnd, s, s.anchor, Geometry(hwnd, s).position_at(x));
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
      if (s.selecting) {
        s.selecting = false;
        s.drift = 0;
        WinStopTimer(anchor_of(hwnd), hwnd, kScrollTimer);
        WinSetCapture(HWND_DESKTOP, 0);
      }
      return answer(TRUE);
    case WM_BUTTON1DBLCLK:
      select_word(hwnd, s, Geometry(hwnd, s).position_at(x));
      return answer(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT entry_message(HWND hwnd, EntryState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case EM_QUERYCHANGED: {
      const bool changed = s.changed;
      // Asking clears the mark, so the next query reports only changes made after this one.
      s.changed = false;
      return answer(changed ? TRUE : FALSE);
    }
    case EM_QUERYSEL:
      return reinterpret_cast<MRESULT>(MPFROM2SHORT(selection_start(s), selection_end(s)));
    case EM_SETSEL:
      // The first value is the anchor and the second the cursor. They are read as unsigned, so
      // 0xFFFF means 65535, which select clamps to the end of the text.
      select(hwnd, s, static_cast<USHORT>(SHORT1FROMMP(mp1)), static_cast<USHORT>(SHORT2FROMMP(mp1)));
      return answer(TRUE);
    case EM_SETTEXTLIMIT:
      // The new limit applies to later input; text already in the field is not shortened.
      s.limit = static_cast<USHORT>(SHORT1FROMMP(mp1));
      return answer(TRUE);
    case EM_CUT:
      cut(hwnd, s);
      return answer(TRUE);
    case EM_COPY:
      copy(hwnd, s);
      return answer(TRUE);
    case EM_CLEAR:
      clear(hwnd, s);
      return answer(TRUE);
    case EM_PASTE:
      paste(hwnd, s);
      return answer(TRUE);
    case EM_QUERYFIRSTCHAR:
      return answer(s.first);
    case EM_SETFIRSTCHAR:
      // This goes around moved, because keep_cursor_in_sight would scroll straight back to the
      // cursor. No EN_SCROLL is sent either.
      s.first = std::clamp<int>(static_cast<USHORT>(SHORT1FROMMP(mp1)), 0, length_of(hwnd));
      WinInvalidateRect(hwnd, nullptr, FALSE);
      place_cursor(hwnd, s);
      return answer(TRUE);
    case EM_QUERYREADONLY:
      return answer(read_only(hwnd) ? TRUE : FALSE);
    case EM_SETREADONLY: {
      const ULONG style = style_of(hwnd);
      // The style bit is the only record of the read-only state: read_only and paint_field both
      // take it from there.
      WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? style | ES_READONLY : style & ~ES_READONLY);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return answer(TRUE);
    }
    case EM_SETINSERTMODE: {
      const bool was = s.insert;
      s.insert = SHORT1FROMMP(mp1) != 0;
      return answer(was ? TRUE : FALSE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

MRESULT entry_field_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  EntryState* s = state_of(hwnd);
  if (msg == WM_CREATE) {
    auto* made = new (std::nothrow) EntryState;
    // TRUE from WM_CREATE stops the creation of the window, so a field without its state never
    // comes into being.
    if (!made) return answer(TRUE);
    WinSetWindowPtr(hwnd, kEntryStateWord, made);
    std::string& text = text_of(hwnd);
    // Text given at creation does not pass through set_text, so it is cut to the limit here.
    if (static_cast<int>(text.size()) > made->limit) text.resize(static_cast<size_t>(made->limit));
    return nullptr;
  }
  // Messages that arrive before the state is stored or after it is deleted get default handling;
  // everything below may rely on s.
  if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_DESTROY:
      WinStopTimer(anchor_of(hwnd), hwnd, kScrollTimer);
      // The window word is cleared before the delete, so state_of cannot return a dangling
      // pointer.
      WinSetWindowPtr(hwnd, kEntryStateWord, nullptr);
      delete s;
      return nullptr;
    case WM_PAINT:
      paint_field(hwnd, *s);
      return nullptr;
    case WM_SIZE:
      // A new size may hide the cursor or make room for more text, so the scroll position is
      // worked out afresh.
      moved(hwnd, *s);
      return nullptr;
    case WM_ENABLE:
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_SETFOCUS:
      focus_changed(hwnd, *s, SHORT1FROMMP(mp2) != 0);
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      const auto* params = static_cast<const WNDPARAMS*>(mp1);
      // Changes to other parameters than the text are left to the default procedure.
      if (!params || !(params->fsStatus & WPM_TEXT)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      set_text(hwnd, *s, *params);
      return answer(TRUE);
    }
    case WM_CHAR:
      return key(hwnd, *s, mp1, mp2);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) != kScrollTimer) return WinDefWindowProc(hwnd, msg, mp1, mp2);
      // A timer message may still be queued after the timer has stopped, hence the test. Each tick
      // moves the cursor by one character, so a pointer held still goes on selecting at about 20
      // characters a second, until select clamps at the end of the text.
      if (s->selecting && s->drift) select(hwnd, *s, s->anchor, s->caret + s->drift);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
      return mouse(hwnd, *s, msg, mp1, mp2);
    case WM_QUERYDLGCODE:
      return answer(DLGC_ENTRYFIELD);
    default:
      return entry_message(hwnd, *s, msg, mp1, mp2);
  }
}

}  // namespace pm::controls
