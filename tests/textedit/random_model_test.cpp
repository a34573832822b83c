// A seeded random run of paragraph changes beside a plain string: after every step the edit holds the
// same text, its counts agree, and every position it keeps lies inside the text.
#include <algorithm>
#include <string>
#include <vector>

#include "textedit/editing.h"
#include "textedit/operations.h"
#include "view_fixture.h"
#include "zem/scr.h"

namespace zem {
namespace {

// The benchmark's generator: x = x * 1664525 + 1013904223, r(n) = (x >> 16) % n.
class Random {
 public:
  explicit Random(uint32_t seed) : x_(seed) {}
  uint32_t operator()(uint32_t n) {
    // The product and sum wrap modulo 2^32, which unsigned arithmetic defines, so a seed gives the
    // same run everywhere. From seed 1 the state becomes 1015568748, whose upper half is 15496, so
    // r(24) is 16.
    x_ = x_ * 1664525u + 1013904223u;
    // A bound of 0 gives 0 instead of dividing by zero, yet the state has already moved on by one
    // draw.
    return n ? (x_ >> 16) % n : 0;
  }

 private:
  uint32_t x_;
};

std::string random_text(Random& r) {
  static const char kBytes[] = "abcdefghij klmnop\t\x82\xE9XYZ";
  std::string text;
  // The length is 0 to 23, so empty texts occur. Subtracting 1 from sizeof leaves out the
  // terminating zero, so c_str() hands over the whole text. The table holds no line end either, so
  // one random text is one paragraph.
  for (uint32_t n = r(24); n > 0; --n) text += kBytes[r(sizeof kBytes - 1)];
  return text;
}

std::string joined(const std::vector<std::string>& pars) {
  std::string text;
  // No paragraphs and a single empty paragraph both give an empty string, so callers compare the
  // paragraph count as well.
  for (size_t i = 0; i < pars.size(); ++i) text += (i ? "\n" : "") + pars[i];
  return text;
}

class RandomModel : public test::EditTest {
 protected:
  void expect_consistent(const std::vector<std::string>& pars, int step) {
    ASSERT_EQ(zemv_tx_get_num_pars(handle), pars.size()) << "step " << step;
    ASSERT_EQ(all_text(), joined(pars)) << "step " << step;
    uint32_t lines = 0;
    // The edit's total has to equal the sum over its paragraphs, so a change that updates one and
    // not the other shows here.
    for (uint16_t p = 0; p < pars.size(); ++p) lines += zemv_tx_get_num_par_lines(handle, p);
    ASSERT_EQ(zemv_tx_get_num_lines(handle), lines) << "step " << step;
    Locked e(handle);
    // The origin has no column of its own, so it joins the list with column 0 and passes the same
    // range checks as the rest.
    const TX_POS kept[] = {e->sel_anchor, e->sel_active, e->hl_start, e->hl_end,
                           TX_POS{e->org_par, e->org_line, 0, 0}};
    for (const TX_POS& pos : kept) {
      if (pars.empty()) {
        // Without paragraphs there is no entry in pars_ptr to look up, so the paragraph index must
        // be 0 and the other checks are skipped.
        ASSERT_EQ(pos.par, 0) << "step " << step;
        continue;
      }
      ASSERT_LT(pos.par, pars.size()) << "step " << step;
      ASSERT_LT(pos.line, e->pars_ptr[pos.par].lines) << "step " << step;
      // The column may equal the character count, which is the place after the last character. The
      // paragraph and line are checked first because this call depends on both.
      ASSERT_LE(pos.col, txm_line_char_count(e.e, pos.par, pos.line)) << "step " << step;
    }
  }

  // Puts the selection, the highlight and the origin somewhere in the text.
  void scatter_positions(Random& r, const std::vector<std::string>& pars) {
    if (pars.empty()) return;
    Locked e(handle);
    auto somewhere = [&] {
      const uint16_t par = static_cast<uint16_t>(r(static_cast<uint32_t>(pars.size())));
      return TX_POS{par, 0, static_cast<uint16_t>(r(static_cast<uint32_t>(pars[par].size()) + 1)), 0};
    };
    e->sel_anchor = somewhere();
    e->sel_active = somewhere();
    e->hl_start = somewhere();
    e->hl_end = somewhere();
    e->org_par = somewhere().par;
  }
};

TEST_F(RandomModel, TextAndCountsMatchAPlainStringAfterEveryStep) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    // The same edit serves each seed, so it is emptied to match the new, empty model.
    zemv_tx_clear(handle);
    std::vector<std::string> pars;
    Random r(seed);
    // The log is not cleared between seeds, so counting starts from what it already holds, and
    // each refused call then adds exactly one.
    size_t refusals = log.seen.size();
    for (int step = 0; step < 3000; ++step) {
      scatter_positions(r, pars);
      const uint32_t count = static_cast<uint32_t>(pars.size());
      const uint16_t par = static_cast<uint16_t>(r(count ? count : 1));
      // An empty text can only draw cases 0 and 1, because the later cases index pars[par] or use
      // count - 1.
      switch (r(pars.empty() ? 2 : 9)) {
        case 0: {  // add, at a paragraph or past the end
          const uint32_t at = r(count + 3);
          const std::string text = random_text(r);
          // With 5 paragraphs, at runs from 0 to 7: 0 to 5 are passed as they are, while 6 and 7
          // become 0xFFFF. The model brings both down to 5, the end.
          ASSERT_TRUE(zemv_tx_add_par(handle, static_cast<uint16_t>(at > count ? 0xFFFF : at), text.c_str()));
          pars.insert(pars.begin() + std::min(at, count), text);
          break;
        }
        case 1: {  // remove one past the last: refused
          EXPECT_FALSE(zemv_tx_rem_par(handle, static_cast<uint16_t>(count)));
          ++refusals;
          break;
        }
        case 2:
          ASSERT_TRUE(zemv_tx_rem_par(handle, par));
          pars.erase(pars.begin() + par);
          break;
        case 3: {
          const std::string text = random_text(r);
          ASSERT_TRUE(zemv_tx_set_par(handle, par, text.c_str()));
          pars[par] = text;
          break;
        }
        case 4: {
          const std::string text = random_text(r);
          // The target may be count or count + 1. The edit must then append to its last paragraph,
          // which the model gets by limiting the index to count - 1.
          const uint16_t target = static_cast<uint16_t>(r(count + 2));
          ASSERT_TRUE(zemv_tx_append(handle, target, text.c_str()));
          pars[std::min<uint32_t>(target, count - 1)] += text;
          break;
        }
        case 5: {  // split
          const uint16_t col = static_cast<uint16_t>(r(static_cast<uint32_t>(pars[par].size()) + 1));
          Locked e(handle);
          TX_POS at{par, 0, col, 0};
          ASSERT_TRUE(txm_split(e.e, &at, &e->pars_ptr[par].block));
          // The tail is copied into the new paragraph before the old one is cut short; the other
          // order would lose it. Splitting "abcd" at 1 leaves "a" and "bcd".
          pars.insert(pars.begin() + par + 1, pars[par].substr(col));
          pars[par].resize(col);
          break;
        }
        case 6: {  // join: delete from one paragraph into a later one
          if (count < 2) break;
          const uint16_t p1 = static_cast<uint16_t>(r(count - 1));
          // The later paragraph is one to three further on and never past the last. With 5
          // paragraphs and p1 = 3 the draw is r(1), which is 0, so p2 is 4.
          const uint16_t p2 = static_cast<uint16_t>(p1 + 1 + r(std::min<uint32_t>(count - p1 - 1, 3)));
          const uint16_t o1 = static_cast<uint16_t>(r(static_cast<uint32_t>(pars[p1].size()) + 1));
          const uint16_t o2 = static_cast<uint16_t>(r(static_cast<uint32_t>(pars[p2].size()) + 1));
          {
            Locked e(handle);
            ASSERT_TRUE(txm_join_delete(e.e, p1, 0, o1, p2, 0, o2));
          }
          pars[p1] = pars[p1].substr(0, o1) + pars[p2].substr(o2);
          // The paragraphs after p1 up to and including p2 go, since the rest of p2 has just been
          // joined to p1.
          pars.erase(pars.begin() + p1 + 1, pars.begin() + p2 + 1);
          break;
        }
        case 7: {  // delete inside one paragraph
          const uint32_t size = static_cast<uint32_t>(pars[par].size());
          uint16_t c1 = static_cast<uint16_t>(r(size + 1));
          uint16_t c2 = static_cast<uint16_t>(r(size + 1));
          // The columns are put in order for the call and for the length c2 - c1. Equal columns
          // stay possible, and deleting nothing must succeed too.
          if (c2 < c1) std::swap(c1, c2);
          {
            Locked e(handle);
            ASSERT_TRUE(txm_delete_in_par(e.e, par, 0, c1, 0, c2));
          }
          pars[par].erase(c1, c2 - c1);
          break;
        }
        case 8: {  // type into a paragraph
          const std::string text = random_text(r);
          const uint16_t col = static_cast<uint16_t>(r(static_cast<uint32_t>(pars[par].size()) + 1));
          Locked e(handle);
          TX_POS at{par, 0, col, 0};
          ASSERT_TRUE(txm_insert_text(e.e, text.c_str(), static_cast<int32_t>(text.size()), &at,
                                      &e->pars_ptr[par].block));
          // The insertion moves the position it was given to just behind the new text; an empty
          // text leaves it where it was.
          EXPECT_EQ(at.col, col + text.size());
          pars[par].insert(col, text);
          break;
        }
      }
      // A report that no refused call accounts for, or a refusal without its report, stops the run
      // at the step that caused it.
      ASSERT_EQ(log.seen.size(), refusals) << "step " << step;
      expect_consistent(pars, step);
    }
  }
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// What the scroll callback reported last; the edit starts with 0 lines at line 0.
int16_t g_reported_first = 0;
int16_t g_reported_total = 0;

void record_scroll(TX_HANDLE, int16_t first, int16_t total, int16_t) {
  // A value of -1 means that this part did not change, so the earlier report stays valid. The
  // sideways value is ignored.
  if (first != -1) g_reported_first = first;
  if (total != -1) g_reported_total = total;
}

// A place in the plain text: a paragraph and an offset into it.
struct Place {
  size_t par;
  size_t off;
  // Paragraph first, then offset, which is reading order; replace and between use it to swap ends
  // given backwards.
  bool operator<(const Place& o) const { return par != o.par ? par < o.par : off < o.off; }
  bool operator==(const Place& o) const { return par == o.par && off == o.off; }
};

// The plain model of the text: paragraphs of bytes.
struct Model {
  std::vector<std::string> pars;

  // Replaces the text from a to b by text whose '\n' separate paragraphs.
  void replace(Place a, Place b, const std::string& text) {
    // An empty text gets one empty paragraph first, because both places are then {0, 0} and index
    // it below.
    if (pars.empty()) pars.emplace_back();
    if (b < a) std::swap(a, b);
    // Head and tail are copied before the paragraphs are erased. Replacing {0,1} to {1,2} in
    // "abcd", "efgh" by "X\nY" keeps "a" and "gh" and yields "aX" and "Ygh".
    const std::string tail = pars[b.par].substr(b.off);
    std::string head = pars[a.par].substr(0, a.off);
    pars.erase(pars.begin() + static_cast<long>(a.par), pars.begin() + static_cast<long>(b.par) + 1);
    std::vector<std::string> pieces;
    std::string piece = head;
    for (char c : text) {
      if (c == '\n') {
        pieces.push_back(piece);
        piece.clear();
      } else {
        piece += c;
      }
    }
    // The last piece takes the tail and is added even when empty, so at least one paragraph
    // remains after any replacement.
    pieces.push_back(piece + tail);
    pars.insert(pars.begin() + static_cast<long>(a.par), pieces.begin(), pieces.end());
  }
  // Gives the text as the clipboard must hold it, with "\r\n" between paragraphs, unlike joined,
  // which uses '\n'.
  std::string between(Place a, Place b) const {
    if (b < a) std::swap(a, b);
    if (a.par == b.par) return pars[a.par].substr(a.off, b.off - a.off);
    std::string out = pars[a.par].substr(a.off);
    for (size_t p = a.par + 1; p < b.par; ++p) out += "\r\n" + pars[p];
    return out + "\r\n" + pars[b.par].substr(0, b.off);
  }
};

std::string random_paste(Random& r) {
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  std::string text;
  // One form of line end a text, as a clipboard holds it.
  const char* end = kEnds[r(3)];
  // About one paste in ten is long, with 60 to 99 pieces; the others have 1 to 4.
  const uint32_t pieces = r(10) == 0 ? 60 + r(40) : 1 + r(4);
  for (uint32_t i = 0; i < pieces; ++i) {
    if (i) text += end;
    text += random_text(r);
  }
  return text;
}

// The paste as the model holds it: every line end one '\n'.
std::string pasted(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The '\r' of a pair is dropped and its '\n' copied on the next turn, so "a\r\nb\rc" becomes
    // "a\nb\nc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

class RandomEdit : public test::ViewTest {
 protected:
  static constexpr int kWin = 1;

  // A position of the edit as a place in its text.
  Place place(uint16_t par, uint16_t line, uint16_t col) {
    if (zemv_tx_get_num_pars(edit) == 0) return Place{0, 0};
    const std::vector<std::string> lines = par_lines(par, edit);
    size_t off = col;
    for (uint16_t i = 0; i < line && i < lines.size(); ++i) off += lines[i].size();
    return Place{par, off};
  }
  // The step function takes the first place as the start when it works out the expected caret, so
  // the order of the two matters.
  std::pair<Place, Place> selection() {
    uint16_t p1, l1, c1, p2, l2, c2;
    zemv_tx_get_sel(edit, &p1, &l1, &c1, &p2, &l2, &c2);
    return {place(p1, l1, c1), place(p2, l2, c2)};
  }

  // Gives -20 to 119 across and -20 to 239 down. The braces fix the order of the two draws, so a
  // seed repeats the same points.
  ZEM_POINT random_point(Random& r) {
    // Mostly inside the frame, sometimes beyond it on every side.
    return ZEM_POINT{static_cast<int16_t>(static_cast<int>(r(140)) - 20),
                     static_cast<int16_t>(static_cast<int>(r(260)) - 20)};
  }

  void expect_consistent(const Model& m, int step) {
    ASSERT_EQ(all_text(edit), joined(m.pars)) << "step " << step;
    ASSERT_EQ(zemv_tx_get_num_pars(edit), m.pars.size()) << "step " << step;
    uint32_t lines = 0;
    for (uint16_t p = 0; p < m.pars.size(); ++p) lines += zemv_tx_get_num_par_lines(edit, p);
    ASSERT_EQ(zemv_tx_get_num_lines(edit), lines) << "step " << step;
    ASSERT_EQ(g_reported_total, static_cast<int16_t>(lines)) << "step " << step;
    uint16_t first = 0;
    zemv_tx_get_origin(edit, nullptr, nullptr, &first, nullptr);
    // The callback must have reported each change of the first line by now; a missed report leaves
    // an old value here.
    ASSERT_EQ(g_reported_first, static_cast<int16_t>(first)) << "step " << step;
    Locked e(edit);
    const TX_POS kept[] = {e->sel_anchor, e->sel_active, e->hl_start, e->hl_end,
                           TX_POS{e->org_par, e->org_line, 0, 0}};
    for (const TX_POS& pos : kept) {
      if (m.pars.empty()) {
        ASSERT_EQ(pos.par, 0) << "step " << step;
        continue;
      }
      ASSERT_LT(pos.par, m.pars.size()) << "step " << step;
      ASSERT_LT(pos.line, e->pars_ptr[pos.par].lines) << "step " << step;
      ASSERT_LE(pos.col, txm_line_char_count(e.e, pos.par, pos.line)) << "step " << step;
    }
  }

  // One random step: its name, with the model changed as the edit must change.
  // The selection is empty and stands at the place.
  void expect_caret(const Place& at) {
    // Compares places and not lines and columns, so a caret at a wrap may stand on either side of
    // it.
    const auto [from, to] = selection();
    EXPECT_TRUE(from == to && from == at)
        << "caret at " << to.par << "." << to.off << ", not " << at.par << "." << at.off;
  }

  std::string step(Random& r, Model& m, bool& overtype) {
    // The selection is read before anything is sent, since the action moves it, and the model
    // needs the old places.
    const auto [start, end] = selection();
    const bool empty = start == end;
    const uint32_t what = r(40);
    if (what < 12) {
      static const char kTyped[] = "abcdefgh   \tXY";
      const char c = kTyped[r(sizeof kTyped - 1)];
      key(static_cast<int16_t>(static_cast<uint8_t>(c)), false, kWin);
      // Overtyping replaces a character only with an empty selection and a character after the
      // caret. At the end of a paragraph, or over a selection, the key inserts as usual.
      if (overtype && empty && !m.pars.empty() && start.off < m.pars[start.par].size()) {
        m.pars[start.par][start.off] = c;
      } else {
        m.replace(start, end, std::string(1, c));
      }
      expect_caret(Place{start.par, start.off + 1});
      return "type";
    }
    if (what < 14) {
      key(13, false, kWin);
      m.replace(start, end, "\n");
      expect_caret(Place{start.par + 1, 0});
      return "enter";
    }
    if (what < 17) {
      // Draws 14 and 15 are backspace and 16 is delete.
      const bool backward = what < 16;
      key(backward ? 8 : 127, false, kWin);
      // Every editing key gives an edit without paragraphs its first one.
      if (m.pars.empty()) m.pars.emplace_back();
      if (!empty) {
        m.replace(start, end, "");
      } else if (!m.pars.empty()) {
        const Place at = start;
        const size_t size = m.pars[at.par].size();
        if (backward && at.off > 0) {
          m.replace(Place{at.par, at.off - 1}, at, "");
        } else if (backward && at.par > 0) {
          // At the start of a paragraph, backspace removes the break before it by replacing from
          // the end of the previous paragraph to the caret with nothing. At the very start of the
          // text no branch applies and nothing changes.
          m.replace(Place{at.par - 1, m.pars[at.par - 1].size()}, at, "");
        } else if (!backward && at.off < size) {
          m.replace(at, Place{at.par, at.off + 1}, "");
        } else if (!backward && at.par + 1 < m.pars.size()) {
          m.replace(at, Place{at.par + 1, 0}, "");
        }
      }
      return backward ? "backspace" : "delete";
    }
    if (what < 24) {
      static const int16_t kMoves[] = {CH_UP,        CH_DOWN,      CH_RIGHT,     CH_LEFT,
                                       CH_PAGE_UP,   CH_PAGE_DOWN, CH_HOME,      CH_END,
                                       CH_CTRL_HOME, CH_CTRL_END,  CH_CTRL_LEFT, CH_CTRL_RIGHT};
      key(kMoves[r(12)], r(2) == 0, kWin);
      return "move";
    }
    if (what < 28) {
      const ZEM_POINT p = random_point(r);
      const EVENT_TYPE press = r(4) == 0 ? E_MOUSE_DBL : E_MOUSE_DOWN;
      mouse(press, p.h, p.v, r(3) == 0, kWin);
      if (r(2)) {
        const ZEM_POINT q = random_point(r);
        // The same point is sent three times with the button down, so moves without a change of
        // place are covered too.
        for (int i = 0; i < 3; ++i) mouse(E_MOUSE_MOVE, q.h, q.v, false, kWin);
      }
      mouse(E_MOUSE_UP, p.h, p.v, false, kWin);
      return "mouse";
    }
    if (what < 31) {
      const std::string text = random_paste(r);
      test::set_clipboard_text(text.c_str());
      command(kEditPaste, kWin);
      const std::string lines = pasted(text);
      m.replace(start, end, lines);
      const size_t ends = static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
      // This is the length of the last pasted piece. At {2, 5}, "ab\ncde" has one line end and a
      // last piece of 3, so the caret goes to {3, 3}; "abc" has none, so it goes to {2, 8}.
      const size_t last = lines.size() - (ends ? lines.rfind('\n') + 1 : 0);
      expect_caret(Place{start.par + ends, (ends ? 0 : start.off) + last});
      return "paste";
    }
    if (what < 33) {
      const bool cut = what == 31;
      // A known text shows whether the command wrote at all: with an empty selection it must still
      // be there afterwards.
      test::set_clipboard_text("unchanged");
      command(cut ? kEditCut : kEditCopy, kWin);
      EXPECT_EQ(test::clipboard_text(), empty ? "unchanged" : m.between(start, end));
      // The model changes only after the comparison above, which needs the text as it was before
      // the cut.
      if (cut && !empty) m.replace(start, end, "");
      return cut ? "cut" : "copy";
    }
    if (what == 33) {
      command(kEditClear, kWin);
      if (m.pars.empty() && !selection().first.par) m.pars.emplace_back();
      if (!empty) {
        m.replace(start, end, "");
      } else if (!m.pars.empty()) {
        // With nothing selected the command acts like the delete key: it takes the next character,
        // or at the end of a paragraph joins the following one.
        if (start.off < m.pars[start.par].size()) {
          m.replace(start, Place{start.par, start.off + 1}, "");
        } else if (start.par + 1 < m.pars.size()) {
          m.replace(start, Place{start.par + 1, 0}, "");
        }
      }
      return "clear";
    }
    const uint32_t count = static_cast<uint32_t>(m.pars.size());
    // Without paragraphs this is 0 and names nothing, so the cases that use it return first.
    const uint16_t par = static_cast<uint16_t>(r(count ? count : 1));
    switch (what) {
      case 34: {
        const uint32_t at = r(count + 2);
        const std::string text = random_text(r);
        EXPECT_TRUE(zemv_tx_add_par(edit, static_cast<uint16_t>(at > count ? 0xFFFF : at), text.c_str()));
        m.pars.insert(m.pars.begin() + std::min(at, count), text);
        return "add";
      }
      case 35:
        if (!count) return "nothing";
        EXPECT_TRUE(zemv_tx_rem_par(edit, par));
        m.pars.erase(m.pars.begin() + par);
        return "remove";
      case 36: {
        if (!count) return "nothing";
        const std::string text = random_text(r);
        if (r(2)) {
          EXPECT_TRUE(zemv_tx_set_par(edit, par, text.c_str()));
          m.pars[par] = text;
          return "set";
        }
        EXPECT_TRUE(zemv_tx_append(edit, par, text.c_str()));
        m.pars[par] += text;
        return "append";
      }
      case 37:
        // These positions often lie outside the text: paragraphs up to count + 1, lines up to 3,
        // columns up to 29. The model holds no selection; expect_consistent checks that the edit
        // brought them into range.
        zemv_tx_set_sel(edit, static_cast<uint16_t>(r(count + 2)), static_cast<uint16_t>(r(4)),
                        static_cast<uint16_t>(r(30)), static_cast<uint16_t>(r(count + 2)),
                        static_cast<uint16_t>(r(4)), static_cast<uint16_t>(r(30)));
        return "set selection";
      case 38:
        if (r(2)) {
          // The amount is -4 to 4, and negative values move towards the end of the text.
          zemv_tx_scroll_vert(edit, static_cast<int32_t>(r(9)) - 4);
        } else {
          zemv_tx_scroll_hor(edit, static_cast<int32_t>(r(41)) - 20);
        }
        return "scroll";
      default:
        overtype = !overtype;
        // The edit's other attributes are sent along with the overtype bit, so wrapping, following
        // and border stay as the seed chose them.
        zemv_tx_set_attr(edit, static_cast<uint16_t>(attributes | (overtype ? TX_ATTR_OVERTYPE : 0)));
        return "overtype";
    }
  }

  uint16_t attributes = 0;
  TX_HANDLE edit = -1;
};

TEST_F(RandomEdit, KeysClicksPastesAndCallsKeepTextCountsAndScreenTrue) {
  zemk_scr_set_focus_vobj(window(kWin));
  // Wrapping at the view's width; and long lines that scroll sideways inside a border.
  const uint16_t wrapping = TX_ATTR_WORD_WRAP | TX_ATTR_FOLLOW_V | TX_ATTR_FOLLOW_H;
  const uint16_t sideways = TX_ATTR_FOLLOW_V | TX_ATTR_FOLLOW_H | TX_ATTR_BORDER;
  for (uint32_t seed : {6u, 7u, 11u, 12u}) {
    // Seeds 6, 7 and 11 run with wrapping, seed 12 with long lines.
    attributes = seed < 12 ? wrapping : sideways;
    edit = make_edit(attributes, 0, kWin, 0, ZEM_RECT{2, 2, 98, 202});
    // The globals still hold the last edit's reports, so they go back to a new edit's state before
    // its callback is set.
    g_reported_first = g_reported_total = 0;
    zemv_tx_set_scroll_callback(edit, record_scroll);
    // Taken once the edit exists; after each step the window must have the same tools again,
    // whatever drawing the step caused.
    const test::WindowTools tools = test::WindowTools::of(window(kWin));
    Model m;
    bool overtype = false;
    Random r(seed);
    for (int i = 0; i < 1500; ++i) {
      const std::string name = step(r, m, overtype);
      ASSERT_TRUE(test::WindowTools::of(window(kWin)) == tools) << "step " << i << " " << name;
      // A fatal assertion inside a called function leaves only that function; this macro makes it
      // end the test as well.
      ASSERT_NO_FATAL_FAILURE(expect_consistent(m, i)) << name;
      ASSERT_EQ(difference_from_full_repaint(edit, kWin), "")
          << "step " << i << " " << name << " seed " << seed;
    }
    // The message, with its front(), is evaluated only when the check fails, and then the log has
    // an entry.
    EXPECT_TRUE(log.empty()) << log.seen.size() << " reports, the first " << log.seen.front().report();
    zemv_tx_destroy(edit);
  }
  zemk_scr_set_focus_vobj(nullptr);
}

}  // namespace
}  // namespace zem
