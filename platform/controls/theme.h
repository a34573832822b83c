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
constexpr LONG kInactivePressed = 0xBFC4CB;  // a button held down on an inactive title bar
constexpr LONG kActiveBorder = 0x2F5D9B;     // the outer line of an active frame
constexpr LONG kInactiveBorder = 0xA3AAB3;   // the outer line of an inactive frame
constexpr LONG kBarLine = 0xD5D9DF;          // the line under the menu bar
constexpr LONG kWorkspace = 0x8A96A3;        // behind document frames with no client drawing
// The controls: buttons, scroll bars, entry fields and statics.
constexpr LONG kButtonFace = 0xFDFDFE;       // a push button at rest
constexpr LONG kButtonPressed = 0xD3DAE4;    // a push button held down
constexpr LONG kControlLine = 0x8C949E;      // the outline of buttons, boxes and fields
constexpr LONG kDisabledLine = 0xC3C8CF;     // ... while disabled
constexpr LONG kDisabledFace = 0xF0F1F3;     // the inside of a disabled box or field
constexpr LONG kFieldBackground = 0xFFFFFF;  // entry fields, check boxes, radio buttons
constexpr LONG kSelectionDim = 0xC8D3E2;     // selected text of a field without the focus
constexpr LONG kTrack = 0xE6E8EC;            // the shaft of a scroll bar
constexpr LONG kTrackPressed = 0xCDD2D9;     // the part of the shaft held down
constexpr LONG kThumb = 0xA9B1BB;            // the slider
constexpr LONG kThumbPressed = 0x6E7783;     // the slider while dragged, an arrow held down
constexpr LONG kArrow = 0x4A515A;            // the arrows of a scroll bar
constexpr LONG kGroupLine = 0xBAC1C9;        // the frame of a group box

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
// The box of a check box or radio button, and the room between it and its text.
inline LONG check_box_size() { return (menu_row() * 13 + 10) / 20; }
inline LONG check_gap() { return (menu_row() * 6 + 10) / 20; }
// The padding of a field's text inside its border, and the width of the text cursor.
inline LONG field_padding() { return (menu_row() * 3 + 10) / 20; }
// How far the focus ring lies inside a push button.
inline LONG focus_inset() { return (menu_row() * 3 + 10) / 20; }
// A slider is never shorter than this.
inline LONG thumb_minimum() { return sys(SV_CXVSCROLL); }
// A row of a list: the text with a little air above and below; its text starts after a margin.
inline LONG list_margin() { return popup_padding() + 1; }
// How far the corners of a sizing border reach along its edges.
inline LONG corner_reach() { return title_height(); }

}  // namespace pm::controls::theme
