// What the exported functions and the event dispatcher run: the life of an edit in its window,
// scrolling, selection and the mouse, keys, the clipboard and the Edit menu.
#pragma once

#include <cstdint>

#include "textedit/edit_table.h"
#include "zem/win.h"

namespace zem {

// The tags of the Edit menu's items, which are also the commands that edits take.
constexpr int16_t kEditCut = 32027;
constexpr int16_t kEditCopy = 32028;
constexpr int16_t kEditPaste = 32029;
constexpr int16_t kEditClear = 32030;

// --- Edits in their windows ---------------------------------------------------------------------------

TX_HANDLE txc_create(WINDOW win, const ZEM_RECT* rect, uint16_t attrib, ZEM_FONT* font, int32_t margin,
                     uint16_t limit, int32_t cid, intptr_t app_data);
// Empties the edit, repaints its frame, updates the menu and frees it. An edit that an operation holds
// goes when that operation lets it go.
BOOLEAN txc_destroy(TX_HANDLE h);
void txc_move(TX_EDIT* e, const ZEM_RECT* rect);
void txc_set_view(TX_EDIT* e, const ZEM_RECT* view);
void txc_set_font(TX_EDIT* e, const ZEM_FONT* font);
ZEM_RECT txc_rect_inflate(ZEM_RECT r, int16_t n);
void txc_set_active_in_window(WINDOW win, TX_HANDLE h, BOOLEAN hide);
void txc_activate(TX_HANDLE h);
void txc_focus_change(TX_EDIT* e, BOOLEAN active);
TX_HANDLE txc_find_command_target(WINDOW win);
WINDOW txc_menu_window(WINDOW w);
BOOLEAN txc_process_event(WINDOW win, EVENT* ev);
// Ends a mouse capture: the pointer is released and a word drag ends.
void txc_end_capture();

// --- Scrolling -----------------------------------------------------------------------------------------

int32_t txm_visible_lines(const TX_EDIT* e);
void txm_last_origin(const TX_EDIT* e, uint16_t* par, uint16_t* line);
int32_t txm_scroll_lines(TX_EDIT* e, int32_t n);
int32_t txm_scroll_h_clamp(TX_EDIT* e, int32_t dx);
int32_t txv_scroll_pixels_v(TX_EDIT* e, int32_t dy);
void txv_scroll(TX_EDIT* e, int32_t dx, int32_t dy);
void txv_auto_scroll(TX_EDIT* e, int32_t* x, int32_t* y, int32_t w, int32_t h);
void txv_show_pos(TX_EDIT* e, const TX_POS* pos);
void txm_suspend(TX_EDIT* e);
void txm_resume(TX_EDIT* e);
// Brings the origin back inside 0 .. the last origin, as a change of the text may have left it.
void txm_clamp_origin(TX_EDIT* e);

// --- Selection and the mouse ------------------------------------------------------------------------------

TX_POS* txv_pos_from_point(TX_EDIT* e, ZEM_POINT point, TX_POS* pos);
TX_POS* txm_pos_at_x(TX_EDIT* e, TX_POS* pos);
void txc_extend_selection(TX_EDIT* e, const TX_POS* p, BOOLEAN shift);
void txm_select_word(TX_EDIT* e, const TX_POS* p);
void txm_extend_word_selection(TX_EDIT* e, const TX_POS* p, BOOLEAN extend);
BOOLEAN txc_mouse_press(WINDOW win, EVENT* ev);
BOOLEAN txc_mouse_move(EVENT* ev);
BOOLEAN txc_mouse_release();

// --- Editing the selection and keys ---------------------------------------------------------------------

BOOLEAN txm_handle_key(TX_EDIT* e, int32_t key, BOOLEAN shift);
void txm_navigate(TX_EDIT* e, int32_t key, BOOLEAN shift);
BOOLEAN txm_step_back(TX_EDIT* e, TX_POS* pos);
BOOLEAN txm_step_forward(TX_EDIT* e, TX_POS* pos);
BOOLEAN txm_is_blank(TX_EDIT* e, const TX_POS* pos);

// --- Clipboard and the Edit menu ------------------------------------------------------------------------

int32_t txm_sel_text(TX_EDIT* e, char* buffer);
void txm_copy(TX_EDIT* e);
void txm_cut(TX_EDIT* e);
void txm_paste(TX_EDIT* e);
void txc_update_edit_menu(WINDOW win, TX_EDIT* e, BOOLEAN set_paste);

}  // namespace zem
