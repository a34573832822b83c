// Freeing the menu trees and definitions that loaders and applications build.
#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/upcalls.h"
#include "zem/font.h"
#include "zem/mem.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vres"};
constexpr Report kNotAFont = kUnit.error(kInvalidFont, 126);

// A window without a border has no menu bar: a tree that its item points to stays its owner's.
bool holds_menu(int32_t wtype) { return wtype == W_DOC || wtype == W_PLAIN || wtype == W_DBL; }

}  // namespace

void release_menu_items(MENU_ITEM* items, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    MENU_ITEM& item = items[i];
    zemv_mem_free(item.text);
    item.text = nullptr;
    menu_tree_free_hook(&item);
    zemv_res_free_menu_tree(item.submenu);
    item = MENU_ITEM{};
  }
}

void release_def_items(WIN_DEF* items, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    WIN_DEF& item = items[i];
    if (holds_menu(item.wtype)) {
      zemv_res_free_menu_tree(item.u.win.menu_p);
    } else if (item.wtype == WO_TE && item.u.te.font) {
      if (zemv_font_is_valid(item.u.te.font)) {
        zemv_font_destroy(item.u.te.font);
      } else {
        report(kNotAFont);
      }
    }
    zemv_mem_free(item.title);
    item = WIN_DEF{};
  }
}

}  // namespace zem

void zemv_res_free_menu_tree(MENU_ITEM* tree) {
  if (!tree) return;
  size_t count = 0;
  while (tree[count].tag != 0) ++count;
  zem::release_menu_items(tree, count);
  zemv_mem_free(tree);
}

void zemv_res_free_win_def(WIN_DEF* def) {
  if (!def) return;
  size_t count = 0;
  while (def[count].wtype != W_NONE) ++count;
  zem::release_def_items(def, count);
  zemv_mem_free(def);
}
