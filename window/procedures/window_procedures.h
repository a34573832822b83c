// The window classes and procedures of the library's PM windows, and what they share: the focus
// change, the client height that flips y, and walks of the owner chain.
#pragma once

#include "pm/base.h"
#include "pm/win.h"
#include "zem/base.h"
#include "zem/rect.h"

// TRUE when hwnd is a PM window of the calling process, also while PM destroys it.
BOOLEAN pm_hwnd_is_own(HWND hwnd);

// Registers the library's classes, prefixed with the application name; the first failure is fatal.
void pm_register_classes(const char* app_name);

// The class of a record kind: writes app_name + suffix into buffer (size bytes, cut to fit) and the
// procedure into *proc, each when given. Gives the length of the whole name, so that a caller can make
// room for a name of any length; -1 for a kind without a class, which is fatal (nothing is written).
int32_t pm_class_lookup(uint16_t kind, char* buffer, int32_t size, const char* app_name, PFNWP* proc);

// The application's native message hook (attribute 703), TRUE when there is none.
BOOLEAN pm_native_msg_hook(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2, int32_t dialog_id);

// The caret and menu bookkeeping of a focus change; TRUE when an E_FOCUS is due.
BOOLEAN pm_focus_change(BOOLEAN gaining, HWND window, HWND other);
// Delivers E_FOCUS to the window or dialog that holds window; the delivery's result.
int32_t pm_focus_event(BOOLEAN gaining, HWND window, HWND other);

// The client height that flips y; cached for windows until the next WM_SIZE resets it.
int32_t pm_win_height(WINDOW record);
void pm_win_reset_height(WINDOW record);

uint32_t pm_process_id();
uint32_t pm_thread_id();

// Walking up from b (b included) by owner, else parent: TRUE when a is met before the desktop.
BOOLEAN pm_hwnd_is_ancestor(HWND a, HWND b);
// The last window of that walk from w before the utility window.
HWND pm_hwnd_below_utility(HWND w);
// The record that should become active when the active window goes, or NULL.
WINDOW pm_select_active_target();

void pm_obj_center_on_screen(WINDOW record);
void pm_hwnd_center_on_desktop(HWND w);
ZEM_RECT* pm_rect_inflate(ZEM_RECT* rect, int16_t dh, int16_t dv);

// The class procedures, the utility window's procedure and the two frame subclass procedures.
MRESULT doc_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT detdoc_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT child_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT task_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT drawtask_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT utility_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT pm_frame_top_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT pm_frame_doc_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);

// The procedures of dialogs and controls, defined with them.
MRESULT dialog_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT control_window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);

// The frame class's own procedure, as every subclassing of a frame returns it: stored once a frame is
// subclassed, called by the subclass procedures for what they leave to the frame.
void pm_frame_proc_store(PFNWP proc);
MRESULT pm_frame_proc_call(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
