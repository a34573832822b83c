// Translation of PM messages into events, and its pre-handlers.
#pragma once

#include "pm/win.h"
#include "zem/base.h"

// The library's own PM messages. Each of the first six stands for a message that arrived while its
// window could not take events yet, and is posted to the same window with the same parameters.
constexpr ULONG WM_QCREATE = WM_USER + 1001;
constexpr ULONG WM_QSIZE = WM_USER + 1002;
constexpr ULONG WM_QSETFOCUS = WM_USER + 1003;
constexpr ULONG WM_QACTIVATE = WM_USER + 1004;
constexpr ULONG WM_QCOMMAND = WM_USER + 1005;
constexpr ULONG WM_QCONTROL = WM_USER + 1006;
constexpr ULONG WM_BUSY_END = WM_USER + 1040;  // the busy pointer's time is over
// Another thread's box for the GUI thread to show (mp1 the request; none: a wake-up), posted to the
// utility window.
constexpr ULONG WM_QGUI_REQUEST = WM_USER + 1041;

// Timer ids on the library's windows: the pointer trap, and the window's own timer.
constexpr ULONG TRAP_TIMER_ID = 1;
constexpr ULONG WINDOW_TIMER_ID = 2;

// A translator: TRUE when the message is handled and the window procedure returns *result (0 unless a
// step set it); FALSE when the procedure passes the message on to WinDefWindowProc.
using PmTranslator = BOOLEAN (*)(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);

BOOLEAN pm_translate_message(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);

// Pre-handlers: each handles its own case and otherwise calls pm_translate_message.
BOOLEAN pm_msg_command(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_scroll(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_timer(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_mouse_pointer(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_mouse(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_task_create(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_task_destroy(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);
BOOLEAN pm_msg_task_size(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, MRESULT* result);

// The translation state: the record being created, and the control whose changes are the library's
// own (a control, kQuietAll for every control, or NULL for none).
inline const WINDOW kQuietAll = reinterpret_cast<WINDOW>(-1);
void pm_set_creating_obj(WINDOW record);
void pm_set_quiet_ctl(WINDOW record);
WINDOW pm_quiet_ctl();

// Marks a control (or kQuietAll) quiet for the length of a scope: the mark ends on every way out.
class QuietMark {
 public:
  explicit QuietMark(WINDOW object) { pm_set_quiet_ctl(object); }
  QuietMark(const QuietMark&) = delete;
  QuietMark& operator=(const QuietMark&) = delete;
  ~QuietMark() { pm_set_quiet_ctl(nullptr); }
};

// TRUE when message, arriving for record now, waits until its creation is over.
BOOLEAN pm_obj_defer_message(WINDOW record, ULONG message);

// TRUE when w is one of frame's own controls (system menu to horizontal scroll bar).
BOOLEAN pm_is_frame_control(HWND w, HWND frame);
