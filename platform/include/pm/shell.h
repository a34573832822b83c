/* The switch list: the entries of a program's top-level windows that the desktop offers to switch to
 * (on X11, the frames' presence in the window manager's task bar). */
#ifndef PM_SHELL_H
#define PM_SHELL_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* Visibility and jump flags of an entry. */
#define SWL_INVISIBLE 0x01
#define SWL_VISIBLE 0x04
#define SWL_JUMPABLE 0x02
#define SWL_NOTJUMPABLE 0x01

/* An entry's data. */
typedef struct {
  HWND hwnd;     /* the frame */
  HWND hwndIcon; /* its icon (HPOINTER), or 0 */
  LHANDLE hprog; /* 0 */
  PID idProcess;
  ULONG idSession;     /* 0 */
  ULONG uchVisibility; /* SWL_VISIBLE or SWL_INVISIBLE */
  ULONG fbJump;        /* SWL_JUMPABLE or SWL_NOTJUMPABLE */
  CHAR szSwtitle[64];  /* at most 63 characters and a NUL */
} SWCNTRL;

/* Adds an entry; 0 on failure. */
PM_API HSWITCH WinAddSwitchEntry(const SWCNTRL* entry);
/* Replaces an entry's data; 0 on success, an error id (pm/win.h) otherwise. */
PM_API ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* entry);
/* Copies an entry's data; 0 on success, an error id otherwise. */
PM_API ULONG WinQuerySwitchEntry(HSWITCH hswitch, SWCNTRL* entry);
/* Removes an entry; 0 on success, an error id otherwise. */
PM_API ULONG WinRemoveSwitchEntry(HSWITCH hswitch);

PM_EXTERN_C_END

#endif
