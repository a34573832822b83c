/* ZEM text edits: multi-paragraph, word-wrapping, scrollable text drawn inside any window.
 *
 * An edit is addressed by a small handle (TX_HANDLE, in "zem/base.h"); a destroyed edit's handle may later
 * name a new edit. It has no window of its own: the application's handler of the window that holds it
 * passes every event to zemv_tx_process_event first. Text is a list of paragraphs of 8-bit characters
 * (tabs included), each wrapped into lines; paragraph, line and character indexes are 16-bit and
 * unsigned, and 0xFFFF (-1) stands for "the last" or "past the end" where said. An edit draws with its
 * own colours, font and clip and gives the window its own drawing tools back before each call returns.
 *
 * A handle that names no edit is a fatal error in every call that takes one, except zemv_tx_is_valid,
 * zemv_tx_get_cid and zemv_tx_get_next_tx; if a handler takes the report, the call changes nothing and
 * gives its failure value (FALSE, -1, 0 or NULL). Everything here runs on the GUI thread. */
#ifndef ZEM_TX_H
#define ZEM_TX_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Attribute bits, the application's. */
#define TX_ATTR_READ_ONLY 0x0001u /* no editing keys, no cut, paste or clear, no caret */
#define TX_ATTR_WORD_WRAP 0x0002u /* lines wrap at the margin, or at the view width with margin 0 */
#define TX_ATTR_FOLLOW_V 0x0004u  /* scroll vertically to keep the caret or the dragged point in view */
#define TX_ATTR_FOLLOW_H 0x0008u  /* scroll horizontally for the same */
#define TX_ATTR_BORDER 0x0010u    /* a border round the text; the view is the frame inset by 4 pixels */
#define TX_ATTR_SINGLE_PAR \
  0x0080u /* one paragraph only: Enter is ignored and pasted line ends do not split */
#define TX_ATTR_DENY_COPY \
  0x0100u /* no copy (cut deletes without copying); with READ_ONLY no mouse selection */
#define TX_ATTR_DENY_CUT 0x0200u   /* no cut */
#define TX_ATTR_DENY_PASTE 0x0400u /* no paste */
#define TX_ATTR_KEEP_MENU 0x0800u  /* the edit never changes the Edit menu */
#define TX_ATTR_CLEAR_ANY 0x1000u  /* the Edit menu's Clear is enabled even with an empty selection */
#define TX_ATTR_OVERTYPE 0x2000u   /* a typed character replaces the one at the caret */

/* State bits, the library's own. */
#define TX_STATE_HIDE_SEL 0x0001u  /* the selection is not shown (its window lost the focus, or the like) */
#define TX_STATE_SUSPENDED 0x0002u /* drawing, scrolling, scroll callbacks and the caret are suspended */
#define TX_STATE_WORD_DRAG 0x0004u /* the running mouse drag extends the selection word by word */

/* The modes of zemv_tx_get_line. */
#define TX_LINE_OPEN 0  /* opens a paragraph for reading its lines */
#define TX_LINE_READ 1  /* gives one line of the open paragraph */
#define TX_LINE_CLOSE 2 /* closes it */

/* The application's scroll callback: the first visible line (counted over all paragraphs), the total
 * number of lines and the horizontal scroll offset in pixels, each -1 when it is not being reported. It
 * runs inside an error frame of the edit's window, with the window's own drawing tools, whenever one of
 * the values changes while the edit is not suspended, and with all three on resuming. */
typedef void (*TX_SCROLL_CB)(TX_HANDLE edit, int16_t first_line, int16_t total_lines, int16_t h_origin);

/* --- Creation and destruction --------------------------------------------------------------------------- */

/* A new edit in window with the frame rect (copied), the attributes, a copy of font (which is bound to
 * window and stays the caller's), a wrap margin in pixels (0: the view width; negative counts as 0) and a
 * limit of characters per paragraph (0: none). It holds no paragraph and becomes the window's active
 * edit. -1 when memory cannot be had (0x1510002 "Failed to allocate global memory" reported on window).
 * A NULL window or rect, or a font that is not valid, is a fatal error. */
ZEM_API TX_HANDLE zemv_tx_create(WINDOW window, const ZEM_RECT* rect, uint16_t attrib, ZEM_FONT* font,
                                 int32_t margin, uint16_t limit);

/* A new edit for the WO_TE item of a window definition: its rectangle converted to pixels, attributes,
 * font, margin, limit and id (the edit's cid); a non-empty title becomes the first paragraph. The item
 * stays the caller's. The shape of the application callback that creates edits from definitions. -1 as
 * zemv_tx_create. */
ZEM_API TX_HANDLE zemv_tx_create_def(WIN_DEF* item, WINDOW window, intptr_t app_data);

/* Removes the scroll callback and all text, repaints the frame and destroys the edit. FALSE when the text
 * cannot be removed (the edit then stays). */
ZEM_API BOOLEAN zemv_tx_destroy(TX_HANDLE edit);

/* TRUE when edit names an edit; never reports. */
ZEM_API BOOLEAN zemv_tx_is_valid(TX_HANDLE edit);

/* --- Finding edits ------------------------------------------------------------------------------------ */

/* The active edit of the window that holds the focus; -1 when there is none. */
ZEM_API TX_HANDLE zemv_tx_get_active(void);

/* Makes edit its window's active edit and gives that window the focus. */
ZEM_API void zemv_tx_set_active(TX_HANDLE edit);

/* The first edit of window whose cid is cid, -1 when there is none. The shape of the application
 * callback that finds a window's edit. A NULL window is a fatal error. */
ZEM_API TX_HANDLE zemv_tx_get_tx(WINDOW window, int32_t cid);

/* The next edit after edit (-1 to start) of window, or of any window for NULL; -1 after the last. */
ZEM_API TX_HANDLE zemv_tx_get_next_tx(TX_HANDLE edit, WINDOW window);

/* Hands an event of window to its edits: keys to the window's active edit, mouse presses to the edit hit
 * and, during a drag, every move and release; Edit-menu commands (cut, copy, paste, clear) to the active
 * edit of the window that has the focus when the command reached that window or one of its ancestors.
 * Also draws the edits for E_UPDATE, follows focus changes and frees the window's edits at E_DESTROY.
 * TRUE when an edit consumed the event; E_UPDATE, E_FOCUS and E_DESTROY always give FALSE, so the handler
 * still sees them. A drag beyond the view may move the event's point by the amount scrolled. */
ZEM_API BOOLEAN zemv_tx_process_event(WINDOW window, EVENT* event);

/* TRUE only while an edit scrolls its window itself, so that a handler the scrolling reaches can tell. */
ZEM_API BOOLEAN zemv_tx_is_scroll_update(void);

/* --- Text --------------------------------------------------------------------------------------------- */

/* Inserts a paragraph holding text (NUL-terminated) before paragraph par (at or past the count, -1
 * included: at the end). FALSE when the edit takes one paragraph only and has one, or memory or room runs
 * out (reported). */
ZEM_API BOOLEAN zemv_tx_add_par(TX_HANDLE edit, uint16_t par, const char* text);

/* Appends text to paragraph par (past the last: the last), within the limit. FALSE for an edit without
 * paragraphs, or when the text does not fit. */
ZEM_API BOOLEAN zemv_tx_append(TX_HANDLE edit, uint16_t par, const char* text);

/* Replaces the text of paragraph par; both ends of the selection go to its end. FALSE past the last
 * paragraph or when the text does not fit. */
ZEM_API BOOLEAN zemv_tx_set_par(TX_HANDLE edit, uint16_t par, const char* text);

/* Removes paragraph par. FALSE, with 0x1260002 "Size too big" reported, past the last. The selection,
 * the highlight and the scroll origin follow the text that is left (those in the removed paragraph go
 * to the start of the next one, or to the end of the text). */
ZEM_API BOOLEAN zemv_tx_rem_par(TX_HANDLE edit, uint16_t par);

/* Removes every paragraph; origin and selection go to the start. */
ZEM_API BOOLEAN zemv_tx_clear(TX_HANDLE edit);

/* Reads the text line by line: TX_LINE_OPEN opens paragraph par, then TX_LINE_READ gives the text of
 * line (not NUL-terminated) and stores its length, TX_LINE_CLOSE closes the paragraph; OPEN and CLOSE
 * give NULL. One paragraph is open at a time, in the whole process. The text lives in the edit and is
 * valid until the paragraph is closed or the edit changes. NULL also without paragraphs; past the last
 * paragraph (length untouched) or line (length 0), with 0x1260002 "Size too big" reported. */
ZEM_API const char* zemv_tx_get_line(TX_HANDLE edit, uint16_t par, int32_t mode, uint16_t line,
                                     uint16_t* length);

/* The number of paragraphs, of lines over all paragraphs, of lines of paragraph par (0 past the last,
 * with 0x1260002 "Size too big" reported), and of characters of line of paragraph par (0 past the last
 * paragraph; a line past the last counts as the last). */
ZEM_API uint16_t zemv_tx_get_num_pars(TX_HANDLE edit);
ZEM_API uint16_t zemv_tx_get_num_lines(TX_HANDLE edit);
ZEM_API uint16_t zemv_tx_get_num_par_lines(TX_HANDLE edit, uint16_t par);
ZEM_API uint16_t zemv_tx_get_num_chars(TX_HANDLE edit, uint16_t par, uint16_t line);

/* --- Selection ---------------------------------------------------------------------------------------- */

/* Selects from the anchor (par1, line1, col1) to the active end (par2, line2, col2), where the caret
 * goes. Each end past the text is bounded to it (a paragraph past the last: the end of the text; a line
 * past the last: the end of the paragraph; a column past the line: its end). The ends are scrolled into
 * view as the follow attributes allow. Nothing happens without paragraphs. */
ZEM_API void zemv_tx_set_sel(TX_HANDLE edit, uint16_t par1, uint16_t line1, uint16_t col1, uint16_t par2,
                             uint16_t line2, uint16_t col2);

/* The selection's earlier end, then its later one; all six pointers are required. */
ZEM_API void zemv_tx_get_sel(TX_HANDLE edit, uint16_t* par1, uint16_t* line1, uint16_t* col1, uint16_t* par2,
                             uint16_t* line2, uint16_t* col2);

/* --- Geometry and scrolling --------------------------------------------------------------------------- */

/* Sets the frame to rect (copied; NULL: the frame as it is) and the view from it. Neither redraws nor
 * re-wraps. */
ZEM_API void zemv_tx_move(TX_HANDLE edit, const ZEM_RECT* rect);

/* Copies the frame, or the view (the area of the text, snapped to whole lines), into rect and gives
 * rect. */
ZEM_API ZEM_RECT* zemv_tx_get_rect(TX_HANDLE edit, ZEM_RECT* rect);
ZEM_API ZEM_RECT* zemv_tx_get_view(TX_HANDLE edit, ZEM_RECT* rect);

/* Writes, through each pointer that is not NULL, the paragraph and line of the first visible line, its
 * index over all lines, and the horizontal scroll offset in pixels. */
ZEM_API void zemv_tx_get_origin(TX_HANDLE edit, uint16_t* par, uint16_t* line, uint16_t* first_line,
                                uint16_t* h_origin);

/* Scrolls by n lines (positive shows earlier text) or by dx pixels (positive shows the line starts),
 * within the text and, with word wrap, the margin. */
ZEM_API void zemv_tx_scroll_vert(TX_HANDLE edit, int32_t n);
ZEM_API void zemv_tx_scroll_hor(TX_HANDLE edit, int32_t dx);

/* Sets the scroll callback (NULL: none); nothing is reported at once. */
ZEM_API void zemv_tx_set_scroll_callback(TX_HANDLE edit, TX_SCROLL_CB callback);

/* Suspends drawing, scrolling, scroll callbacks and the caret; the edit still changes. Resuming (one
 * resume ends any number of suspends) repaints the frame, reports all three scroll values and brings the
 * caret into view. */
ZEM_API void zemv_tx_suspend(TX_HANDLE edit);
ZEM_API void zemv_tx_resume(TX_HANDLE edit);

/* Wraps every paragraph anew, puts origin and selection at the start and repaints the frame. Ends a
 * suspension. */
ZEM_API void zemv_tx_reset(TX_HANDLE edit);

/* --- Properties ----------------------------------------------------------------------------------------- */

/* The attributes. Changing READ_ONLY, WORD_WRAP, BORDER or SINGLE_PAR lays the edit out anew as
 * zemv_tx_reset does; changing the copy, cut, paste, menu or clear bits updates the Edit menu; the rest
 * take effect at their next use. */
ZEM_API uint16_t zemv_tx_get_attr(TX_HANDLE edit);
ZEM_API void zemv_tx_set_attr(TX_HANDLE edit, uint16_t attrib);

/* Copies font into the edit (the caller keeps it) and lays the edit out anew. */
ZEM_API void zemv_tx_set_font(TX_HANDLE edit, const ZEM_FONT* font);

/* A new font object holding everything of the edit's font; the caller destroys it with
 * zemv_font_destroy. */
ZEM_API ZEM_FONT* zemv_tx_get_font(TX_HANDLE edit);

/* The colours of the text, of the border and of the background; the frame is repainted. New edits have
 * ZEM_BLACK text and border on ZEM_WHITE. */
ZEM_API void zemv_tx_set_colors(TX_HANDLE edit, ZEM_COLOR text, ZEM_COLOR border, ZEM_COLOR back);

/* The wrap margin in pixels (0: the view width; negative counts as 0); setting it lays the edit out
 * anew. */
ZEM_API uint16_t zemv_tx_get_margin(TX_HANDLE edit);
ZEM_API void zemv_tx_set_margin(TX_HANDLE edit, int32_t margin);

/* The most characters a paragraph may hold (0: no limit). Setting it cuts no text that is there; only
 * later insertions are refused. */
ZEM_API uint16_t zemv_tx_get_limit(TX_HANDLE edit);
ZEM_API void zemv_tx_set_limit(TX_HANDLE edit, uint16_t limit);

/* The tab stop in average character widths (8 in a new edit); setting it lays the edit out anew. */
ZEM_API uint16_t zemv_tx_get_tabstop(TX_HANDLE edit);
ZEM_API void zemv_tx_set_tabstop(TX_HANDLE edit, uint16_t tab_stop);

/* The application's data (0 in a new edit). */
ZEM_API intptr_t zemv_tx_get_data(TX_HANDLE edit);
ZEM_API void zemv_tx_set_data(TX_HANDLE edit, intptr_t data);

/* The application's id of the edit: the id of its definition item, 0 from zemv_tx_create, and 0
 * without a report for a handle that names no edit. */
ZEM_API int32_t zemv_tx_get_cid(TX_HANDLE edit);

/* The window that holds the edit. */
ZEM_API WINDOW zemv_tx_get_win(TX_HANDLE edit);

ZEM_EXTERN_C_END

#endif
