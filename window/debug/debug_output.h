// The debug output window: a document window that shows a growing list of text lines, kept in the
// spool file "spool.tmp" of the current directory, and the writers that put events, definitions and
// PM messages into it in readable form. The window is made by the first line written. GUI thread only.
#pragma once

#include "core/base/format.h"
#include "pm/win.h"
#include "zem/res.h"
#include "zem/win.h"

// Each line of the spool file is one record of this many bytes, NUL-padded; the last is always NUL.
constexpr int32_t kDbgoutRecord = 100;

// Writes a line at the end of the spool file and shows it, a longer one than a record holds as as many
// lines of 99 characters as it takes. Nothing happens while the window is being made or another line
// is being written.
void dbgout_write_line(const char* text);

// Formats a line of any length and writes it.
void dbgout_write_formatted(const char* format, const zem::FormatArg* args, size_t count);

template <class... Args>
void dbgout_printf(const char* format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    dbgout_write_formatted(format, nullptr, 0);
  } else {
    const zem::FormatArg list[] = {zem::FormatArg(args)...};
    dbgout_write_formatted(format, list, sizeof...(Args));
  }
}

// flags bit 0: write at all; bit 1: mouse moves too. The event's type, or 0 after a dump with a detail
// line (8 for a mouse move left out).
int32_t dbgout_dump_event(uint32_t flags, const char* label, WINDOW win, const EVENT* event);
void dbgout_dump_control(const EVENT* event);
void dbgout_dump_win_def(const WIN_DEF* items);
// flags as dbgout_dump_event, bit 1 also letting hit tests and pointer queries through. Messages of
// the debug window itself are never written.
void dbgout_dump_message(uint32_t flags, const char* label, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The window's event handler.
int32_t dbgout_handler(WINDOW window, EVENT* event);

// The debug output window, NULL when none is up.
WINDOW dbgout_window();
