// Scroll bars: one model of a range, a thumb size and a position in the application's own numbers for
// the bars of window frames and scroll-bar controls, kept in the bar's record and mapped onto PM's bar,
// which always counts from 0.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// The private messages of a scroll bar that carries the model; the exported calls only send these.
constexpr ULONG WM_SB_SETPROPORTION = 5126;  // mp1 thumb size
constexpr ULONG WM_SB_QUERYPROPORTION = 5127;
constexpr ULONG WM_SB_SETRANGE = 5128;  // mp1 low (low 16 bits) and high (high 16 bits)
constexpr ULONG WM_SB_QUERYRANGE = 5129;
constexpr ULONG WM_SB_SETPOS = 5130;  // mp1 position
constexpr ULONG WM_SB_QUERYPOS = 5131;

// The PM bar of object chosen by selector (SBAR_ values); 0, with a fatal report, when there is none.
HWND pm_sbar_find(WINDOW object, int32_t selector);

// The procedure of every scroll bar with a record.
MRESULT scrollbar_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);

// Converts a PM scroll command and position of the bar selected by selector (2 for scroll-bar controls)
// into the toolkit's scroll type and position.
void pm_scroll_code_convert(WINDOW record, int32_t selector, uint16_t command, int16_t position,
                            SCROLL_TYPE* what, int16_t* pos);
