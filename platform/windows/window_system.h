// The window system's own records: windows and their classes, queues, timers and the text cursor, and
// the calls its files make to each other. Everything here belongs to the thread that owns the window or
// queue, except what names g_tables_lock: the handle table and the posted messages of other threads.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/ring.h"
#include "platform/windows/paint_target.h"
#include "pm/win.h"

namespace pm::win {

using kernel::HandleKind;
using kernel::HandleTable;

// Runs call, giving its result, or fallback when it throws: no exception leaves the platform.
template <class Result, class Call>
Result guarded(Result fallback, Call call) {
  try {
    return call();
  } catch (...) {
    return fallback;
  }
}

struct Queue;

struct WindowClass {
  std::string name;  // "#n" for the built-in ones
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG words = 0;  // bytes of window words, a multiple of sizeof(void*) and at least one pointer
};

// A region in window device coordinates: origin at the window's top left corner, y downward.
class Region {
 public:
  Region() { pixman_region32_init(&region_); }
  ~Region() { pixman_region32_fini(&region_); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  pixman_region32_t* get() { return &region_; }
  const pixman_region32_t* get() const { return &region_; }
  bool empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&region_)); }
  void clear() { pixman_region32_clear(&region_); }
  void add(int x, int y, int width, int height) {
    if (width > 0 && height > 0) pixman_region32_union_rect(&region_, &region_, x, y, width, height);
  }
  // Adds a rectangle to damage as the extents of both, so that a run of drawing calls allocates nothing
  // once its extents are known and presenting costs no more than presenting them once.
  void add_coarse(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const pixman_box32_t* had = pixman_region32_extents(&region_);
    pixman_box32_t box{x, y, x + width, y + height};
    if (pixman_region32_not_empty(&region_)) {
      box = {std::min(box.x1, had->x1), std::min(box.y1, had->y1), std::max(box.x2, had->x2),
             std::max(box.y2, had->y2)};
      if (box.x1 == had->x1 && box.y1 == had->y1 && box.x2 == had->x2 && box.y2 == had->y2 && !region_.data)
        return;
    }
    pixman_region32_fini(&region_);
    pixman_region32_init_rect(&region_, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                              static_cast<unsigned>(box.y2 - box.y1));
  }

 private:
  pixman_region32_t region_;
};

struct Window {
  HWND handle = 0;
  const WindowClass* cls = nullptr;
  PFNWP proc = nullptr;
  ULONG style = 0;
  USHORT id = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;  // in the parent, y upward
  std::string text;                   // code page 850
  std::vector<uint8_t> words;
  Window* parent = nullptr;
  Window* owner = nullptr;
  int owned = 0;                  // windows whose owner this is
  std::vector<Window*> children;  // bottom to top
  Queue* queue = nullptr;
  TID tid = 0;
  std::atomic<bool> destroying{false};  // read by posting threads under g_tables_lock
  bool update_locked = false;           // WinEnableWindowUpdate(FALSE)
  bool see_through = false;             // a group box: it hides nothing beneath it and takes no clicks
  bool dirty_listed = false;            // in the queue's list of windows to paint
  bool has_dc = false;
  HACCEL accel = 0;
  std::vector<std::pair<ULONG, std::string>> pres_params;  // PP_ attribute and its bytes
  HWND focus_memory = 0;  // a top-level window: the window inside that last had the focus

  // A child of the desktop: its surface and the damage not yet presented (surface coordinates).
  SurfaceId surface = 0;
  Region damage;
  bool surface_shown = false;
  PointerShape pointer_shape = PointerShape::kArrow;  // as the display shows it over the surface
  HPOINTER pointer_image = 0;                         // the loaded pointer shown, with kImage

  Region invalid;  // what must be painted, window device coordinates
  Region visible;  // the visible part, window device coordinates; valid while clip_stamp matches
  uint64_t clip_stamp = 0;
  // Whether two of its shown children overlap; valid while overlap_stamp matches the clip stamp.
  bool children_overlap = false;
  uint64_t overlap_stamp = 0;
  PaintTarget target;  // kept current for the presentation spaces of the window
};

struct Timer {
  HWND hwnd = 0;
  ULONG id = 0;
  ULONG interval = 0;
  uint32_t due = 0;
  bool waiting = false;  // a WM_TIMER is due to be taken
};

struct Hook {
  LONG kind;
  PFN hook;
};

// Messages in order: a posted message is never dropped, and steady use never allocates.
using MessageRing = kernel::Ring<QMSG>;

struct Cursor {
  HWND hwnd = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ULONG style = 0;
  bool clipped = false;  // to clip, in window coordinates (y upward)
  RECTL clip = {};
  bool shown = false;    // WinShowCursor
  bool drawn = false;    // inverted on the surface now
  int hidden_depth = 0;  // hidden for paints and scrolls
  uint32_t next_blink = 0;
};

struct Queue {
  HMQ handle = 0;
  TID tid = 0;
  MessageRing messages;  // posted by this thread and the input of the display

  std::mutex foreign_lock;  // guards foreign
  MessageRing foreign;      // posted by other threads
  std::atomic<size_t> foreign_count{0};

  // Windows that may have an invalid region; one whose dirty_listed is false is stale and skipped.
  std::deque<Window*> dirty;
  std::vector<Timer> timers;
  ULONG next_timer_id = 0x8000;
  std::vector<Hook> hooks;  // oldest first
  int hook_depth = 0;
  HACCEL accel = 0;
  // Windows made on this queue and not yet destroyed: a thread without any ends its queue without
  // walking the other threads' windows.
  std::atomic<size_t> windows{0};
  std::vector<std::pair<ULONG, std::string>> pres_params;  // PP_ attribute and its bytes
  bool never_shutdown = false;
  Cursor cursor;
  bool display_thread = false;
  POINTL taken_at = {};  // the pointer and the time of the last message taken
  ULONG taken_time = 0;
};

// The lock of the handle table and of the link from a window to its queue.
extern std::recursive_mutex g_tables_lock;

// Handles.
Window* window_of(HWND hwnd);  // HWND_DESKTOP and HWND_OBJECT give those windows; null when stale
Window* desktop();
Window* object_window();
bool is_top_level(const Window* window);  // a child of the desktop
bool is_frame(const Window* window);      // of the class WC_FRAME
Window* top_level_of(Window* window);     // the desktop child that holds it, or null
Queue* current_queue();
HAB hab_of(TID tid);  // the anchor block of a thread
Queue* queue_of(HMQ hmq);
Display* display();  // null before WinInitialize
bool on_display_thread();

// Tree and geometry.
void tree_changed();                      // every cached visible region is stale
bool window_shown(const Window* window);  // itself and every ancestor visible
// The window's origin (its top left corner) in its top-level's surface, device coordinates.
Point origin_in_surface(const Window* window);
// The point (x, y upward) of window in desktop coordinates.
POINTL to_desktop(const Window* window, POINTL point);
// The deepest visible child of top (itself included) at a desktop point.
Window* window_at(Window* top, POINTL desktop_point);
MRESULT send(Window* window, ULONG msg, MPARAM mp1, MPARAM mp2);

// The queue.
// The window of a key in the queue: it goes to the window that has the focus when the key is taken, so
// that keys typed ahead follow the focus that the keys before them move.
constexpr HWND kFocusWindow = ~HWND{0};
void post_message(Queue* queue, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void purge_messages(Queue* queue, HWND hwnd);
void stop_window_timers(Queue* queue, HWND hwnd);
ULONG message_time();
void set_error(ERRORID id);
LONG timers_free();         // SV_CTIMERS
void post_shutdown_quit();  // SIGTERM: WM_QUIT to the display thread's queue

// Painting.
void invalidate(Window* window, const pixman_region32_t* region, bool children);  // device coordinates
void invalidate_all(Window* window, bool children);
void update_visible(Window* window);
void present_damage();
// The window to paint next, among those of filter (0: any) and its descendants.
bool paint_due(Queue* queue, QMSG& message, HWND filter);
void forget_paint(Window* window, bool destroyed);
void surface_resized(Window* window);
void hide_cursor_for_paint(Window* window);
void show_cursor_after_paint(Window* window);
void cursor_blink(Queue* queue, uint32_t now);
int cursor_timeout(Queue* queue, uint32_t now);

// Input.
void handle_event(const Event& event);
void window_going(Window* window);  // focus, capture and pointer let go of a window being destroyed
bool translate_accel(QMSG& message);
void note_key_state(const QMSG& message);
// The window of queue that a key taken now goes to: the focus, 0 when it has none there or it is
// disabled.
HWND key_window(const Queue* queue);
void focus_from_display(Window* top, bool gained);

// Accelerators.
HACCEL make_system_accel_table();
// Destroys a table that no window holds, such as the system table of a queue that had no windows.
void drop_accel_table(HACCEL haccel);
bool accel_lookup(HACCEL table, const QMSG& key, ACCEL& found);

// The controls give the built-in classes (WC_FRAME ... WC_MLE) their procedures, styles and window
// words here; until then a built-in class answers with WinDefWindowProc.
void register_builtin_class(USHORT index, PFNWP proc, ULONG style, ULONG words);
// WinTerminate: the windows of a thread.
void destroy_thread_windows(TID tid);
void make_root_windows();

// The mouse pointer: what WinSetPointer and WinShowPointer chose, shown on a top-level's surface.
void show_pointer_on(Window* top);

// Text of windows and their surfaces.
void set_surface_title(Window* window);

// Clipboard: the host took the selection.
void clipboard_lost();

// The image of a pointer: its size and rows of ARGB, top to bottom, transparent where alpha is 0. The
// system pointers are shapes of the display and have an empty image. FALSE for a stale handle.
bool pointer_image(HPOINTER pointer, int& width, int& height, const uint32_t*& argb);

// Atoms by number.
std::string atom_name(ATOM atom);

}  // namespace pm::win
