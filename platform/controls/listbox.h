// The list box (WC_LISTBOX) as the combo box reuses it, and the vertical scroll bar that a list draws
// inside itself.
#pragma once

#include <string>
#include <vector>

#include "pm/controls.h"
#include "pm/gpi.h"

namespace pm::controls {

// Window words of a list box: QWL_USER, then its state.
constexpr LONG kListStateWord = 8;
constexpr ULONG kListWords = 16;

MRESULT listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT combo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
constexpr ULONG kComboWords = 16;
MRESULT mle_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The height of one row of a list, in pixels.
LONG list_row_height();
// For a list that another control drives (the combo box's): the item at a point of the list (LIT_NONE:
// none), and a press on its scroll bar; FALSE when the point is not on the bar.
LONG list_item_at(HWND list, POINTL point);
bool list_bar_click(HWND list, POINTL point);

// The scroll bar of a list, drawn and hit inside the list's own window. It speaks the messages of a
// scroll-bar control: the list sets it with the values SBM_SETSCROLLBAR and SBM_SETTHUMBSIZE would
// carry, and it sends the list WM_VSCROLL with SB_ codes, so that a child WC_SCROLLBAR can take its
// place without changing the list.
enum class BarPart { kNone, kUp, kDown, kPageUp, kPageDown, kThumb };

struct ListBar {
  LONG position = 0, last = 0;  // the range is 0 to last
  LONG visible = 0, total = 0;  // thumb proportion
  LONG dragging_from = -1;      // the pointer's y when the thumb was taken, or -1
  LONG drag_start_position = 0;
  BarPart held = BarPart::kNone;  // an arrow or the track held down, which repeats
  POINTL held_at = {};
  RECTL rect = {};  // in the list window, y upward
};

// The timer of a held arrow or track, on the list window.
constexpr ULONG kBarRepeatTimer = 0x7FF1;

struct BarLayout {
  RECTL up, down, track, thumb;
};
BarLayout bar_layout(const ListBar& bar);
BarPart bar_hit(const ListBar& bar, POINTL point);
void paint_list_bar(HPS hps, const ListBar& bar, bool enabled);
// A press, the pointer moving while the button is held, and its release: the arrows and the track
// scroll and repeat while held (kBarRepeatTimer reaches bar_repeat), the thumb follows the pointer.
// Each sends WM_VSCROLL to list.
void bar_press(HWND list, ListBar& bar, POINTL point);
void bar_drag(HWND list, ListBar& bar, POINTL point);
void bar_release(HWND list, ListBar& bar, POINTL point);
void bar_repeat(HWND list, ListBar& bar);

}  // namespace pm::controls
