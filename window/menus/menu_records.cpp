// Menu records: a window's menu tree, its bar and its font-selection font; trees read back from PM
// menus; and the exported calls that change a window's menu.
#include <cstring>
#include <iterator>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/upcalls.h"
#include "window/menus/menus.h"
#include "window/records/window_record.h"
#include "zem/font.h"
#include "zem/menu.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"kmenu"};
constexpr Report kTreeOrId = kUnit.fatal(0x3478C5, 727);
constexpr Report kNoTreeMemory = kUnit.error(zem::kNoHeapMemory, 88);
constexpr Report kNoTextMemory = kUnit.error(zem::kNoHeapMemory, 160);
constexpr Report kNoTitleMemory = kUnit.error(0x510000, 580);

constexpr uint32_t kStyleKept = 0x0E0A;
constexpr uint32_t kAttrKept = 0x1000;
constexpr uint32_t kStyleChecks = FONT_STYLE_BOLD | FONT_STYLE_ITALIC | FONT_STYLE_UNDERLINE;
// FONT_COPY_WIN is left out, so copying an application's font into the record's font does not
// carry over that font's window, and the record's font stays bound to its owner.
constexpr int32_t kCopyKept =
    FONT_COPY_FAMILY | FONT_COPY_SIZE | FONT_COPY_STYLE | FONT_COPY_NATIVE | FONT_COPY_DATA;
constexpr int32_t kCopyEverything = kCopyKept | FONT_COPY_WIN;

MRESULT send(HWND menu, ULONG message, MPARAM mp1, MPARAM mp2 = nullptr) {
  return WinSendMsg(menu, message, mp1, mp2);
}

LONG answer_of(MRESULT result) { return static_cast<LONG>(reinterpret_cast<intptr_t>(result)); }

// The text without its "~" marks; the character after the last one is the mnemonic.
void strip_mnemonic(char* text, int16_t* mnemonic) {
  // Works in place: out never gets ahead of in, because a mark is dropped and any other character
  // is copied once. "E~xit" becomes "Exit" with the mnemonic 'x'.
  char* out = text;
  for (const char* in = text; *in; ++in) {
    if (*in == '~') {
      *mnemonic = static_cast<unsigned char>(in[1]);
      continue;
    }
    *out++ = *in;
  }
  *out = '\0';
}

// Returns false only when memory runs out. An item without text, or whose text PM does not
// deliver, still succeeds and keeps a null text, so bitmap or owner-drawn items do not stop the
// reading of a tree.
bool read_item_text(HWND menu, USHORT id, MENU_ITEM* out) {
  const LONG length = answer_of(send(menu, MM_QUERYITEMTEXTLENGTH, MPFROM2SHORT(id, 0)));
  if (length <= 0) return true;
  zem::Owned<char> text(
      static_cast<char*>(zemv_mem_alloc(zem::byte_count(static_cast<size_t>(length) + 1, 1))));
  if (!text) return zem::fail(kNoTextMemory);
  const LONG got = answer_of(send(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, length + 1), text.get()));
  if (got <= 0) return true;
  strip_mnemonic(text.get(), &out->mnemonic);
  out->text = text.release();
  return true;
}

// Gives NULL for an invalid window as well as for one without a menu, so the exported calls below
// need a single test before they touch the record.
MENU_STATE* menu_of(WINDOW window) {
  return zemk_vobj_is_valid(window) ? pm_obj_get_menu_rec(window) : nullptr;
}

bool same_family(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// The parts of a font that the font menu shows with check marks. All zero stands for no font,
// which leads to no size or family item.
struct FontMarks {
  uint32_t style;
  int32_t size;
  const char* family;
};

FontMarks marks_of(const ZEM_FONT* font) {
  if (!font) return {0, 0, nullptr};
  return {zemv_font_get_style(font), zemv_font_get_size(font), zemv_font_get_family(font)};
}

// Moves the check marks of the font menu from the old font's items to the new one's.
void move_font_checks(WINDOW window, const FontMarks& before, const FontMarks& after) {
  // The exclusive or leaves only the bits that differ, so the three style items are touched only
  // when at least one of them changes.
  if ((before.style ^ after.style) & kStyleChecks) {
    zemk_menu_set_item_checked(window, FONT_CMD_BOLD, (after.style & FONT_STYLE_BOLD) ? TRUE : FALSE);
    zemk_menu_set_item_checked(window, FONT_CMD_ITALIC, (after.style & FONT_STYLE_ITALIC) ? TRUE : FALSE);
    zemk_menu_set_item_checked(window, FONT_CMD_UNDERLINE,
                               (after.style & FONT_STYLE_UNDERLINE) ? TRUE : FALSE);
  }
  auto family = [](const char* f) { return const_cast<char*>(f); };
  // The old size is cleared before the new one is set. When both fonts share a size, its item is
  // cleared and set again, and so ends checked; the reverse order would leave it unchecked.
  if (const int16_t tag = fontsel_size_tag(before.size, family(before.family))) {
    zemk_menu_set_item_checked(window, tag, FALSE);
  }
  if (const int16_t tag = fontsel_size_tag(after.size, family(after.family))) {
    zemk_menu_set_item_checked(window, tag, TRUE);
  }
  if (same_family(before.family, after.family)) return;
  // Different names can share an item: going from "courier" to "fixed" clears and then sets
  // FONT_CMD_FIXED, so this order matters too.
  if (const int16_t tag = fontsel_family_tag(family(before.family)))
    zemk_menu_set_item_checked(window, tag, FALSE);
  if (const int16_t tag = fontsel_family_tag(family(after.family)))
    zemk_menu_set_item_checked(window, tag, TRUE);
}

MENU_ITEM* tree_of_resource(int16_t menu_id) {
  // The menu is loaded under the object window, so it never appears on the screen. It serves only
  // as a source for the tree and is destroyed once its items have been read.
  const HWND menu = WinLoadMenu(WinQueryObjectWindow(HWND_DESKTOP), 0, static_cast<ULONG>(menu_id));
  if (!menu) return nullptr;
  MENU_ITEM* tree = menu_tree_from_pm(menu);
  WinDestroyWindow(menu);
  return tree;
}

}  // namespace

// Nothing is kept beside a tree's items on this platform.
void menu_tree_free_hook(MENU_ITEM*) {}

// Builds the record in the order tree, font, bar. The record itself is freed on an early return by
// its Owned holder, but the tree and the font are plain pointers that each later failure must free
// by hand. On success the caller owns the record and ends it with menu_state_destroy.
MENU_STATE* menu_state_create(WINDOW record, MENU_ITEM* tree, int16_t menu_id) {
  // Exactly one source must be given: a tree with a zero id, or a null tree with a nonzero id.
  // Both or neither make the two tests equal and are reported as fatal.
  if ((tree != nullptr) == (menu_id != 0)) return zem::fail(kTreeOrId, record);
  zem::Owned<MENU_STATE> state = zem::allocate_zeroed<MENU_STATE>();
  if (!state) return nullptr;
  state->owner = record;
  state->owner_kind = pm_obj_get_kind(record);
  // A tree that is passed in is copied, so the caller keeps its own and later changes to either do
  // not reach the other.
  state->tree = tree ? pm_menu_tree_copy(tree) : tree_of_resource(menu_id);
  if (!state->tree) return nullptr;
  state->font = zemv_font_create();
  if (!state->font) {
    zemv_res_free_menu_tree(state->tree);
    return nullptr;
  }
  zemv_font_set_win(state->font, record);
  if (!pm_menu_bar_create(state.get())) {
    zemv_font_destroy(state->font);
    zemv_res_free_menu_tree(state->tree);
    return nullptr;
  }
  return state.release();
}

// The bar goes first, while the tree and font that the record points to still exist.
void menu_state_destroy(MENU_STATE* state) {
  if (!state) return;
  pm_menu_bar_destroy(state);
  zemv_font_destroy(state->font);
  zemv_res_free_menu_tree(state->tree);
  zemv_mem_free(state);
}

BOOLEAN menu_item_from_pm(HWND menu, int16_t position, MENU_ITEM* out) {
  const LONG id = answer_of(send(menu, MM_ITEMIDFROMPOSITION, MPFROMLONG(position)));
  if (id == MIT_ERROR) return FALSE;
  MENUITEM item{};
  // FALSE in the second half keeps PM's search to this menu, so an item with the same id in a
  // submenu is not taken instead.
  if (!answer_of(send(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &item))) return FALSE;
  *out = MENU_ITEM{};
  // A separator is finished here: it gets the tag -1 and neither text nor submenu is asked for.
  if (item.afStyle & MIS_SEPARATOR) {
    out->tag = -1;
    out->state = MENU_ITEM_SEPARATOR;
    return TRUE;
  }
  out->tag = static_cast<int16_t>(id);
  out->extra_style = item.afStyle & kStyleKept;
  out->extra_attr = item.afAttribute & kAttrKept;
  if (item.afAttribute & MIA_CHECKED) out->state |= MENU_ITEM_CHECKED;
  // PM keeps no checkable state: an enabled item counts as checkable.
  if (!(item.afAttribute & MIA_DISABLED)) out->state |= MENU_ITEM_ENABLED | MENU_ITEM_CHECKABLE;
  if (!read_item_text(menu, static_cast<USHORT>(id), out)) return FALSE;
  // Recursion through menu_tree_from_pm reads the submenu. A submenu with no items gives no tree,
  // which fails this item and, through the caller, the whole tree.
  if ((item.afStyle & MIS_SUBMENU) && item.hwndSubMenu) {
    out->submenu = menu_tree_from_pm(item.hwndSubMenu);
    if (!out->submenu) {
      // The text already belongs to the item and the caller clears a failed item without freeing
      // it, so it must be released here.
      zemv_mem_free(out->text);
      out->text = nullptr;
      return FALSE;
    }
  }
  return TRUE;
}

MENU_ITEM* menu_tree_from_pm(HWND menu) {
  const LONG count = answer_of(send(menu, MM_QUERYITEMCOUNT, nullptr));
  if (count <= 0) return nullptr;
  // One item more than the count is allocated. It stays all zero and ends the array.
  MENU_ITEM* tree = zem::allocate_zeroed<MENU_ITEM>(static_cast<size_t>(count) + 1).release();
  if (!tree) return zem::fail(kNoTreeMemory);
  for (LONG i = 0; i < count; ++i) {
    if (!menu_item_from_pm(menu, static_cast<int16_t>(i), &tree[i])) {
      tree[i] = MENU_ITEM{};  // the end of what is freed
      zemv_res_free_menu_tree(tree);
      return nullptr;
    }
  }
  return tree;
}

// A size is matched exactly: 12 is at index 5 and gives FONT_CMD_SIZE_FIRST + 5, while 13 is not
// listed and gives 0. The "system" family has no size item whatever its points.
int16_t fontsel_size_tag(int32_t points, char* family) {
  if (family && std::strcmp(family, "system") == 0) return 0;
  for (size_t i = 0; i < std::size(kFontMenuSizes); ++i) {
    if (kFontMenuSizes[i] == points) return static_cast<int16_t>(FONT_CMD_SIZE_FIRST + i);
  }
  return 0;
}

int16_t fontsel_family_tag(char* family) {
  if (!family) return 0;
  if (std::strcmp(family, "system") == 0) return FONT_CMD_SYSTEM;
  if (std::strcmp(family, "helvetica") == 0) return FONT_CMD_HELVETICA;
  if (std::strcmp(family, "times") == 0) return FONT_CMD_TIMES;
  if (std::strcmp(family, "courier") == 0 || std::strcmp(family, "fixed") == 0) return FONT_CMD_FIXED;
  return 0;
}

extern "C" {

ZEM_API void zemk_menu_set_tree(WINDOW window, MENU_ITEM* tree) {
  MENU_STATE* state = menu_of(window);
  if (!state || !tree) return;
  // The copy is made before the old tree is freed, so a failed copy leaves the window's menu as it
  // was.
  MENU_ITEM* copy = pm_menu_tree_copy(tree);
  if (!copy) return;
  zemv_res_free_menu_tree(state->tree);
  state->tree = copy;
  pm_menu_bar_refresh(state);
}

// The caller gets a copy of its own and frees it with zemv_res_free_menu_tree; changing it does
// not alter the window's menu until it is handed to zemk_menu_set_tree.
ZEM_API MENU_ITEM* zemk_menu_get_tree(WINDOW window) {
  MENU_STATE* state = menu_of(window);
  return state ? pm_menu_tree_copy(state->tree) : nullptr;
}

ZEM_API void zemk_menu_set_item_checked(WINDOW window, int16_t tag, BOOLEAN checked) {
  MENU_STATE* state = menu_of(window);
  MENU_ITEM* item = state ? pm_menu_find_item(state->tree, tag) : nullptr;
  // The state in the tree decides, not the PM menu: unknown tags and items that are not checkable
  // are ignored, and a request for the present state ends before PM is called.
  if (!item || !(item->state & MENU_ITEM_CHECKABLE)) return;
  const bool want = checked != 0;
  if (((item->state & MENU_ITEM_CHECKED) != 0) == want) return;
  item->state =
      static_cast<uint16_t>(want ? item->state | MENU_ITEM_CHECKED : item->state & ~MENU_ITEM_CHECKED);
  pm_menu_item_set_checked(state, tag, want ? TRUE : FALSE);
}

ZEM_API void zemk_menu_set_item_enabled(WINDOW window, int16_t tag, BOOLEAN enabled) {
  if (tag == FONT_CMD_DIALOG_ALIAS) tag = FONT_CMD_DIALOG;
  MENU_STATE* state = menu_of(window);
  MENU_ITEM* item = state ? pm_menu_find_item(state->tree, tag) : nullptr;
  if (!item || (item->state & MENU_ITEM_SEPARATOR)) return;
  const bool want = enabled != 0;
  if (((item->state & MENU_ITEM_ENABLED) != 0) == want) return;
  item->state =
      static_cast<uint16_t>(want ? item->state | MENU_ITEM_ENABLED : item->state & ~MENU_ITEM_ENABLED);
  pm_menu_item_set_enabled(state, tag, want ? TRUE : FALSE);
}

ZEM_API void zemk_menu_set_item_title(WINDOW window, int16_t tag, const char* text) {
  MENU_STATE* state = menu_of(window);
  MENU_ITEM* item = state ? pm_menu_find_item(state->tree, tag) : nullptr;
  if (!item || (item->state & MENU_ITEM_SEPARATOR)) return;
  // A null title counts as an empty one.
  char* copy = zem::copy_string(text ? text : "");
  if (!copy) {
    zem::report(kNoTitleMemory, window);
    return;
  }
  // The old text is freed only after the copy exists, so running out of memory keeps the old
  // title, and text may even be the item's present string.
  zemv_mem_free(item->text);
  item->text = copy;
  pm_menu_item_set_title(state, tag, copy);
}

ZEM_API void zemk_menu_update(WINDOW window) {
  if (MENU_STATE* state = menu_of(window)) pm_menu_update(state);
}

// With copy FALSE the answer is the record's own font: the caller must not destroy it, and a later
// zemk_menu_set_font_sel changes its contents. With copy TRUE the caller owns the new font. NULL
// means that no selection is set or that no font could be made.
ZEM_API ZEM_FONT* zemk_menu_get_font_sel(WINDOW window, BOOLEAN copy) {
  MENU_STATE* state = menu_of(window);
  if (!state || !state->font_valid) return nullptr;
  if (!copy) return state->font;
  ZEM_FONT* font = zemv_font_create();
  if (font) zemv_font_copy(font, state->font, kCopyEverything);
  return font;
}

ZEM_API void zemk_menu_set_font_sel(WINDOW window, ZEM_FONT* font) {
  MENU_STATE* state = menu_of(window);
  if (!state) return;
  // Must come before the copy below: the old marks are read from the record's font, which would
  // otherwise already hold the new values and leave the old items checked.
  if (zemv_font_get_mode() == 0) {
    move_font_checks(window, state->font_valid ? marks_of(state->font) : marks_of(nullptr), marks_of(font));
  }
  if (font) {
    // The contents are replaced inside the same font object, so a pointer handed out earlier by
    // zemk_menu_get_font_sel stays usable.
    zemv_font_copy(state->font, font, kCopyKept);
    state->font_valid = TRUE;
    return;
  }
  // Without a font the selection returns to the values of a newly created one. Even if that cannot
  // be made, font_valid below hides the old contents from zemk_menu_get_font_sel.
  if (ZEM_FONT* fresh = zemv_font_create()) {
    zemv_font_copy(state->font, fresh, kCopyKept);
    zemv_font_destroy(fresh);
  }
  state->font_valid = FALSE;
}

}  // extern "C"
