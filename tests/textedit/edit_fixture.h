// Edits for the model's tests. Windows are not built yet, so an edit's window is a token: the table
// keys on it and never calls it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reports.h"
#include "textedit/edit_table.h"
#include "textedit/paragraphs.h"

namespace zem::test {

inline WINDOW window_token(int i) {
  static char tokens[8];
  return reinterpret_cast<WINDOW>(&tokens[i]);
}

// One edit, freed at the end; every report made meanwhile is collected.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override { handle = make_edit(); }
  void TearDown() override {
    for (TX_HANDLE h : made_) {
      if (zemv_tx_is_valid(h)) zem::txc_free_edit(h);
    }
  }

  TX_HANDLE make_edit(uint16_t attrib = 0, uint16_t limit = 0, int window = 0, int32_t cid = 0) {
    const TX_HANDLE h = zem::txc_create_record(window_token(window), attrib, 0, limit, cid, 0);
    made_.push_back(h);
    return h;
  }

  // The edit locked for the length of one internal step.
  struct Locked {
    TX_HANDLE h;
    zem::TX_EDIT* e;
    explicit Locked(TX_HANDLE handle) : h(handle), e(zem::txc_lock(handle)) {}
    ~Locked() { zem::txc_unlock(h); }
    zem::TX_EDIT* operator->() const { return e; }
  };

  // The text of paragraph par, read line by line through the application's line access.
  std::string par_text(uint16_t par) const {
    std::string text;
    zemv_tx_get_line(handle, par, TX_LINE_OPEN, 0, nullptr);
    for (uint16_t line = 0; line < zemv_tx_get_num_par_lines(handle, par); ++line) {
      uint16_t length = 0;
      const char* p = zemv_tx_get_line(handle, par, TX_LINE_READ, line, &length);
      if (p) text.append(p, length);
    }
    zemv_tx_get_line(handle, par, TX_LINE_CLOSE, 0, nullptr);
    return text;
  }

  // Every paragraph, separated by a newline.
  std::string all_text() const {
    std::string text;
    for (uint16_t par = 0; par < zemv_tx_get_num_pars(handle); ++par) {
      if (par) text += '\n';
      text += par_text(par);
    }
    return text;
  }

  void add(const std::vector<std::string>& pars) {
    for (const std::string& p : pars) ASSERT_TRUE(zemv_tx_add_par(handle, 0xFFFF, p.c_str()));
  }

  Reports log;
  TX_HANDLE handle = -1;

 private:
  std::vector<TX_HANDLE> made_;
};

}  // namespace zem::test
