// The window tree: handles, classes, creation and destruction, relations, words, text, position and
// visibility, enumeration, and PM's default processing of messages.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

#include "platform/kernel/text/code_page.h"
#include "platform/kernel/thread_identity.h"
#include "platform/windows/window_system.h"
#include "pm/frame.h"

namespace pm::win {

// Keeps the tree of windows under two roots, the desktop and the object window, and carries out
// the calls that create, relate, move, show and destroy them. A handle leads through window_of to
// a record owned by the handle table, while parents, children and owners are plain pointers, so a
// record leaves the table last, after its links are undone. Creation links a hidden window, sends
// WM_CREATE and then sizes and shows it through WinSetWindowPos, which keeps geometry, stacking,
// surfaces, repainting and notices in step. A window procedure may destroy windows while it
// handles a message, so code that goes on with a window after a send looks its handle up again
// first.
std::recursive_mutex g_tables_lock;

namespace {

// The largest position and size of a window in either direction.
constexpr LONG kCoordinateLimit = 32767;

// The window handles, which own the windows. Changed under g_tables_lock too, which posting threads
// hold while they look at a window.
// Lives as long as the process (see HandleTable).
HandleTable<Window, HandleKind::kWindow>& windows() {
  // The table is built once on first use, even with several threads calling, and is never deleted,
  // so handles still resolve while static objects are torn down at exit.
  static auto* table = new HandleTable<Window, HandleKind::kWindow>;
  return *table;
}

// Null until make_root_windows has run; HWND_DESKTOP and HWND_OBJECT resolve to null until then.
Window* g_desktop = nullptr;
Window* g_object = nullptr;

// Held while the class maps or the built-in slots are filled or replaced. It is not recursive, so
// find_class must not be called with it held.
std::mutex g_classes_lock;
std::map<std::string, std::unique_ptr<WindowClass>>& classes() {
  static auto* table = new std::map<std::string, std::unique_ptr<WindowClass>>;
  return *table;
}
// Classes replaced by registering their name again, still the class of the windows made before.
std::vector<std::unique_ptr<WindowClass>>& retired_classes() {
  // Windows point at their class record without owning it, so a replaced record is parked here
  // instead of being freed.
  static auto* retired = new std::vector<std::unique_ptr<WindowClass>>;
  return *retired;
}
// Indexed by class number and filled on first demand. A record keeps its address for good, which
// lets classes be compared by pointer.
WindowClass* g_builtin[32];
// Never reset. It speaks for the calling thread alone, which is why destroy_thread_windows relies
// on it just when it ends its own thread.
thread_local bool t_made_windows = false;  // the thread has made a window

// The table takes the window; null (and the window gone) when it is full.
Window* add_window(std::unique_ptr<Window> window) {
  std::lock_guard lock(g_tables_lock);
  // The plain pointer is taken before the move empties the unique_ptr. The handle is written with
  // the lock still held, so a thread that finds the window under the lock also sees its handle.
  Window* added = window.get();
  const HWND handle = windows().add(std::move(window));
  if (!handle) return nullptr;
  added->handle = handle;
  return added;
}

// After this the handle no longer resolves, but the record lives until the caller lets go of the
// returned pointer.
std::unique_ptr<Window> remove_window(Window* window) {
  std::lock_guard lock(g_tables_lock);
  return windows().take(window->handle);
}

// Rounds up to whole pointers, with one pointer as the least: with 8-byte pointers 0 gives 8, 8
// gives 8 and 10 gives (10 + 7) / 8 * 8 = 16.
size_t words_size(ULONG bytes) {
  const size_t pointer = sizeof(void*);
  return std::max(pointer, (bytes + pointer - 1) / pointer * pointer);
}

const WindowClass* find_class(PCSZ name) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(name);
  // A value whose part above the low 16 bits is exactly 0xFFFF is a class number and not an
  // address, so this test has to come before the name is read as text.
  if ((value >> 16) == 0xFFFF) {
    const USHORT index = PM_CLASS_INDEX(name);
    if (index >= std::size(g_builtin)) return nullptr;
    std::lock_guard lock(g_classes_lock);
    // A number asked for before its control has registered gets a working record with default
    // behaviour. register_builtin_class later fills in this same record, so pointers taken now
    // stay good.
    if (!g_builtin[index]) {
      auto* cls = new WindowClass;
      cls->name = "#" + std::to_string(index);
      cls->proc = WinDefWindowProc;
      cls->words = static_cast<ULONG>(words_size(0));
      g_builtin[index] = cls;
    }
    return g_builtin[index];
  }
  if (!name || !*name) return nullptr;
  std::lock_guard lock(g_classes_lock);
  auto found = classes().find(name);
  // The record is used after the lock is released. That holds because re-registering a name
  // retires the old record and does not free it.
  return found == classes().end() ? nullptr : found->second.get();
}

// Owners must be changed through here: destroy_tree trusts the owned count to tell whether it has
// to search the tree for owned windows. Setting the same owner again leaves the count as it was.
void set_owner(Window* window, Window* owner) {
  if (window->owner) --window->owner->owned;
  window->owner = owner;
  if (owner) ++owner->owned;
}

// Clears the parent as well, so a caller that still needs it, to relink or repaint, must save it
// first. Nothing is freed here.
void unlink(Window* window) {
  if (window->parent) std::erase(window->parent->children, window);
  window->parent = nullptr;
}

// Places window among its parent's children behind `behind` (HWND_TOP, HWND_BOTTOM or a sibling).
void link(Window* window, Window* parent, HWND behind) {
  // The window must not be in a child list already, since this only adds it.
  window->parent = parent;
  auto& siblings = parent->children;
  if (behind == HWND_BOTTOM) {
    siblings.insert(siblings.begin(), window);
    return;
  }
  Window* sibling = behind == HWND_TOP ? nullptr : window_of(behind);
  auto at = std::find(siblings.begin(), siblings.end(), sibling);
  // A stale handle, or a window with another parent, is not found among the siblings and puts the
  // window on top, as HWND_TOP does. With children A, B, C from bottom to top, placing W behind B
  // gives A, W, B, C.
  if (!sibling || at == siblings.end()) {
    siblings.push_back(window);
  } else {
    siblings.insert(at, window);  // below the sibling: the vector runs bottom to top
  }
}

// Turns a position measured upward from the bottom into one measured downward from the top: on a
// screen 600 high, y 100 and cy 200 give a top of 600 - 300 = 300. An empty window still gets a 1
// by 1 rectangle, and sync_surface keeps it hidden.
Rect surface_rect(const Window* window) {
  const Size screen = display() ? display()->screen_size() : Size{};
  return Rect{window->x, screen.height - (window->y + window->cy), std::max(1, static_cast<int>(window->cx)),
              std::max(1, static_cast<int>(window->cy))};
}

bool is_popup(const Window* window) {
  return (window->style & WS_SAVEBITS) || window->cls == find_class(WC_MENU);
}

void make_surface(Window* window) {
  Display* shown_on = display();
  // A top-level window made on a thread other than the display's goes without a surface, so code
  // that uses the surface tests it for 0. A window that already has one keeps it.
  if (!shown_on || !on_display_thread() || window->surface) return;
  const std::string title = cp850_to_utf8(window->text);
  SurfaceSpec spec;
  spec.rect = surface_rect(window);
  spec.popup = is_popup(window);
  // The owner may be a window deep inside another, but what has a surface is its top-level, so
  // that one is named. With no owner, or one outside the desktop, the surface is made with owner
  // 0.
  Window* owner_top = window->owner ? top_level_of(window->owner) : nullptr;
  spec.owner = owner_top ? owner_top->surface : 0;
  spec.title = title;
  window->surface = shown_on->create_surface(spec);
  window->surface_shown = false;
  window->pointer_shape = PointerShape::kArrow;  // as a new surface shows it
  window->pointer_image = 0;
  show_pointer_on(window);  // a hidden or loaded pointer holds over new windows too
}

void drop_surface(Window* window) {
  if (!window->surface) return;
  if (Display* shown_on = display()) shown_on->destroy_surface(window->surface);
  window->surface = 0;
  window->surface_shown = false;
  // Damage is measured on the surface, so it means nothing once the surface is gone.
  window->damage.clear();
}

// Shows the surface of a top-level window when it and its size allow, hides it otherwise.
void sync_surface(Window* window) {
  if (!is_top_level(window) || !window->surface) return;
  // An empty window stays hidden even with WS_VISIBLE set, and appears once WinSetWindowPos gives
  // it a size. Comparing with surface_shown keeps repeated calls from reaching the display.
  const bool want = (window->style & WS_VISIBLE) && window->cx > 0 && window->cy > 0;
  if (want == window->surface_shown) return;
  window->surface_shown = want;
  if (want) {
    display()->show(window->surface);
  } else {
    display()->hide(window->surface);
  }
}

void invalidate_in_parent(Window* window, Window* parent) {
  // The roots are not repainted for a window that leaves them, as top-level windows are drawn on
  // surfaces of their own.
  if (!parent || parent == g_desktop || parent == g_object) return;
  Region area;
  // The window's current rectangle is used, so for a move this must run before the position
  // changes. In a parent 300 high, y 20 and cy 50 put the top edge at 300 - 70 = 230.
  area.add(window->x, parent->cy - (window->y + window->cy), window->cx, window->cy);
  invalidate(parent, area.get(), true);
}

void destroy_tree(Window* window);

void destroy_children_and_free(Window* window) {
  // Children hear WM_DESTROY after their parent; each may destroy others meanwhile.
  while (!window->children.empty()) {
    // The list is read afresh in each round, because procedures run by destroy_tree may add or
    // remove children.
    Window* child = window->children.back();
    // This child's destruction is already under way further up the call stack and has led to the
    // parent's. Taking it off the list ends the loop, and its own destroy_tree still frees it.
    if (child->destroying) {
      unlink(child);
      continue;
    }
    destroy_tree(child);
  }
}

void destroy_tree(Window* window) {
  // Set before any procedure runs: WinDestroyWindow then refuses this window, so a handler that
  // destroys it again cannot start a second round.
  window->destroying = true;
  const HWND handle = window->handle;
  // Owned windows go first, as they would be left without their owner.
  for (bool found = window->owned > 0; found && window->owned > 0;) {
    // Each round searches both roots, destroys one live owned window and starts over, because that
    // destruction can change the tree and free others in the list. A round that finds none to
    // destroy ends the loop, even if the count is still above zero for windows already being
    // destroyed.
    found = false;
    std::vector<Window*> owned;
    std::function<void(Window*)> collect = [&](Window* from) {
      for (Window* child : from->children) {
        if (child->owner == window && !child->destroying) owned.push_back(child);
        collect(child);
      }
    };
    collect(g_desktop);
    collect(g_object);
    for (Window* each : owned) {
      if (window_of(each->handle) == each && !each->destroying) {
        WinDestroyWindow(each->handle);
        found = true;
        break;
      }
    }
  }
  window_going(window);
  // Sent while the handle still resolves and the children still exist, so the procedure can read
  // both.
  send(window, WM_DESTROY, nullptr, nullptr);
  if (window_of(handle) != window) return;
  destroy_children_and_free(window);
  if (window->queue) {
    // Balances the count raised in WinCreateWindow. Messages and timers are cleared after
    // WM_DESTROY and after the children are gone, so that those started by these handlers go too.
    --window->queue->windows;
    purge_messages(window->queue, handle);
    stop_window_timers(window->queue, handle);
    if (window->queue->cursor.hwnd == handle) window->queue->cursor = Cursor{};
  }
  // Windows owned by this one but not yet destroyed (made during its WM_DESTROY) lose their owner.
  std::function<void(Window*)> disown = [&](Window* from) {
    for (Window* child : from->children) {
      if (child->owner == window) set_owner(child, nullptr);
      disown(child);
    }
  };
  // The count spares a walk of the whole tree in the usual case of a window that owns nothing.
  if (window->owned > 0) {
    disown(g_desktop);
    disown(g_object);
  }
  set_owner(window, nullptr);
  // Taken before unlink cuts the path to the desktop. If the parent has already unlinked this
  // window, the climb ends at null and gives false, so the repaint below does not touch a null
  // parent.
  const bool shown = window_shown(window);
  Window* parent = window->parent;
  drop_surface(window);
  unlink(window);
  forget_paint(window, true);
  // A parent that goes too needs no repaint.
  if (shown && !parent->destroying) invalidate_in_parent(window, parent);
  // The accelerator table set on a window goes with it, as a queue's goes with the queue.
  if (const HACCEL accel = std::exchange(window->accel, 0)) WinDestroyAccelTable(accel);
  // The handle resolves up to here. The record itself is freed when the function returns, after
  // the cached visible regions have been made stale.
  const std::unique_ptr<Window> gone = remove_window(window);
  tree_changed();
}

// Presentation parameters as WinCreateWindow takes them: a ULONG byte count of what follows, then
// records of a ULONG attribute, a ULONG byte count and that many bytes.
void read_pres_params(Window* window, const void* data) {
  if (!data) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  ULONG total = 0;
  // Copied bytewise, as the caller's block need not be aligned for a ULONG.
  std::memcpy(&total, bytes, sizeof total);
  constexpr ULONG kMostBytes = 1u << 20;
  // A block that claims more than 1 MiB is ignored as a whole.
  if (total > kMostBytes) return;
  // The offset counts from after the leading total. For a total of 12 and a record of 4 bytes, 8
  // <= 12 lets it in, the size 4 fits in 12 - 0 - 8 = 4, and the offset becomes 12, where 12 + 8 >
  // 12 ends the loop.
  for (ULONG at = 0; at + 8 <= total;) {
    ULONG id = 0, size = 0;
    std::memcpy(&id, bytes + 4 + at, 4);
    std::memcpy(&size, bytes + 8 + at, 4);
    // The subtraction cannot wrap, since the loop condition leaves at least 8 bytes. A record that
    // runs past the end stops the reading, and those before it are kept.
    if (size > total - at - 8) return;
    window->pres_params.emplace_back(id, std::string(reinterpret_cast<const char*>(bytes + 12 + at), size));
    at += 8 + size;
  }
}

// A class word of type T at a byte offset; T{} (or FALSE) past the class's words.
template <class T>
T read_word(HWND hwnd, LONG index) {
  Window* window = window_of(hwnd);
  T value{};
  // A negative index is turned away before the cast could make it huge. The value must fit whole:
  // in 8 bytes of words, a 4-byte value can be read at offset 4 but not at 5. Copying bytes allows
  // unaligned offsets.
  if (window && index >= 0 && static_cast<size_t>(index) + sizeof value <= window->words.size()) {
    std::memcpy(&value, window->words.data() + index, sizeof value);
  }
  return value;
}

template <class T>
BOOL write_word(HWND hwnd, LONG index, T value) {
  Window* window = window_of(hwnd);
  // A value that would not fit whole is refused without writing part of it.
  if (!window || index < 0 || static_cast<size_t>(index) + sizeof value > window->words.size()) return FALSE;
  std::memcpy(window->words.data() + index, &value, sizeof value);
  return TRUE;
}

}  // namespace

Window* window_of(HWND hwnd) {
  // These two are fixed names and not handles from the table. The roots also have table handles,
  // which WinQueryDesktopWindow and WinQueryObjectWindow return, so code here tells a root by its
  // record.
  if (hwnd == HWND_DESKTOP) return g_desktop;
  if (hwnd == HWND_OBJECT) return g_object;
  return windows().find(hwnd);
}

Window* desktop() { return g_desktop; }
Window* object_window() { return g_object; }
// The roots have no parent. Testing that first keeps a window without a parent from matching a
// desktop that does not exist yet.
bool is_top_level(const Window* window) { return window->parent && window->parent == g_desktop; }

bool is_frame(const Window* window) {
  // The class decides and not the procedure, so a subclassed frame still counts as a frame.
  return window->cls && window->cls == g_builtin[PM_CLASS_INDEX(WC_FRAME)];
}

Window* top_level_of(Window* window) {
  while (window && window->parent && window->parent != g_desktop) window = window->parent;
  // The climb can also end at a root or at an unlinked window; both give null, and so does
  // anything under the object window.
  return window && window->parent == g_desktop ? window : nullptr;
}

bool window_shown(const Window* window) {
  for (; window && window != g_desktop; window = window->parent) {
    // The object window hides what is inside it whatever its own style says. The desktop's style
    // is not consulted, as the loop stops before it.
    if (!(window->style & WS_VISIBLE) || window == g_object) return false;
  }
  return window == g_desktop;
}

Point origin_in_surface(const Window* window) {
  Point origin;
  for (; window && window->parent && window->parent != g_desktop; window = window->parent) {
    origin.x += window->x;
    // Each step turns the upward y into a distance from the parent's top edge: y 10 and cy 40 in a
    // parent 120 high add 70. The top-level's own position is left out, so a top-level gives 0, 0.
    origin.y += window->parent->cy - (window->y + window->cy);
  }
  return origin;
}

POINTL to_desktop(const Window* window, POINTL point) {
  for (; window && window != g_desktop; window = window->parent) {
    // Both systems count y upward, so the positions simply add up, with no flip by height.
    point.x += window->x;
    point.y += window->y;
  }
  return point;
}

Window* window_at(Window* top, POINTL point) {
  // point is in top's parent's coordinates while descending.
  POINTL local = to_desktop(top->parent, POINTL{0, 0});
  local = POINTL{point.x - local.x, point.y - local.y};
  Window* found = nullptr;
  for (Window* window = top; window;) {
    // Right and top edges are outside: a window with x 10 and cx 5 takes x 10 to 14. When top
    // itself fails this test the result is null.
    if (!(window->style & WS_VISIBLE) || local.x < window->x || local.y < window->y ||
        local.x >= window->x + window->cx || local.y >= window->y + window->cy) {
      break;
    }
    found = window;
    local = POINTL{local.x - window->x, local.y - window->y};
    Window* next = nullptr;
    // Searched from the top of the stack, so the child the user sees at the point wins. A
    // see-through child is passed over, leaving the point to what lies beneath it or to the
    // parent.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
      Window* child = *it;
      if ((child->style & WS_VISIBLE) && !child->see_through && local.x >= child->x && local.y >= child->y &&
          local.x < child->x + child->cx && local.y < child->y + child->cy) {
        next = child;
        break;
      }
    }
    window = next;
  }
  return found;
}

MRESULT send(Window* window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The message goes by handle, and its handler may destroy the window, so the caller's pointer is
  // not to be used afterwards without a new lookup.
  return WinSendMsg(window->handle, msg, mp1, mp2);
}

// Made once, by the first WinInitialize.
void make_root_windows() {
  if (g_desktop) return;
  // Without a display the roots are empty in size, but the tree works all the same.
  const Size screen = display() ? display()->screen_size() : Size{};
  for (Window** root : {&g_desktop, &g_object}) {
    auto window = std::make_unique<Window>();
    window->cls = find_class(PM_CLASS(0));
    window->proc = WinDefWindowProc;
    window->style = WS_VISIBLE;
    window->cx = screen.width;
    window->cy = screen.height;
    window->words.assign(words_size(0), 0);
    *root = add_window(std::move(window));
  }
  // Without WS_VISIBLE the object window and what is in it are never shown.
  g_object->style = 0;
}

void set_surface_title(Window* window) {
  // Windows without a surface, such as children, are passed over. The text is held in code page
  // 850 and the display takes UTF-8.
  if (window->surface && display()) display()->set_title(window->surface, cp850_to_utf8(window->text));
}

// Gives the built-in class its procedure (the controls register theirs so).
void register_builtin_class(USHORT index, PFNWP proc, ULONG style, ULONG words) {
  if (index >= std::size(g_builtin)) return;
  // Makes sure the record exists. It takes the class lock itself, so it has to run before the lock
  // below.
  find_class(PM_CLASS(index));
  std::lock_guard lock(g_classes_lock);
  // The record is changed in place. Windows made earlier keep the procedure and the words they
  // were created with, but see the new style, which is read through the class.
  g_builtin[index]->proc = proc;
  g_builtin[index]->style = style;
  g_builtin[index]->words = static_cast<ULONG>(words_size(words));
}

void destroy_thread_windows(TID tid) {
  // The tree belongs to the threads that made its windows: a thread that made none leaves it alone.
  if (tid == pm::kernel::current_thread_id() && !t_made_windows) return;
  for (Window* root : {g_desktop, g_object}) {
    if (!root) continue;
    // Starts over after each destruction, since that changes the list being walked. Direct
    // children of the roots are enough to look at, as what is inside them goes with them.
    for (bool found = true; found;) {
      found = false;
      for (Window* child : root->children) {
        if (child->tid == tid && !child->destroying) {
          WinDestroyWindow(child->handle);
          found = true;
          break;
        }
      }
    }
  }
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

// Gives the desktop's table handle, not HWND_DESKTOP, and 0 before the roots are made.
PM_API HWND WinQueryDesktopWindow(HAB, HDC) { return desktop() ? desktop()->handle : 0; }
PM_API HWND WinQueryObjectWindow(HWND) { return object_window() ? object_window()->handle : 0; }

PM_API BOOL WinRegisterClass(HAB, PCSZ name, PFNWP proc, ULONG style, ULONG cbWindowData) {
  if (!name || (reinterpret_cast<uintptr_t>(name) >> 16) == 0xFFFF || !*name) return FALSE;
  return guarded<BOOL>(FALSE, [&] {
    std::lock_guard lock(g_classes_lock);
    // Creates an empty slot for a new name. If the allocation below throws, the slot stays empty
    // and find_class reports the class as unknown.
    auto& slot = classes()[name];
    const ULONG words = static_cast<ULONG>(words_size(cbWindowData));
    // Registering the same class again keeps its record, so repeated calls do not make the list of
    // retired records grow.
    if (slot && slot->proc == (proc ? proc : WinDefWindowProc) && slot->style == style &&
        slot->words == words) {
      return TRUE;
    }
    // A window keeps the class record it was made with, so a re-registered name gets a new one.
    auto cls = std::make_unique<WindowClass>();
    cls->name = name;
    cls->proc = proc ? proc : WinDefWindowProc;
    cls->style = style;
    cls->words = static_cast<ULONG>(words_size(cbWindowData));
    if (slot) retired_classes().push_back(std::move(slot));  // windows made earlier keep theirs
    slot = std::move(cls);
    return TRUE;
  });
}

PM_API HWND WinCreateWindow(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                            HWND owner, HWND hwndInsertBehind, ULONG id, PVOID ctlData, PVOID presParams) {
  Window* parent_window = window_of(parent);
  const WindowClass* window_class = find_class(cls);
  Queue* queue = current_queue();
  if (!parent_window || !window_class || !queue) {
    // A class that is not found is reported as a bad parameter; a bad parent, or a thread without
    // a queue, as a bad handle.
    set_error(window_class ? PMERR_INVALID_HANDLE : PMERR_INVALID_PARAMETER);
    return 0;
  }
  // A stale owner handle, like the desktop, leaves the window without an owner and does not fail
  // the call.
  Window* owner_window = owner ? window_of(owner) : nullptr;
  if (owner_window == desktop()) owner_window = nullptr;
  const HWND handle = guarded<HWND>(0, [&]() -> HWND {
    auto window = std::make_unique<Window>();
    window->cls = window_class;
    window->proc = window_class->proc;
    // Kept hidden until the end, so that the window does not appear before WM_CREATE has been
    // answered and the size is set.
    window->style = style & ~WS_VISIBLE;
    window->id = static_cast<USHORT>(id);
    window->x = x;
    window->y = y;
    window->text = text ? text : "";
    window->words.assign(window_class->words, 0);
    set_owner(window.get(), owner_window);
    read_pres_params(window.get(), presParams);
    window->queue = queue;
    if (queue) ++queue->windows;
    t_made_windows = true;
    window->tid = pm::kernel::current_thread_id();
    Window* made = add_window(std::move(window));
    if (!made) return 0;
    link(made, parent_window, hwndInsertBehind);
    // A top-level window has its size already, so that its surface is created with it. A child is
    // still 0 by 0 during WM_CREATE.
    if (is_top_level(made)) {
      made->cx = cx;
      made->cy = cy;
      make_surface(made);
    }
    tree_changed();
    return made->handle;
  });
  if (!handle) return 0;
  Window* window = window_of(handle);
  CREATESTRUCT create = {presParams, ctlData, id,    hwndInsertBehind, owner, cy, cx, y, x, style,
                         text,       cls,     parent};
  // A nonzero answer refuses the creation. The window is then destroyed in the regular way, so its
  // procedure also gets WM_DESTROY.
  if (send(window, WM_CREATE, ctlData, &create)) {
    WinDestroyWindow(handle);
    return 0;
  }
  // The procedure may have destroyed the window during WM_CREATE. The pointer would then be dead,
  // so the handle is asked before the size is written.
  if (!window_of(handle)) return 0;
  // Set back to zero so that the call below sees a change: a window asked for as 200 by 100 gets
  // WM_SIZE from 0, 0 to 200, 100. One asked for as 0 by 0 gets no WM_SIZE.
  window->cx = 0;
  window->cy = 0;
  if (cx || cy) WinSetWindowPos(handle, 0, x, y, cx, cy, SWP_SIZE | SWP_MOVE);
  if ((style & WS_VISIBLE) && window_of(handle)) WinShowWindow(handle, TRUE);
  return window_of(handle) ? handle : 0;
}

PM_API BOOL WinDestroyWindow(HWND hwnd) {
  Window* window = window_of(hwnd);
  // The roots stay for good. A window already being destroyed gives FALSE, which ends recursion
  // from its own WM_DESTROY.
  if (!window || window == desktop() || window == object_window() || window->destroying) return FALSE;
  guarded<int>(0, [&] {
    destroy_tree(window);
    return 0;
  });
  return TRUE;
}

PM_API BOOL WinIsWindow(HAB, HWND hwnd) {
  // remove_window takes the same lock, so the record cannot go between the lookup and the reading
  // of its flag, even when another thread asks.
  std::lock_guard lock(g_tables_lock);
  Window* window = window_of(hwnd);
  return window && !window->destroying && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT;
}

PM_API PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
  Window* window = window_of(hwnd);
  if (!window || !proc) return nullptr;
  // Changes this window alone; its class and other windows keep their procedure. The old one is
  // returned so that the new one can pass messages on to it.
  PFNWP old = window->proc;
  window->proc = proc;
  return old;
}

PM_API BOOL WinQueryWindowProcess(HWND hwnd, PID* pid, TID* tid) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  if (pid) *pid = pm::kernel::current_process_id();
  if (tid) *tid = window->tid;
  return TRUE;
}

PM_API LONG WinQueryClassName(HWND hwnd, LONG cch, PSZ buffer) {
  Window* window = window_of(hwnd);
  if (!window || !buffer || cch < 1) return 0;
  // The terminator counts in cch: a 6-letter name and cch 5 give 4 letters and the zero.
  const size_t length = std::min(window->cls->name.size(), static_cast<size_t>(cch - 1));
  std::memcpy(buffer, window->cls->name.data(), length);
  buffer[length] = 0;
  return static_cast<LONG>(length);
}

PM_API HWND WinQueryWindow(HWND hwnd, LONG relation) {
  Window* window = window_of(hwnd);
  if (!window) return 0;
  // Children are kept from bottom to top, so the next window, the one below, is one index down.
  // With A, B, C and B asked, QW_NEXT gives A and QW_PREV gives C. Past either end, or for a root,
  // the answer is 0.
  auto sibling = [&](int step) -> HWND {
    if (!window->parent) return 0;
    auto& siblings = window->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), window) - siblings.begin();
    const auto next = at + step;
    return next >= 0 && next < static_cast<ptrdiff_t>(siblings.size()) ? siblings[next]->handle : 0;
  };
  switch (relation) {
    case QW_NEXT:
      return sibling(-1);
    case QW_PREV:
      return sibling(1);
    case QW_TOP:
      return window->children.empty() ? 0 : window->children.back()->handle;
    case QW_BOTTOM:
      return window->children.empty() ? 0 : window->children.front()->handle;
    case QW_OWNER:
      return window->owner ? window->owner->handle : 0;
    case QW_PARENT:
      return window->parent ? window->parent->handle : 0;
    case QW_FRAMEOWNER: {
      Window* frame = top_level_of(window);
      return frame && frame->owner ? frame->owner->handle : 0;
    }
    default:
      return 0;
  }
}

PM_API BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL redraw) {
  Window* window = window_of(hwnd);
  Window* parent = window_of(hwndNewParent);
  if (!window || !parent || window == desktop() || window == object_window()) return FALSE;
  // Climbs from the new parent to the root. Putting a window inside itself or a descendant would
  // close a ring, and the loops that follow parents would not end.
  for (Window* up = parent; up; up = up->parent) {
    if (up == window) return FALSE;
  }
  if (window->parent == parent) return TRUE;
  return guarded<BOOL>(FALSE, [&] {
    // The place left behind has to be marked while the old parent is still linked.
    if (redraw && window_shown(window)) invalidate_in_parent(window, window->parent);
    const bool was_top = is_top_level(window);
    unlink(window);
    link(window, parent, HWND_TOP);
    // Surfaces follow the new link, as is_top_level reads the parent: a window that leaves the
    // desktop gives its surface up, and one that arrives there gets one. The position numbers are
    // kept and now count from the new parent.
    if (was_top && !is_top_level(window)) drop_surface(window);
    if (!was_top && is_top_level(window)) {
      make_surface(window);
      sync_surface(window);
    }
    tree_changed();
    if (window_shown(window)) invalidate_all(window, true);
    return TRUE;
  });
}

PM_API BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  Window* owner = hwndNewOwner ? window_of(hwndNewOwner) : nullptr;
  // Handle 0 takes the owner away, while a stale one fails and changes nothing.
  if (hwndNewOwner && !owner) return FALSE;
  set_owner(window, owner == desktop() ? nullptr : owner);
  return TRUE;
}

PM_API HWND WinWindowFromID(HWND parent, ULONG id) {
  Window* window = window_of(parent);
  if (!window) return 0;
  // Direct children are searched from the top, so of two with the same id the upper one is found.
  // The id is cut to 16 bits: 0x10005 finds id 5.
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
    if ((*it)->id == static_cast<USHORT>(id)) return (*it)->handle;
  }
  return 0;
}

PM_API ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  if (index != QWL_STYLE) return read_word<ULONG>(hwnd, index);
  Window* window = window_of(hwnd);
  return window ? window->style : 0;
}

PM_API BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
  if (index != QWL_STYLE) return write_word(hwnd, index, value);
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  const bool shown_before = window->style & WS_VISIBLE;
  window->style = value;
  // The style is simply replaced, with no message and no repaint. A change of WS_VISIBLE also
  // makes cached visible regions stale and shows or hides a surface.
  if (shown_before != static_cast<bool>(value & WS_VISIBLE)) {
    tree_changed();
    sync_surface(window);
  }
  return TRUE;
}

PM_API USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  if (index != QWS_ID) return read_word<USHORT>(hwnd, index);
  Window* window = window_of(hwnd);
  return window ? window->id : 0;
}

PM_API BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT value) {
  if (index != QWS_ID) return write_word(hwnd, index, value);
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  window->id = value;
  return TRUE;
}

PM_API PVOID WinQueryWindowPtr(HWND hwnd, LONG index) { return read_word<PVOID>(hwnd, index); }

PM_API BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID value) { return write_word(hwnd, index, value); }

PM_API LONG WinQueryWindowText(HWND hwnd, LONG cch, PSZ buffer) {
  Window* window = window_of(hwnd);
  if (!window || !buffer || cch < 1) return 0;
  // A procedure that leaves the request unanswered yields an empty string. The text comes by
  // message and not from the record, so that a subclassed window can supply its own.
  buffer[0] = 0;
  WNDPARAMS params = {};
  params.fsStatus = WPM_TEXT;
  params.cchText = static_cast<ULONG>(cch);
  params.pszText = buffer;
  send(window, WM_QUERYWINDOWPARAMS, &params, nullptr);
  // Ends the text even if the procedure filled the whole buffer, so that the length can be
  // counted.
  buffer[cch - 1] = 0;
  return static_cast<LONG>(std::strlen(buffer));
}

PM_API BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  WNDPARAMS params = {};
  params.fsStatus = WPM_TEXT;
  // The length leaves out the terminator. A null text sets an empty one.
  params.cchText = text ? static_cast<ULONG>(std::strlen(text)) : 0;
  params.pszText = const_cast<PSZ>(text ? text : "");
  return send(window, WM_SETWINDOWPARAMS, &params, nullptr) != nullptr;
}

PM_API BOOL WinShowWindow(HWND hwnd, BOOL show) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  // Showing ends a suspension of drawing, and draws what changed meanwhile.
  if (show && window->update_locked) WinEnableWindowUpdate(hwnd, TRUE);
  // Without SWP_MOVE and SWP_SIZE the zeros are ignored and the present position stays, and no
  // WM_ADJUSTWINDOWPOS is sent.
  return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE);
}

PM_API BOOL WinIsWindowVisible(HWND hwnd) {
  Window* window = window_of(hwnd);
  return window && window_shown(window);
}

PM_API BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  const bool enabled = !(window->style & WS_DISABLED);
  if (enabled == static_cast<bool>(enable)) return TRUE;
  // Changed before WM_ENABLE, so that the procedure already sees the new state. Asking for the
  // state the window has returns earlier and sends nothing.
  window->style = enable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
  send(window, WM_ENABLE, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(enable ? TRUE : FALSE)), nullptr);
  return TRUE;
}

PM_API BOOL WinIsWindowEnabled(HWND hwnd) {
  Window* window = window_of(hwnd);
  return window && !(window->style & WS_DISABLED);
}

PM_API BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window* window = window_of(hwnd);
  if (!window || window == desktop() || window == object_window()) return FALSE;
  SWP swp = {fl, x, y, cx, cy, hwndInsertBehind, hwnd};
  // What the caller did not ask to change is filled in from the window, so the procedures that get
  // this record see a complete position.
  if (!(fl & SWP_MOVE)) swp.x = window->x, swp.y = window->y;
  if (!(fl & SWP_SIZE)) swp.cx = window->cx, swp.cy = window->cy;
  if (fl & (SWP_MOVE | SWP_SIZE)) {
    send(window, WM_ADJUSTWINDOWPOS, &swp, nullptr);
    if (window_of(hwnd) != window) return FALSE;
    fl = swp.fl;  // the procedure may have changed what is done
  }
  // Window coordinates are 16-bit, as the toolkit above holds them; no sum of them overflows.
  swp.x = std::clamp<LONG>(swp.x, -kCoordinateLimit, kCoordinateLimit);
  swp.y = std::clamp<LONG>(swp.y, -kCoordinateLimit, kCoordinateLimit);
  swp.cx = std::clamp<LONG>(swp.cx, 0, kCoordinateLimit);
  swp.cy = std::clamp<LONG>(swp.cy, 0, kCoordinateLimit);
  const SWP old = {0, window->x, window->y, window->cx, window->cy, 0, hwnd};
  // Compared with the present values, so asking for the place the window already has causes
  // neither a repaint nor WM_SIZE or WM_MOVE.
  const bool moved = (fl & SWP_MOVE) && (swp.x != window->x || swp.y != window->y);
  const bool sized = (fl & SWP_SIZE) && (swp.cx != window->cx || swp.cy != window->cy);
  // The state before the change has to be read here, as the style and the links are altered below.
  const bool was_shown = window_shown(window);
  const bool top = is_top_level(window);
  // Marks the old place while the window still has its old rectangle. A top-level needs none of
  // this, as its surface moves as a whole.
  if ((moved || sized) && was_shown && !top) invalidate_in_parent(window, window->parent);
  window->x = swp.x;
  window->y = swp.y;
  window->cx = swp.cx;
  window->cy = swp.cy;
  if ((fl & SWP_ZORDER) && window->parent) {
    Window* parent = window->parent;
    // Unlinking clears the parent, hence the copy. A position of 0 counts as HWND_TOP.
    unlink(window);
    link(window, parent, swp.hwndInsertBehind ? swp.hwndInsertBehind : HWND_TOP);
    // The display is told of a raise to the top; any other place in the order changes the tree
    // alone.
    if (top && window->surface && (swp.hwndInsertBehind == HWND_TOP || !swp.hwndInsertBehind)) {
      display()->raise(window->surface);
    }
    if (!top && was_shown) invalidate_all(window, true);
  }
  // With both flags given, hiding wins because it comes second. Minimized and maximized exclude
  // each other, and restoring clears both.
  if (fl & SWP_SHOW) window->style |= WS_VISIBLE;
  if (fl & SWP_HIDE) window->style &= ~WS_VISIBLE;
  if (fl & SWP_MINIMIZE) window->style = (window->style | WS_MINIMIZED) & ~WS_MAXIMIZED;
  if (fl & SWP_MAXIMIZE) window->style = (window->style | WS_MAXIMIZED) & ~WS_MINIMIZED;
  if (fl & SWP_RESTORE) window->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
  if (moved || sized || (fl & (SWP_SHOW | SWP_HIDE | SWP_ZORDER))) tree_changed();
  if (top && window->surface && (moved || sized)) {
    // Done before sync_surface, so that a window being shown appears with its new place and size.
    display()->set_geometry(window->surface, surface_rect(window));
    surface_resized(window);
  }
  sync_surface(window);
  const bool shown = window_shown(window);
  // A changed size repaints the whole window even with SWP_NOREDRAW, which holds back just the
  // repaint on being shown.
  if (shown && (sized || (!was_shown && !(fl & SWP_NOREDRAW)))) invalidate_all(window, true);
  // A moved child is painted anew at its new place, while a moved top-level keeps its contents.
  if (shown && moved && !top) invalidate_all(window, true);
  if (!shown && was_shown && !top) invalidate_in_parent(window, window->parent);
  // Notices go out after the record, tree and surface agree. If a handler destroys the window the
  // rest are dropped and the answer is still TRUE, since the change was made.
  if (sized) {
    send(window, WM_SIZE, MPFROM2SHORT(old.cx, old.cy), MPFROM2SHORT(swp.cx, swp.cy));
    if (window_of(hwnd) != window) return TRUE;
  }
  if (moved && (window->cls->style & CS_MOVENOTIFY)) {
    send(window, WM_MOVE, nullptr, nullptr);
    if (window_of(hwnd) != window) return TRUE;
  }
  // What counts is whether the window can be seen, not its own style: showing a child of a hidden
  // parent sends no WM_SHOW.
  if (shown != was_shown) {
    send(window, WM_SHOW, reinterpret_cast<MPARAM>(static_cast<uintptr_t>(shown)), nullptr);
    if (window_of(hwnd) != window) return TRUE;
  }
  // The new position comes first and the old one second.
  SWP both[2] = {swp, old};
  send(window, WM_WINDOWPOSCHANGED, both, nullptr);
  // Activation comes last, when the window has its place and has been told of it. Children are not
  // activated here, and deactivation acts just when this window is the active one.
  if ((fl & SWP_ACTIVATE) && window_of(hwnd) && top) WinSetActiveWindow(HWND_DESKTOP, hwnd);
  if ((fl & SWP_DEACTIVATE) && window_of(hwnd) && WinQueryActiveWindow(HWND_DESKTOP) == hwnd) {
    WinSetFocus(HWND_DESKTOP, 0);
  }
  return TRUE;
}

PM_API BOOL WinQueryWindowPos(HWND hwnd, SWP* swp) {
  Window* window = window_of(hwnd);
  if (!window || !swp) return FALSE;
  *swp = SWP{};
  swp->x = window->x;
  swp->y = window->y;
  swp->cx = window->cx;
  swp->cy = window->cy;
  swp->hwnd = window->handle;
  if (window->style & WS_MINIMIZED) swp->fl |= SWP_MINIMIZE;
  if (window->style & WS_MAXIMIZED) swp->fl |= SWP_MAXIMIZE;
  return TRUE;
}

PM_API BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect) {
  Window* window = window_of(hwnd);
  if (!window || !rect) return FALSE;
  *rect = RECTL{0, 0, window->cx, window->cy};
  return TRUE;
}

PM_API BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, LONG count) {
  Window* source = window_of(from);
  Window* target = window_of(to);
  if (!source || !target || !points || count < 0) return FALSE;
  // One offset serves for the whole array: origins at 100, 50 and 30, 20 differ by 70, 30, so the
  // point 5, 5 becomes 75, 35.
  const POINTL a = to_desktop(source, POINTL{0, 0});
  const POINTL b = to_desktop(target, POINTL{0, 0});
  for (LONG i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
  return TRUE;
}

}  // extern "C"

namespace {

// A snapshot of handles and not pointers, so that a window destroyed during the enumeration can be
// recognised and skipped.
struct Enumeration {
  std::vector<HWND> windows;
  size_t next = 0;
};
// Lives as long as the process (see HandleTable).
HandleTable<Enumeration, HandleKind::kEnumeration>& enumerations() {
  static auto* table = new HandleTable<Enumeration, HandleKind::kEnumeration>;
  return *table;
}

}  // namespace

extern "C" {

PM_API ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG* foundId, ULONG cbBuf, PVOID buffer,
                               ULONG options) {
  for (Window* window = window_of(hwnd); window && window != desktop(); window = window->parent) {
    // Both ids are tried on one window before its parent is asked, so id2 set on the window itself
    // wins over id1 set on the parent. The desktop is not asked.
    for (ULONG wanted : {id1, id2}) {
      for (const auto& [id, value] : window->pres_params) {
        // An id of 0 means none is wanted and matches nothing.
        if (!wanted || id != wanted) continue;
        if (foundId) *foundId = id;
        // A longer value is cut to the buffer. Without a buffer the result is 0 even when the
        // attribute is there, and foundId tells that it was found.
        const ULONG size = std::min(cbBuf, static_cast<ULONG>(value.size()));
        if (buffer) std::memcpy(buffer, value.data(), size);
        return buffer ? size : 0;
      }
    }
    if (options & QPF_NOINHERIT) break;
  }
  return 0;
}

PM_API HENUM WinBeginEnumWindows(HWND parent) {
  Window* window = window_of(parent);
  if (!window) return 0;
  return guarded<HENUM>(0, [&] {
    auto enumeration = std::make_unique<Enumeration>();
    // Walks from the topmost child down, so the windows are handed out in that order. Windows made
    // later are not in the list.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
      enumeration->windows.push_back((*it)->handle);
    }
    return enumerations().add(std::move(enumeration));
  });
}

PM_API HWND WinGetNextWindow(HENUM henum) {
  Enumeration* enumeration = enumerations().find(henum);
  if (!enumeration) return 0;
  while (enumeration->next < enumeration->windows.size()) {
    const HWND hwnd = enumeration->windows[enumeration->next++];
    if (window_of(hwnd)) return hwnd;
  }
  return 0;
}

PM_API BOOL WinEndEnumWindows(HENUM henum) { return enumerations().remove(henum); }

PM_API MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window* window = window_of(hwnd);
  if (!window) return nullptr;
  switch (msg) {
    case WM_PAINT: {
      RECTL rect;
      // Beginning and ending a paint validates the window; without it the same WM_PAINT would keep
      // coming back.
      WinEndPaint(WinBeginPaint(hwnd, 0, &rect));
      return nullptr;
    }
    case WM_CLOSE:
      // As PM does: an unanswered close request ends the message loop of the window's thread.
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    case WM_SYSCOMMAND:
      // A frame's client (or control) leaves the system commands to the frame.
      if (window->parent && is_frame(window->parent)) return send(window->parent, msg, mp1, mp2);
      return nullptr;
    case WM_SETWINDOWPARAMS: {
      auto* params = static_cast<WNDPARAMS*>(mp1);
      if (!params || !(params->fsStatus & WPM_TEXT)) return nullptr;
      return guarded<MRESULT>(nullptr, [&]() -> MRESULT {
        // Takes at most cchText bytes and stops at the zero: 3 of "Hello" gives "Hel". A null text
        // clears the window's text.
        window->text.assign(
            params->pszText ? params->pszText : "",
            params->pszText ? std::min<size_t>(params->cchText, std::strlen(params->pszText)) : 0);
        set_surface_title(window);
        return reinterpret_cast<MRESULT>(TRUE);
      });
    }
    case WM_QUERYWINDOWPARAMS: {
      auto* params = static_cast<WNDPARAMS*>(mp1);
      if (!params) return nullptr;
      if (params->fsStatus & WPM_CCHTEXT) params->cchText = static_cast<ULONG>(window->text.size());
      if ((params->fsStatus & WPM_TEXT) && params->pszText && params->cchText > 0) {
        const size_t length = std::min<size_t>(window->text.size(), params->cchText - 1);
        std::memcpy(params->pszText, window->text.data(), length);
        params->pszText[length] = 0;
      }
      return reinterpret_cast<MRESULT>(TRUE);
    }
    case WM_TRANSLATEACCEL:
      return reinterpret_cast<MRESULT>(
          static_cast<uintptr_t>(mp1 && translate_accel(*static_cast<QMSG*>(mp1))));
    case WM_CHAR:
      // A key the window does not want goes to its owner.
      if (window->owner && window->owner != desktop() && !window->owner->destroying) {
        return send(window->owner, msg, mp1, mp2);
      }
      return nullptr;
    case WM_HELP: {
      // Help climbs to the window just below a root, and the hooks of that window's queue are
      // asked there.
      if (window->parent && window->parent != desktop() && window->parent != object_window()) {
        return send(window->parent, msg, mp1, mp2);
      }
      Queue* queue = window->queue;
      if (!queue) return nullptr;
      // Hooks are kept oldest first, so counting down asks the newest first. A nonzero answer ends
      // the search.
      for (size_t i = queue->hooks.size(); i-- > 0;) {
        if (queue->hooks[i].kind != HK_HELP || !queue->hooks[i].hook) continue;
        auto hook = reinterpret_cast<PFN_HELP_HOOK>(queue->hooks[i].hook);
        if (hook(hab_of(queue->tid), HLPM_WINDOW, static_cast<SHORT>(window->id), SHORT1FROMMP(mp1), nullptr))
          break;
        // A hook may have removed hooks while it ran. If five were there and the one at index 4
        // removed three, the index is set to 2 and the next one run is at 1, inside the shortened
        // list.
        if (i > queue->hooks.size()) i = queue->hooks.size();
      }
      return nullptr;
    }
    case WM_FOCUSCHANGE:
      // The notice climbs to the frame, which thereby learns that the focus entered or left it.
      if (window->parent && window->parent != desktop() && window->parent != object_window()) {
        return send(window->parent, msg, mp1, mp2);
      }
      return nullptr;
    case WM_CONTROLPOINTER:
      // Accepts the pointer that the message proposes.
      return mp2;
    case WM_MOUSEMOVE:
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return nullptr;
    default:
      return nullptr;
  }
}

}  // extern "C"
