/* Frame windows: the window with border, title bar, system menu, min/max buttons, menu bar and
 * scroll bars around a client window, its system commands, and the arithmetic between a client
 * rectangle and its frame rectangle.
 *
 * The platform draws every frame itself (one theme). Showing a frame shows its client. The client
 * gets WM_SIZE whenever its size changes, also while hidden and when a menu bar comes or goes.
 * Controls notify their owner; for the frame controls that is the frame, which passes WM_COMMAND,
 * WM_CONTROL, WM_HSCROLL, WM_VSCROLL and WM_HELP on to its client. */
#ifndef PM_FRAME_H
#define PM_FRAME_H

#include "pm/win.h"

PM_EXTERN_C_BEGIN

/* Frame styles (the low 16 bits of a WC_FRAME window's style). */
#define FS_ICON 0x0001u
#define FS_ACCELTABLE 0x0002u
#define FS_SHELLPOSITION 0x0004u /* the platform chooses the first position */
#define FS_TASKLIST 0x0008u
#define FS_NOBYTEALIGN 0x0010u
#define FS_NOMOVEWITHOWNER 0x0020u
#define FS_SYSMODAL 0x0040u
#define FS_DLGBORDER 0x0080u
#define FS_BORDER 0x0100u
#define FS_SCREENALIGN 0x0200u
#define FS_MOUSEALIGN 0x0400u
#define FS_SIZEBORDER 0x0800u

/* Frame creation flags: which frame controls WinCreateStdWindow makes (and WM_UPDATEFRAME names). */
#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX (FCF_MINBUTTON | FCF_MAXBUTTON)
#define FCF_VERTSCROLL 0x00000040u
#define FCF_HORZSCROLL 0x00000080u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_NOBYTEALIGN 0x00001000u
#define FCF_NOMOVEWITHOWNER 0x00002000u
#define FCF_ICON 0x00004000u       /* the icon of resource (RT_POINTER) resId */
#define FCF_ACCELTABLE 0x00008000u /* the accelerator table of resource resId */

/* Ids of the frame controls, children of the frame. */
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

/* System commands of WM_SYSCOMMAND (mp1 low 16 bits; mp2 low 16 bits the CMDSRC_). A frame carries
 * them out in WinDefWindowProc. */
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004   /* WM_CLOSE to the client, or to the frame without one */
#define SC_NEXT 0x8005    /* the next window of the same parent */
#define SC_APPMENU 0x8006 /* opens the menu bar */
#define SC_SYSMENU 0x8007 /* opens the system menu */
#define SC_RESTORE 0x8008
#define SC_NEXTFRAME 0x8009 /* the next top-level frame */

/* Makes a frame of the FS_ style (with WS_ bits) and the frame controls of flCreateFlags, and inside
 * it a client of class clientClass (NULL: none) with clientStyle; title is the title bar's text.
 * FCF_ICON and FCF_ACCELTABLE take resource resId of module (0: the application's); a missing
 * resource leaves that control out. *client gets the client window before the client's WM_CREATE
 * is sent (so WM_CREATE may read it), or 0. The frame is shown at the end when style holds
 * WS_VISIBLE. 0 on failure, with nothing left behind. */
PM_API HWND WinCreateStdWindow(HWND parent, ULONG style, ULONG flCreateFlags, PCSZ clientClass, PCSZ title,
                               ULONG clientStyle, HMODULE module, ULONG resId, HWND* client);

/* The frame rectangle that gives a client rectangle to frame, both in the frame's parent's
 * coordinates: grown by the vertical scroll bar (right) and the horizontal one (bottom), each
 * SV_CXVSCROLL - SV_CXBORDER, by the menu bar (its height, or SV_CYMENU + 2 SV_CYBORDER while it has
 * none), by SV_CYTITLEBAR when the frame has a title bar, min/max buttons or a system menu, and on
 * all four sides by the border of its style (FS_SIZEBORDER: SV_CXSIZEBORDER; FS_BORDER: SV_CXBORDER;
 * FS_DLGBORDER: SV_CXDLGFRAME). The frame lays its client out by the exact inverse,
 * pm_client_rect_for_frame. FALSE (rect unchanged) for a window that is not a frame. */
PM_API BOOL pm_frame_rect_for_client(HWND frame, RECTL* rect);
/* The client rectangle inside a frame rectangle: the exact inverse of pm_frame_rect_for_client; an
 * empty result when the frame is too small for its controls. */
PM_API BOOL pm_client_rect_for_frame(HWND frame, RECTL* rect);

PM_EXTERN_C_END

#endif
