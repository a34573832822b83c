/* The window service: anchor blocks and queues, windows and their classes, messages, hooks, timers,
 * focus and capture, the mouse pointer and the text cursor, system values and colours, atoms,
 * accelerators, painting, and the filling and inverting of rectangles.
 *
 * Coordinates are those of pm/base.h: y grows upward from the bottom left corner of a window, and the
 * right and top edges of a RECTL are exclusive. Every call takes handles that are checked table
 * entries: a null or stale handle makes the call give its failure value (FALSE, 0, NULL) and nothing
 * else happens. Unless a call says otherwise it belongs to the thread that made the window or queue
 * it works on; posting and the queries (WinIsWindow, WinQuerySysValue, WinQuerySysColor ...) work from
 * any thread. */
#ifndef PM_WIN_H
#define PM_WIN_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* ---- Errors ----------------------------------------------------------------------------------- */

/* An error id: the code in the low 16 bits, the severity in the high 16 bits. Codes of errors are
 * odd, those of warnings even, so the lowest bit tells a failure that the user should hear of. */
typedef ULONG ERRORID;

#define SEVERITY_NOERROR 0x0000u
#define SEVERITY_WARNING 0x0004u
#define SEVERITY_ERROR 0x0008u
#define ERRORIDERROR(id) ((USHORT)(id))
#define ERRORIDSEV(id) ((USHORT)((id) >> 16))

#define PMERR_OK 0x0000u
#define PMERR_INVALID_HANDLE 0x1001u    /* null, stale or foreign handle */
#define PMERR_INVALID_PARAMETER 0x1003u /* an argument out of its range */
#define PMERR_NO_MEMORY 0x1005u
#define PMERR_WRONG_THREAD 0x1007u       /* the window or queue belongs to another thread */
#define PMERR_DEVICE_OPEN_FAILED 0x1009u /* a printer or its queue could not be opened */
#define PMERR_NO_DISPLAY 0x100Bu         /* neither X11 nor the memory display is there */
#define PMERR_RESOURCE_NOT_FOUND 0x100Du /* no such resource in the module */
#define PMERR_CLIPBOARD_NOT_OPEN 0x100Fu /* the clipboard is not open on this thread */
#define PMERR_QUEUE_NOT_FOUND 0x1011u    /* no such print queue */

/* The details of the last failure of a thread's anchor block. */
typedef struct {
  ULONG cbFixedErrInfo; /* sizeof(ERRINFO) */
  ERRORID idError;
  CHAR szMessage[128]; /* a line of English for traces, NUL-terminated */
} ERRINFO;

/* A copy of the last error of hab, which the caller frees with WinFreeErrorInfo; NULL when there
 * was no error since the last query (or hab is not the caller's). Clears the error. */
PM_API ERRINFO* WinGetErrorInfo(HAB hab);
/* Frees a record of WinGetErrorInfo; NULL is harmless. */
PM_API BOOL WinFreeErrorInfo(ERRINFO* info);

/* ---- Anchor blocks and queues ---------------------------------------------------------------- */

/* Starts PM use on the calling thread and gives its anchor block; calling it twice on one thread gives
 * the same block. The first call opens the display: X11 ($DISPLAY), or the memory display when
 * ZEM_DISPLAY=memory. With neither it writes one line saying so to stderr and ends the process with
 * exit code 1. options must be 0. */
PM_API HAB WinInitialize(ULONG options);
/* Ends PM use on the calling thread: destroys the thread's windows, timers and hooks. FALSE for a
 * block that is not the caller's. */
PM_API BOOL WinTerminate(HAB hab);

/* The message queue of the calling thread; one a thread. The size is a hint only: a posted message is
 * never dropped, however many wait (0 takes a default). 0 on failure or a second queue. */
PM_API HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
/* Destroys the queue with every message still in it. */
PM_API BOOL WinDestroyMsgQueue(HMQ hmq);
/* With TRUE the queue takes no part in a system shut-down (it gets no WM_QUIT for one); with FALSE
 * the shut-down that has just asked this queue with WM_QUIT is cancelled. */
PM_API BOOL WinCancelShutdown(HMQ hmq, BOOL never);

/* The special queue value of WinSetHook: the calling thread's queue. */
#define HMQ_CURRENT ((HMQ)1)

/* ---- Windows, messages and procedures -------------------------------------------------------- */

/* A window procedure. */
typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Special window handles, which no real handle ever equals (nor does any handle of the platform take
 * the values 0 to 15 or ~0). HWND_DESKTOP names the desktop of the calling thread wherever a window is
 * asked for; WinQueryDesktopWindow gives the real handle, which WinQueryWindow etc. report. */
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

/* The real handle of the desktop window. */
PM_API HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
/* The parent of windows that are not shown (menus while they are detached, object windows). */
PM_API HWND WinQueryObjectWindow(HWND desktop);

/* A message in a queue. time is in milliseconds of the platform's clock (the memory display's clock
 * when it runs); ptl is the pointer position on the desktop when the message was posted. */
typedef struct {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
} QMSG;

/* Options of WinPeekMsg. */
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

/* Takes (or with PM_NOREMOVE looks at) the next message of the calling thread's queue whose window
 * is hwnd (0: any, also messages posted to window 0) and whose number lies in first..last (both 0:
 * any). Posted messages come in the order they were posted; WM_PAINT comes only when no other
 * message waits, and WM_TIMER after it: a window invalid in several places gets one WM_PAINT and a
 * timer that fired several times one WM_TIMER. FALSE when nothing matches; never waits. */
PM_API BOOL WinPeekMsg(HAB hab, QMSG* qmsg, HWND hwnd, ULONG first, ULONG last, ULONG options);
/* Where the mouse pointer was (desktop coordinates) and the time in milliseconds when the message
 * that the thread last took with WinPeekMsg(PM_REMOVE) was posted. FALSE (0) without a queue. */
PM_API BOOL WinQueryMsgPos(HAB hab, POINTL* ptl);
PM_API ULONG WinQueryMsgTime(HAB hab);
/* Waits until a message in first..last (both 0: any) is there to be taken. The thread sleeps in the
 * display's poll meanwhile; the memory display calls its idle call-back (pm/testing.h) first. */
PM_API BOOL WinWaitMsg(HAB hab, ULONG first, ULONG last);
/* Calls the procedure of qmsg->hwnd with the message and gives its result; a message for window 0,
 * or for a window that no longer exists, is dropped with 0. */
PM_API MRESULT WinDispatchMsg(HAB hab, const QMSG* qmsg);
/* Shows what was painted and returns once the display has shown it: on X11 after one round trip to
 * the server. For measuring programs; GUI thread. FALSE without a display or on another thread. */
PM_API BOOL pm_display_sync(void);

/* Calls the window's procedure at once (on its own thread: a window of another thread is refused
 * with 0) and gives its result. */
PM_API MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* Puts a message into the queue of the thread that owns hwnd; hwnd 0 posts to the calling thread's
 * queue (to the first thread's when the caller has none). Works from any thread; a posted message
 * is never dropped, whatever the queue's size, except that the messages of a window are purged when
 * it is destroyed. FALSE only for a stale window. */
PM_API BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* PM's own processing of a message: what every procedure passes on. */
PM_API MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Class styles. */
#define CS_MOVENOTIFY 0x0001u /* WM_MOVE when the window moves */
#define CS_SIZEREDRAW 0x0004u /* the whole window is invalidated when its size changes */
#define CS_HITTEST 0x0008u    /* WM_HITTEST before every mouse message */

/* Registers a window class of the calling process under name. Every window gets cbWindowData bytes of
 * window words, zero-filled and rounded up to a multiple of sizeof(void*); the first pointer-sized
 * word (QWL_USER, 0) exists in every window of every class, built-in ones included. Registering a
 * name again replaces its procedure and style for windows made later. FALSE for an empty name. */
PM_API BOOL WinRegisterClass(HAB hab, PCSZ name, PFNWP proc, ULONG style, ULONG cbWindowData);

/* Built-in classes: a class argument whose value has 0xFFFF in bits 16 to 31 and nothing above bit 31
 * names a built-in class by the index in its low 16 bits. WinQueryClassName gives "#n" for them. */
#define PM_CLASS(index) ((PCSZ)(uintptr_t)(0xFFFF0000u | (index)))
#define PM_CLASS_INDEX(cls) ((USHORT)(uintptr_t)(cls))
#define WC_FRAME PM_CLASS(1)
#define WC_COMBOBOX PM_CLASS(2)
#define WC_BUTTON PM_CLASS(3)
#define WC_MENU PM_CLASS(4)
#define WC_STATIC PM_CLASS(5)
#define WC_ENTRYFIELD PM_CLASS(6)
#define WC_LISTBOX PM_CLASS(7)
#define WC_SCROLLBAR PM_CLASS(8)
#define WC_TITLEBAR PM_CLASS(9)
#define WC_MLE PM_CLASS(10)

/* Window styles common to every class; the low 16 bits belong to the class (pm/controls.h, pm/frame.h). */
#define WS_VISIBLE 0x80000000u
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_SAVEBITS 0x04000000u
#define WS_MINIMIZED 0x01000000u
#define WS_MAXIMIZED 0x00800000u
#define WS_TABSTOP 0x00020000u
#define WS_GROUP 0x00010000u

/* What WM_CREATE carries in mp2 (mp1 carries ctlData). */
typedef struct {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT;

/* Makes a window of class cls (a registered name or a built-in class) at (x, y) of its parent, cx by
 * cy pixels, placed behind hwndInsertBehind (HWND_TOP, HWND_BOTTOM or a sibling). WM_CREATE reaches
 * the procedure inside this call; an answer of TRUE to it destroys the window again and gives 0.
 * parent may be HWND_DESKTOP (a top-level window) or HWND_OBJECT. 0 on failure. */
PM_API HWND WinCreateWindow(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                            HWND owner, HWND hwndInsertBehind, ULONG id, PVOID ctlData, PVOID presParams);
/* Destroys a window with its children and owned windows: WM_DESTROY reaches a parent before its
 * children; the messages still queued for them are purged. FALSE for a stale window. */
PM_API BOOL WinDestroyWindow(HWND hwnd);
/* TRUE when hwnd is a live window (of any thread of the process). */
PM_API BOOL WinIsWindow(HAB hab, HWND hwnd);
/* Puts proc in place of the window's procedure and gives the one it replaced (NULL on failure). */
PM_API PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);
/* The process and thread that made the window; FALSE for a stale window. */
PM_API BOOL WinQueryWindowProcess(HWND hwnd, PID* pid, TID* tid);
/* Copies the class name, at most cch - 1 characters and a NUL; built-in classes read "#n". Gives the
 * length copied, 0 on failure. */
PM_API LONG WinQueryClassName(HWND hwnd, LONG cch, PSZ buffer);

/* Relations of WinQueryWindow. */
#define QW_NEXT 0   /* next sibling below in the z-order */
#define QW_PREV 1   /* next sibling above */
#define QW_TOP 2    /* topmost child */
#define QW_BOTTOM 3 /* lowest child */
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_FRAMEOWNER 7 /* the owner of the frame that holds hwnd */

/* The window in that relation to hwnd, 0 when none. */
PM_API HWND WinQueryWindow(HWND hwnd, LONG relation);
/* Changes the parent (hwndNewParent may be HWND_DESKTOP or HWND_OBJECT); with redraw the old and new
 * places are repainted. */
PM_API BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL redraw);
/* Changes the owner; 0 removes it. */
PM_API BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
/* The child of parent with that id, 0 when none. */
PM_API HWND WinWindowFromID(HWND parent, ULONG id);

/* Window words. A non-negative index is a byte offset into the class's window words. The negative
 * ones are the system's words of every window. On 64 bits a pointer is kept with WinSetWindowPtr at
 * a pointer-aligned offset; the library keeps its WINDOW record at QWL_USER (0) this way. */
#define QWL_USER 0
#define QWP_USER 0
#define QWS_ID (-1)    /* USHORT: the window id */
#define QWL_STYLE (-2) /* ULONG: the window style */
/* Frame windows keep their restored position in USHORT words after the user pointer. */
#define QWS_XRESTORE 8
#define QWS_YRESTORE 10
#define QWS_CXRESTORE 12
#define QWS_CYRESTORE 14

/* Reads a 32-bit word (QWL_STYLE or a class word); 0 on failure. */
PM_API ULONG WinQueryWindowULong(HWND hwnd, LONG index);
/* Writes a 32-bit word; QWL_STYLE changes the style without repainting. */
PM_API BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
/* Reads a 16-bit word (QWS_ID or a class word); 0 on failure. */
PM_API USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
/* Writes a 16-bit word. */
PM_API BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT value);
/* Reads a pointer-sized word; NULL on failure. */
PM_API PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
/* Writes a pointer-sized word. */
PM_API BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID value);

/* The window's text (title, control text) into buffer, at most cch - 1 characters and a NUL; gives
 * the length copied, 0 on failure or for no text. */
PM_API LONG WinQueryWindowText(HWND hwnd, LONG cch, PSZ buffer);
/* Sets the window's text through WM_SETWINDOWPARAMS; the title bar or control repaints. */
PM_API BOOL WinSetWindowText(HWND hwnd, PCSZ text);

/* Shows or hides a window; showing a frame shows its client too. */
PM_API BOOL WinShowWindow(HWND hwnd, BOOL show);
/* TRUE when the window and all its ancestors are visible. */
PM_API BOOL WinIsWindowVisible(HWND hwnd);
/* Enables or disables a window (WM_ENABLE). A disabled window gets no mouse or key input. */
PM_API BOOL WinEnableWindow(HWND hwnd, BOOL enable);
/* TRUE when the window itself is enabled (its ancestors are not looked at). */
PM_API BOOL WinIsWindowEnabled(HWND hwnd);

/* A window's position, as WinSetWindowPos takes it and WM_ADJUSTWINDOWPOS passes it. */
typedef struct {
  ULONG fl; /* SWP_ flags */
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
  HWND hwndInsertBehind;
  HWND hwnd;
} SWP;

#define SWP_SIZE 0x0001u
#define SWP_MOVE 0x0002u
#define SWP_ZORDER 0x0004u
#define SWP_SHOW 0x0008u
#define SWP_HIDE 0x0010u
#define SWP_NOREDRAW 0x0020u
#define SWP_ACTIVATE 0x0080u
#define SWP_DEACTIVATE 0x0100u
#define SWP_MINIMIZE 0x0400u
#define SWP_MAXIMIZE 0x0800u
#define SWP_RESTORE 0x1000u

/* Moves, sizes, restacks, shows or hides a window as fl asks, x and y in its parent's coordinates.
 * The window's procedure sees WM_ADJUSTWINDOWPOS first and may change the SWP, then WM_SIZE (when the
 * size changed, also while hidden), WM_MOVE and WM_WINDOWPOSCHANGED follow. */
PM_API BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
/* The window's position and size; fl gets SWP_MINIMIZE or SWP_MAXIMIZE when it is so. */
PM_API BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
/* The window's own rectangle: {0, 0, width, height}. */
PM_API BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
/* Maps count points (or count / 2 rectangles when the pointer is a RECTL) from the coordinates of
 * from to those of to; either may be HWND_DESKTOP. */
PM_API BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, LONG count);

/* Enumeration of a window's children, in z-order from the top. The list is taken when the
 * enumeration begins; windows destroyed since are skipped. */
typedef LHANDLE HENUM;
/* Begins an enumeration of parent's children (HWND_DESKTOP: the top-level windows of every thread). */
PM_API HENUM WinBeginEnumWindows(HWND parent);
/* The next child, 0 at the end. */
PM_API HWND WinGetNextWindow(HENUM henum);
/* Ends the enumeration. */
PM_API BOOL WinEndEnumWindows(HENUM henum);

/* ---- Messages ---------------------------------------------------------------------------------- */

/* The message numbers below WM_USER are the system's; the controls' own (BM_, EM_, LM_, CBM_, MM_,
 * SBM_, MLM_) are in pm/controls.h. mp1 and mp2 are given as the procedure receives them. */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001            /* mp1 ctlData, mp2 CREATESTRUCT*; TRUE refuses the window */
#define WM_DESTROY 0x0002           /* the parent hears it before its children */
#define WM_ENABLE 0x0004            /* mp1 TRUE when enabled */
#define WM_SHOW 0x0005              /* mp1 TRUE when shown */
#define WM_MOVE 0x0006              /* the window moved (CS_MOVENOTIFY) */
#define WM_SIZE 0x0007              /* mp1 old (cx, cy), mp2 new (cx, cy) as two SHORTs */
#define WM_ADJUSTWINDOWPOS 0x0008   /* mp1 the SWP, which the procedure may change; answer unused */
#define WM_CALCVALIDRECTS 0x0009    /* mp1 RECTL[2]: new then old rectangle; mp2 SWP*; answer CVR_ */
#define WM_SETWINDOWPARAMS 0x000A   /* mp1 WNDPARAMS*; TRUE when set */
#define WM_QUERYWINDOWPARAMS 0x000B /* mp1 WNDPARAMS* whose fsStatus says what to fill */
#define WM_HITTEST 0x000C           /* mp1 the point (x, y) as two SHORTs; answer HT_ */
#define WM_ACTIVATE 0x000D          /* mp1 TRUE when activated, mp2 the other frame */
#define WM_SETFOCUS 0x000F          /* mp1 the other window, mp2 TRUE (low 16 bits) when gaining */
#define WM_COMMAND 0x0020           /* mp1 command id (low), mp2 CMDSRC_ (low), TRUE (high) from the mouse */
#define WM_SYSCOMMAND 0x0021        /* as WM_COMMAND with an SC_ command (pm/frame.h) */
#define WM_HELP 0x0022              /* as WM_COMMAND: mp1 command id, mp2 CMDSRC_ */
#define WM_PAINT 0x0023             /* no parameters: the window is invalid somewhere */
#define WM_TIMER 0x0024             /* mp1 timer id (low) */
#define WM_CLOSE 0x0029             /* the default destroys the frame; answer 0 to keep it */
#define WM_QUIT 0x002A              /* posted to end a message loop, or by a system shut-down */
#define WM_CONTROL 0x0030           /* mp1 id (low) and notice code (high), mp2 by the notice */
#define WM_VSCROLL 0x0031           /* mp1 scroll-bar id (low), mp2 position (low) and SB_ code (high) */
#define WM_HSCROLL 0x0032           /* as WM_VSCROLL */
#define WM_INITDLG 0x003B /* mp1 window to get the focus, mp2 the creation parameter; TRUE: focus set */
#define WM_CONTROLPOINTER 0x003C   /* mp1 id, mp2 the pointer it would show; answer the pointer */
#define WM_QUERYICON 0x0040        /* answer the frame's icon (HPOINTER) */
#define WM_SETICON 0x0041          /* mp1 the new icon (HPOINTER) */
#define WM_UPDATEFRAME 0x0042      /* mp1 FCF_ flags of frame controls that came or went */
#define WM_TRANSLATEACCEL 0x0047   /* mp1 QMSG* of a WM_CHAR; TRUE when it became a command */
#define WM_NEXTMENU 0x0048         /* mp1 the menu being left, mp2 TRUE to go left; answer the next menu */
#define WM_FOCUSCHANGE 0x0050      /* mp1 the other window, mp2 TRUE (low) when the window would gain */
#define WM_QUERYFOCUSCHAIN 0x0051  /* mp1 QFC_ (low), mp2 the frame; answer a window */
#define WM_WINDOWPOSCHANGED 0x0055 /* mp1 SWP[2]: new then old, mp2 the AWP_ flags */
#define WM_PRESPARAMCHANGED 0x0056 /* mp1 the PP_ attribute that changed */
#define WM_REALIZEPALETTE 0x0057   /* the system palette changed */
#define WM_MOUSEMOVE 0x0070        /* mouse messages: mp1 the point (x, y) as two SHORTs in window */
#define WM_BUTTON1DOWN 0x0071      /* coordinates, mp2 KC_ flags (high); while captured also outside */
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSEFIRST WM_MOUSEMOVE
#define WM_MOUSELAST WM_BUTTON3DBLCLK
#define WM_CHAR 0x007A /* key: see KC_ below */
#define WM_USER 0x1000 /* the first number free for applications */

/* Sources of WM_COMMAND, WM_SYSCOMMAND and WM_HELP (low 16 bits of mp2). */
#define CMDSRC_OTHER 0
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3

/* Answers of WM_CALCVALIDRECTS: how the valid part of the old contents is aligned, or redraw all. */
#define CVR_ALIGNLEFT 0x0001
#define CVR_ALIGNBOTTOM 0x0002
#define CVR_ALIGNRIGHT 0x0004
#define CVR_ALIGNTOP 0x0008
#define CVR_REDRAW 0x0010

/* Answers of WM_HITTEST. */
#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)

/* Requests of WM_QUERYFOCUSCHAIN: the window to activate when the focus comes to the frame. */
#define QFC_NEXTINCHAIN 0x0001
#define QFC_ACTIVE 0x0002
#define QFC_SELECTACTIVE 0x0004
#define QFC_SELECTACTIVATE QFC_SELECTACTIVE
#define QFC_PARTOFCHAIN 0x0008

/* Window parameters of WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS. */
typedef struct {
  ULONG fsStatus; /* WPM_ flags: which fields are set or asked for */
  ULONG cchText;
  PSZ pszText;
  ULONG cbPresParams;
  PVOID pPresParams;
  ULONG cbCtlData;
  PVOID pCtlData;
} WNDPARAMS;

#define WPM_TEXT 0x0001u
#define WPM_CTLDATA 0x0002u
#define WPM_PRESPARAMS 0x0004u
#define WPM_CCHTEXT 0x0008u /* the text length, without its NUL, into cchText */
#define WPM_CBCTLDATA 0x0010u

/* ---- Keys ------------------------------------------------------------------------------------- */

/* WM_CHAR: mp1 holds the KC_ flags (bits 0 to 15), the repeat count (16 to 23) and the scan code (24
 * to 31); mp2 the character (low 16 bits, code page 850) and the virtual key (high 16 bits). Cursor
 * and editing keys (VK_PAGEUP ... VK_DOWN, VK_INSERT, VK_DELETE) carry KC_CHAR | KC_VIRTUALKEY with
 * the character code 0xE0, above 127, so that they are never typed as text. Enter, Tab, Backspace and Esc
 * carry KC_CHAR with 13, 9, 8 and 27; Ctrl+letter carries the letter (from a Latin layout) without KC_CHAR.
 */
#define KC_NONE 0x0000u
#define KC_CHAR 0x0001u
#define KC_VIRTUALKEY 0x0002u
#define KC_SCANCODE 0x0004u
#define KC_SHIFT 0x0008u
#define KC_CTRL 0x0010u
#define KC_ALT 0x0020u
#define KC_KEYUP 0x0040u
#define KC_PREVDOWN 0x0080u /* a repeat of a key held down */
#define KC_LONEKEY 0x0100u
#define KC_DEADKEY 0x0200u
#define KC_COMPOSITE 0x0400u

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E /* the Enter of the numeric keypad */
#define VK_SYSRQ 0x1F
#define VK_F1 0x20 /* VK_F1 + n - 1 is Fn, up to VK_F24 */
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_F24 0x37

/* The state of a virtual key as the messages taken so far left it: bit 15 (a negative value) while it
 * is down, bit 0 when it is toggled on. hwnd is HWND_DESKTOP. */
PM_API LONG WinGetKeyState(HWND desktop, LONG vk);
/* With set FALSE copies the 256 key states (0x80 down, 0x01 toggled) of the calling thread into
 * table; with TRUE makes table the state. */
PM_API BOOL WinSetKeyboardStateTable(HWND desktop, BYTE* table, BOOL set);

/* ---- Focus, activation and capture ----------------------------------------------------------- */

/* Gives the keyboard focus to hwnd (0: to no window), activating its frame: WM_FOCUSCHANGE, then
 * WM_SETFOCUS to the window losing it and to the one gaining it, inside this call. A disabled window,
 * or one with a disabled ancestor, is refused. */
PM_API BOOL WinSetFocus(HWND desktop, HWND hwnd);
/* As WinSetFocus with FC_ options. */
#define FC_NOSETFOCUS 0x0001u
#define FC_NOLOSEFOCUS 0x0002u
#define FC_NOSETACTIVE 0x0020u
#define FC_NOLOSEACTIVE 0x0040u
PM_API BOOL WinFocusChange(HWND desktop, HWND hwnd, ULONG options);
/* The window with the keyboard focus, 0 when none. */
PM_API HWND WinQueryFocus(HWND desktop);
/* Activates a top-level frame (WM_ACTIVATE) and gives the focus to what its WM_QUERYFOCUSCHAIN
 * answers. */
PM_API BOOL WinSetActiveWindow(HWND desktop, HWND hwnd);
/* The active top-level frame, 0 when none. */
PM_API HWND WinQueryActiveWindow(HWND desktop);
/* Sends every mouse message to hwnd, also outside it, until released with 0. */
PM_API BOOL WinSetCapture(HWND desktop, HWND hwnd);
/* The window that has the mouse captured, 0 when none has. */
PM_API HWND WinQueryCapture(HWND desktop);

/* ---- Timers ----------------------------------------------------------------------------------- */

/* Starts (or restarts) the timer id of hwnd: every timeout milliseconds (at most 65535) a WM_TIMER
 * with that id is due. Timers of a window coalesce: one WM_TIMER waits at a time. hwnd 0 gives a new
 * id of the calling thread's queue instead. 0 on failure; the id otherwise. */
PM_API ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG timeout);
/* Stops the timer and removes its waiting WM_TIMER; FALSE when it was not running. */
PM_API BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);

/* ---- Hooks ------------------------------------------------------------------------------------ */

/* Hook kinds of WinSetHook. */
#define HK_SENDMSG 0 /* PFN_SENDMSG_HOOK: before every sent message is delivered */
#define HK_HELP 5    /* PFN_HELP_HOOK: a help request the queue cannot place itself */

/* What the HK_SENDMSG hook sees of a sent message. */
typedef struct {
  MPARAM mp2;
  MPARAM mp1;
  ULONG msg;
  HWND hwnd;
} SMHSTRUCT;

/* Called on the receiving thread just before a sent message (also WM_INITDLG of a dialog or message
 * box) reaches its procedure; interTask is always FALSE, as messages are sent within a thread. */
typedef void (*PFN_SENDMSG_HOOK)(HAB hab, SMHSTRUCT* message, BOOL interTask);

/* Help modes. */
#define HLPM_FRAME (-1)
#define HLPM_WINDOW (-2)
#define HLPM_MENU (-3) /* F1 on a menu item: topic is the menu, subtopic the item id */

/* Called for a help request; TRUE when the hook has dealt with it. */
typedef BOOL (*PFN_HELP_HOOK)(HAB hab, SHORT mode, SHORT topic, SHORT subtopic, RECTL* position);

/* Any hook, cast to this type for WinSetHook and WinReleaseHook. */
typedef void (*PFN)(void);

/* Installs a hook for one queue (HMQ_CURRENT: the caller's); the newest hook of a kind is called
 * first. hook is a PFN_SENDMSG_HOOK or PFN_HELP_HOOK cast to PFN; module is 0. */
PM_API BOOL WinSetHook(HAB hab, HMQ hmq, LONG kind, PFN hook, HMODULE module);
/* Removes a hook; a hook may release itself while it runs. */
PM_API BOOL WinReleaseHook(HAB hab, HMQ hmq, LONG kind, PFN hook, HMODULE module);

/* ---- Painting --------------------------------------------------------------------------------- */

/* Starts painting hwnd: gives a presentation space clipped to the window's invalid region (hps 0: a
 * new one; else hps set up so) and the bounding rectangle of that region in rect, and validates it.
 * An area invalidated while the paint runs is painted again afterwards. */
PM_API HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* rect);
/* Ends the paint of WinBeginPaint and gives its presentation space back. */
PM_API BOOL WinEndPaint(HPS hps);
/* Invalidates rect of hwnd (NULL: all of it), with includeChildren also the children's parts under
 * it; a WM_PAINT is then due. */
PM_API BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
/* Paints every invalid part of hwnd and its children now, by sending WM_PAINT. */
PM_API BOOL WinUpdateWindow(HWND hwnd);
/* Copies the invalid region of hwnd into hrgn (made with GpiCreateRegion): RGN_NULL, RGN_RECT or
 * RGN_COMPLEX (pm/gpi.h), RGN_ERROR on failure. */
PM_API LONG WinQueryUpdateRegion(HWND hwnd, HRGN hrgn);
/* With FALSE stops drawing of hwnd (changes are kept, not shown); with TRUE allows it again and
 * repaints. WinShowWindow(hwnd, TRUE) allows it again too. */
PM_API BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);

/* Options of WinScrollWindow. */
#define SW_SCROLLCHILDREN 0x0001u /* children inside the scroll rectangle move along */
#define SW_INVALIDATERGN 0x0002u  /* the uncovered part is invalidated */

/* Moves the pixels of rectScroll (NULL: the whole window) by dx, dy inside rectClip (NULL: the
 * window), with SW_ options. Invalid areas move along; the part uncovered is given in hrgnUpdate and
 * rectUpdate when they are not 0/NULL. Gives RGN_NULL, RGN_RECT or RGN_COMPLEX, RGN_ERROR on
 * failure. */
PM_API LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* rectScroll, const RECTL* rectClip,
                            HRGN hrgnUpdate, RECTL* rectUpdate, ULONG options);

/* A presentation space for drawing into hwnd outside a paint (clipped to the visible part of the
 * window); given back with WinReleasePS. */
PM_API HPS WinGetPS(HWND hwnd);
/* A presentation space of the whole screen (the desktop window); given back with WinReleasePS. */
PM_API HPS WinGetScreenPS(HWND desktop);
/* Gives back a presentation space of WinGetPS or WinGetScreenPS. */
PM_API BOOL WinReleasePS(HPS hps);
/* The device context of hwnd, made on first call; closing it with DevCloseDC is harmless. */
PM_API HDC WinOpenWindowDC(HWND hwnd);
/* The device context of hwnd when it has one (after WinOpenWindowDC), else 0. */
PM_API HDC WinQueryWindowDC(HWND hwnd);
/* Makes the palette selected in hps the window's and repaints what changed; changed (may be NULL) gets
 * the number of colours that changed. PAL_ERROR (pm/gpi.h) on failure. */
PM_API LONG WinRealizePalette(HWND hwnd, HPS hps, ULONG* changed);

/* Fills rect (exclusive right and top edges, so exactly its pixels) in a colour: an index of the
 * logical colour table or, in RGB mode, 0xRRGGBB; SYSCLR_ values are accepted too. Overpaints, taking
 * no notice of the presentation space's mix, but keeps to its clip region. */
PM_API BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);
/* Inverts every pixel of rect (exclusive edges); twice restores it. */
PM_API BOOL WinInvertRect(HPS hps, const RECTL* rect);

/* ---- Presentation parameters ------------------------------------------------------------------ */

#define PP_FOREGROUNDCOLOR 1 /* ULONG 0xRRGGBB */
#define PP_BACKGROUNDCOLOR 3 /* ULONG 0xRRGGBB */
#define PP_FONTNAMESIZE 15   /* "size.face" text */

/* Options of WinQueryPresParam. */
#define QPF_NOINHERIT 0x0001u
#define QPF_ID1COLORINDEX 0x0002u

/* Reads the first of the attributes id1, id2 that the window (or, without QPF_NOINHERIT, an ancestor)
 * has: its id into foundId (when not NULL) and at most cbBuf bytes of its value into buffer. Gives the
 * number of bytes, 0 when none is set. */
PM_API ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG* foundId, ULONG cbBuf, PVOID buffer,
                               ULONG options);

/* ---- System values and colours ---------------------------------------------------------------- */

/* Indexes of WinQuerySysValue. Metrics follow Xft.dpi (96 without it; always 96 on the memory
 * display). Both scroll bars are SV_CXVSCROLL thick and both sizing borders SV_CXSIZEBORDER wide, so
 * a frame's layout is symmetric (pm/frame.h). */
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CYMENU 35
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41
#define SV_CTIMERS 47      /* timers still free */
#define SV_MOUSEPRESENT 48 /* TRUE */
#define SV_DBLCLKTIME 49   /* milliseconds */
#define SV_CSYSVALUES 50   /* the number of indexes */

/* A system value; 0 for an unknown index. */
PM_API LONG WinQuerySysValue(HWND desktop, LONG index);

/* System colours, accepted wherever a colour is, and read as 0xRRGGBB by WinQuerySysColor. */
#define SYSCLR_APPWORKSPACE (-13) /* background of a task window that does not draw */
#define SYSCLR_WINDOW (-20)       /* background of windows and controls */
#define SYSCLR_WINDOWTEXT (-21)
#define SYSCLR_BUTTONMIDDLE (-22)
#define SYSCLR_HILITEBACKGROUND (-23)
#define SYSCLR_HILITEFOREGROUND (-24)

/* A system colour as 0xRRGGBB; 0 for an unknown one. options must be 0. */
PM_API LONG WinQuerySysColor(HWND desktop, LONG color, LONG options);

/* Alarms of WinAlarm. */
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

/* Sounds an alarm (the X11 bell; the memory display counts it, pm/testing.h). */
PM_API BOOL WinAlarm(HWND desktop, ULONG style);

/* ---- Mouse pointer ---------------------------------------------------------------------------- */

/* System pointers of WinQuerySysPointer. */
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6 /* the sizing pointers of the frame's border and corners */
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9

/* A system pointer; with copy a new pointer that the caller destroys, else one that is never
 * destroyed. 0 for an unknown one. */
PM_API HPOINTER WinQuerySysPointer(HWND desktop, LONG id, BOOL copy);
/* A pointer resource (RT_POINTER) of the module (0: the application's); the caller destroys it. 0
 * when there is no such resource. A pointer resource holds a ULONG x and y of the hot spot (from the
 * lower left corner), then the colour image as a bitmap resource holds it (pm/gpi.h), then a 1-bit
 * mask of the same size in the same form, whose 1 bits are transparent. Icons are pointers. */
PM_API HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id);
/* Destroys a pointer of WinLoadPointer or a copied system pointer; the pointers of WinQuerySysPointer
 * without copy are left alone (TRUE). */
PM_API BOOL WinDestroyPointer(HPOINTER pointer);
/* Makes pointer the mouse pointer (0: none shown). */
PM_API BOOL WinSetPointer(HWND desktop, HPOINTER pointer);
/* The mouse pointer now set. */
PM_API HPOINTER WinQueryPointer(HWND desktop);
/* Shows (TRUE) or hides (FALSE) the mouse pointer over the program's windows; the calls do not
 * count: one show undoes any number of hides. */
PM_API BOOL WinShowPointer(HWND desktop, BOOL show);

/* ---- Text cursor ------------------------------------------------------------------------------ */

/* Cursor styles of WinCreateCursor. */
#define CURSOR_SOLID 0x0000u
#define CURSOR_HALFTONE 0x0001u
#define CURSOR_FRAME 0x0002u
#define CURSOR_FLASH 0x0004u
#define CURSOR_SETPOS 0x8000u /* move the existing cursor only */

/* Makes the queue's one text cursor (a box of cx by cy pixels at x, y of hwnd, cx 0 giving the border
 * width), replacing any other; it starts hidden. clip limits it (NULL: the window). */
PM_API BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG style, const RECTL* clip);
/* Shows or hides the cursor of hwnd; FALSE when hwnd has none. */
PM_API BOOL WinShowCursor(HWND hwnd, BOOL show);
/* Destroys the cursor of hwnd. */
PM_API BOOL WinDestroyCursor(HWND hwnd);

/* ---- Atoms ------------------------------------------------------------------------------------ */

/* The process-wide atom table (clipboard format names live there). */
PM_API HATOMTBL WinQuerySystemAtomTable(void);
/* The atom of name (made on first use; names compare without regard to case); atoms are above
 * 0xC000 and never collide with the numbered clipboard formats. 0 on failure. */
PM_API ATOM WinAddAtom(HATOMTBL table, PCSZ name);

/* ---- Accelerators ----------------------------------------------------------------------------- */

/* Flags of an accelerator: what the key is and the modifiers it needs. */
#define AF_CHAR 0x0001u
#define AF_VIRTUALKEY 0x0002u
#define AF_SCANCODE 0x0004u
#define AF_SHIFT 0x0008u
#define AF_CONTROL 0x0010u
#define AF_ALT 0x0020u
#define AF_LONEKEY 0x0040u
#define AF_SYSCOMMAND 0x0100u /* the command goes as WM_SYSCOMMAND */
#define AF_HELP 0x0200u       /* the command goes as WM_HELP */

/* One accelerator; stored in accelerator resources as three little-endian USHORTs. */
typedef struct {
  USHORT fs;
  USHORT key;
  USHORT cmd;
} ACCEL;

/* An accelerator table as resources (RT_ACCELTABLE) hold it: cAccel entries follow. */
typedef struct {
  USHORT cAccel;
  USHORT codepage; /* 0: 850 */
  ACCEL aaccel[1];
} ACCELTABLE;

/* The byte size of a table of n entries. */
#define PM_ACCELTABLE_SIZE(n) (offsetof(ACCELTABLE, aaccel) + (size_t)(n) * sizeof(ACCEL))

/* Makes an accelerator table from its data; the caller destroys it. 0 on failure. */
PM_API HACCEL WinCreateAccelTable(HAB hab, const ACCELTABLE* table);
/* Destroys a table; one in use by a frame or queue is first taken off it. */
PM_API BOOL WinDestroyAccelTable(HACCEL haccel);
/* Copies the table into buffer (at most cb bytes) and gives the bytes copied; with buffer NULL gives
 * the size needed. 0 on failure. */
PM_API ULONG WinCopyAccelTable(HACCEL haccel, ACCELTABLE* buffer, ULONG cb);
/* The table of a frame, or with hwnd 0 that of the calling thread's queue. The queue's table exists
 * from WinCreateMsgQueue on and holds the system commands on Alt+F4 (SC_CLOSE), Alt+F5 (SC_RESTORE),
 * Alt+F7 (SC_MOVE), Alt+F8 (SC_SIZE), Alt+F9 (SC_MINIMIZE), Alt+F10 (SC_MAXIMIZE), Alt+Space
 * (SC_SYSMENU), F10 (SC_APPMENU) and the help command on F1. */
PM_API HACCEL WinQueryAccelTable(HAB hab, HWND hwnd);
/* Makes haccel the table of a frame (hwnd 0: of the queue); 0 takes it off. A key is looked up in the
 * table of the frame that holds the focus, then in its owners', then in the queue's. */
PM_API BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwnd);

PM_EXTERN_C_END

#endif
