/* Calls for tests and scripts on the memory display (ZEM_DISPLAY=memory): injected input, a clock that
 * moves only when told, a call-back when the program goes idle, and the pixels as shown. On the memory
 * display the screen is 1280 by 1024 at 96 dots per inch. Injected input is queued as real input is: it
 * reaches the windows when their thread next takes its messages. On any other display every call
 * fails (FALSE, 0). Coordinates are those of hwnd (HWND_DESKTOP: of the screen), y upward. */
#ifndef PM_TESTING_H
#define PM_TESTING_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* TRUE when the memory display is running. */
PM_API BOOL pm_test_is_memory_display(void);

/* Called on the GUI thread whenever it would wait for input: in WinWaitMsg and in the loops of modal
 * dialogs and message boxes, so that a script can answer them (with the calls below, then return).
 * NULL removes it. */
typedef void (*PM_IDLE_CALLBACK)(void* data);
PM_API BOOL pm_test_set_idle(PM_IDLE_CALLBACK callback, void* data);

/* The dialog or message box whose modal loop (WinProcessDlg, WinMessageBox) the calling thread runs
 * innermost, 0 when it runs none: what an idle call-back has to answer. */
PM_API HWND pm_test_modal_dialog(void);

/* Presses and releases mouse button (1 to 3) at x, y, clicks times in a row (2: a double click). */
PM_API BOOL pm_test_click(HWND hwnd, LONG x, LONG y, ULONG button, ULONG clicks);
/* Presses button at x1, y1, moves to x2, y2 in steps, and releases it there. */
PM_API BOOL pm_test_drag(HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2, ULONG button);
/* Types UTF-8 text into the window with the focus, one key press and release for each character
 * ("\n" is Enter, "\t" Tab, "\b" Backspace, "\x1b" Esc). */
PM_API BOOL pm_test_type(PCSZ text);
/* Presses and releases a virtual key (VK_, pm/win.h), or the key of a letter 'A' to 'Z', with the
 * modifiers of KC_SHIFT, KC_CTRL, KC_ALT. */
PM_API BOOL pm_test_key(ULONG vk, ULONG modifiers);

/* Asks a top-level frame to close, as the desktop's close button does (WM_CLOSE reaches it). */
PM_API BOOL pm_test_close(HWND frame);

/* Moves the clock on by ms milliseconds; timers that fall due are posted as WM_TIMER. */
PM_API BOOL pm_test_advance_clock(ULONG ms);

/* The colour (0xRRGGBB) of a pixel as shown on the screen, windows above hwnd included. */
PM_API BOOL pm_test_read_pixel(HWND hwnd, LONG x, LONG y, ULONG* rgb);
/* Saves what the screen shows of hwnd (HWND_DESKTOP: all of it) as a PNG file. */
PM_API BOOL pm_test_save_png(HWND hwnd, PCSZ path);
/* The number of alarms (WinAlarm) sounded so far. */
PM_API ULONG pm_test_alarm_count(void);

PM_EXTERN_C_END

#endif
