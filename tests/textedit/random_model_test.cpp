// A seeded random run of paragraph changes beside a plain string: after every step the edit holds the
// same text, its counts agree, and every position it keeps lies inside the text.
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "textedit/editing.h"

namespace zem {
namespace {

// The benchmark's generator: x = x * 1664525 + 1013904223, r(n) = (x >> 16) % n.
class Random {
 public:
  explicit Random(uint32_t seed) : x_(seed) {}
  uint32_t operator()(uint32_t n) {
    x_ = x_ * 1664525u + 1013904223u;
    return n ? (x_ >> 16) % n : 0;
  }

 private:
  uint32_t x_;
};

std::string random_text(Random& r) {
  static const char kBytes[] = "abcdefghij klmnop\t\x82\xE9XYZ";
  std::string text;
  for (uint32_t n = r(24); n > 0; --n) text += kBytes[r(sizeof kBytes - 1)];
  return text;
}

std::string joined(const std::vector<std::string>& pars) {
  std::string text;
  for (size_t i = 0; i < pars.size(); ++i) text += (i ? "\n" : "") + pars[i];
  return text;
}

class RandomModel : public test::EditTest {
 protected:
  void expect_consistent(const std::vector<std::string>& pars, int step) {
    ASSERT_EQ(zemv_tx_get_num_pars(handle), pars.size()) << "step " << step;
    ASSERT_EQ(all_text(), joined(pars)) << "step " << step;
    uint32_t lines = 0;
    for (uint16_t p = 0; p < pars.size(); ++p) lines += zemv_tx_get_num_par_lines(handle, p);
    ASSERT_EQ(zemv_tx_get_num_lines(handle), lines) << "step " << step;
    Locked e(handle);
    const TX_POS kept[] = {e->sel_anchor, e->sel_active, e->hl_start, e->hl_end,
                           TX_POS{e->org_par, e->org_line, 0, 0}};
    for (const TX_POS& pos : kept) {
      if (pars.empty()) {
        ASSERT_EQ(pos.par, 0) << "step " << step;
        continue;
      }
      ASSERT_LT(pos.par, pars.size()) << "step " << step;
      ASSERT_LT(pos.line, e->pars_ptr[pos.par].lines) << "step " << step;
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
    zemv_tx_clear(handle);
    std::vector<std::string> pars;
    Random r(seed);
    size_t refusals = log.seen.size();
    for (int step = 0; step < 3000; ++step) {
      scatter_positions(r, pars);
      const uint32_t count = static_cast<uint32_t>(pars.size());
      const uint16_t par = static_cast<uint16_t>(r(count ? count : 1));
      switch (r(pars.empty() ? 2 : 9)) {
        case 0: {  // add, at a paragraph or past the end
          const uint32_t at = r(count + 3);
          const std::string text = random_text(r);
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
          pars.insert(pars.begin() + par + 1, pars[par].substr(col));
          pars[par].resize(col);
          break;
        }
        case 6: {  // join: delete from one paragraph into a later one
          if (count < 2) break;
          const uint16_t p1 = static_cast<uint16_t>(r(count - 1));
          const uint16_t p2 = static_cast<uint16_t>(p1 + 1 + r(std::min<uint32_t>(count - p1 - 1, 3)));
          const uint16_t o1 = static_cast<uint16_t>(r(static_cast<uint32_t>(pars[p1].size()) + 1));
          const uint16_t o2 = static_cast<uint16_t>(r(static_cast<uint32_t>(pars[p2].size()) + 1));
          {
            Locked e(handle);
            ASSERT_TRUE(txm_join_delete(e.e, p1, 0, o1, p2, 0, o2));
          }
          pars[p1] = pars[p1].substr(0, o1) + pars[p2].substr(o2);
          pars.erase(pars.begin() + p1 + 1, pars.begin() + p2 + 1);
          break;
        }
        case 7: {  // delete inside one paragraph
          const uint32_t size = static_cast<uint32_t>(pars[par].size());
          uint16_t c1 = static_cast<uint16_t>(r(size + 1));
          uint16_t c2 = static_cast<uint16_t>(r(size + 1));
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
          EXPECT_EQ(at.col, col + text.size());
          pars[par].insert(col, text);
          break;
        }
      }
      ASSERT_EQ(log.seen.size(), refusals) << "step " << step;
      expect_consistent(pars, step);
    }
  }
}

}  // namespace
}  // namespace zem
