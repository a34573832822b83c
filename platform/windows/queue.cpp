// Anchor blocks and message queues: sending, posting from any thread, taking messages in PM's order
// (posted and input first, then paints, then timers), waiting in the display, hooks and timers.
#include <condition_variable>
#include <cstdio>
#include <cstring>

#include "platform/display/memory/memory_display.h"
#include "platform/kernel/thread_identity.h"
#include "platform/windows/window_system.h"

namespace pm::win {

namespace {

// Counts the timers of one queue, not of the whole process. WinStartTimer checks it only when it
// adds an entry, so restarting a timer works even with the list full.
constexpr ULONG kTimerLimit = 1000;

// Lives as long as the process (see HandleTable).
HandleTable<Queue, HandleKind::kQueue>& queues() {
  static auto* table = new HandleTable<Queue, HandleKind::kQueue>;
  return *table;
}
Display* g_display = nullptr;
// The thread whose WinInitialize call started the display. A queue made on this thread gets
// display_thread set, and with it the display's events, its wait and its pointer position.
TID g_display_tid = 0;
// The first queue made, used when a thread with no queue posts to no window and by
// post_shutdown_quit. It goes back to null when that queue is destroyed, and the next queue
// created then takes the place.
std::atomic<Queue*> g_first_queue{nullptr};
thread_local Queue* t_queue = nullptr;
thread_local bool t_initialized = false;
// The last error of this thread, with the severity in the upper 16 bits and the number in the
// lower. WinGetErrorInfo clears it once it has been reported.
thread_local ERRORID t_error = 0;

// Wakes the waiting owner of a queue: the display's wait, or a condition of the queue's own.
std::mutex g_wait_lock;
// Shared by all queues that do not wait in the display, so wake() has to notify every waiter, and
// each one checks its own foreign_count to see whether the call was for it.
std::condition_variable g_wait_signal;

void wake(Queue* queue) {
  if (queue->display_thread && g_display) {
    g_display->wake();
  } else {
    // A poster raises foreign_count before it comes here. Taking the lock then means that a waiter
    // has either not yet tested the count or is already asleep, so the notification cannot fall
    // between its test and its sleep.
    std::lock_guard lock(g_wait_lock);
    g_wait_signal.notify_all();
  }
}

// Both ends count as inside. The pair 0, 0 means no filter at all, while a range with first above
// last, such as 5 to 3, lets nothing through.
bool in_range(ULONG msg, ULONG first, ULONG last) {
  return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// A filter takes messages for the window itself and for its descendants, found by climbing the
// parent chain from the message's window. Equal handles are accepted before any look-up, so that
// case does not depend on the window still being found.
bool matches(HWND message_hwnd, HWND filter) {
  if (!filter) return true;
  if (message_hwnd == filter) return true;
  Window* target = window_of(filter);
  for (Window* window = window_of(message_hwnd); window && target; window = window->parent) {
    if (window == target) return true;
  }
  return false;
}

// Moves what other threads have posted to the end of the owner's list, keeping their order. It
// must run on the owning thread, because messages itself is used without a lock. The count is read
// first so that a queue with nothing new costs no locking.
void drain_foreign(Queue* queue) {
  if (queue->foreign_count.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(queue->foreign_lock);
  // Other threads cannot read the display's clock: their messages are stamped as they arrive here.
  const ULONG now = message_time();
  for (size_t i = 0; i < queue->foreign.size(); ++i) {
    QMSG message = queue->foreign.at(i);
    message.time = now;
    queue->messages.push_back(message);
  }
  while (!queue->foreign.empty()) queue->foreign.erase(0);
  // Reset while foreign_lock is still held. Posters add to the count under the same lock, so no
  // increase can be wiped out here.
  queue->foreign_count.store(0, std::memory_order_release);
}

void pump_display(Queue* queue) {
  if (!queue->display_thread || !g_display) return;
  Event event;
  while (g_display->next_event(event)) handle_event(event);
}

// Only marks timers as waiting; timer_due turns the mark into a message. A timer that is already
// waiting is passed over, so ticks that are not collected in time merge into one.
void fire_timers(Queue* queue) {
  if (queue->timers.empty()) return;
  const uint32_t now = message_time();
  for (Timer& timer : queue->timers) {
    // The signed difference keeps the test right when the 32-bit clock wraps: with due at
    // 0xFFFFFFFB and now at 5 the difference is 10, so the timer fires, while due at 20 and now at
    // 5 gives -15 and it does not.
    if (!timer.waiting && static_cast<int32_t>(now - timer.due) >= 0) {
      timer.waiting = true;
      // Counted from now, not from the old due time, so a late timer does not fire in a burst.
      // With an interval of 100, a timer due at 1000 but noticed at 1250 is next due at 1350.
      timer.due = now + timer.interval;
    }
  }
}

// WM_TIMER messages are never stored in the queue's list. They are made up here from the waiting
// mark, which stays set on a mere peek, so the same tick can be seen again until it is removed.
bool timer_due(Queue* queue, QMSG& message, HWND filter, ULONG first, ULONG last, bool remove) {
  if (!in_range(WM_TIMER, first, last)) return false;
  for (Timer& timer : queue->timers) {
    if (!timer.waiting || !matches(timer.hwnd, filter)) continue;
    message = QMSG{timer.hwnd, WM_TIMER, MPFROMSHORT(timer.id), nullptr, message_time(), {}};
    if (remove) timer.waiting = false;
    return true;
  }
  return false;
}

// Milliseconds until the next timer falls due: -1 for none.
int timer_timeout(Queue* queue) {
  int timeout = -1;
  const uint32_t now = message_time();
  for (const Timer& timer : queue->timers) {
    // A tick that has fired but has not been collected leaves nothing to sleep for.
    if (timer.waiting) return 0;
    // A due time already past counts as 0, because a negative result would read as no timer. With
    // now at 1150, a timer due at 1200 gives 50 and one due at 1100 gives 0.
    const int left = std::max(0, static_cast<int>(static_cast<int32_t>(timer.due - now)));
    if (timeout < 0 || left < timeout) timeout = left;
  }
  return timeout;
}

// The one place where a queue is read, for peeking and waiting alike. New input and foreign
// messages are brought in first, then the list is searched from its oldest entry. Paints and
// timers are looked at only when no listed message passes the filter.
bool take(Queue* queue, QMSG& out, HWND filter, ULONG first, ULONG last, bool remove) {
  pump_display(queue);
  drain_foreign(queue);
  bool key_ahead = false;  // a key before this one may yet move the focus
  for (size_t i = 0; i < queue->messages.size(); ++i) {
    QMSG& message = queue->messages.at(i);
    if (message.hwnd == kFocusWindow) {
      // Only a call that could take the key decides where it goes.
      if (key_ahead || !in_range(WM_CHAR, first, last)) continue;
      // Keys are queued without a window and get one only when their turn comes, so that handling
      // an earlier message can still move the focus. The reference writes the choice into the
      // queue, so a peeked key keeps its window when it is taken later.
      message.hwnd = key_window(queue);
      if (!message.hwnd) {
        // With no window to go to, the key is dropped. Stepping i back makes the loop visit the
        // entry that moved into this place; at i equal to 0 the unsigned value wraps and ++i
        // brings it back to 0.
        queue->messages.erase(i--);
        continue;
      }
    }
    key_ahead = key_ahead || message.msg == WM_CHAR;
    if (!matches(message.hwnd, filter) || !in_range(message.msg, first, last)) continue;
    out = message;
    if (remove) queue->messages.erase(i);
    return true;
  }
  // paint_due is not told about remove: a paint is reported in the same way whether the caller
  // peeks or takes.
  if (in_range(WM_PAINT, first, last) && paint_due(queue, out, filter)) return true;
  fire_timers(queue);
  return timer_due(queue, out, filter, first, last, remove);
}

// Gives the calling thread's queue, and only if hab is that thread's own. Callers can therefore
// use the queue's unshared fields without locking.
Queue* require_queue(HAB hab) {
  Queue* queue = t_queue;
  if (!queue || hab != hab_of(queue->tid)) return nullptr;
  return queue;
}

}  // namespace

Queue* current_queue() { return t_queue; }
Queue* queue_of(HMQ hmq) { return hmq == HMQ_CURRENT ? t_queue : queues().find(hmq); }
// The anchor block is plain arithmetic on the thread number, so thread 5 has 0x10005. It can be
// checked by computing it again, and nothing has to be stored or released for it.
HAB hab_of(TID tid) { return 0x10000 + tid; }
Display* display() { return g_display; }
bool on_display_thread() { return g_display && pm::kernel::current_thread_id() == g_display_tid; }
ULONG message_time() { return g_display ? g_display->now_ms() : 0; }
void set_error(ERRORID id) { t_error = (SEVERITY_ERROR << 16) | id; }

// Takes two routes. The owner stamps the message and appends it directly; any other thread leaves
// it in the locked foreign list with time 0 and no pointer position, then wakes the owner.
void post_message(Queue* queue, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QMSG message = {hwnd, msg, mp1, mp2, 0, {}};
  if (queue == t_queue) {
    message.time = message_time();
    if (g_display && queue->display_thread) {
      const Point at = g_display->pointer_position();
      // The display counts y from the top and PM from the bottom. On a screen 600 high, row 0
      // becomes 599.
      message.ptl = POINTL{at.x, g_display->screen_size().height - 1 - at.y};
    }
    // Messages that other threads posted earlier must go in front of this one, so they are brought
    // over before it is appended.
    drain_foreign(queue);
    queue->messages.push_back(message);
    // A message that the memory display's idle call-back posts must end the wait that called it.
    if (pm::MemoryDisplay* memory = pm::memory_display();
        memory && queue->display_thread && memory->in_idle())
      memory->wake();
    return;
  }
  {
    std::lock_guard lock(queue->foreign_lock);
    queue->foreign.push_back(message);
    queue->foreign_count.fetch_add(1, std::memory_order_release);
  }
  // Called with foreign_lock released, so the woken owner can drain at once, and after the count
  // has risen, so its wait condition already holds.
  wake(queue);
}

// Draining first catches messages for the window that still sit in the foreign list. The walk runs
// backwards so that an erase does not shift entries not yet visited.
void purge_messages(Queue* queue, HWND hwnd) {
  drain_foreign(queue);
  for (size_t i = queue->messages.size(); i-- > 0;) {
    if (queue->messages.at(i).hwnd == hwnd) queue->messages.erase(i);
  }
}

// The waiting mark is part of the timer, so a tick that has fired but not been collected
// disappears too.
void stop_window_timers(Queue* queue, HWND hwnd) {
  std::erase_if(queue->timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

// Reading the error also clears it, so a second call returns null until another error is set. The
// block belongs to the caller, who gives it back through WinFreeErrorInfo. If it cannot be
// allocated, the error is kept.
PM_API ERRINFO* WinGetErrorInfo(HAB hab) {
  if (!t_initialized || hab != hab_of(pm::kernel::current_thread_id()) || !t_error) return nullptr;
  auto* info = static_cast<ERRINFO*>(calloc(1, sizeof(ERRINFO)));
  if (!info) return nullptr;
  info->cbFixedErrInfo = sizeof(ERRINFO);
  info->idError = t_error;
  snprintf(info->szMessage, sizeof info->szMessage, "window system error 0x%04X", ERRORIDERROR(t_error));
  t_error = 0;
  return info;
}

PM_API BOOL WinFreeErrorInfo(ERRINFO* info) {
  free(info);
  return TRUE;
}

PM_API HAB WinInitialize(ULONG options) {
  if (options != 0) return 0;
  {
    // Covers both the test and the start, so threads that initialise at the same time cannot start
    // two displays. Whichever gets here first becomes the display thread.
    std::lock_guard lock(g_tables_lock);
    if (!g_display) {
      g_display = &pm::display_start();
      g_display_tid = pm::kernel::current_thread_id();
    }
    make_root_windows();
  }
  t_initialized = true;
  return hab_of(pm::kernel::current_thread_id());
}

PM_API BOOL WinTerminate(HAB hab) {
  if (!t_initialized || hab != hab_of(pm::kernel::current_thread_id())) return FALSE;
  // The windows go while the thread's queue still exists. The display and its thread number are
  // left as they are, so a later WinInitialize does not start a second display.
  destroy_thread_windows(pm::kernel::current_thread_id());
  if (t_queue) WinDestroyMsgQueue(t_queue->handle);
  t_initialized = false;
  return TRUE;
}

// A thread has at most one queue; a further call returns 0 until the first has been destroyed.
PM_API HMQ WinCreateMsgQueue(HAB hab, LONG) {
  if (!t_initialized || hab != hab_of(pm::kernel::current_thread_id()) || t_queue) return 0;
  return guarded<HMQ>(0, [&]() -> HMQ {
    auto queue = std::make_unique<Queue>();
    queue->tid = pm::kernel::current_thread_id();
    queue->display_thread = queue->tid == g_display_tid;
    queue->accel = make_system_accel_table();
    Queue* made = queue.get();
    std::lock_guard lock(g_tables_lock);
    // The table takes the queue; when it is full the queue is gone.
    const HMQ handle = queues().add(std::move(queue));
    if (!handle) return HMQ{0};
    made->handle = handle;
    t_queue = made;
    Queue* none = nullptr;
    // Succeeds only while no first queue is recorded, so later queues leave the entry alone.
    g_first_queue.compare_exchange_strong(none, made);
    return made->handle;
  });
}

// Only the owning thread can destroy its queue, since the handle has to lead to t_queue.
PM_API BOOL WinDestroyMsgQueue(HMQ hmq) {
  Queue* queue = queues().find(hmq);
  if (!queue || queue != t_queue) return FALSE;
  // Declared outside the locked block, so the queue outlives its table entry: accel is still read
  // below, and the queue is freed only on return, with g_tables_lock released.
  std::unique_ptr<Queue> gone;
  // The tree belongs to the threads that made its windows: only a queue that has windows walks it.
  const bool had_windows = queue->windows > 0;
  {
    std::lock_guard lock(g_tables_lock);
    // Windows that outlive their queue can no longer be posted to.
    std::function<void(Window*)> detach = [&](Window* window) {
      if (window->queue == queue) window->queue = nullptr;
      for (Window* child : window->children) detach(child);
    };
    if (had_windows && desktop()) detach(desktop());
    if (had_windows && object_window()) detach(object_window());
    Queue* expected = queue;
    // Clears the entry only if it names this queue. Other queues that still exist are not
    // promoted.
    g_first_queue.compare_exchange_strong(expected, nullptr);
    gone = queues().take(hmq);
    t_queue = nullptr;
  }
  if (gone->accel && had_windows) {
    WinDestroyAccelTable(gone->accel);
  } else if (gone->accel) {
    drop_accel_table(gone->accel);
  }
  return TRUE;
}

PM_API BOOL WinCancelShutdown(HMQ hmq, BOOL never) {
  Queue* queue = queue_of(hmq);
  if (!queue) return FALSE;
  // The mark can be set but not taken back: a call with FALSE changes nothing. post_shutdown_quit
  // reads it.
  if (never) queue->never_shutdown = true;
  return TRUE;
}

PM_API BOOL WinPeekMsg(HAB hab, QMSG* qmsg, HWND hwnd, ULONG first, ULONG last, ULONG options) {
  Queue* queue = require_queue(hab);
  if (!queue || !qmsg) return FALSE;
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    const bool remove = options & PM_REMOVE;
    if (!take(queue, *qmsg, hwnd, first, last, remove)) {
      // Finding nothing means the program has caught up, so what it has drawn so far is brought to
      // the screen.
      present_damage();
      return FALSE;
    }
    if (remove) queue->taken_at = qmsg->ptl, queue->taken_time = qmsg->time;
    // Key and button state follows messages as they are removed, not as they are peeked, or a
    // message looked at twice would be noted twice. For a key, the state is noted before
    // translate_accel handles the message.
    if (remove && qmsg->msg == WM_CHAR) {
      note_key_state(*qmsg);
      translate_accel(*qmsg);
    } else if (remove && qmsg->msg >= WM_BUTTON1DOWN && qmsg->msg <= WM_BUTTON3DBLCLK) {
      note_key_state(*qmsg);
    }
    return TRUE;
  });
}

// Answers from the last message that WinPeekMsg removed. Peeking without PM_REMOVE does not change
// it.
PM_API BOOL WinQueryMsgPos(HAB hab, POINTL* ptl) {
  Queue* queue = require_queue(hab);
  if (!queue || !ptl) return FALSE;
  *ptl = queue->taken_at;
  return TRUE;
}

PM_API ULONG WinQueryMsgTime(HAB hab) {
  Queue* queue = require_queue(hab);
  return queue ? queue->taken_time : 0;
}

// Returns once a message in the range is there, and leaves it in the queue for WinPeekMsg to take.
// Each turn of the loop searches again after a sleep, so being woken for some other reason does no
// more than start another turn.
PM_API BOOL WinWaitMsg(HAB hab, ULONG first, ULONG last) {
  Queue* queue = require_queue(hab);
  if (!queue) return FALSE;
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    for (;;) {
      QMSG message;
      if (take(queue, message, 0, first, last, false)) return TRUE;
      present_damage();
      int timeout = timer_timeout(queue);
      const int blink = cursor_timeout(queue, message_time());
      // Sleeps until the earlier of the next timer and the next cursor blink, where -1 stands for
      // none. A timer in 300 ms and a blink in 120 give 120; no timer and a blink in 120 also give
      // 120; with neither there is no time limit.
      if (blink >= 0 && (timeout < 0 || blink < timeout)) timeout = blink;
      if (queue->display_thread && g_display) {
        pm::MemoryDisplay* memory = pm::memory_display();
        if (memory && !in_range(WM_CHAR, first, last)) {
          memory->wait_unscripted(timeout);
        } else {
          g_display->wait(timeout);
        }
        Event event;
        // On the memory display a sleep passes at once: its time-out moves the clock on.
        if (memory && timeout > 0 && !memory->next_event(event)) {
          memory->advance_clock(static_cast<uint32_t>(timeout));
        } else if (memory && timeout > 0) {
          // next_event has already handed this event over, so it must be handled here or it would
          // be lost. The clock stays where it is in this case.
          handle_event(event);
        }
        cursor_blink(queue, message_time());
      } else {
        std::unique_lock lock(g_wait_lock);
        // Tested under g_wait_lock before sleeping, so a message posted after take() looked is
        // still noticed. It also sends a thread back to sleep when the shared signal was meant for
        // another queue.
        auto ready = [&] { return queue->foreign_count.load() > 0; };
        if (timeout < 0) {
          g_wait_signal.wait(lock, ready);
        } else {
          g_wait_signal.wait_for(lock, std::chrono::milliseconds(timeout), ready);
        }
      }
    }
  });
}

PM_API MRESULT WinDispatchMsg(HAB, const QMSG* qmsg) {
  if (!qmsg) return nullptr;
  Window* window = window_of(qmsg->hwnd);
  // A window's procedure runs only on the thread that made the window. Messages with no window,
  // such as ticks of timers started without one, are for the caller's own loop and do nothing
  // here.
  if (!window || !qmsg->hwnd || window->destroying || window->tid != pm::kernel::current_thread_id()) {
    return nullptr;
  }
  return guarded<MRESULT>(nullptr, [&] { return window->proc(qmsg->hwnd, qmsg->msg, qmsg->mp1, qmsg->mp2); });
}

PM_API MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* window = window_of(hwnd);
  if (!window || window->tid != pm::kernel::current_thread_id()) return nullptr;
  // Kept apart from the window because a hook may destroy it. This is the window's own handle,
  // which both the hooks and the procedure receive.
  const HWND real = window->handle;
  return guarded<MRESULT>(nullptr, [&]() -> MRESULT {
    if (Queue* queue = window->queue; queue && !queue->hooks.empty()) {
      SMHSTRUCT seen = {mp2, mp1, msg, real};
      ++queue->hook_depth;
      // The newest hook runs first. One that is added meanwhile goes to the end of the list,
      // behind the index, and is first called for the next message.
      for (size_t i = queue->hooks.size(); i-- > 0;) {
        if (queue->hooks[i].kind == HK_SENDMSG && queue->hooks[i].hook) {
          reinterpret_cast<PFN_SENDMSG_HOOK>(queue->hooks[i].hook)(hab_of(queue->tid), &seen, FALSE);
        }
        if (i > queue->hooks.size()) i = queue->hooks.size();
      }
      // Only the outermost send removes released hooks. A hook that itself sends a message raises
      // the depth to 2, and erasing on the way back to 1 would shift entries the outer loop has
      // yet to visit.
      if (--queue->hook_depth == 0) std::erase_if(queue->hooks, [](const Hook& h) { return !h.hook; });
      // The handle is looked up again because a hook may have destroyed the window, and the old
      // pointer may only be used if it still belongs to that handle.
      if (window_of(real) != window) return nullptr;
    }
    // Uses the original arguments, so whatever a hook writes into its structure does not reach the
    // procedure.
    return window->proc(real, msg, mp1, mp2);
  });
}

PM_API BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    // Held from the look-up until the message is posted. WinDestroyMsgQueue detaches windows and
    // takes the queue out of its table under the same lock, so the queue cannot vanish in between.
    std::lock_guard lock(g_tables_lock);
    Queue* queue;
    HWND target = 0;
    if (!hwnd) {
      queue = t_queue ? t_queue : g_first_queue.load();
    } else {
      Window* window = window_of(hwnd);
      if (!window || window->destroying) return FALSE;
      queue = window->queue;
      target = window->handle;
    }
    // Reached with null when a window has outlived its queue, or when no window is given and there
    // is no queue to fall back on.
    if (!queue) return FALSE;
    post_message(queue, target, msg, mp1, mp2);
    return TRUE;
  });
}

PM_API ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG timeout) {
  Queue* queue = require_queue(hab);
  if (!queue || timeout > 65535) return 0;
  if (hwnd) {
    Window* window = window_of(hwnd);
    if (!window || window->queue != queue) return 0;
    hwnd = window->handle;
  } else {
    // A timer without a window ignores the caller's number and gets a fresh one, which the caller
    // needs for WinStopTimer.
    id = queue->next_timer_id++;
  }
  return guarded<ULONG>(0, [&]() -> ULONG {
    for (Timer& timer : queue->timers) {
      if (timer.hwnd == hwnd && timer.id == id) {
        // Starting a timer again under the same window and number changes its interval and begins
        // a new period. A tick already marked as waiting is still delivered.
        timer.interval = timeout;
        timer.due = message_time() + timeout;
        return id;
      }
    }
    if (queue->timers.size() >= kTimerLimit) return 0;
    queue->timers.push_back(Timer{hwnd, id, timeout, message_time() + timeout, false});
    return id;
  });
}

PM_API BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id) {
  Queue* queue = require_queue(hab);
  if (!queue) return FALSE;
  if (hwnd) {
    Window* window = window_of(hwnd);
    if (!window) return FALSE;
    hwnd = window->handle;
  }
  // Removes any uncollected tick with the timer, and returns FALSE when there was no such timer.
  return std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

PM_API BOOL WinSetHook(HAB hab, HMQ hmq, LONG kind, PFN hook, HMODULE) {
  Queue* queue = queue_of(hmq);
  if (!require_queue(hab) || !queue || !hook || (kind != HK_SENDMSG && kind != HK_HELP)) return FALSE;
  return guarded<BOOL>(FALSE, [&] {
    // Equal hooks are not merged: one set twice runs twice and has to be released twice.
    queue->hooks.push_back(Hook{kind, hook});
    return TRUE;
  });
}

PM_API BOOL WinReleaseHook(HAB hab, HMQ hmq, LONG kind, PFN hook, HMODULE) {
  Queue* queue = queue_of(hmq);
  if (!require_queue(hab) || !queue) return FALSE;
  // Searches from the end, so each call releases only the newest matching entry.
  for (size_t i = queue->hooks.size(); i-- > 0;) {
    if (queue->hooks[i].kind == kind && queue->hooks[i].hook == hook) {
      if (queue->hook_depth) {
        queue->hooks[i].hook = nullptr;  // removed once the running hooks are done
      } else {
        queue->hooks.erase(queue->hooks.begin() + static_cast<ptrdiff_t>(i));
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // extern "C"

namespace pm::win {

// The number of timers still free, for SV_CTIMERS.
LONG timers_free() { return t_queue ? static_cast<LONG>(kTimerLimit - t_queue->timers.size()) : kTimerLimit; }

// SIGTERM: a system shut-down asks the display thread's queue to quit.
void post_shutdown_quit() {
  Queue* queue = g_first_queue.load();
  // A caller that is itself the display thread uses its own queue, even if another thread's queue
  // was made first.
  if (t_queue && t_queue->display_thread) queue = t_queue;
  if (queue && !queue->never_shutdown) post_message(queue, 0, WM_QUIT, nullptr, nullptr);
}

}  // namespace pm::win
