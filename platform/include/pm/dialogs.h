/* Dialogs: the dialog manager (dialogs from resources and from templates in memory, their modal
 * loop), the message box, and the standard file and font dialogs. The job-properties dialog of a
 * printer is DevPostDeviceModes (pm/dev.h).
 *
 * A dialog is a WC_FRAME window whose procedure gets WM_INITDLG (mp2: the creation parameter) once
 * its controls exist. A modal dialog disables its owner while it runs. Every call runs on the thread
 * that owns the owner window. On the memory display a modal dialog or message box runs the idle
 * call-back of pm/testing.h whenever it waits, so that a script can answer it; with no call-back set,
 * a message box writes its text to stderr and gives MBID_OK (MBID_CANCEL when there is no OK). */
#ifndef PM_DIALOGS_H
#define PM_DIALOGS_H

#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/gpi.h"

PM_EXTERN_C_BEGIN

/* ---- Dialog templates ------------------------------------------------------------------------- */

/* A dialog template in memory, as dialog resources (RT_DIALOG) hold it and WinCreateDlg takes it. It
 * keeps every byte on every machine: all fields little-endian, 2-aligned, offsets from the start of
 * the template. The header (14 bytes) is followed at offadlgti by one DLGTITEM (30 bytes) for the
 * dialog itself and one for each of its cChildren controls, then by the data area (texts with their
 * NULs, class names, control data). */
#pragma pack(push, 2)

typedef struct {
  USHORT fsItemStatus; /* 0 */
  USHORT cChildren;    /* for the dialog's item: the number of items after it */
  USHORT cchClassName; /* 0: offClassName is the index of a built-in class (WC_BUTTON: 3 ...) */
  USHORT offClassName; /* otherwise the offset of the class name of cchClassName characters */
  USHORT cchText;      /* the text's length with its NUL */
  USHORT offText;
  ULONG flStyle;
  SHORT x; /* position and size in dialog units (WinMapDlgPoints), the dialog relative to its */
  SHORT y; /* parent's lower left corner, a control relative to the dialog's */
  SHORT cx;
  SHORT cy;
  USHORT id;
  USHORT offPresParams; /* 0: none */
  USHORT offCtlData;    /* 0: none; for the dialog's item a ULONG of FCF_ flags */
} DLGTITEM;

typedef struct {
  USHORT cbTemplate;       /* the whole template's bytes */
  USHORT type;             /* 0 */
  USHORT codepage;         /* of the texts; 0 means 850 */
  USHORT offadlgti;        /* 14 */
  USHORT fsTemplateStatus; /* 1 */
  USHORT iItemFocus;       /* the item to get the focus; 0: the first tab stop */
  USHORT coffPresParams;   /* 0 */
  DLGTITEM adlgti[1];
} DLGTEMPLATE;

#pragma pack(pop)

#define PM_DLGTEMPLATE_HEADER_SIZE 14
#define PM_DLGTITEM_SIZE 30

/* ---- The dialog manager ----------------------------------------------------------------------- */

/* Makes a dialog from dialog resource id of module (0: the application's) with proc as its procedure,
 * owned by owner (which it disables while modal); WM_INITDLG with createParams runs inside this call.
 * The dialog is not run: WinProcessDlg does that. 0 when there is no such resource or it does not
 * read. */
PM_API HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID createParams);
/* As WinLoadDlg, from a template in memory, which the caller keeps and frees. */
PM_API HWND WinCreateDlg(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* dlgTemplate,
                         PVOID createParams);
/* Runs a dialog modally until WinDismissDlg and gives the result passed there; the window is then
 * hidden, not destroyed. While it runs the owner's top-level window is disabled; afterwards it is
 * enabled and active again. A WM_QUIT ends the loop with DID_CANCEL and is posted again. On the memory
 * display with no idle call-back, the dialog is dismissed with DID_CANCEL once nothing is left to do.
 * DID_ERROR for a window that is not a dialog. */
PM_API ULONG WinProcessDlg(HWND hwnd);
/* WinLoadDlg, WinProcessDlg and WinDestroyWindow in one; gives the dismissal result or DID_ERROR. */
PM_API ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID createParams);
/* Ends a dialog's modal loop with a result (hides it; a modeless dialog is only hidden). */
PM_API BOOL WinDismissDlg(HWND hwnd, ULONG result);
/* A dialog's default processing: Tab and the arrow keys move among the controls, Enter presses the
 * default push button, Esc the DID_CANCEL button, WM_COMMAND from a push button dismisses the dialog
 * with the button's id. */
PM_API MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* Maps count points from dialog units to window pixels of hwnd (toWindow TRUE) or back. A dialog unit
 * is a quarter of the average character width of the system font across and an eighth of its height
 * down. */
PM_API BOOL WinMapDlgPoints(HWND hwnd, POINTL* points, ULONG count, BOOL toWindow);

#define DID_ERROR 0xFFFFu

/* Walks the items of a dialog from item (0: none) in the order of its template: EDI_FIRSTTABITEM and
 * EDI_LASTTABITEM give the first and last control with WS_TABSTOP; EDI_NEXTTABITEM and EDI_PREVTABITEM
 * the next or previous one, going round; the group codes stay within item's group (from a control with
 * WS_GROUP to the last one before the next). Hidden and disabled controls are passed over. 0 for a
 * window that is not a dialog, or when there is none. */
#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7
PM_API HWND WinEnumDlgItem(HWND dialog, HWND item, ULONG code);

/* The text of the dialog's item of that id, as WinQueryWindowText gives it (0, with an empty buffer,
 * when there is no such item). */
PM_API LONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG cch, PSZ buffer);
/* Sets the text of the item of that id; FALSE when there is none. */
PM_API BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text);
/* WinSendMsg to the item of that id; 0 when there is none. */
PM_API MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);

/* ---- Message box ------------------------------------------------------------------------------ */

/* Buttons (the low four bits), icon (the next four) and options. */
#define MB_OK 0x0000u
#define MB_OKCANCEL 0x0001u
#define MB_RETRYCANCEL 0x0002u
#define MB_ABORTRETRYIGNORE 0x0003u
#define MB_YESNO 0x0004u
#define MB_YESNOCANCEL 0x0005u
#define MB_CANCEL 0x0006u
#define MB_NOICON 0x0000u
#define MB_ICONQUESTION 0x0010u
#define MB_ICONEXCLAMATION 0x0020u
#define MB_ICONASTERISK 0x0030u
#define MB_ICONHAND 0x0040u
#define MB_WARNING MB_ICONEXCLAMATION
#define MB_INFORMATION MB_ICONASTERISK
#define MB_ERROR MB_ICONHAND
#define MB_DEFBUTTON1 0x0000u
#define MB_DEFBUTTON2 0x0100u
#define MB_DEFBUTTON3 0x0200u
#define MB_APPLMODAL 0x0000u
#define MB_SYSTEMMODAL 0x1000u
#define MB_HELP 0x2000u
#define MB_MOVEABLE 0x4000u

/* Results. */
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ERROR 0xFFFFu

/* Shows a modal message box owned by owner (HWND_DESKTOP: none) with text and caption (NULL: "Error")
 * and the buttons of style; its WM_INITDLG passes the HK_SENDMSG hooks of the calling thread's
 * queue. The text is wrapped to a readable width and the box sized to it, centred on the screen. Enter
 * presses the default button (MB_DEFBUTTON1 ... 3), a letter the button it marks, Esc and closing the
 * box choose Cancel (the only button where there is one, nothing where there are several and no
 * Cancel). The Help button of MB_HELP sends WM_HELP with id (reaching the HK_HELP hooks) and leaves
 * the box up. Gives the button pressed, MBID_ERROR when no box can be shown; a stale owner counts as
 * none. */
PM_API ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG id, ULONG style);

/* ---- File dialog ------------------------------------------------------------------------------ */

#ifndef CCHMAXPATH
#define CCHMAXPATH 260
#endif

/* Options of the file dialog. */
#define FDS_CENTER 0x00000001u
#define FDS_CUSTOM 0x00000002u
#define FDS_FILTERUNION 0x00000004u
#define FDS_HELPBUTTON 0x00000008u
#define FDS_APPLYBUTTON 0x00000010u
#define FDS_PRELOAD_VOLINFO 0x00000020u
#define FDS_MODELESS 0x00000040u
#define FDS_INCLUDE_EAS 0x00000080u
#define FDS_OPEN_DIALOG 0x00000100u
#define FDS_SAVEAS_DIALOG 0x00000200u
#define FDS_MULTIPLESEL 0x00000400u
#define FDS_ENABLEFILELB 0x00000800u /* the file list stays usable in a save dialog */

/* Control ids inside the file dialog that a dialog procedure may touch. */
#define DID_FILENAME_ED 258
#define DID_DRIVE_CB 260
#define DID_FILTER_CB 261  /* the list of types; this system filters by the name pattern alone */
#define DID_FILTER_TXT 262 /* its label */
#define DID_DIRECTORY_LB 263
#define DID_FILES_LB 264

/* The file dialog's record; the caller zero-fills it and sets cbSize = sizeof(FILEDLG). Paths are
 * those of the drives of pm/files.h ("C:\dir\name"). */
typedef struct {
  ULONG cbSize;
  ULONG fl;                    /* FDS_ options */
  uintptr_t ulUser;            /* the caller's value */
  LONG lReturn;                /* out: DID_OK or DID_CANCEL */
  LONG lSRC;                   /* out: 0, or an error code when the dialog could not run */
  PCSZ pszTitle;               /* NULL: "Open" or "Save as" */
  PCSZ pszOKButton;            /* NULL: the dialog's own text */
  PFNWP pfnDlgProc;            /* NULL: WinDefFileDlgProc; a procedure must pass on to it */
  PCSZ pszIType;               /* unused: 0 */
  PCSZ pszIDrive;              /* the starting drive "X:", or NULL */
  HMODULE hMod;                /* with FDS_CUSTOM: the module of the dialog resource usDlgId */
  CHAR szFullFile[CCHMAXPATH]; /* in: the starting directory and name or pattern; out: the choice */
  USHORT usDlgId;
  SHORT x; /* with neither FDS_CENTER: the position, relative to the owner */
  SHORT y;
} FILEDLG;

/* Runs the file dialog, modal unless FDS_MODELESS, with WM_INITDLG reaching dlg->pfnDlgProc; fills
 * lReturn and, on OK, szFullFile. Gives the dialog window (already destroyed for a modal dialog, so
 * only its being nonzero counts), 0 when it could not run. */
PM_API HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* dlg);
/* The file dialog's default processing. */
PM_API MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* ---- Font dialog ------------------------------------------------------------------------------ */

#define FNTS_CENTER 0x00000001u
#define FNTS_CUSTOM 0x00000002u
#define FNTS_OWNERDRAWPREVIEW 0x00000004u
#define FNTS_HELPBUTTON 0x00000008u
#define FNTS_APPLYBUTTON 0x00000010u
#define FNTS_RESETBUTTON 0x00000020u
#define FNTS_MODELESS 0x00000040u
#define FNTS_INITFROMFATTRS 0x00000080u /* start from fAttrs and fxPointSize */

#define FNTF_NOVIEWSCREENFONTS 0x0001u
#define FNTF_NOVIEWPRINTERFONTS 0x0002u

/* Control ids inside the font dialog that a dialog procedure may touch. */
#define DID_NAME 300
#define DID_STYLE 301
#define DID_SIZE 302
#define DID_DISPLAY_FILTER 303
#define DID_PRINTER_FILTER 304
#define DID_SAMPLE 305
#define DID_OUTLINE 306
#define DID_UNDERSCORE 307
#define DID_STRIKEOUT 308
#define DID_RESET_BUTTON 309 /* with FNTS_RESETBUTTON: back to the choice the dialog started from */
#define DID_HELP_BUTTON 310  /* with FNTS_HELPBUTTON: WM_HELP (mp1: usDlgId) to the dialog */

/* The font dialog's record; the caller zero-fills it and sets cbSize = sizeof(FONTDLG). All fonts are
 * outline fonts: the face list comes from fontconfig, each family's regular face first. */
typedef struct {
  ULONG cbSize;
  HPS hpsScreen;      /* the fonts of the screen, when FNTF_NOVIEWSCREENFONTS is clear */
  HPS hpsPrinter;     /* the fonts of a printer, when FNTF_NOVIEWPRINTERFONTS is clear */
  PCSZ pszTitle;      /* NULL: "Font" */
  PCSZ pszPreview;    /* NULL: a sample of the face */
  PCSZ pszPtSizeList; /* NULL: the usual sizes */
  PFNWP pfnDlgProc;   /* NULL: WinDefFontDlgProc; a procedure must pass on to it */
  PSZ pszFamilyname;  /* in and out: the family, at most usFamilyBufLen - 1 characters */
  FIXED fxPointSize;  /* in and out: the size in points, 16.16; the chosen size is here alone */
  ULONG fl;           /* FNTS_ options */
  ULONG flFlags;      /* FNTF_ filters */
  ULONG flType;       /* out: FTYPE_ of the face chosen */
  ULONG flTypeMask;
  ULONG flStyle;
  ULONG flStyleMask;
  LONG clrFore; /* colours of the sample */
  LONG clrBack;
  uintptr_t ulUser;
  LONG lReturn; /* out: DID_OK or DID_CANCEL */
  LONG lSRC;
  LONG lEmHeight; /* out: the face's metrics at the chosen size */
  LONG lXHeight;
  LONG lExternalLeading;
  HMODULE hMod;
  FATTRS fAttrs;           /* in and out: the face chosen */
  SHORT sNominalPointSize; /* out: the face's own nominal size, in tenths of a point */
  USHORT usWeight;         /* out: the face's own weight class, 1 to 9 (7 and above: bold) */
  USHORT usWidth;          /* out: the face's own width class, 1 to 9 */
  SHORT x;
  SHORT y;
  USHORT usDlgId;
  USHORT usFamilyBufLen;
} FONTDLG;

#define FTYPE_ITALIC 0x0001u
#define FTYPE_ITALIC_DONT_CARE 0x0002u
#define FTYPE_OBLIQUE 0x0004u
#define FTYPE_BOLD 0x0010u

/* Runs the font dialog, modal unless FNTS_MODELESS, with WM_INITDLG reaching dlg->pfnDlgProc. The
 * family list, the style list (regular, italic, bold, bold italic as the family has them), the size
 * combo box (the usual sizes or pszPtSizeList, blank-separated; any size may be typed, fractions too),
 * the emphasis check boxes and the sample all work from the keyboard. Without FNTS_INITFROMFATTRS the
 * dialog starts from pszFamilyname (empty: the default face) and fxPointSize (0: 12 points). Equal
 * clrFore and clrBack draw the sample black on white. On OK it fills pszFamilyname, fxPointSize, fAttrs
 * (a face of no more than 31 characters, holding no "/" or "*"), flType, sNominalPointSize, usWeight,
 * usWidth and the metrics; fAttrs is left byte for byte as it came while neither the face nor the
 * emphasis was changed. Cancel changes nothing but lReturn. Gives the dialog window, 0 when it could
 * not run (lSRC 1: no presentation space given for the fonts to be shown; 2: a bad record or no room
 * for the dialog). FNTS_CUSTOM, FNTS_APPLYBUTTON and FNTS_OWNERDRAWPREVIEW are ignored. */
PM_API HWND WinFontDlg(HWND parent, HWND owner, FONTDLG* dlg);
/* The font dialog's default processing. */
PM_API MRESULT WinDefFontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

PM_EXTERN_C_END

#endif
