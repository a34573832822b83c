// The positions an edit keeps into its text (both selection ends, both highlight ends, the origin) and
// the rule by which they follow a change of the text: each is kept as a paragraph and an offset into its
// text, moved as the change moves that text, bounded to the text that is left, and turned back into a
// line, a column and an x once the change is laid out.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"

namespace zem {

int txm_pos_compare(const TX_POS& a, const TX_POS& b);

// Sets pos's x to the width of the first col characters of its line (0 without paragraphs).
void txm_pos_set_x(TX_EDIT* e, TX_POS* pos);

class KeptPositions {
 public:
  // Takes the positions as they stand, before the text changes.
  explicit KeptPositions(TX_EDIT* e);
  KeptPositions(const KeptPositions&) = delete;
  KeptPositions& operator=(const KeptPositions&) = delete;
  // A change that ends without restore() leaves the positions as they are.
  ~KeptPositions();

  // A paragraph was inserted before index. The first paragraph of an edit moves nothing: every position
  // of an empty edit stands at the start of the text. The origin at the top of paragraph index stays
  // there, so the new paragraph shows where the view shows the text that follows it.
  void paragraph_inserted(uint16_t index);
  // Paragraph par was removed.
  void paragraph_removed(uint16_t par);
  // The text from (par1, offset1) to (par2, offset2) was removed and the two paragraphs joined.
  void range_removed(uint16_t par1, uint32_t offset1, uint16_t par2, uint32_t offset2);
  // n bytes were inserted at offset of par.
  void text_inserted(uint16_t par, uint32_t offset, uint32_t n);
  // Paragraph par was split at offset; its tail is paragraph par + 1.
  void paragraph_split(uint16_t par, uint32_t offset);

  // Writes the positions back, bounded to the text as it now is, and draws the lines that the change
  // left to draw once no other change is under way.
  void restore();

 private:
  struct Place {
    int32_t par;
    int64_t offset;
    bool moved;  // the text around it changed: its line and column are found again from the offset
  };
  static constexpr int kCount = 5;  // anchor, active end, highlight start and end, origin
  void write_back();
  TX_EDIT* e_;
  Place places_[kCount];
  uint16_t org_par_;
  uint16_t org_line_;
  bool had_pars_;
};

}  // namespace zem
