// The one theme of the built-in controls: their colours and metrics, in one place. Colours are
// 0xRRGGBB; metrics are pixels and follow the display's resolution through the system values.
#pragma once

#include <cstdint>

#include "pm/win.h"

namespace pm::controls::theme {

// Colours: a calm grey face, one blue accent for what is active, selected or pressed.
constexpr LONG kFace = 0xF2F3F5;           // menu bar, frame face, minimised frames
constexpr LONG kFaceText = 0x1F2328;       // text on the face
constexpr LONG kDisabledText = 0x9AA0A8;   // disabled items, inactive titles
constexpr LONG kPopup = 0xFFFFFF;          // open submenus
constexpr LONG kPopupBorder = 0x8C949E;    // the outline of a submenu
constexpr LONG kSeparator = 0xD5D9DF;      // separator lines in menus
constexpr LONG kAccent = 0x2F5D9B;         // the active title bar, the selected item
constexpr LONG kAccentText = 0xFFFFFF;     // text on the accent
constexpr LONG kAccentPressed = 0x1E4273;  // a button held down on the active title bar
constexpr LONG kInactiveTitle = 0xDCDFE4;  // the title bar of an inactive frame
constexpr LONG kInactiveTitleText = 0x5F6670;
constexpr LONG kInactivePressed = 0xBFC4CB;    // a button held down on an inactive title bar
constexpr LONG kActiveBorder = 0x2F5D9B;       // the outer line of an active frame
constexpr LONG kInactiveBorder = 0xA3AAB3;     // the outer line of an inactive frame
constexpr LONG kBarLine = 0xD5D9DF;            // the line under the menu bar
constexpr LONG kWorkspace = 0x8A96A3;          // behind document frames with no client drawing
constexpr LONG kField = 0xFFFFFF;              // lists and fields that hold the user's data
constexpr LONG kFieldBorder = 0x8C949E;        // their outline
constexpr LONG kSelectionInactive = 0xD5D9DF;  // selected items of a list without the focus
constexpr LONG kBarTrack = 0xE6E8EB;           // the track of a scroll bar
constexpr LONG kBarThumb = 0xA3AAB3;           // its thumb and arrows

// Metrics, from the system values (which follow Xft.dpi).
inline LONG sys(LONG index) { return WinQuerySysValue(HWND_DESKTOP, index); }
inline LONG border() { return sys(SV_CXBORDER); }
inline LONG size_border() { return sys(SV_CXSIZEBORDER); }
inline LONG dialog_border() { return sys(SV_CXDLGFRAME); }
inline LONG title_height() { return sys(SV_CYTITLEBAR); }
inline LONG menu_row() { return sys(SV_CYMENU); }
// Scroll bars overlap the frame's line by one border.
inline LONG scroll_thickness() { return sys(SV_CXVSCROLL) - sys(SV_CXBORDER); }
// The em of the controls' text: 9 points, so 12 pixels at 96 dpi.
inline LONG text_em() { return (menu_row() * 12 + 10) / 20; }
// Space around a menu bar item's text, and between the columns of a submenu.
inline LONG bar_padding() { return (menu_row() * 10 + 10) / 20; }
inline LONG popup_gutter() { return menu_row(); }  // room for the check mark on the left
inline LONG popup_padding() { return (menu_row() * 4 + 10) / 20; }
inline LONG separator_height() { return (menu_row() * 9 + 10) / 20; }
// The side of a title-bar button and of the glyph inside it.
inline LONG button_width() { return title_height() + title_height() / 3; }
inline LONG glyph_size() { return (title_height() * 9 + 11) / 22; }
// A minimised frame: an icon tile with its title below.
inline LONG icon_tile_width() { return sys(SV_CXICON) * 3; }
inline LONG icon_tile_height() { return sys(SV_CYICON) + menu_row() + 2 * popup_padding(); }
// A row of a list: the text with a little air above and below; its text starts after a margin.
inline LONG list_margin() { return popup_padding() + 1; }
// How far the corners of a sizing border reach along its edges.
inline LONG corner_reach() { return title_height(); }

}  // namespace pm::controls::theme
