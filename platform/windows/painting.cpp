// Painting: each window's invalid region and cached visible region, WM_PAINT when the queue is empty,
// presentation spaces of windows, scrolling, filling and inverting, the text cursor, and presenting the
// damage of each surface once per turn of the loop.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/display/memory/memory_display.h"
#include "platform/gpi/rectangles.h"
#include "platform/windows/window_system.h"
#include "pm/gpi.h"

namespace pm::win {
namespace {

// Milliseconds that a blinking cursor spends drawn and then undrawn; it is added to message_time()
// values to set next_blink.
constexpr uint32_t kBlinkMs = 500;

// tree_changed raises this counter, and cached answers hold only while their own stamp equals it:
// clip_stamp for a window's visible region, overlap_stamp for a parent's children_overlap. Raising
// it makes them all stale at once without a walk over the windows.
uint64_t g_clip_stamp = 1;

// A presentation space of a window that the window system handed out.
struct WindowPs {
  // Kept as a handle and looked up again at each use, so a space can outlive its window; refresh
  // then leaves it with no buffer and an empty clip.
  HWND hwnd = 0;
  HPS hps = 0;
  bool paint = false;     // of WinBeginPaint: clipped to the paint region
  bool borrowed = false;  // a space of WinGetPS that WinBeginPaint was given
  PaintTarget target;
  Region clip;  // surface coordinates
  // The part to paint in surface coordinates, copied when the paint begins. refresh cuts the clip
  // to it only while paint is set.
  Region paint_region;
};
// Each thread has its own list, so space_of and close_space find just the spaces opened on the
// calling thread. The entries are held by pointer because the graphics layer and the damage
// callback are given addresses inside a WindowPs, which must not move when the vector grows.
thread_local std::vector<std::unique_ptr<WindowPs>> t_spaces;

// A lock on any ancestor counts as a lock on the window itself.
bool update_locked(const Window* window) {
  for (; window; window = window->parent) {
    if (window->update_locked) return true;
  }
  return false;
}

// A width or height of zero or less must return early: cast to unsigned, a negative size would
// become a huge one.
void subtract_rect(pixman_region32_t* region, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  pixman_region32_t cut;
  pixman_region32_init_rect(&cut, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  pixman_region32_subtract(region, region, &cut);
  pixman_region32_fini(&cut);
}

// A negative size counts as zero here, which empties the region, whereas subtract_rect leaves the
// region as it was.
void intersect_rect(pixman_region32_t* region, int x, int y, int width, int height) {
  pixman_region32_t keep;
  pixman_region32_init_rect(&keep, x, y, static_cast<unsigned>(std::max(0, width)),
                            static_cast<unsigned>(std::max(0, height)));
  pixman_region32_intersect(region, region, &keep);
  pixman_region32_fini(&keep);
}

// Whether a child, placed in its parent whose corner is at `at` in the surface, touches region.
bool overlaps(pixman_region32_t* region, const Window* child, Point at, const Window* parent) {
  const pixman_box32_t* box = pixman_region32_extents(region);
  const int x = at.x + child->x, y = at.y + parent->cy - (child->y + child->cy);
  return x < box->x2 && x + child->cx > box->x1 && y < box->y2 && y + child->cy > box->y1;
}

// Whether two shown children of parent overlap, worked out once a clip stamp: the children of a dialog
// or a grid of buttons lie side by side, and then no sibling takes anything from another.
bool children_overlap(Window* parent) {
  if (parent->overlap_stamp == g_clip_stamp) return parent->children_overlap;
  struct Box {
    LONG x1, y1, x2, y2;
  };
  std::vector<Box> boxes;
  for (const Window* child : parent->children) {
    if ((child->style & WS_VISIBLE) && child->cx > 0 && child->cy > 0)
      boxes.push_back({child->x, child->y, child->x + child->cx, child->y + child->cy});
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x1 < b.x1; });
  bool overlap = false;
  for (size_t i = 0; i < boxes.size() && !overlap; ++i) {
    for (size_t j = i + 1; j < boxes.size() && boxes[j].x1 < boxes[i].x2; ++j) {
      if (boxes[j].y1 < boxes[i].y2 && boxes[j].y2 > boxes[i].y1) {
        overlap = true;
        break;
      }
    }
  }
  parent->children_overlap = overlap;
  parent->overlap_stamp = g_clip_stamp;
  return overlap;
}

// Starts from the window's full rectangle in surface coordinates, cuts it to each ancestor up to
// the top-level window, takes away the siblings above at each level, and last the window's own
// children. Callers go through update_visible, which skips the work while the stamp is current.
void compute_visible(Window* window) {
  Region& out = window->visible;
  out.clear();
  // Stamped before the early return, so that the empty region of a hidden or locked window is
  // cached too.
  window->clip_stamp = g_clip_stamp;
  Window* top = top_level_of(window);
  if (!top || !top->surface || !window_shown(window) || update_locked(window)) return;
  const Point origin = origin_in_surface(window);
  out.add(origin.x, origin.y, window->cx, window->cy);
  // The walk ends at the top-level window, so other top-level windows take nothing away: the
  // region describes what shows on this window's own surface.
  for (Window* child = window; child != top; child = child->parent) {
    Window* parent = child->parent;
    const Point at = origin_in_surface(parent);
    intersect_rect(out.get(), at.x, at.y, parent->cx, parent->cy);
    if (!children_overlap(parent)) continue;
    bool above = false;
    // Later entries of children lie above earlier ones, so only siblings found after child can
    // cover it. See-through siblings cover nothing.
    for (Window* sibling : parent->children) {
      if (sibling == child) {
        above = true;
      } else if (above && (sibling->style & WS_VISIBLE) && !sibling->see_through &&
                 overlaps(out.get(), sibling, at, parent)) {
        subtract_rect(out.get(), at.x + sibling->x, at.y + parent->cy - (sibling->y + sibling->cy),
                      sibling->cx, sibling->cy);
      }
    }
  }
  // Children are cut out of their parent, so drawing in the parent cannot overwrite them.
  // See-through children stay in, because the parent has to paint the ground beneath them.
  for (Window* child : window->children) {
    if ((child->style & WS_VISIBLE) && !child->see_through && overlaps(out.get(), child, origin, window)) {
      subtract_rect(out.get(), origin.x + child->x, origin.y + window->cy - (child->y + child->cy), child->cx,
                    child->cy);
    }
  }
}

// Callback stored in PaintTarget::damage, with the WindowPs as its context. It takes surface
// coordinates and adds them to the top-level window's damage, which present_damage later sends to
// the display.
void add_damage(void* context, int x, int y, int width, int height) {
  auto* space = static_cast<WindowPs*>(context);
  Window* window = window_of(space->hwnd);
  if (Window* top = window ? top_level_of(window) : nullptr) top->damage.add_coarse(x, y, width, height);
}

// Rebuilds the target in place from the present state of the window tree, because the graphics
// layer was given the target's address. It has to run again whenever the clip, the position, the
// surface or the paint state changes.
void refresh(WindowPs* space) {
  Window* window = window_of(space->hwnd);
  PaintTarget& target = space->target;
  target.damage = add_damage;
  target.context = space;
  target.clip = space->clip.get();
  space->clip.clear();
  // Buffer and clip are emptied first, so each early return below leaves a space whose drawing
  // calls succeed but touch no pixels.
  target.buffer = PixelBuffer{};
  if (window && window == desktop() && display()) {
    target.buffer = display()->desktop_buffer();
    target.origin_x = target.origin_y = 0;
    target.height = target.buffer.height;
    space->clip.add(0, 0, target.buffer.width, target.buffer.height);
    return;
  }
  if (!window || window == desktop()) return;
  // Must come before the copy of window->visible below, which could otherwise be stale.
  update_visible(window);
  Window* top = top_level_of(window);
  if (top && top->surface && display()) target.buffer = display()->back_buffer(top->surface);
  const Point origin = origin_in_surface(window);
  target.origin_x = origin.x;
  target.origin_y = origin.y;
  target.height = window->cy;
  pixman_region32_copy(space->clip.get(), window->visible.get());
  if (space->paint)
    pixman_region32_intersect(space->clip.get(), space->clip.get(), space->paint_region.get());
}

WindowPs* space_of(HPS hps) {
  for (auto& space : t_spaces) {
    if (space->hps == hps) return space.get();
  }
  return nullptr;
}

// A null window gives a space with an empty clip, and a null paint_region leaves the space's own
// empty. If the graphics layer returns no handle, the unique_ptr frees the space and nothing is
// listed.
HPS open_space(Window* window, bool paint, const pixman_region32_t* paint_region) {
  auto space = std::make_unique<WindowPs>();
  space->hwnd = window ? window->handle : 0;
  space->paint = paint;
  if (paint_region)
    pixman_region32_copy(space->paint_region.get(), const_cast<pixman_region32_t*>(paint_region));
  // The target is filled in before the graphics layer receives its address.
  refresh(space.get());
  space->hps = gpi_create_window_ps(&space->target);
  if (!space->hps) return 0;
  t_spaces.push_back(std::move(space));
  return t_spaces.back()->hps;
}

bool close_space(HPS hps) {
  auto found = std::find_if(t_spaces.begin(), t_spaces.end(), [hps](auto& s) { return s->hps == hps; });
  if (found == t_spaces.end()) return false;
  // The graphics layer lets go of the handle first, since the target it was given lives inside the
  // space that the next line frees.
  gpi_destroy_window_ps(hps);
  t_spaces.erase(found);
  return true;
}

// A PM rectangle of a window (y upward, exclusive) in the window's device coordinates.
void device_rect(const Window* window, const RECTL& rect, int& x, int& y, int& width, int& height) {
  x = rect.xLeft;
  y = window->cy - rect.yTop;
  width = rect.xRight - rect.xLeft;
  height = rect.yTop - rect.yBottom;
}

// A region of the window's device coordinates turned into the window's PM coordinates (or back).
void flip_region(const pixman_region32_t* from, pixman_region32_t* to, int height) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(from), &count);
  std::vector<pixman_box32_t> flipped(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    flipped[i] = {boxes[i].x1, height - boxes[i].y2, boxes[i].x2, height - boxes[i].y1};
  pixman_region32_fini(to);
  pixman_region32_init_rects(to, flipped.data(), count);
}

LONG region_kind(const pixman_region32_t* region) {
  const int count = pixman_region32_n_rects(const_cast<pixman_region32_t*>(region));
  return count == 0 ? RGN_NULL : count == 1 ? RGN_RECT : RGN_COMPLEX;
}

// Inverts the text cursor on its surface (twice restores it).
void invert_cursor(Cursor& cursor) {
  Window* window = window_of(cursor.hwnd);
  Window* top_window = window ? top_level_of(window) : nullptr;
  if (!top_window || !top_window->surface) return;
  update_visible(window);
  const PixelBuffer buffer = display()->back_buffer(top_window->surface);
  const Point origin = origin_in_surface(window);
  // A width or height of zero or less stands for the system's border size.
  const int width = cursor.cx > 0 ? cursor.cx : WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  const int height = cursor.cy > 0 ? cursor.cy : WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
  // The box in window coordinates, cut to the cursor's clip rectangle.
  LONG left = cursor.x, bottom = cursor.y, right = cursor.x + width, top = cursor.y + height;
  if (cursor.clipped) {
    left = std::max(left, cursor.clip.xLeft), bottom = std::max(bottom, cursor.clip.yBottom);
    right = std::min(right, cursor.clip.xRight), top = std::min(top, cursor.clip.yTop);
  }
  const pixman_box32_t box = {origin.x + left, origin.y + window->cy - top, origin.x + right,
                              origin.y + window->cy - bottom};
  // Which pixels of the box: all, every other one (halftone), or its outline (frame).
  const int box_x = origin.x + cursor.x, box_y = origin.y + window->cy - (cursor.y + height);
  const auto touched = [&](int x, int y) {
    // The pattern is tied to surface coordinates, so inverting at the same place hits the same
    // pixels. Halftone wins when both style bits are set.
    if (cursor.style & CURSOR_HALFTONE) return ((x + y) & 1) == 0;
    if (cursor.style & CURSOR_FRAME) {
      return x == box_x || y == box_y || x == box_x + width - 1 || y == box_y + height - 1;
    }
    return true;
  };
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(window->visible.get(), &count);
  for (int i = 0; i < count; ++i) {
    // The visible box is also cut to the buffer's bounds, because the loop below writes through a
    // raw pointer.
    const int x1 = std::max({box.x1, boxes[i].x1, 0}), x2 = std::min({box.x2, boxes[i].x2, buffer.width});
    const int y1 = std::max({box.y1, boxes[i].y1, 0}), y2 = std::min({box.y2, boxes[i].y2, buffer.height});
    if (x1 >= x2 || y1 >= y2) continue;
    for (int y = y1; y < y2; ++y) {
      uint32_t* row = buffer.pixels + static_cast<size_t>(y) * buffer.stride;
      for (int x = x1; x < x2; ++x) {
        // The exclusive or flips the 24 colour bits and leaves the top byte alone.
        if (touched(x, y)) row[x] ^= 0x00FFFFFF;
      }
    }
    top_window->damage.add(x1, y1, x2 - x1, y2 - y1);
  }
}

// The one way to draw or remove the cursor. Asking for the state it already has does nothing,
// which matters because a second inversion would undo the first.
void set_drawn(Cursor& cursor, bool drawn) {
  if (cursor.drawn == drawn) return;
  invert_cursor(cursor);
  cursor.drawn = drawn;
}

// hidden_depth counts the paints and open spaces that keep the cursor away, so it must be zero as
// well as the program wanting the cursor shown.
bool cursor_wanted(const Cursor& cursor) {
  Window* window = window_of(cursor.hwnd);
  return window && cursor.shown && cursor.hidden_depth == 0 && window_shown(window);
}

// A queue has a single cursor, so the result is null when that cursor belongs to another window.
Cursor* cursor_of(HWND hwnd) {
  Queue* queue = current_queue();
  Window* window = window_of(hwnd);
  if (!queue || !window || queue->cursor.hwnd != window->handle) return nullptr;
  return &queue->cursor;
}

// Copies the boxes of dest from dest - (dx, dy) in buffer, in an order that reads each pixel before it
// is overwritten.
void copy_region(const PixelBuffer& buffer, const pixman_region32_t* dest, int dx, int dy) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(dest), &count);
  for (int n = 0; n < count; ++n) {
    // Pixman keeps boxes sorted from top to bottom and then from left to right. For a move of dx 5
    // and dy 0, the right box may read pixels that the left one is about to overwrite, so the walk
    // goes from last to first.
    const pixman_box32_t& box = boxes[dy > 0 || (dy == 0 && dx > 0) ? count - 1 - n : n];
    const int width = box.x2 - box.x1;
    for (int row = 0; row < box.y2 - box.y1; ++row) {
      // Moving down by 2, row 10 is read from row 8, so row 10 has to be written before row 8
      // receives row 6. That is why the rows run from the bottom up.
      const int y = dy > 0 ? box.y2 - 1 - row : box.y1 + row;
      uint32_t* to = buffer.pixels + static_cast<size_t>(y) * buffer.stride + box.x1;
      const uint32_t* from = buffer.pixels + static_cast<size_t>(y - dy) * buffer.stride + (box.x1 - dx);
      // With dy 0 the source and the target share a row and may overlap, which memmove allows and
      // memcpy does not.
      std::memmove(to, from, static_cast<size_t>(width) * sizeof(uint32_t));
    }
  }
}

}  // namespace

// To be called after any change to what windows show: position, visibility, order, update lock or
// surface. Besides making the caches stale, it refreshes this thread's open spaces at once, since
// they hold copies of the clip and the origin.
void tree_changed() {
  ++g_clip_stamp;
  for (auto& space : t_spaces) refresh(space.get());
}

void update_visible(Window* window) {
  if (window->clip_stamp != g_clip_stamp) compute_visible(window);
}

// Refreshing the spaces also fetches the back buffer again, so they do not keep the one from
// before the resize.
void surface_resized(Window*) { tree_changed(); }

namespace {

// The region is in the window's device coordinates, with y downward from its top left corner. It
// is cut to the window, joined to its invalid region and handed down to the children concerned. A
// hidden window takes nothing and passes nothing on.
void invalidate_here(Window* window, const pixman_region32_t* region, bool children) {
  if (!window || window == desktop() || window == object_window() || !window_shown(window)) return;
  pixman_region32_t part;
  pixman_region32_init_rect(&part, 0, 0, static_cast<unsigned>(std::max(0, static_cast<int>(window->cx))),
                            static_cast<unsigned>(std::max(0, static_cast<int>(window->cy))));
  pixman_region32_intersect(&part, &part, const_cast<pixman_region32_t*>(region));
  if (pixman_region32_not_empty(&part)) {
    pixman_region32_union(window->invalid.get(), window->invalid.get(), &part);
    // The flag keeps a window that is already waiting from being queued again with each further
    // invalidation.
    if (!window->dirty_listed && window->queue) {
      window->queue->dirty.push_back(window);
      window->dirty_listed = true;
    }
    // What the window paints shows through its see-through children, which draw over it again.
    for (Window* child : window->children) {
      if (children || child->see_through) {
        // Moves the part into the child's coordinates: for a child at x 5, y 10 and cy 20 in a
        // window 100 high, the shift is -5 and -70. The opposite shift after the call restores it
        // for the next child.
        pixman_region32_translate(&part, -child->x, -(window->cy - (child->y + child->cy)));
        invalidate_here(child, &part, children);
        pixman_region32_translate(&part, child->x, window->cy - (child->y + child->cy));
      }
    }
  }
  pixman_region32_fini(&part);
}

}  // namespace

void invalidate(Window* window, const pixman_region32_t* region, bool children) {
  // A see-through window draws over its parent, which must paint beneath it first.
  if (window && window->see_through && window->parent) {
    pixman_region32_t part;
    pixman_region32_init(&part);
    pixman_region32_copy(&part, const_cast<pixman_region32_t*>(region));
    Window* parent = window->parent;
    pixman_region32_translate(&part, window->x, parent->cy - (window->y + window->cy));
    // The request comes back to this window by way of the parent, since invalidate_here visits
    // see-through children even when children is false. The parent's other children are left out
    // unless they are see-through too.
    invalidate_here(parent, &part, false);
    pixman_region32_fini(&part);
    return;
  }
  invalidate_here(window, region, children);
}

void invalidate_all(Window* window, bool children) {
  Region all;
  all.add(0, 0, window->cx, window->cy);
  invalidate(window, all.get(), children);
}

// Fills in a WM_PAINT without taking the window off the list, so the same window is offered again
// until WinBeginPaint, or something else, empties its invalid region. With a filter, only that
// window and its descendants qualify.
bool paint_due(Queue* queue, QMSG& message, HWND filter) {
  auto& dirty = queue->dirty;
  const auto paintable = [](Window* window) {
    return window->dirty_listed && !window->invalid.empty() && window_shown(window) && !update_locked(window);
  };
  // Windows with nothing to paint leave from the front; a locked one is listed again when it is
  // invalidated after.
  while (!dirty.empty() && !paintable(dirty.front())) {
    Window* window = dirty.front();
    // A hidden window loses its invalid region here, while one under an update lock keeps it.
    if (window->dirty_listed && !window_shown(window)) window->invalid.clear();
    window->dirty_listed = false;
    dirty.pop_front();
  }
  if (dirty.empty()) return false;
  Window* wanted = filter ? window_of(filter) : nullptr;
  if (filter && !wanted) return false;
  for (Window* window : dirty) {
    if (!window) continue;  // never listed, but the analyser cannot know
    bool inside = !wanted;
    for (Window* up = window; up && !inside; up = up->parent) inside = up == wanted;
    if (!inside || !paintable(window)) continue;
    // A see-through window waits while its parent still has painting to do; painted first, it
    // would be covered by the parent's drawing.
    if (window->see_through && window->parent && paintable(window->parent)) continue;  // over it, after it
    message = QMSG{window->handle, WM_PAINT, nullptr, nullptr, message_time(), {}};
    return true;
  }
  return false;
}

void forget_paint(Window* window, bool destroyed) {
  // A painted window's entry goes stale and leaves when it reaches the front; a destroyed one's now.
  if (destroyed && window->queue) std::erase(window->queue->dirty, window);
  window->dirty_listed = false;
}

void present_damage() {
  Window* root = desktop();
  Display* shown_on = display();
  // Surfaces are presented from the display's own thread alone; on other threads the damage stays
  // and collects.
  if (!root || !shown_on || !on_display_thread()) return;
  for (Window* top : root->children) {
    if (!top->surface || top->damage.empty()) continue;
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(top->damage.get(), &count);
    // Rectangles go out in batches from a fixed array. 130 boxes make calls with 64, 64 and 2, the
    // last one after the loop.
    Rect rects[64];
    int used = 0;
    for (int i = 0; i < count; ++i) {
      if (used == 64) {
        shown_on->present(top->surface, rects, used);
        used = 0;
      }
      rects[used++] = Rect{boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1};
    }
    if (used) shown_on->present(top->surface, rects, used);
    top->damage.clear();
  }
}

// Applies to the cursor of the calling thread's queue, whichever window is being painted. Each
// counted call needs one show_cursor_after_paint, and with two spaces open the cursor returns only
// after the second is closed. It must be off the surface before drawing starts, or the later
// inversion would work on changed pixels.
void hide_cursor_for_paint(Window*) {
  if (Queue* queue = current_queue(); queue && queue->cursor.hwnd) {
    ++queue->cursor.hidden_depth;
    set_drawn(queue->cursor, false);
  }
}

void show_cursor_after_paint(Window*) {
  // The depth test matters when the queue had no cursor at the time of the hide: that hide was not
  // counted, so there is nothing to take back.
  if (Queue* queue = current_queue(); queue && queue->cursor.hwnd && queue->cursor.hidden_depth > 0) {
    --queue->cursor.hidden_depth;
    if (cursor_wanted(queue->cursor)) set_drawn(queue->cursor, true);
  }
}

void cursor_blink(Queue* queue, uint32_t now) {
  Cursor& cursor = queue->cursor;
  // Subtracting and then reading the result as signed keeps the comparison right when the
  // millisecond counter wraps: with next_blink 0xFFFFFFF0 and now 5, the difference is 21 and the
  // blink is due.
  if (!cursor_wanted(cursor) || memory_display() || static_cast<int32_t>(now - cursor.next_blink) < 0) return;
  set_drawn(cursor, !cursor.drawn);
  cursor.next_blink = now + kBlinkMs;
}

// Gives the milliseconds until the next blink, or -1 when there is none to wait for. With
// next_blink 1500, a now of 1200 gives 300, and 1600 gives 0.
int cursor_timeout(Queue* queue, uint32_t now) {
  const Cursor& cursor = queue->cursor;
  // The memory display shows a steady cursor: it never wakes an idle program.
  if (!cursor_wanted(cursor) || memory_display()) return -1;
  return std::max(0, static_cast<int>(static_cast<int32_t>(cursor.next_blink - now)));
}

// A window's device context has no object of its own: its handle carries the window's index and
// generation under another kind. This changes the kind back and lets window_of look up the result.
HWND window_of_dc(HDC hdc) {
  if (kernel::handle_kind(hdc) != HandleKind::kWindowDc) return 0;
  Window* window = window_of(
      kernel::make_handle(HandleKind::kWindow, kernel::handle_index(hdc), kernel::handle_generation(hdc)));
  return window && window->has_dc ? window->handle : 0;
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

PM_API HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* rect) {
  Window* window = window_of(hwnd);
  if (!window) return 0;
  return guarded<HPS>(0, [&]() -> HPS {
    update_visible(window);
    const Point origin = origin_in_surface(window);
    Region region;
    // The invalid region is in window coordinates and the visible one in surface coordinates,
    // hence the shift before they are intersected. The copy has to be made before the invalid
    // region is cleared below.
    pixman_region32_copy(region.get(), window->invalid.get());
    pixman_region32_translate(region.get(), origin.x, origin.y);
    pixman_region32_intersect(region.get(), region.get(), window->visible.get());
    if (rect) {
      // The caller gets the bounding box of the whole invalid region, including parts covered by
      // other windows, turned back to y upward.
      const pixman_box32_t* box = pixman_region32_extents(window->invalid.get());
      *rect = window->invalid.empty() ? RECTL{0, 0, 0, 0}
                                      : RECTL{box->x1, window->cy - box->y2, box->x2, window->cy - box->y1};
    }
    // Cleared at the start of the paint, so that an invalidation made during it leads to another
    // WM_PAINT.
    window->invalid.clear();
    forget_paint(window, false);
    hide_cursor_for_paint(window);
    if (WindowPs* space = hps ? space_of(hps) : nullptr) {
      // A space of WinGetPS is set up for the paint and back to normal at WinEndPaint.
      space->paint = true;
      space->borrowed = true;
      pixman_region32_copy(space->paint_region.get(), region.get());
      refresh(space);
      return hps;
    }
    const HPS made = open_space(window, true, region.get());
    // Without a space there will be no WinEndPaint, so the hide is taken back here.
    if (!made) show_cursor_after_paint(window);
    return made;
  });
}

PM_API BOOL WinEndPaint(HPS hps) {
  WindowPs* space = space_of(hps);
  if (!space || !space->paint) return FALSE;
  // Takes back the one hide of WinBeginPaint. For a borrowed space the hide of WinGetPS still
  // counts, so the cursor stays away until WinReleasePS.
  show_cursor_after_paint(window_of(space->hwnd));
  if (space->borrowed) {
    // A space of WinGetPS that served the paint stays open, clipped as before.
    space->paint = false;
    space->borrowed = false;
    space->paint_region.clear();
    refresh(space);
    return TRUE;
  }
  return close_space(hps);
}

PM_API BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  return guarded<BOOL>(FALSE, [&] {
    // For the desktop, the rectangle and includeChildren are not looked at: all top-level windows
    // are invalidated whole, with their children.
    if (window == desktop()) {
      for (Window* top : window->children) invalidate_all(top, true);
      return TRUE;
    }
    Region area;
    if (rect) {
      int x, y, width, height;
      device_rect(window, *rect, x, y, width, height);
      area.add(x, y, width, height);
    } else {
      area.add(0, 0, window->cx, window->cy);
    }
    invalidate(window, area.get(), includeChildren);
    return TRUE;
  });
}

// Paints the window and its descendants at once, sending WM_PAINT instead of waiting for the queue
// to run empty.
PM_API BOOL WinUpdateWindow(HWND hwnd) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  // Parents first, so that children paint over them; a paint that invalidates again is done again,
  // within reason.
  std::vector<HWND> order;
  std::function<void(Window*)> collect = [&](Window* from) {
    order.push_back(from->handle);
    for (Window* child : from->children) collect(child);
  };
  collect(window);
  // Rounds stop as soon as one finds nothing to paint. The limit of eight ends the loop for a
  // window that invalidates itself in each paint.
  for (int round = 0; round < 8; ++round) {
    bool painted = false;
    for (HWND each : order) {
      Window* target = window_of(each);
      if (target && !target->invalid.empty() && window_shown(target) && !update_locked(target)) {
        WinSendMsg(each, WM_PAINT, nullptr, nullptr);
        painted = true;
      }
    }
    if (!painted) break;
  }
  return TRUE;
}

PM_API BOOL pm_display_sync(void) {
  Display* shown_on = display();
  if (!shown_on || !on_display_thread()) return FALSE;
  present_damage();
  shown_on->sync();
  return TRUE;
}

// Replaces the contents of hrgn with the invalid region in PM coordinates and returns its kind.
// The invalid region stays as it is, so the paint is still due.
PM_API LONG WinQueryUpdateRegion(HWND hwnd, HRGN hrgn) {
  Window* window = window_of(hwnd);
  pixman_region32_t* region = gpi_region_of(hrgn);
  if (!window || !region) return RGN_ERROR;
  return guarded<LONG>(RGN_ERROR, [&] {
    flip_region(window->invalid.get(), region, window->cy);
    return region_kind(region);
  });
}

PM_API BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable) {
  Window* window = window_of(hwnd);
  if (!window) return FALSE;
  // Asking for the state already in force succeeds without a repaint.
  if (window->update_locked == !enable) return TRUE;
  window->update_locked = !enable;
  // While locked, the window and its descendants have empty visible regions, so drawing left no
  // mark. The regions must be worked out anew, and after unlocking everything is invalidated to
  // make up for the lost drawing.
  tree_changed();
  if (enable) invalidate_all(window, true);
  return TRUE;
}

// Copies the pixels that can be moved, shifts the invalid region along with them, and reports what
// was uncovered. The uncovered area comes back through the result, rectUpdate and hrgnUpdate even
// when the options do not ask for it to be invalidated.
PM_API LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* rectScroll, const RECTL* rectClip,
                            HRGN hrgnUpdate, RECTL* rectUpdate, ULONG options) {
  Window* window = window_of(hwnd);
  if (!window || window == desktop()) return RGN_ERROR;
  pixman_region32_t* update_region = hrgnUpdate ? gpi_region_of(hrgnUpdate) : nullptr;
  if (hrgnUpdate && !update_region) return RGN_ERROR;
  return guarded<LONG>(RGN_ERROR, [&]() -> LONG {
    // A positive dy scrolls up, which is towards smaller rows in device coordinates: dy 10 gives
    // ddy -10.
    const int ddx = dx, ddy = -dy;
    int sx = 0, sy = 0, sw = window->cx, sh = window->cy;
    if (rectScroll) device_rect(window, *rectScroll, sx, sy, sw, sh);
    int cx = 0, cy = 0, cw = window->cx, ch = window->cy;
    if (rectClip) device_rect(window, *rectClip, cx, cy, cw, ch);
    // Otherwise the inverted cursor pixels would be copied along with the contents.
    hide_cursor_for_paint(window);
    update_visible(window);
    const Point origin = origin_in_surface(window);

    // What is seen of the scrolled rectangle moves; where it lands, clipped, is the destination.
    Region visible;  // window device coordinates
    pixman_region32_copy(visible.get(), window->visible.get());
    pixman_region32_translate(visible.get(), -origin.x, -origin.y);
    Region dest;
    pixman_region32_copy(dest.get(), visible.get());
    // The source is limited to visible pixels, because elsewhere the surface holds what other
    // windows drew. After the shift, the result is cut to the clip, the scrolled rectangle and the
    // visible region, so nothing is written over other windows either.
    intersect_rect(dest.get(), sx, sy, sw, sh);
    pixman_region32_translate(dest.get(), ddx, ddy);
    intersect_rect(dest.get(), cx, cy, cw, ch);
    intersect_rect(dest.get(), sx, sy, sw, sh);
    pixman_region32_intersect(dest.get(), dest.get(), visible.get());
    Window* top = top_level_of(window);
    if (top && top->surface && !dest.empty()) {
      pixman_region32_translate(dest.get(), origin.x, origin.y);
      copy_region(display()->back_buffer(top->surface), dest.get(), ddx, ddy);
      pixman_region32_union(top->damage.get(), top->damage.get(), dest.get());
      // Back to window coordinates, in which the uncovered part is worked out below.
      pixman_region32_translate(dest.get(), -origin.x, -origin.y);
    }

    // Invalid areas inside the scrolled rectangle move with their pixels.
    Region moved;
    // Copied before the rectangle is cut out of the invalid region, and joined to it again after
    // the shift.
    pixman_region32_copy(moved.get(), window->invalid.get());
    intersect_rect(moved.get(), sx, sy, sw, sh);
    subtract_rect(window->invalid.get(), sx, sy, sw, sh);
    pixman_region32_translate(moved.get(), ddx, ddy);
    intersect_rect(moved.get(), cx, cy, cw, ch);
    intersect_rect(moved.get(), sx, sy, sw, sh);
    pixman_region32_union(window->invalid.get(), window->invalid.get(), moved.get());

    // The uncovered part: what the rectangle held, within the clip, that nothing moved into.
    Region uncovered;
    // In a fully visible window 200 wide and 100 high, scrolled by dy 10 with no rectangles, dest
    // covers rows 0 to 90 and rows 90 to 100 remain. rectUpdate then gets xLeft 0, yBottom 0,
    // xRight 200 and yTop 10.
    uncovered.add(sx, sy, sw, sh);
    intersect_rect(uncovered.get(), cx, cy, cw, ch);
    pixman_region32_subtract(uncovered.get(), uncovered.get(), dest.get());
    if (options & SW_SCROLLCHILDREN) {
      // Only direct children that touch the scrolled rectangle move, and they move whole. They are
      // invalidated because the copy above worked on this window's visible region, which leaves
      // out its children unless they are see-through.
      for (Window* child : window->children) {
        const int child_y = window->cy - (child->y + child->cy);
        if (child->x < sx + sw && child->x + child->cx > sx && child_y < sy + sh &&
            child_y + child->cy > sy) {
          child->x += dx;
          child->y += dy;
          invalidate_all(child, true);
        }
      }
      // One call after the loop covers all the children moved, which changed the clips of this
      // window and of the children.
      tree_changed();
    }
    if (options & SW_INVALIDATERGN) invalidate(window, uncovered.get(), true);
    // The shifted invalid areas were joined directly, past invalidate, so the window may not be on
    // the paint list yet.
    if (!window->invalid.empty() && !window->dirty_listed && window->queue) {
      window->queue->dirty.push_back(window);
      window->dirty_listed = true;
    }
    if (rectUpdate) {
      const pixman_box32_t* box = pixman_region32_extents(uncovered.get());
      *rectUpdate = uncovered.empty() ? RECTL{0, 0, 0, 0}
                                      : RECTL{box->x1, window->cy - box->y2, box->x2, window->cy - box->y1};
    }
    if (update_region) flip_region(uncovered.get(), update_region, window->cy);
    show_cursor_after_paint(window);
    return region_kind(uncovered.get());
  });
}

// The cursor stays hidden from here until WinReleasePS, and each space opened adds one to the
// depth. The clip is the whole visible region, whatever part of it is invalid.
PM_API HPS WinGetPS(HWND hwnd) {
  Window* window = window_of(hwnd);
  if (!window) return 0;
  return guarded<HPS>(0, [&]() -> HPS {
    hide_cursor_for_paint(window);
    const HPS made = open_space(window, false, nullptr);
    if (!made) show_cursor_after_paint(window);
    return made;
  });
}

PM_API HPS WinGetScreenPS(HWND) {
  // It draws on the display's desktop, under the windows (on X11 nothing: the root is the host's).
  return guarded<HPS>(0, [&] { return open_space(desktop(), false, nullptr); });
}

PM_API BOOL WinReleasePS(HPS hps) {
  WindowPs* space = space_of(hps);
  // A space that is serving a paint must be ended with WinEndPaint, not released.
  if (!space || space->paint) return FALSE;
  Window* window = window_of(space->hwnd);
  // Worked out before close_space, which frees the space and its hwnd.
  const bool of_window = window && window != desktop();
  if (!close_space(hps)) return FALSE;
  if (of_window) show_cursor_after_paint(window);
  return TRUE;
}

// Marks the window as having a device context and builds the handle from the window's own. Opening
// it twice gives the same handle.
PM_API HDC WinOpenWindowDC(HWND hwnd) {
  Window* window = window_of(hwnd);
  if (!window) return 0;
  window->has_dc = true;
  return kernel::make_handle(HandleKind::kWindowDc, kernel::handle_index(window->handle),
                             kernel::handle_generation(window->handle));
}

PM_API HDC WinQueryWindowDC(HWND hwnd) {
  Window* window = window_of(hwnd);
  if (!window || !window->has_dc) return 0;
  return kernel::make_handle(HandleKind::kWindowDc, kernel::handle_index(window->handle),
                             kernel::handle_generation(window->handle));
}

PM_API LONG WinRealizePalette(HWND hwnd, HPS, ULONG* changed) {
  // Every surface is true colour: realizing a palette changes no pixel.
  if (!window_of(hwnd)) return -1;
  if (changed) *changed = 0;
  return 0;
}

}  // extern "C"

namespace {

// Calls each box of rect (window coordinates of the space) inside the space's clip, in buffer pixels.
template <class BoxFn>
BOOL for_each_box(HPS hps, const RECTL* rect, BoxFn box) {
  PaintTarget* target = gpi_window_ps_target(hps);
  if (!target || !rect) return FALSE;
  if (!target->buffer.pixels || !target->clip) return TRUE;
  // With origin 40, 60 and height 100, a rectangle with xLeft 10, yBottom 20, xRight 30 and yTop
  // 50 becomes columns 50 to 70 and rows 110 to 140.
  const int x1 = target->origin_x + rect->xLeft, x2 = target->origin_x + rect->xRight;
  const int y1 = target->origin_y + target->height - rect->yTop;
  const int y2 = target->origin_y + target->height - rect->yBottom;
  if (x1 >= x2 || y1 >= y2) return TRUE;
  // The space's own clip region narrows what the window shows, when it has one.
  pixman_region32_t own;
  pixman_region32_init(&own);
  // A copy is narrowed, since target->clip is the space's lasting clip and later calls need it
  // unchanged.
  pixman_region32_copy(&own, const_cast<pixman_region32_t*>(target->clip));
  const pixman_region32_t* clip = gpi_intersect_ps_clip(hps, &own) ? &own : target->clip;
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(clip), &count);
  const PixelBuffer& buffer = target->buffer;
  for (int i = 0; i < count; ++i) {
    // Cut to the buffer as well, because the callbacks write to its memory without checks of their
    // own.
    const int bx1 = std::max({x1, boxes[i].x1, 0}), bx2 = std::min({x2, boxes[i].x2, buffer.width});
    const int by1 = std::max({y1, boxes[i].y1, 0}), by2 = std::min({y2, boxes[i].y2, buffer.height});
    if (bx1 >= bx2 || by1 >= by2) continue;
    box(buffer, bx1, by1, bx2 - bx1, by2 - by1);
    // Reported box by box, so that only pixels actually drawn on are presented.
    if (target->damage) target->damage(target->context, bx1, by1, bx2 - bx1, by2 - by1);
  }
  pixman_region32_fini(&own);
  return TRUE;
}

}  // namespace

extern "C" {

// A space that is not a window's (a memory space with a bitmap, a printer's page) is the graphics
// layer's to fill.
PM_API BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color) {
  if (!gpi_window_ps_target(hps)) return rect ? pm::gpi::fill_rect(hps, *rect, color) : FALSE;
  const uint32_t rgb = gpi_resolve_colour(hps, color) & 0x00FFFFFF;
  return for_each_box(hps, rect, [rgb](const PixelBuffer& buffer, int x, int y, int width, int height) {
    // pixman_fill takes the stride in 32-bit words, the same unit in which buffer.stride counts
    // pixels here.
    pixman_fill(buffer.pixels, buffer.stride, 32, x, y, width, height, rgb);
  });
}

PM_API BOOL WinInvertRect(HPS hps, const RECTL* rect) {
  if (!gpi_window_ps_target(hps)) return rect ? pm::gpi::invert_rect(hps, *rect) : FALSE;
  return for_each_box(hps, rect, [](const PixelBuffer& buffer, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
      uint32_t* pixel = buffer.pixels + static_cast<size_t>(row) * buffer.stride + x;
      for (int i = 0; i < width; ++i) pixel[i] ^= 0x00FFFFFF;
    }
  });
}

PM_API BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG style, const RECTL* clip) {
  Window* window = window_of(hwnd);
  Queue* queue = current_queue();
  // The cursor belongs to the message queue, so a thread can create one only for a window of its
  // own queue.
  if (!window || !queue || window->queue != queue) return FALSE;
  Cursor& cursor = queue->cursor;
  // With CURSOR_SETPOS the existing cursor only moves, keeping its size, style, clip and shown
  // state. If the queue's cursor is another window's, the call goes on to create a new one.
  if ((style & CURSOR_SETPOS) && cursor.hwnd == window->handle) {
    const bool drawn = cursor.drawn;
    // Removed at the old position before x and y change; afterwards the inversion would hit the
    // wrong pixels.
    set_drawn(cursor, false);
    cursor.x = x;
    cursor.y = y;
    if (drawn) set_drawn(cursor, true);
    return TRUE;
  }
  // The queue's former cursor, even one of another window, has to leave the surface before its
  // record is overwritten, as nothing would remember where it was drawn.
  set_drawn(cursor, false);
  cursor = Cursor{};
  cursor.hwnd = window->handle;
  cursor.x = x, cursor.y = y, cursor.cx = cx, cursor.cy = cy;
  cursor.style = style;
  cursor.clipped = clip != nullptr;
  if (clip) cursor.clip = *clip;
  cursor.next_blink = message_time() + kBlinkMs;
  return TRUE;
}

PM_API BOOL WinShowCursor(HWND hwnd, BOOL show) {
  Cursor* cursor = cursor_of(hwnd);
  if (!cursor) return FALSE;
  cursor->shown = show;
  // During a paint the wish is only recorded in shown; show_cursor_after_paint draws the cursor
  // once the depth is back to zero.
  set_drawn(*cursor, cursor_wanted(*cursor));
  // Restarts the interval, so a cursor just shown stays for a full blink period.
  cursor->next_blink = message_time() + kBlinkMs;
  return TRUE;
}

PM_API BOOL WinDestroyCursor(HWND hwnd) {
  Cursor* cursor = cursor_of(hwnd);
  if (!cursor) return FALSE;
  // Must come before the reset, which forgets the position and the drawn flag.
  set_drawn(*cursor, false);
  *cursor = Cursor{};
  return TRUE;
}

}  // extern "C"
