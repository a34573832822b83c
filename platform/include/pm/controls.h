/* The built-in controls: button, static, entry field, list box, combo box, scroll bar, the
 * multi-line edit (as far as dialogs use it to measure text) and menus.
 *
 * Their classes are WC_BUTTON ... WC_MLE of pm/win.h. A control notifies its owner with WM_CONTROL
 * (mp1: id in the low, notice code in the high 16 bits; mp2: the control) or, for push buttons, with
 * WM_COMMAND. A control changes only what the user or its messages change: plain check boxes, radio
 * buttons and scroll bars do not move by themselves; the application sets them. Messages are sent
 * with WinSendMsg; answers are given with each message. */
#ifndef PM_CONTROLS_H
#define PM_CONTROLS_H

#include "pm/win.h"

PM_EXTERN_C_BEGIN

/* ---- Dialog codes and mnemonics ---------------------------------------------------------------- */

/* What a dialog asks of its controls. WM_QUERYDLGCODE answers the DLGC_ kind of the control, with
 * DLGC_DEFAULT for the push button that shows itself as the default. WM_MATCHMNEMONIC (mp1: the
 * character typed, low 16 bits) answers TRUE when the control's text marks that character with "~",
 * letters compared without regard to case. */
#define WM_QUERYDLGCODE 0x003A
#define WM_MATCHMNEMONIC 0x003F

#define DLGC_ENTRYFIELD 0x0001u
#define DLGC_BUTTON 0x0002u
#define DLGC_RADIOBUTTON 0x0004u
#define DLGC_STATIC 0x0008u
#define DLGC_DEFAULT 0x0010u
#define DLGC_PUSHBUTTON 0x0020u
#define DLGC_CHECKBOX 0x0040u
#define DLGC_SCROLLBAR 0x0080u
#define DLGC_MENU 0x0100u
#define DLGC_MLE 0x0400u

/* ---- Buttons ---------------------------------------------------------------------------------- */

/* Button styles: the kind in the low three bits. */
#define BS_PUSHBUTTON 0x0000u
#define BS_CHECKBOX 0x0001u
#define BS_AUTOCHECKBOX 0x0002u
#define BS_RADIOBUTTON 0x0003u
#define BS_AUTORADIOBUTTON 0x0004u
#define BS_USERBUTTON 0x0007u
#define BS_KIND_MASK 0x0007u
#define BS_DEFAULT 0x0400u        /* the push button that Enter presses */
#define BS_NOPOINTERFOCUS 0x0800u /* a click does not take the focus */
#define BS_NOBORDER 0x1000u       /* a push button drawn without its outline */
#define BS_NOCURSORSELECT 0x2000u /* the arrow keys move the focus without checking */

/* A push button notifies its owner with WM_COMMAND (mp1: its id; mp2: CMDSRC_PUSHBUTTON, and TRUE in
 * the high 16 bits when the mouse pressed it); check boxes and radio buttons with WM_CONTROL BN_CLICKED
 * (mp2: the button). The automatic kinds change their check state first (an automatic radio button
 * unchecks the other automatic radio buttons of its group, the siblings between two WS_GROUP marks);
 * the plain kinds change nothing by themselves. Space presses a button that has the focus. A group
 * runs in z-order from the top, from a sibling with WS_GROUP to the sibling before the next one. */
#define BM_CLICK 0x0120       /* presses and releases the button as the user would */
#define BM_QUERYHILITE 0x0122 /* answer TRUE while it is shown pressed */
#define BM_SETHILITE 0x0123   /* mp1 TRUE shows it pressed; answer the previous state */
#define BM_QUERYCHECK 0x0124  /* answer 0 unchecked, 1 checked */
#define BM_SETCHECK 0x0125    /* mp1 0 or 1 (low 16 bits); answer the previous state; no notice */
#define BM_SETDEFAULT 0x0126  /* mp1 TRUE gives a push button the default look (BS_DEFAULT) */

#define BN_CLICKED 1 /* check box or radio button clicked; push buttons send WM_COMMAND CMDSRC_PUSHBUTTON */

/* The id of the Cancel push button of dialogs, which Esc presses; DID_OK is the OK button. */
#define DID_OK 1
#define DID_CANCEL 2

/* ---- Statics ---------------------------------------------------------------------------------- */

/* Static kinds (the low four bits) and text placement. */
#define SS_TEXT 0x0001u
#define SS_GROUPBOX 0x0002u
#define SS_ICON 0x0003u          /* the text "#n" names pointer resource n of the application */
#define SS_BITMAP 0x0004u        /* the text "#n" names bitmap resource n of the application */
#define SS_FGNDRECT 0x0005u      /* a rectangle filled in the foreground colour */
#define SS_HALFTONERECT 0x0006u  /* ... in the colour between foreground and background */
#define SS_BKGNDRECT 0x0007u     /* ... in the background colour */
#define SS_FGNDFRAME 0x0008u     /* a one-pixel frame in the foreground colour */
#define SS_HALFTONEFRAME 0x0009u /* ... in the halftone colour */
#define SS_BKGNDFRAME 0x000Au    /* ... in the background colour */
#define SS_SYSICON 0x000Bu       /* the text "#n" names system pointer n */
#define SS_KIND_MASK 0x000Fu
#define DT_LEFT 0x0000u
#define DT_TOP 0x0000u
#define DT_CENTER 0x0100u
#define DT_RIGHT 0x0200u
#define DT_VCENTER 0x0400u
#define DT_BOTTOM 0x0800u
#define DT_HALFTONE 0x1000u  /* the text drawn in the disabled colour */
#define DT_MNEMONIC 0x2000u  /* "~" marks the mnemonic, which moves the focus to the next control */
#define DT_WORDBREAK 0x4000u /* lines break between words to the width; a word too long is cut */

/* A static draws in PP_FOREGROUNDCOLOR on PP_BACKGROUNDCOLOR (inherited from its parents), by default
 * the theme's text on the face of a dialog or on SYSCLR_WINDOW elsewhere. A group box draws its frame
 * and title on the background; the controls inside it are its siblings above it. An icon stands in the
 * middle, a bitmap at the top left corner, each in its own size. Statics take no input. */

/* ---- Entry fields ----------------------------------------------------------------------------- */

#define ES_LEFT 0x0000u
#define ES_CENTER 0x0001u
#define ES_RIGHT 0x0002u
#define ES_AUTOSCROLL 0x0004u
#define ES_MARGIN 0x0008u /* a border and some room inside the window around the text */
#define ES_READONLY 0x0040u
#define ES_UNREADABLE 0x0100u /* shows every character as "*" */

/* An entry field is one line of text: it scrolls horizontally to keep its cursor in sight (ES_AUTOSCROLL),
 * selects by mouse (a double click: a word) and by Shift with the cursor keys, cuts, copies and pastes
 * through the clipboard (Ctrl+X, Ctrl+C, Ctrl+V and Shift+Delete, Ctrl+Insert, Shift+Insert), and takes
 * at most its text limit of characters. Its text is its window text. */

/* Entry-field messages, 0x140 to 0x14C. Positions count characters from 0. */
#define EM_QUERYCHANGED 0x0140 /* answer TRUE when the text changed since the last query */
#define EM_QUERYSEL 0x0141     /* answer first (low) and last (high 16 bits) of the selection */
#define EM_SETSEL 0x0142       /* mp1 first (low) and last (high); last past the text: to its end */
#define EM_SETTEXTLIMIT 0x0143 /* mp1 the most characters the field takes (default 32) */
#define EM_CUT 0x0144          /* the selection to the clipboard, then removed */
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146 /* removes the selection; on a drop-down list's field, its text */
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

#define EN_SETFOCUS 1
#define EN_KILLFOCUS 2
#define EN_CHANGE 4      /* sent also when a message changes the text */
#define EN_SCROLL 8      /* the first character shown changed */
#define EN_OVERFLOW 0x20 /* a change was refused: the text would pass its limit */

/* ---- List boxes ------------------------------------------------------------------------------- */

#define LS_MULTIPLESEL 0x0001u
#define LS_OWNERDRAW 0x0002u
#define LS_NOADJUSTPOS 0x0004u
#define LS_HORZSCROLL 0x0008u
#define LS_EXTENDEDSEL 0x0010u

/* Item positions and answers. */
#define LIT_NONE (-1)  /* no item: what a query answers, and LM_SELECTITEM's "all items" */
#define LIT_FIRST (-1) /* a search from the start */
#define LIT_END (-1)   /* insertion at the end */
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)
#define LIT_MEMERROR (-2)
#define LIT_ERROR (-3)

/* List messages, 0x160 to 0x16E. Texts are NUL-terminated and copied. */
#define LM_QUERYITEMCOUNT 0x0160 /* answer the number of items */
#define LM_INSERTITEM 0x0161     /* mp1 position or LIT_; mp2 text; answer index, LIT_MEMERROR, LIT_ERROR */
#define LM_SETTOPINDEX 0x0162    /* mp1 the item to scroll to the top */
#define LM_DELETEITEM 0x0163     /* mp1 index; answer the items left, LIT_ERROR for a bad index */
#define LM_SELECTITEM 0x0164     /* mp1 index (LIT_NONE: all), mp2 TRUE to select; answer TRUE */
#define LM_QUERYSELECTION 0x0165 /* mp1 search after this index (LIT_FIRST); answer index or LIT_NONE */
#define LM_SETITEMTEXT 0x0166    /* mp1 index, mp2 text */
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT                                                   \
  0x0168 /* mp1 index (low) and buffer size (high), mp2 buffer; answer the \
            characters copied (cut to size - 1), 0 past the end */
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B
#define LM_SETITEMHEIGHT 0x016C
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E /* answer TRUE */

/* An index in mp1 is a LONG; the LIT_ values may also come as SHORTs in the low 16 bits alone.
 * LM_QUERYITEMTEXT and LM_SEARCHSTRING pack two SHORTs, so they reach the first 32767 items. */

/* LM_SEARCHSTRING: mp1 LSS_ flags (low) and the index to search after (high, LIT_FIRST: from the
 * top), going round; mp2 the text; answer the index or LIT_NONE. Without LSS_SUBSTRING or LSS_PREFIX
 * the whole text must match. */
#define LSS_CASESENSITIVE 0x0001u
#define LSS_PREFIX 0x0002u
#define LSS_SUBSTRING 0x0004u

#define LN_SELECT 1 /* the selection changed (not when a message changed it) */
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5 /* double click or Enter; Enter then goes on to the owner (a dialog's default button) */

/* A list box draws its own vertical scroll bar at its right and scrolls by the wheel. Typing letters
 * in quick succession selects the next item that starts with them. While WinEnableWindowUpdate(FALSE)
 * holds it, it does not paint; WinShowWindow(TRUE) or WinEnableWindowUpdate(TRUE) paints what changed. */

/* ---- Combo boxes ------------------------------------------------------------------------------ */

#define CBS_SIMPLE 0x0001u
#define CBS_DROPDOWN 0x0002u     /* entry field and drop-down list */
#define CBS_DROPDOWNLIST 0x0004u /* read-only field and drop-down list */
#define CBS_KIND_MASK 0x0007u

/* Child ids inside a combo box: its entry field, and its list (a child of the desktop, owned by the
 * combo box, while it is dropped down). The list keeps its items in a child of id CBID_LISTITEMS. */
#define CBID_LIST 666
#define CBID_EDIT 667
#define CBID_LISTITEMS 0xC001

/* A combo box takes the EM_ and LM_ messages as well (for its field and its list). */
#define CBM_SHOWLIST 0x0170 /* mp1 TRUE drops the list down */
#define CBM_HILITE 0x0171
#define CBM_ISLISTSHOWING 0x0172

/* A combo box is as high as its field: the height it is made or sized with beyond that is the height
 * its list may take when it drops down (below the field, or above it where the screen ends). The list
 * drops down on a click (on the button, or anywhere on a CBS_DROPDOWNLIST), Alt+Down or F4; the arrows
 * and, for CBS_DROPDOWNLIST, typed letters choose without it; Enter or a click in the list chooses and
 * closes it (CBN_ENTER), Esc or a click elsewhere closes it unchanged. */
#define CBN_EFCHANGE 1 /* the field's text changed, also by a message or a choice in the list */
#define CBN_EFSCROLL 2
#define CBN_MEMERROR 3
#define CBN_LBSELECT 4
#define CBN_ENTER 5 /* an item was chosen (double click or Enter in the list) */
#define CBN_SHOWLIST 6

/* ---- Scroll bars ------------------------------------------------------------------------------ */

#define SBS_HORZ 0x0000u
#define SBS_VERT 0x0001u

/* A scroll bar tells its owner with WM_VSCROLL (vertical) or WM_HSCROLL (mp1: its id) what the user
 * asks: the arrows and the shaft repeat while held, dragging the slider gives SB_SLIDERTRACK and, when
 * let go, SB_SLIDERPOSITION; SB_ENDSCROLL ends each action. The arrow keys, Page Up and Page Down
 * act on a scroll bar with the focus, and the wheel on the one under the pointer. The slider shows the
 * proportion of SBM_SETTHUMBSIZE; with an empty range the bar shows no slider. */

/* Codes in the high 16 bits of WM_HSCROLL and WM_VSCROLL's mp2; the low 16 bits carry the slider
 * position for SB_SLIDERTRACK and SB_SLIDERPOSITION. A scroll bar moves its slider only on
 * SBM_SETPOS and SBM_SETSCROLLBAR. */
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7
#define SB_LINELEFT SB_LINEUP
#define SB_LINERIGHT SB_LINEDOWN
#define SB_PAGELEFT SB_PAGEUP
#define SB_PAGERIGHT SB_PAGEDOWN

/* Scroll-bar messages. Positions are SHORTs. */
#define SBM_SETSCROLLBAR 0x01A0 /* mp1 position, mp2 first (low) and last (high); answer TRUE */
#define SBM_SETPOS 0x01A1       /* mp1 position, clamped into the range; answer TRUE */
#define SBM_QUERYPOS 0x01A2     /* answer the position */
#define SBM_QUERYRANGE 0x01A3   /* answer first (low) and last (high) */
#define SBM_SETTHUMBSIZE 0x01A6 /* mp1 visible (low) out of total (high); answer TRUE */

/* ---- Multi-line edit -------------------------------------------------------------------------- */

#define MLS_WORDWRAP 0x0001u
#define MLS_BORDER 0x0002u
#define MLS_VSCROLL 0x0004u
#define MLS_READONLY 0x0008u

/* An insertion point: a character offset into the text. */
typedef LONG IPT;

#define MLM_SETIMPORTEXPORT 0x01B0 /* mp1 the buffer, mp2 its size in bytes; answer TRUE */
#define MLM_IMPORT                                                                                        \
  0x01B1                          /* mp1 IPT* where to insert (moved past it), mp2 ULONG* byte count from \
                                     the buffer (LF or CR LF end lines); answer the bytes taken */
#define MLM_QUERYLINECOUNT 0x01B2 /* answer the number of lines as wrapped to the window's width */
#define MLM_SETTEXTLIMIT 0x01B3

/* ---- Menus ------------------------------------------------------------------------------------ */

/* Item styles and attributes. */
#define MIS_TEXT 0x0001u
#define MIS_BITMAP 0x0002u
#define MIS_SEPARATOR 0x0004u
#define MIS_OWNERDRAW 0x0008u
#define MIS_SUBMENU 0x0010u
#define MIS_SYSCOMMAND 0x0040u      /* the item sends WM_SYSCOMMAND */
#define MIS_HELP 0x0080u            /* the item sends WM_HELP */
#define MIS_BUTTONSEPARATOR 0x0200u /* a bar item set apart at the right end */
#define MIS_BREAK 0x0400u           /* starts a new column (or row of the bar) */
#define MIS_BREAKSEPARATOR 0x0800u  /* ... with a separator line */
#define MIA_NODISMISS 0x0020u
#define MIA_FRAMED 0x1000u
#define MIA_CHECKED 0x2000u
#define MIA_DISABLED 0x4000u
#define MIA_HILITED 0x8000u

/* Positions and answers. */
#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_ERROR (-1)

/* Menu styles. */
#define MS_ACTIONBAR 0x0001u

/* An item as MM_INSERTITEM takes it and MM_QUERYITEM gives it. */
typedef struct {
  SHORT iPosition; /* MIT_END: at the end */
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu; /* a WC_MENU window with MIS_SUBMENU; the menu owns and destroys it */
  uintptr_t hItem;  /* the bitmap of MIS_BITMAP, or the owner's value of MIS_OWNERDRAW */
} MENUITEM;

/* Menu messages. Item ids are USHORTs; "with submenus" looks into the submenus too. */
#define MM_INSERTITEM                                                                            \
  0x0180                     /* mp1 MENUITEM*, mp2 text ("~" marks the mnemonic, "\t" starts the \
                                 accelerator column); answer the position, or MIT_ERROR */
#define MM_DELETEITEM 0x0181 /* mp1 id (low) and TRUE with submenus (high); answer the items left */
#define MM_QUERYITEM 0x0182  /* mp1 id (low), with submenus (high); mp2 MENUITEM*; answer TRUE */
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184 /* answer the number of items */
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B /* mp1 id (low) and buffer size (high), mp2 buffer; answer the length */
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E /* mp1 id, mp2 text; answer TRUE */
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190 /* mp1 position; answer the id, or MIT_ERROR */
#define MM_QUERYITEMATTR 0x0191      /* mp1 id (low), with submenus (high); mp2 mask; answer attributes */
#define MM_SETITEMATTR                                                   \
  0x0192 /* mp1 id (low), with submenus (high); mp2 mask (low) and value \
            (high); answer TRUE */

/* Menu templates, the binary form of menu resources (RT_MENU) and of WinCreateMenu's argument; all
 * fields little-endian and 2-aligned:
 *
 *   template: ULONG cb (the whole template's bytes), USHORT version (0), USHORT codepage (0: 850),
 *             USHORT form (1), USHORT cItems, then cItems items;
 *   item:     USHORT afStyle, USHORT afAttribute, USHORT id, then for MIS_TEXT and a style of 0 the
 *             text, NUL-terminated and padded with a NUL to an even length, and for MIS_SUBMENU a
 *             nested template.
 *
 * The smallest bar, 20 bytes, holds one empty item: 14 00 00 00 00 00 00 00 01 00 01 00 00 00 01 00
 * 20 00 00 00. */
#define PM_MENU_TEMPLATE_VERSION 0
#define PM_MENU_TEMPLATE_FORM 1

/* Makes a menu bar (a WC_MENU window of style MS_ACTIONBAR) owned by and inside the frame, from a
 * menu template; the frame lays it out as FID_MENU. 0 for a template that does not read. */
PM_API HWND WinCreateMenu(HWND frame, const void* menuTemplate);
/* Makes a menu from menu resource id of module (0: the application's) as a child of frame (which may
 * be HWND_OBJECT: a menu that is only read). 0 when there is no such resource. */
PM_API HWND WinLoadMenu(HWND frame, HMODULE module, ULONG id);

PM_EXTERN_C_END

#endif
