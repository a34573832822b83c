// The debug output window and its writers. It is built on the public window, drawing and scroll-bar
// calls like any application window; nothing in the library itself writes to it.
#include "window/debug/debug_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "pm/controls.h"
#include "window/records/window_record.h"
#include "window/translation/translation.h"
#include "zem/ctl.h"
#include "zem/dwin.h"
#include "zem/font.h"
#include "zem/image.h"
#include "zem/mem.h"
#include "zem/sbar.h"
#include "zem/vobj.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pdbgout"};
constexpr Report kWriteFailed = kUnit.fatal(0x1560002, 187);
constexpr Report kSpoolOpenFailed = kUnit.fatal(0x347530, 232);
constexpr Report kReadFailed = kUnit.fatal(0x1560001, 258);

// A relative name, so the file lands in the process's current directory. It is opened with "w+b",
// which empties it for each new debug window; closing the window leaves it on disk.
constexpr const char* kSpoolName = "spool.tmp";
// A page step is this fixed number of lines, whatever the height of the window.
constexpr int32_t kPageLines = 10;
// Limit in pixels for one scroll in either direction. It stays well inside the 16-bit range that
// the rectangle coordinates here are cast to.
constexpr int32_t kMaxShift = 10000;

// The window's application data.
struct DBGOUT_STATE {
  // Fixed-size records, one per line: line n starts at byte n * kDbgoutRecord. Null when the open
  // failed, which writing and painting both test for.
  FILE* spool;
  int32_t count;  // lines written
  int32_t first;  // the first visible line
  int32_t ascent;
  int32_t descent;
  int32_t leading;
  // The sum of leading, ascent and descent, set once in on_create. Code that divides by it first
  // checks that it is above zero.
  int32_t line_height;
};

// Set by on_create and cleared by on_destroy, not taken from the result of the create call. Null
// therefore means that the next written line has to open a window.
WINDOW g_window = nullptr;
// Up while dbgout_create runs. Lines written meanwhile, for example by code that traces the
// creation events, are dropped instead of starting a second window.
bool g_creating = false;
// Up while a line is being stored and shown. Showing it repaints and scrolls the window, and a
// line written from inside that work is dropped, not queued.
bool g_writing = false;

// Sets a flag for the length of a scope.
class Raised {
 public:
  // The destructor lowers the flag without restoring an earlier value, so one flag must not be
  // raised twice in nested scopes. dbgout_write_line tests both flags before it raises either.
  explicit Raised(bool* flag) : flag_(flag) { *flag_ = true; }
  ~Raised() { *flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool* flag_;
};

// A row for values with gaps between them, looked up by search. Dense enumerations use plain
// string arrays indexed by value instead.
struct Name {
  int32_t value;
  const char* name;
};

constexpr Name kEventNames[] = {
    {E_CREATE, "E_CREATE"},
    {E_DESTROY, "E_DESTROY"},
    {E_FOCUS, "E_FOCUS"},
    {E_SIZE, "E_SIZE"},
    {E_UPDATE, "E_UPDATE"},
    {E_CLOSE, "E_CLOSE"},
    {E_MOUSE_DOWN, "E_MOUSE_DOWN"},
    {E_MOUSE_UP, "E_MOUSE_UP"},
    {E_MOUSE_MOVE, "E_MOUSE_MOVE"},
    {E_MOUSE_DBL, "E_MOUSE_DBL"},
    {E_CHAR, "E_CHAR"},
    {E_VSCROLL, "E_VSCROLL"},
    {E_HSCROLL, "E_HSCROLL"},
    {E_COMMAND, "E_COMMAND"},
    {E_FONT, "E_FONT"},
    {E_CONTROL, "E_CONTROL"},
    {E_TIMER, "E_TIMER"},
    {E_QUIT, "E_QUIT"},
    {E_USER, "E_USER"},
};

// Indexed by the numeric type, so the order is part of the meaning: entry 1 must be W_DOC and
// entry 11 WC_PUSHBUTTON. A new type has to go in at its own value, or the names after it shift.
constexpr const char* kWinTypeNames[] = {
    "W_NONE",         "W_DOC",       "W_PLAIN",       "W_DBL",       "W_PRINT",     "W_TASK",
    "W_SCREEN",       "W_NO_BORDER", "W_PIXMAP",      "WD_MODAL",    "WD_MODELESS", "WC_PUSHBUTTON",
    "WC_RADIOBUTTON", "WC_CHECKBOX", "WC_HSCROLL",    "WC_VSCROLL",  "WC_EDIT",     "WC_TEXT",
    "WC_LBOX",        "WC_LISTEDIT", "WC_LISTBUTTON", "WC_GROUPBOX", "WO_TE",       "WC_ICON",
};

// Indexed by the scroll code, with SC_NONE at 0; the order must follow the values.
constexpr const char* kScrollNames[] = {"SC_NONE",      "SC_LINE_UP", "SC_LINE_DOWN", "SC_PAGE_UP",
                                        "SC_PAGE_DOWN", "SC_THUMB",   "SC_THUMBTRACK"};

constexpr const char* kUnitNames[] = {"U_PIXELS", "U_CHARS", "U_SEMICHARS"};

// Searched from the top, so the order of rows is free. If two rows had the same number, the first
// would give the name.
constexpr Name kMessageNames[] = {
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_ADJUSTWINDOWPOS, "WM_ADJUSTWINDOWPOS"},
    {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
    {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
    {WM_BUTTON1UP, "WM_BUTTON1UP"},
    {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
    {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
    {WM_BUTTON2UP, "WM_BUTTON2UP"},
    {WM_BUTTON3DBLCLK, "WM_BUTTON3DBLCLK"},
    {WM_BUTTON3DOWN, "WM_BUTTON3DOWN"},
    {WM_BUTTON3UP, "WM_BUTTON3UP"},
    {WM_CALCVALIDRECTS, "WM_CALCVALIDRECTS"},
    {WM_CHAR, "WM_CHAR"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_CONTROL, "WM_CONTROL"},
    {WM_CONTROLPOINTER, "WM_CONTROLPOINTER"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
    {WM_HELP, "WM_HELP"},
    {WM_HITTEST, "WM_HITTEST"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_INITDLG, "WM_INITDLG"},
    {WM_MATCHMNEMONIC, "WM_MATCHMNEMONIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_MOVE, "WM_MOVE"},
    {WM_NEXTMENU, "WM_NEXTMENU"},
    {WM_NULL, "WM_NULL"},
    {WM_PAINT, "WM_PAINT"},
    {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
    {WM_QUERYDLGCODE, "WM_QUERYDLGCODE"},
    {WM_QUERYFOCUSCHAIN, "WM_QUERYFOCUSCHAIN"},
    {WM_QUERYICON, "WM_QUERYICON"},
    {WM_QUERYWINDOWPARAMS, "WM_QUERYWINDOWPARAMS"},
    {WM_QUIT, "WM_QUIT"},
    {WM_REALIZEPALETTE, "WM_REALIZEPALETTE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_SETICON, "WM_SETICON"},
    {WM_SETWINDOWPARAMS, "WM_SETWINDOWPARAMS"},
    {WM_SHOW, "WM_SHOW"},
    {WM_SIZE, "WM_SIZE"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_TRANSLATEACCEL, "WM_TRANSLATEACCEL"},
    {WM_UPDATEFRAME, "WM_UPDATEFRAME"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {BM_CLICK, "BM_CLICK"},
    {BM_QUERYCHECK, "BM_QUERYCHECK"},
    {BM_QUERYHILITE, "BM_QUERYHILITE"},
    {BM_SETCHECK, "BM_SETCHECK"},
    {BM_SETDEFAULT, "BM_SETDEFAULT"},
    {BM_SETHILITE, "BM_SETHILITE"},
    {CBM_HILITE, "CBM_HILITE"},
    {CBM_ISLISTSHOWING, "CBM_ISLISTSHOWING"},
    {CBM_SHOWLIST, "CBM_SHOWLIST"},
    {EM_CLEAR, "EM_CLEAR"},
    {EM_COPY, "EM_COPY"},
    {EM_CUT, "EM_CUT"},
    {EM_PASTE, "EM_PASTE"},
    {EM_QUERYCHANGED, "EM_QUERYCHANGED"},
    {EM_QUERYFIRSTCHAR, "EM_QUERYFIRSTCHAR"},
    {EM_QUERYREADONLY, "EM_QUERYREADONLY"},
    {EM_QUERYSEL, "EM_QUERYSEL"},
    {EM_SETFIRSTCHAR, "EM_SETFIRSTCHAR"},
    {EM_SETINSERTMODE, "EM_SETINSERTMODE"},
    {EM_SETREADONLY, "EM_SETREADONLY"},
    {EM_SETSEL, "EM_SETSEL"},
    {EM_SETTEXTLIMIT, "EM_SETTEXTLIMIT"},
    {LM_DELETEALL, "LM_DELETEALL"},
    {LM_DELETEITEM, "LM_DELETEITEM"},
    {LM_INSERTITEM, "LM_INSERTITEM"},
    {LM_QUERYITEMCOUNT, "LM_QUERYITEMCOUNT"},
    {LM_QUERYITEMHANDLE, "LM_QUERYITEMHANDLE"},
    {LM_QUERYITEMTEXT, "LM_QUERYITEMTEXT"},
    {LM_QUERYITEMTEXTLENGTH, "LM_QUERYITEMTEXTLENGTH"},
    {LM_QUERYSELECTION, "LM_QUERYSELECTION"},
    {LM_QUERYTOPINDEX, "LM_QUERYTOPINDEX"},
    {LM_SEARCHSTRING, "LM_SEARCHSTRING"},
    {LM_SELECTITEM, "LM_SELECTITEM"},
    {LM_SETITEMHANDLE, "LM_SETITEMHANDLE"},
    {LM_SETITEMHEIGHT, "LM_SETITEMHEIGHT"},
    {LM_SETITEMTEXT, "LM_SETITEMTEXT"},
    {LM_SETTOPINDEX, "LM_SETTOPINDEX"},
    {MM_DELETEITEM, "MM_DELETEITEM"},
    {MM_ENDMENUMODE, "MM_ENDMENUMODE"},
    {MM_INSERTITEM, "MM_INSERTITEM"},
    {MM_ITEMIDFROMPOSITION, "MM_ITEMIDFROMPOSITION"},
    {MM_ITEMPOSITIONFROMID, "MM_ITEMPOSITIONFROMID"},
    {MM_QUERYITEM, "MM_QUERYITEM"},
    {MM_QUERYITEMATTR, "MM_QUERYITEMATTR"},
    {MM_QUERYITEMCOUNT, "MM_QUERYITEMCOUNT"},
    {MM_QUERYITEMTEXT, "MM_QUERYITEMTEXT"},
    {MM_QUERYITEMTEXTLENGTH, "MM_QUERYITEMTEXTLENGTH"},
    {MM_QUERYSELITEMID, "MM_QUERYSELITEMID"},
    {MM_REMOVEITEM, "MM_REMOVEITEM"},
    {MM_SELECTITEM, "MM_SELECTITEM"},
    {MM_SETITEM, "MM_SETITEM"},
    {MM_SETITEMATTR, "MM_SETITEMATTR"},
    {MM_SETITEMHANDLE, "MM_SETITEMHANDLE"},
    {MM_SETITEMTEXT, "MM_SETITEMTEXT"},
    {MM_STARTMENUMODE, "MM_STARTMENUMODE"},
    {SBM_QUERYPOS, "SBM_QUERYPOS"},
    {SBM_QUERYRANGE, "SBM_QUERYRANGE"},
    {SBM_SETPOS, "SBM_SETPOS"},
    {SBM_SETSCROLLBAR, "SBM_SETSCROLLBAR"},
    {SBM_SETTHUMBSIZE, "SBM_SETTHUMBSIZE"},
    {WM_QSIZE, "WM_QSIZE"},
    {WM_QCREATE, "WM_QCREATE"},
    {WM_QSETFOCUS, "WM_QSETFOCUS"},
    {WM_QACTIVATE, "WM_QACTIVATE"},
    {WM_QCOMMAND, "WM_QCOMMAND"},
    {WM_QCONTROL, "WM_QCONTROL"},
};

// The array length is deduced, so the bound follows the table. With the three unit names, 2 gives
// "U_SEMICHARS", while 3 and -1 give "unknown".
template <size_t N>
const char* name_in(const char* const (&names)[N], int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "unknown";
}

// Returns null for a value without a row, which lets each caller choose its own fallback:
// event_name uses a fixed text, dbgout_dump_message prints the number.
template <size_t N>
const char* find_name(const Name (&names)[N], int32_t value) {
  for (const Name& row : names) {
    if (row.value == value) return row.name;
  }
  return nullptr;
}

const char* event_name(int32_t type) {
  const char* name = find_name(kEventNames, type);
  return name ? name : "(unknown)";
}

// Gives the type that the %lx conversions expect. Where unsigned long is narrower than a pointer,
// the upper bits are lost.
unsigned long as_hex(const void* p) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)); }

// Null before on_create has stored the record and again after on_destroy has cleared it, so
// handlers that can run at those times must test the result.
DBGOUT_STATE* state_of(WINDOW window) { return reinterpret_cast<DBGOUT_STATE*>(zemk_vobj_get_data(window)); }

int32_t client_height(WINDOW window) {
  ZEM_RECT rect{};
  zemk_vobj_get_client_rect(window, &rect);
  return rect.bottom - rect.top;
}

// Counts whole lines: a client of 100 pixels with 16-pixel lines gives 6, and the strip of 4
// pixels left over is not counted.
int32_t visible_lines(WINDOW window, const DBGOUT_STATE* s) {
  return s->line_height > 0 ? client_height(window) / s->line_height : 0;
}

// Makes line the first visible one, after limiting it to 0..count. Callers may therefore pass
// positions beyond either end. The value count itself is allowed and leaves the view below the
// last line.
void dbgout_scroll_to(WINDOW window, int32_t line) {
  DBGOUT_STATE* s = state_of(window);
  if (line > s->count) line = s->count;
  if (line < 0) line = 0;
  int32_t shift = (s->first - line) * s->line_height;
  if (shift > kMaxShift) shift = kMaxShift;
  if (shift < -kMaxShift) shift = -kMaxShift;
  // The new position is stored before the scroll, because on_update starts painting at s->first
  // and must find the new value when the uncovered area is redrawn.
  s->first = line;
  zemk_sbar_set_pos(window, 1, line);
  ZEM_RECT client{};
  zemk_vobj_get_client_rect(window, &client);
  zemk_dwin_scroll_rect(window, &client, 0, shift);
}

void dbgout_scroll_to_end(WINDOW window, int32_t line) {
  const DBGOUT_STATE* s = state_of(window);
  dbgout_scroll_to(window, line - (s->line_height > 0 ? client_height(window) / s->line_height : 0));
}

// The right half of the screen below its top 50 pixels, clear of its edges.
void dbgout_create() {
  // Stays up until the function returns, so it covers making the window visible as well.
  const Raised creating(&g_creating);
  WINDOW screen = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_SCREEN_WIN));
  ZEM_RECT rect{};
  zemk_vobj_get_client_rect(screen, &rect);
  const int16_t old_left = rect.left;
  rect.top = static_cast<int16_t>(rect.top + 50);
  rect.bottom = static_cast<int16_t>(rect.bottom - 10);
  rect.right = static_cast<int16_t>(rect.right - 30);
  // Uses the right edge already moved in. A screen from 0 to 1024 gives a right edge of 994 and a
  // left edge of 497.
  rect.left = static_cast<int16_t>((rect.right + old_left) / 2);
  // Created invisible and shown afterwards, so that the font, state and spool from on_create are
  // in place before the window appears.
  constexpr uint32_t kFlags =
      WIN_FLAG_SIZABLE | WIN_FLAG_SYSMENU | WIN_FLAG_VSCROLL | WIN_FLAG_INVISIBLE | WIN_FLAG_NO_MENU;
  // The application data starts as 0 and on_create replaces it. dbgout_write_line relies on
  // E_CREATE having been handled by the time this function returns, since that is what sets
  // g_window.
  WINDOW window =
      zemk_win_create(W_DOC, &rect, "Debug Output", 0, screen, kFlags, EVENT_MASK_ALL, dbgout_handler, 0);
  if (window) zemk_vobj_set_visible(window, TRUE);
}

// Writes kDbgoutRecord bytes, so record must be a full buffer and not just a short string.
void append_record(DBGOUT_STATE* s, const char* record) {
  // Painting leaves the file position at the last record read. The seek goes back to the end, and
  // C also requires a positioning call between a read and a write on the same stream.
  std::fseek(s->spool, 0, SEEK_END);
  if (std::fwrite(record, kDbgoutRecord, 1, s->spool) != 1) zem::report(kWriteFailed);
  // Hands the record to the system at once, so it does not wait in the stream's buffer.
  std::fflush(s->spool);
}

// Shows a new line when it falls among the visible ones, then scrolls it to the bottom.
void show_new_line(WINDOW window, DBGOUT_STATE* s) {
  // The range ends at count, the same upper limit as in dbgout_scroll_to, so a scroll-bar position
  // is directly a line number.
  zemk_sbar_set_range(window, 1, 0, s->count);
  // Row of the new line, whose number is count - 1 because count has already been raised. With
  // count 8 and first 3 it is row 4, or pixels 64 to 80 at 16 pixels a line.
  const int32_t row = s->count - 1 - s->first;
  // Equivalent to row < visible + 2. With 6 whole rows visible, rows 6 and 7 still pass, which
  // takes in a row cut off by the lower edge.
  if (s->count - s->first - 3 < visible_lines(window, s)) {
    ZEM_RECT client{};
    zemk_vobj_get_client_rect(window, &client);
    // The members are in the order top, left, bottom, right.
    const ZEM_RECT band = {static_cast<int16_t>(row * s->line_height), 0,
                           static_cast<int16_t>((row + 1) * s->line_height), client.right};
    zemk_dwin_invalidate_rect(window, &band);
    // Paints the new line now, so that the scroll below moves a row that is already drawn. This
    // leads to on_update, which reads the line back from the spool.
    zemk_dwin_update(window);
  }
  dbgout_scroll_to_end(window, s->count);
}

// Fills record, which must hold kDbgoutRecord bytes. On failure it reports and returns false, and
// the buffer's content must not be used.
bool read_record(DBGOUT_STATE* s, int32_t line, char* record) {
  if (std::fseek(s->spool, static_cast<long>(line) * kDbgoutRecord, SEEK_SET) != 0 ||
      std::fread(record, kDbgoutRecord, 1, s->spool) != 1) {
    zem::report(kReadFailed);
    return false;
  }
  // Ends the string whatever the file holds. For records from dbgout_write_line this byte is
  // already zero.
  record[kDbgoutRecord - 1] = '\0';
  return true;
}

void on_create(WINDOW window) {
  // The font is chosen first because the metrics below are read from the window's current font.
  zemv_dwin_set_font_family(window, "fixed");
  zemv_dwin_set_font_size(window, 8);
  auto* s = static_cast<DBGOUT_STATE*>(zemv_mem_zalloc(static_cast<int32_t>(sizeof(DBGOUT_STATE))));
  if (!s) return;
  zemk_font_get_metrics(zemk_dwin_get_font(window, FALSE), &s->leading, &s->ascent, &s->descent);
  s->line_height = s->leading + s->ascent + s->descent;
  s->spool = std::fopen(kSpoolName, "w+b");
  if (!s->spool) zem::report(kSpoolOpenFailed);
  // Stored even when the spool is null, so painting and writing check both the record and its
  // spool.
  zemk_vobj_set_data(window, reinterpret_cast<intptr_t>(s));
  g_window = window;
  zemk_vobj_set_attr(nullptr, ATTR_ERRMSG_NO_DEFER, 1);
  zemk_sbar_set_range(window, 1, 0, 0);
}

void on_update(WINDOW window) {
  DBGOUT_STATE* s = state_of(window);
  zemv_dwin_clear(window, COLOR_WHITE);
  // The height test matters for the loop as well: with a height of 0, y would never grow and the
  // loop would run through all the remaining lines.
  if (!s || !s->spool || s->line_height <= 0) return;
  ZEM_RECT client{};
  zemk_vobj_get_client_rect(window, &client);
  const int32_t height = client.bottom - client.top;
  // Starts at the first visible line and goes on while a row begins inside the client, so a partly
  // visible last row is drawn too. A height of 100 with 16-pixel lines gives seven rows, the last
  // at y = 96.
  for (int32_t line = s->first, y = 0; y < height && line < s->count; ++line, y += s->line_height) {
    const ZEM_RECT band = {static_cast<int16_t>(y), 0, static_cast<int16_t>(y + s->line_height),
                           client.right};
    // Rows outside the area to be repainted are skipped, which also saves reading their records
    // from the file.
    if (!zemk_dwin_is_update_needed(window, &band)) continue;
    char record[kDbgoutRecord];
    if (!read_record(s, line, record)) return;
    // The text is placed by its baseline, which lies leading + ascent below the top of the row.
    // With 2 and 11 the first baseline is at 13.
    zemk_dwin_draw_text(window, 0, y + s->leading + s->ascent, record, -1);
  }
}

// Needs a window with state; dbgout_handler checks that. Steps past either end need no test here,
// since dbgout_scroll_to limits the line.
void on_vscroll(WINDOW window, const EVENT_SCROLL& scroll) {
  const int32_t first = state_of(window)->first;
  switch (scroll.what) {
    case SC_LINE_UP:
      return dbgout_scroll_to(window, first - 1);
    case SC_LINE_DOWN:
      return dbgout_scroll_to(window, first + 1);
    case SC_PAGE_UP:
      return dbgout_scroll_to(window, first - kPageLines);
    case SC_PAGE_DOWN:
      return dbgout_scroll_to(window, first + kPageLines);
    case SC_THUMB:
      return dbgout_scroll_to(window, scroll.pos);
    // Other codes, SC_THUMBTRACK among them, scroll to the current line. The shift is zero and the
    // scroll-bar position is set back, so the text does not follow a thumb while it is dragged.
    default:
      return dbgout_scroll_to(window, first);
  }
}

// Closes the spool before freeing the record that holds its handle. Clearing the data and g_window
// afterwards makes later events see no state, and lets the next written line open a new window
// with an empty spool.
void on_destroy(WINDOW window) {
  DBGOUT_STATE* s = state_of(window);
  if (s && s->spool) std::fclose(s->spool);
  zemv_mem_free(s);
  zemk_vobj_set_data(window, 0);
  g_window = nullptr;
}

void dump_mouse(const EVENT_MOUSE& mouse) {
  dbgout_printf("   where=(%d,%d), button=%d %s %s", mouse.where.h, mouse.where.v, mouse.button,
                mouse.shift ? "SHIFT" : "", mouse.control ? "CONTROL" : "");
}

// The detail line of an event; false for a type that has none.
bool dump_details(const EVENT* e) {
  switch (e->type) {
    case E_FOCUS:
      dbgout_printf("   %s", e->data.focus.gained ? "GAIN" : "LOSS");
      return true;
    case E_SIZE:
      dbgout_printf("   width=%d, height=%d", e->data.size.width, e->data.size.height);
      return true;
    case E_UPDATE:
      dbgout_printf("   left=%d, top=%d, right=%d, bottom=%d", e->data.update.left, e->data.update.top,
                    e->data.update.right, e->data.update.bottom);
      return true;
    case E_MOUSE_DOWN:
    case E_MOUSE_UP:
    case E_MOUSE_MOVE:
    case E_MOUSE_DBL:
      dump_mouse(e->data.mouse);
      return true;
    case E_CHAR:
      dbgout_printf("   ch=%d (%c) %s %s", e->data.key.ch, e->data.key.ch, e->data.key.shift ? "SHIFT" : "",
                    e->data.key.control ? "CONTROL" : "");
      return true;
    case E_VSCROLL:
    case E_HSCROLL:
      dbgout_printf("   %s, pos=%d", name_in(kScrollNames, e->data.scroll.what), e->data.scroll.pos);
      return true;
    case E_COMMAND:
      dbgout_printf("   tag=%d, %s %s", e->data.command.tag, e->data.command.shift ? "SHIFT" : "",
                    e->data.command.control ? "CONTROL" : "");
      return true;
    case E_CONTROL:
      dbgout_dump_control(e);
      return true;
    case E_TIMER:
      dbgout_printf("   timer=%ld", static_cast<long>(e->data.timer.timer));
      return true;
    case E_QUIT:
      dbgout_printf("   %s", e->data.quit.query ? "QUERY" : "NOQUERY");
      return true;
    case E_USER:
      dbgout_printf("   id=%ld, ptr=0x%lx", static_cast<long>(e->data.user.id), as_hex(e->data.user.ptr));
      return true;
    // Types such as E_CREATE, E_CLOSE and E_FONT end here. Their name has already been printed,
    // and the false result makes dbgout_dump_event return the type.
    default:
      return false;
  }
}

// Includes W_PRINT, which zemk_win_create_def refuses as a window type; a dump accepts more than
// creation does.
bool is_window_item(int32_t type) {
  return type == W_DOC || type == W_PLAIN || type == W_DBL || type == W_PRINT || type == W_NO_BORDER;
}

// Relies on the control types being consecutive from WC_PUSHBUTTON to WC_GROUPBOX. WC_ICON lies
// outside that range, so dump_item tests for it separately.
bool is_control_item(int32_t type) { return type >= WC_PUSHBUTTON && type <= WC_GROUPBOX; }

// The detail line of one item; false for a type that no definition holds.
bool dump_item(const WIN_DEF& item) {
  // The type decides which member of u is meaningful, so it is tested before any of them is read.
  if (is_window_item(item.wtype)) {
    dbgout_printf("   menu_rid=%d, menu_p=0x%lx, flags=0x%lx", item.u.win.menu_rid, as_hex(item.u.win.menu_p),
                  static_cast<unsigned long>(item.u.win.flags));
  } else if (item.wtype == WD_MODAL || item.wtype == WD_MODELESS) {
    dbgout_printf("   flags=0x%lx", static_cast<unsigned long>(item.u.dlg.flags));
  } else if (item.wtype == WO_TE) {
    dbgout_printf("   attrib=0x%lx, margin=%d, limit=%d, id=%d", static_cast<unsigned long>(item.u.te.attrib),
                  item.u.te.margin, item.u.te.limit, item.u.te.id);
  } else if (item.wtype == WC_ICON || is_control_item(item.wtype)) {
    // An icon gets two lines: its icon id, then the id and flags it shares with the other
    // controls.
    if (item.wtype == WC_ICON) dbgout_printf("   icon_id=%d", item.u.ctl.icon_id);
    dbgout_printf("   ctrl_id=%d, flags=0x%lx", item.u.ctl.ctrl_id,
                  static_cast<unsigned long>(item.u.ctl.flags));
  } else {
    dbgout_printf("Unknown WIN_TYPE encountered");
    return false;
  }
  return true;
}

bool is_own_window(HWND hwnd) {
  // Messages may name either the client or the frame around it, so both handles are compared.
  return g_window && (hwnd == g_window->client || hwnd == pm_obj_get_frame_hwnd(g_window));
}

}  // namespace

WINDOW dbgout_window() { return g_window; }

// Cuts text into pieces of kDbgoutRecord - 1 characters, each stored and shown as a line of its
// own. If the record size were 100, 250 characters would become lines of 99, 99 and 52. Line
// breaks inside the text are not treated specially, and text must not be null.
void dbgout_write_line(const char* text) {
  if (g_creating || g_writing) return;
  const Raised writing(&g_writing);
  if (!g_window) dbgout_create();
  // Still null when creation failed or on_create found no memory; the line is then dropped.
  if (!g_window) return;
  DBGOUT_STATE* s = state_of(g_window);
  if (!s || !s->spool) return;
  const size_t length = std::strlen(text);
  // The test for at == 0 lets an empty string through once, so it gives one blank line.
  for (size_t at = 0; at == 0 || at < length; at += kDbgoutRecord - 1) {
    // Zeroing the whole record pads short lines and leaves at least one terminating zero after the
    // copied characters.
    char record[kDbgoutRecord] = {};
    std::memcpy(record, text + at, std::min(length - at, static_cast<size_t>(kDbgoutRecord - 1)));
    // The order matters: the record must be in the file and counted before show_new_line, because
    // painting reads it back and stops at count.
    append_record(s, record);
    ++s->count;
    show_new_line(g_window, s);
  }
}

void dbgout_write_formatted(const char* format, const zem::FormatArg* args, size_t count) {
  char line[4 * kDbgoutRecord];
  // Demands one byte to spare beyond the terminator, since a result that just fills the buffer may
  // have been cut. For a buffer of 400 bytes, 398 is accepted and 399 is formatted again.
  if (zem::vformat(line, sizeof line, format, args, count) + 1 < sizeof line) return dbgout_write_line(line);
  // The line may have been cut: it is formatted again in ever larger blocks until it fits.
  for (size_t size = 2 * sizeof line;; size *= 2) {
    // A count that is not positive leads to no allocation, so the doubling ends there just as it
    // does when memory runs out. The cut text in line is then written instead.
    const int32_t bytes = zem::byte_count(size, 1);
    zem::Owned<char> longer(bytes > 0 ? static_cast<char*>(zemv_mem_alloc(bytes)) : nullptr);
    if (!longer) break;
    if (zem::vformat(longer.get(), size, format, args, count) + 1 < size)
      return dbgout_write_line(longer.get());
  }
  dbgout_write_line(line);  // what the buffer holds
}

// Bit 0 of flags turns the dump on and bit 1 lets mouse moves through. The result is 0 when the
// dump is off or a detail line was printed, and otherwise the event's type. With flags 1, a mouse
// move prints nothing and returns E_MOUSE_MOVE.
int32_t dbgout_dump_event(uint32_t flags, const char* label, WINDOW win, const EVENT* event) {
  if (!(flags & 1)) return 0;
  if (!(flags & 2) && event->type == E_MOUSE_MOVE) return E_MOUSE_MOVE;
  dbgout_printf("%s: win=0x%lx, %s", label, as_hex(win), event_name(event->type));
  return dump_details(event) ? 0 : event->type;
}

// The event must be an E_CONTROL, because its control data is read without a check. The control
// type then selects which part of detail is valid.
void dbgout_dump_control(const EVENT* event) {
  const EVENT_CONTROL& c = event->data.control;
  dbgout_printf("   id=%d, ctlwin=0x%lx, type=%s", c.id, as_hex(c.ctlwin), name_in(kWinTypeNames, c.type));
  switch (c.type) {
    case WC_HSCROLL:
    case WC_VSCROLL:
      dbgout_printf("   %s, pos=%d", name_in(kScrollNames, c.detail.scroll.what), c.detail.scroll.pos);
      break;
    case WC_EDIT:
    case WC_LISTEDIT:
      dbgout_printf("   focus_change=%s, active=%s", c.detail.edit.focus_change ? "Yes" : "No",
                    c.detail.edit.active ? "Yes" : "No");
      break;
    case WC_LBOX:
      dbgout_printf("   dbl_click=%s", c.detail.list.dbl_click ? "Yes" : "No");
      break;
    // The button types have no further detail, so the line above is all they print.
    case WC_PUSHBUTTON:
    case WC_RADIOBUTTON:
    case WC_CHECKBOX:
    case WC_LISTBUTTON:
      break;
    // Reached by the types not listed, including WC_TEXT, WC_GROUPBOX and WC_ICON.
    default:
      dbgout_printf("   **** Invalid control event ****");
      break;
  }
}

// The array must end with a W_NONE item. A null pointer prints nothing.
void dbgout_dump_win_def(const WIN_DEF* items) {
  for (const WIN_DEF* item = items; item && item->wtype != W_NONE; ++item) {
    dbgout_printf("wtype=%s, left=%d, top=%d, right=%d, bottom=%d, units=%s, title=\"%s\"",
                  name_in(kWinTypeNames, item->wtype), item->rect.left, item->rect.top, item->rect.right,
                  item->rect.bottom, name_in(kUnitNames, item->units), item->title ? item->title : "(null)");
    // An item of unknown type ends the dump, and the items after it are not read.
    if (!dump_item(*item)) return;
  }
}

void dbgout_dump_message(uint32_t flags, const char* label, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Writing a line scrolls and repaints the debug window, which causes messages of its own.
  // Dumping those would produce new lines without end.
  if (is_own_window(hwnd) || !(flags & 1)) return;
  // These messages come with pointer movement and would flood the output, so they need bit 1 of
  // flags as well.
  if (!(flags & 2) && (msg == WM_HITTEST || msg == WM_CONTROLPOINTER || msg == WM_MOUSEMOVE)) return;
  const char* name = find_name(kMessageNames, static_cast<int32_t>(msg));
  // Room for the longest text: 11 characters up to "0x", 8 hex digits, the bracket and the
  // terminator make 21. Declared outside the if because name may point into it until the line is
  // printed.
  char unknown[24];
  if (!name) {
    zem::format(unknown, sizeof unknown, "(unknown 0x%x)", static_cast<unsigned>(msg));
    name = unknown;
  }
  dbgout_printf("%s: 0x%lx, %s, 0x%lx, 0x%lx", label, as_hex(reinterpret_cast<void*>(hwnd)), name,
                as_hex(mp1), as_hex(mp2));
}

int32_t dbgout_handler(WINDOW window, EVENT* event) {
  switch (event->type) {
    case E_CREATE:
      on_create(window);
      break;
    case E_UPDATE:
      on_update(window);
      break;
    case E_VSCROLL:
      // A window whose on_create found no memory has no state, and on_vscroll would read through
      // the null pointer.
      if (state_of(window)) on_vscroll(window, event->data.scroll);
      break;
    case E_CLOSE:
      // Closing just starts the destruction; the spool and the state are released when E_DESTROY
      // arrives.
      zemk_vobj_destroy(window);
      break;
    case E_DESTROY:
      on_destroy(window);
      break;
    default:
      break;
  }
  return 0;
}
