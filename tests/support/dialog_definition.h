// The definition of a small dialog for tests of the running system: a push button (id 1), a check box
// (id 2) and an entry field (id 3), in pixels, ended by an item of type W_NONE.
#pragma once

#include <vector>

#include "zem/res.h"

namespace zem::test {

inline std::vector<WIN_DEF> small_dialog(WIN_TYPE type) {
  static char title[] = "Dialog", ok[] = "OK", check[] = "Check", entry[] = "entry";
  std::vector<WIN_DEF> def(5);
  def[0].wtype = type;
  def[0].rect = {40, 40, 170, 300};
  def[0].title = title;
  const struct {
    WIN_TYPE type;
    ZEM_RECT rect;
    char* title;
  } items[] = {{WC_PUSHBUTTON, {90, 20, 115, 100}, ok},
               {WC_CHECKBOX, {20, 20, 40, 160}, check},
               {WC_EDIT, {50, 20, 75, 200}, entry}};
  for (int i = 0; i < 3; ++i) {
    def[i + 1].wtype = items[i].type;
    def[i + 1].rect = items[i].rect;
    def[i + 1].title = items[i].title;
    def[i + 1].u.ctl.ctrl_id = static_cast<int16_t>(i + 1);
  }
  def[4].wtype = W_NONE;
  return def;
}

}  // namespace zem::test
