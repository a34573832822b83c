// The calls the built-in controls make to each other.
#pragma once

#include "pm/controls.h"
#include "pm/frame.h"

namespace pm::controls {

// Gives the frame, title bar and menu classes their procedures; called before any is made.
void register_controls();
// The same for the list box, the combo box and the multi-line edit.
void register_list_controls();

// WinCreateStdWindow with an owner from the start (so that the display knows it from the first).
HWND create_std_window(HWND parent, HWND owner, ULONG style, ULONG flCreateFlags, PCSZ clientClass,
                       PCSZ title, ULONG clientStyle, HMODULE module, ULONG resId, HWND* client);

MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT title_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT entry_field_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT scroll_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The anchor block of the thread that owns the window, for its timers and the clipboard.
HAB anchor_of(HWND hwnd);
// WM_MATCHMNEMONIC: TRUE when the window's text marks the typed character (mp1) with "~".
bool mnemonic_matches(HWND hwnd, MPARAM typed);

// The frame that holds a frame control (its parent when that is a frame), else 0.
HWND frame_of(HWND control);
// TRUE while the frame is the active one (its title bar and border show it).
bool frame_is_active(HWND frame);
// Ways the mouse moves or sizes a frame.
enum class Track {
  kNone,
  kMove,
  kLeft,
  kRight,
  kBottom,
  kTop,
  kBottomLeft,
  kBottomRight,
  kTopLeft,
  kTopRight
};
// Starts moving or sizing the frame with the mouse from a desktop point (where button 1 went down).
void frame_track(HWND frame, Track what, POINTL from);
// TRUE while the mouse moves or sizes the frame: mouse messages posted to a frame control before the
// frame took the mouse belong to the frame then.
bool frame_tracking(HWND frame);

// The height a menu bar takes at a width: its rows, wrapped, and its line.
LONG menu_bar_height(HWND menu, LONG width);
// Opens the menu bar item whose mnemonic is ch (Alt+letter); FALSE when none has it.
bool menu_mnemonic(HWND menu, char ch);
// TRUE while the menu is in menu mode.
bool menu_in_mode(HWND menu);
// Help for the item selected in the menu's open chain (F1 in menu mode).
void menu_help(HWND menu);
// Starts menu mode from the keyboard on a bar: the first item selected, or with open its submenu.
void menu_start(HWND menu, bool open);

// Window words of the frame: QWL_USER, the restored position, then the frame's state.
constexpr LONG kFrameStateWord = 16;
constexpr ULONG kFrameWords = 24;
// Window words of a menu: QWL_USER, then the menu's state.
constexpr LONG kMenuStateWord = 8;
constexpr ULONG kMenuWords = 16;
// Window words of a button: QWL_USER, then its check and press state.
constexpr LONG kButtonStateWord = 8;
constexpr ULONG kButtonWords = 16;
// Window words of a static: QWL_USER, then the icon or bitmap it shows.
constexpr LONG kStaticImageWord = 8;
constexpr ULONG kStaticWords = 16;
// Window words of an entry field: QWL_USER, then its state.
constexpr LONG kEntryStateWord = 8;
constexpr ULONG kEntryWords = 16;
// Window words of a scroll bar: QWL_USER, then its state.
constexpr LONG kScrollStateWord = 8;
constexpr ULONG kScrollWords = 48;

}  // namespace pm::controls
