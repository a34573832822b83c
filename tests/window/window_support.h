// What the tests of the window system share: records made by hand and registered like the library's
// own, and the controls of the stand-ins for parts still being written.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "pm/win.h"
#include "window/attributes/attributes.h"
#include "window/events/delivery.h"
#include "window/records/window_record.h"
#include "zem/app.h"
#include "zem/mem.h"
#include "zem/vobj.h"

// Control of the stand-in for the focus object.
void interim_set_focus_vobj(WINDOW object);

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

// A real PM window on the memory display for a record, as its creator makes one: the calling thread
// joins PM once, and the window is cx by cy pixels at the bottom left of the screen.
inline HWND make_pm_window(WINDOW record, LONG cx = 200, LONG cy = 100) {
  thread_local const HAB hab = WinInitialize(0);
  thread_local const HMQ queue = WinCreateMsgQueue(hab, 0);
  thread_local const bool registered =
      WinRegisterClass(hab, "ZemTestClient", WinDefWindowProc, 0, sizeof(void*));
  (void)queue;
  (void)registered;
  const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "ZemTestClient", "", WS_VISIBLE, 0, 0, cx, cy, 0, HWND_TOP,
                                    0, nullptr, nullptr);
  WinSetWindowPtr(hwnd, 0, record);
  record->client = hwnd;
  return hwnd;
}

// Unregisters and frees a record, as the destruction of its object does.
inline void free_record(WINDOW record) {
  pm_obj_unregister(record);
  zemv_mem_free(record);
}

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
