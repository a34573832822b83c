// What the tests of the window system share: records made by hand and registered like the library's
// own, and the controls of the stand-ins for parts still being written.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "pm/controls.h"
#include "pm/frame.h"
#include "pm/win.h"
#include "window/attributes/attributes.h"
#include "window/events/delivery.h"
#include "window/help/help.h"
#include "window/menus/menus.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/mem.h"
#include "zem/vobj.h"

// Controls of the stand-ins.
int interim_about_boxes();

namespace zem::test {

// The size of the record that the kind needs.
inline size_t record_size(WIN_KIND kind) {
  if (kind & WK_MASK_WINDOW) return sizeof(WindowRecord);
  if (kind == WK_PRINT) return sizeof(PrintWindowRecord);
  if (kind == WK_PIXMAP) return sizeof(DrawingRecord);
  if (kind == WK_DIALOG) return sizeof(DialogRecord);
  if (kind & (WK_CONTROL | WK_FRAMESBAR)) return sizeof(ControlRecord);
  return sizeof(zem_window);
}

// Makes and registers a record as its creator would; its top window follows the rule of the kinds.
inline WINDOW make_record(WIN_KIND kind, WIN_TYPE type, WINDOW parent = nullptr,
                          EVENT_HANDLER handler = nullptr, uint32_t mask = EVENT_MASK_ALL) {
  auto* record = static_cast<WINDOW>(zemv_mem_zalloc(static_cast<int32_t>(record_size(kind))));
  record->kind = kind;
  record->type = type;
  record->parent = parent;
  record->handler = handler;
  record->event_mask = mask;
  record->top = (kind & WK_MASK_OWN_TOP) ? record : parent ? parent->top : nullptr;
  pm_obj_register(record);
  return record;
}

// A message that a window of the recording class received.
struct PmMessage {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
};

// What windows of the recording class received, oldest first; tests clear it as they go.
inline std::vector<PmMessage>& pm_messages() {
  static std::vector<PmMessage> seen;
  return seen;
}

// The messages of one kind in pm_messages.
inline std::vector<PmMessage> pm_messages_of(ULONG msg) {
  std::vector<PmMessage> out;
  for (const PmMessage& m : pm_messages()) {
    if (m.msg == msg) out.push_back(m);
  }
  return out;
}

// Called with each message that a window of the recording class receives, as it arrives (NULL: none).
using MessageWatch = void (*)(HWND hwnd, ULONG msg);
inline MessageWatch& message_watch() {
  static MessageWatch watch = nullptr;
  return watch;
}

// Records every message; WM_HELP and WM_COMMAND go where the window system's translator sends them,
// and a WM_CHAR counts as taken.
inline MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm_messages().push_back({hwnd, msg, mp1, mp2});
  if (MessageWatch watch = message_watch()) watch(hwnd, msg);
  if (msg == WM_HELP) return pm_help_message(hwnd, msg, mp1, mp2);
  if (msg == WM_COMMAND) {
    if (SHORT1FROMMP(mp2) == CMDSRC_MENU || SHORT1FROMMP(mp2) == CMDSRC_ACCELERATOR) {
      pm_menu_dispatch_command(hwnd, SHORT1FROMMP(mp1), WinGetKeyState(HWND_DESKTOP, VK_SHIFT) < 0,
                               WinGetKeyState(HWND_DESKTOP, VK_CTRL) < 0);
    }
    return nullptr;
  }
  if (msg == WM_CHAR) return reinterpret_cast<MRESULT>(1);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The calling thread's anchor block; the thread joins PM once and registers the test classes:
// "ZemTestClient" passes everything to WinDefWindowProc, "ZemTestRecorder" runs recording_proc.
inline HAB pm_join() {
  thread_local const HAB hab = [] {
    const HAB made = WinInitialize(0);
    WinCreateMsgQueue(made, 0);
    WinRegisterClass(made, "ZemTestClient", WinDefWindowProc, 0, sizeof(void*));
    WinRegisterClass(made, "ZemTestRecorder", recording_proc, 0, sizeof(void*));
    return made;
  }();
  return hab;
}

// Dispatches every message waiting for the calling thread.
inline void pump() {
  QMSG message{};
  while (WinPeekMsg(pm_join(), &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(pm_join(), &message);
}

// A real PM window on the memory display for a record, as its creator makes one: cx by cy pixels at
// the bottom left of the screen, or inside parent; of the recording class when asked.
inline HWND make_pm_window(WINDOW record, LONG cx = 200, LONG cy = 100, HWND parent = HWND_DESKTOP,
                           bool recording = false) {
  pm_join();
  const HWND hwnd =
      WinCreateWindow(parent, recording ? "ZemTestRecorder" : "ZemTestClient", "", WS_VISIBLE, 0, 0, cx, cy,
                      parent == HWND_DESKTOP ? 0 : parent, HWND_TOP, 0, nullptr, nullptr);
  WinSetWindowPtr(hwnd, 0, record);
  record->client = hwnd;
  return hwnd;
}

// A frame with the FCF_ controls of flags (and the FS_ style) around a recording client for a window
// record, placed at x, y (PM screen coordinates) with the frame cx by cy.
inline HWND make_frame(WINDOW record, ULONG flags, LONG x, LONG y, LONG cx, LONG cy, ULONG style = 0) {
  pm_join();
  HWND client = 0;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE | style, flags, "ZemTestRecorder", "", 0, 0, 0, &client);
  WinSetWindowPos(frame, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
  WinSetWindowPtr(frame, 0, record);
  WinSetWindowPtr(client, 0, record);
  record->client = client;
  if (record->kind & WK_MASK_WINDOW) static_cast<WindowRecord*>(record)->frame = frame;
  return frame;
}

// Gives the keyboard focus to the record's PM window (one is made when it has none); NULL takes it
// from every window.
inline void focus_on(WINDOW record) {
  if (record && !record->client) make_pm_window(record);
  WinSetFocus(HWND_DESKTOP, record ? record->client : 0);
}

// Unregisters and frees a record, as the destruction of its object does; its PM windows go first.
inline void free_record(WINDOW record) {
  if (record->kind & WK_MASK_WINDOW) {
    const HWND frame = static_cast<WindowRecord*>(record)->frame;
    if (frame && WinIsWindow(0, frame)) WinDestroyWindow(frame);
  }
  if (record->client && WinIsWindow(0, record->client)) WinDestroyWindow(record->client);
  pm_obj_unregister(record);
  zemv_mem_free(record);
}

// A kernel attribute set for the length of a scope, as start-up would set it.
class ScopedAttr {
 public:
  ScopedAttr(int32_t id, intptr_t value) : id_(id), old_(zemk_vobj_get_attr(nullptr, id)) {
    pm_attr_init(nullptr, id, value);
  }
  template <class T>
  ScopedAttr(int32_t id, T* value) : ScopedAttr(id, reinterpret_cast<intptr_t>(value)) {}
  ScopedAttr(const ScopedAttr&) = delete;
  ScopedAttr& operator=(const ScopedAttr&) = delete;
  ~ScopedAttr() { pm_attr_init(nullptr, id_, old_); }

 private:
  int32_t id_;
  intptr_t old_;
};

// Records that go with the test, newest first; those freed meanwhile must be forgotten first.
class Records {
 public:
  WINDOW make(WIN_KIND kind, WIN_TYPE type, WINDOW parent = nullptr, EVENT_HANDLER handler = nullptr,
              uint32_t mask = EVENT_MASK_ALL) {
    made_.push_back(make_record(kind, type, parent, handler, mask));
    return made_.back();
  }
  void forget(WINDOW record) { std::erase(made_, record); }
  void free(WINDOW record) {
    forget(record);
    free_record(record);
  }
  ~Records() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) free_record(*it);
  }

 private:
  std::vector<WINDOW> made_;
};

}  // namespace zem::test
