/* The clipboard, shared with the host: text passes as UTF-8 there (CR LF becomes LF, LF becomes CR LF
 * on the way back; characters outside code page 850 arrive as "?"), bitmaps as images, and named
 * formats as raw bytes. On X11 it is the CLIPBOARD selection, owned by a hidden window, with INCR both
 * ways and a time-out on a silent owner. It belongs to one thread at a time: the one that opened it. */
#ifndef PM_CLIPBOARD_H
#define PM_CLIPBOARD_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* Formats: these numbers, or the atom of a name (WinAddAtom of the system atom table, pm/win.h). */
#define CF_TEXT 1   /* NUL-terminated code page 850 text in shared memory (CFI_POINTER) */
#define CF_BITMAP 2 /* an HBITMAP (CFI_HANDLE) */

/* How the data of a format is held. */
#define CFI_OWNERFREE 0x0001u
#define CFI_OWNERDISPLAY 0x0002u
#define CFI_POINTER 0x0400u /* a block of DosAllocSharedMem, which the clipboard takes over */
#define CFI_HANDLE 0x0200u  /* a handle, which the clipboard takes over */

/* Opens the clipboard for the calling thread, waiting while another thread has it. */
PM_API BOOL WinOpenClipbrd(HAB hab);
/* Closes it; FALSE when the caller had not opened it. */
PM_API BOOL WinCloseClipbrd(HAB hab);
/* Frees every format on the clipboard and makes the process its owner. Needs the clipboard open. */
PM_API BOOL WinEmptyClipbrd(HAB hab);
/* Puts data of a format on the opened clipboard, replacing that format; the clipboard owns it from now
 * on, also when the call fails. A shared block is freed, a bitmap deleted, when replaced or emptied. */
PM_API BOOL WinSetClipbrdData(HAB hab, uintptr_t data, ULONG format, ULONG info);
/* The data of a format on the opened clipboard (a pointer into the clipboard's memory, valid until the
 * clipboard is closed, or a bitmap that stays the clipboard's), 0 when there is none. */
PM_API uintptr_t WinQueryClipbrdData(HAB hab, ULONG format);
/* TRUE, with the CFI_ flags in *info, when the clipboard holds the format; needs no open clipboard. */
PM_API BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG format, ULONG* info);

PM_EXTERN_C_END

#endif
