// Boxes asked for on other threads. Only the GUI thread shows boxes and ends the application: a thread
// that reports hands its box to the GUI thread through the utility window's queue and waits until the
// GUI thread has answered it. A GUI thread that waits for a thread to end serves these requests
// meanwhile, or the two would wait for each other.
#include <atomic>
#include <semaphore>

#include "pm/sync.h"
#include "window/attributes/attributes.h"
#include "window/dialogs/standard_dialogs.h"
#include "window/translation/translation.h"
#include "zem/app.h"

namespace {

struct GuiRequest {
  void (*job)(void*);
  void* context;
  std::binary_semaphore done{0};
};

HWND utility_hwnd() { return static_cast<HWND>(zempi_get_utility_hwnd()); }

TID current_thread() {
  TIB* thread = nullptr;
  DosGetInfoBlocks(&thread, nullptr);
  return thread ? thread->tid : 0;
}

// Watches a thread for pm_wait_for_thread: when it has ended, a wake-up reaches the GUI thread.
struct ThreadWatch {
  TID thread;
  HWND utility;
  std::atomic<bool> ended{false};
};

void watch_thread(void* argument) {
  auto* watch = static_cast<ThreadWatch*>(argument);
  DosWaitThread(&watch->thread, DCWW_WAIT);
  watch->ended = true;
  WinPostMsg(watch->utility, WM_QGUI_REQUEST, nullptr, nullptr);
}

// Serves every request that waits, and nothing else.
void serve_waiting(HAB hab, HWND utility) {
  QMSG message{};
  while (WinPeekMsg(hab, &message, utility, WM_QGUI_REQUEST, WM_QGUI_REQUEST, PM_REMOVE)) {
    WinDispatchMsg(hab, &message);
  }
}

}  // namespace

BOOLEAN pm_on_gui_thread() {
  TID gui = 0;
  const HWND utility = utility_hwnd();
  if (!utility || !WinQueryWindowProcess(utility, nullptr, &gui)) return TRUE;
  return gui == current_thread() ? TRUE : FALSE;
}

void pm_run_on_gui_thread(void (*job)(void* context), void* context) {
  if (pm_on_gui_thread()) {
    job(context);
    return;
  }
  GuiRequest request{job, context};
  if (!WinPostMsg(utility_hwnd(), WM_QGUI_REQUEST, &request, nullptr)) return;
  request.done.acquire();
}

void pm_serve_gui_request(MPARAM mp1) {
  auto* request = static_cast<GuiRequest*>(mp1);
  if (!request) return;
  request->job(request->context);
  request->done.release();
}

void pm_wait_for_thread(TID thread) {
  if (!pm_on_gui_thread() || !utility_hwnd()) {
    DosWaitThread(&thread, DCWW_WAIT);
    return;
  }
  const HAB hab = pm_anchor_block();
  ThreadWatch watch{thread, utility_hwnd()};
  TID watcher = 0;
  if (DosCreateThread(&watcher, watch_thread, &watch, 0, 0) != NO_ERROR) {
    DosWaitThread(&thread, DCWW_WAIT);  // nobody would wake this thread: wait without serving
    return;
  }
  while (!watch.ended) {
    serve_waiting(hab, watch.utility);
    if (!watch.ended) WinWaitMsg(hab, WM_QGUI_REQUEST, WM_QGUI_REQUEST);
  }
  DosWaitThread(&watcher, DCWW_WAIT);
  serve_waiting(hab, watch.utility);  // the wake-up
}
