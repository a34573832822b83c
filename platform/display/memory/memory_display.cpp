/*
 * Keeps a display wholly in memory: surfaces with a back and a front buffer, their stacking order,
 * focus, pointer, keys and selections. Requests from the layer above and simulated input both
 * change this state and append events to one queue, which next_event() empties before it looks at
 * the wake-up descriptor. Drawing goes to the back buffer; present() copies it to the front
 * buffer, from which the screen is composed for pixel checks and PNG files. Changes to visibility,
 * stacking or geometry end in track_hover(), so that enter and leave events follow the surfaces as
 * well as the pointer.
 */
#include "platform/display/memory/memory_display.h"

#include <cairo.h>
#include <poll.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/display/pixels.h"
#include "platform/kernel/text/code_page.h"

namespace pm {
namespace {

// Indexed by button number. Buttons start at 1, so entry 0 is a filler; callers check the range 1
// to 3 first.
constexpr uint32_t kButtonBits[] = {0, kButton1, kButton2, kButton3};

// The right and bottom edges lie outside: x = 10 with width 5 covers 10 to 14. An empty rectangle
// contains nothing.
bool contains(const Rect& rect, int x, int y) {
  return x >= rect.x && y >= rect.y && x - rect.x < rect.width && y - rect.y < rect.height;
}

// The left and right keys share one bit, and other keys give 0, so modifiers() can simply OR the
// results together.
uint32_t modifier_of(uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return kShift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return kCtrl;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
      return kAlt;
    default:
      return 0;
  }
}

// Expects rows without padding, as the stride is width * 4. The const_cast is for cairo's
// signature; writing the PNG just reads the pixels. If cairo cannot make the image it returns a
// surface in an error state, the write then fails and the result is false.
bool save_png(const uint32_t* pixels, int width, int height, const char* path) {
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)),
                                          CAIRO_FORMAT_RGB24, width, height, width * 4);
  const bool written = cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}

}  // namespace

MemoryDisplay::MemoryDisplay() = default;
MemoryDisplay::~MemoryDisplay() = default;

// Null when no display is open or the current one is of another kind; the cast covers both cases.
MemoryDisplay* memory_display() { return dynamic_cast<MemoryDisplay*>(display_current()); }

// Null for an id that is not in the map, which is how the public functions come to ignore stale
// ids.
MemoryDisplay::Surface* MemoryDisplay::find(SurfaceId surface) {
  auto found = surfaces_.find(surface);
  return found == surfaces_.end() ? nullptr : &found->second;
}

const MemoryDisplay::Surface* MemoryDisplay::find(SurfaceId surface) const {
  auto found = surfaces_.find(surface);
  return found == surfaces_.end() ? nullptr : &found->second;
}

const MemoryDisplay::SurfaceState* MemoryDisplay::state(SurfaceId surface) const {
  const Surface* found = find(surface);
  return found ? &found->state : nullptr;
}

// Queues an event for the surface, stamped with the simulated clock. An expose covers the whole
// buffer in surface coordinates, while a configure carries the rectangle on the screen.
void MemoryDisplay::post(EventType type, SurfaceId surface) {
  Event event;
  event.type = type;
  event.surface = surface;
  event.time = clock_;
  if (const Surface* found = find(surface)) {
    if (type == EventType::kExpose) event.rect = Rect{0, 0, found->width, found->height};
    if (type == EventType::kConfigure) event.rect = found->state.rect;
  }
  if (type == EventType::kConfigure) {
    // Only the newest geometry is news: an older one still waiting would move the window back, whose
    // move would then queue another, and so on for ever.
    queue_.erase_if([&](const Event& e) { return e.type == type && e.surface == surface; });
  }
  queue_.push_back(event);
}

// Ids count upwards, so that of a destroyed surface is not handed out again soon. The new surface
// goes on top of the stack, but no event is queued until show().
SurfaceId MemoryDisplay::create_surface(const SurfaceSpec& spec) {
  const SurfaceId id = next_id_++;
  Surface& surface = surfaces_[id];
  surface.state.rect = spec.rect;
  surface.state.popup = spec.popup;
  surface.state.owner = spec.owner;
  surface.state.title = std::string(spec.title);
  // The buffer has its own width and height, which can differ from the requested rectangle kept in
  // state.rect. Code that touches pixels must use these two.
  surface.width = buffer_side(spec.rect.width);
  surface.height = buffer_side(spec.rect.height);
  surface.back.assign(static_cast<size_t>(surface.width) * surface.height, 0);
  surface.front = surface.back;
  stack_.push_back(id);
  return id;
}

void MemoryDisplay::destroy_surface(SurfaceId surface) {
  if (!find(surface)) return;
  surfaces_.erase(surface);
  std::erase(stack_, surface);
  // Clears each remembered id that names the dead surface, so that later input is not sent to it.
  // No focus-out or leave event is queued for it.
  for (SurfaceId* held : {&focus_, &pending_focus_, &hover_, &pressed_, &grab_}) {
    if (*held == surface) *held = 0;
  }
  // Events still waiting for the surface go too; the caller would otherwise receive them for an id
  // that no longer exists.
  queue_.erase_if([&](const Event& e) { return e.surface == surface; });
  // hover_ may just have been cleared; this gives an enter event to the surface that now lies
  // under the pointer.
  track_hover();
}

// Showing a visible surface again queues nothing. The map event comes before the expose, and a
// focus request made while the surface was hidden is carried out now.
void MemoryDisplay::show(SurfaceId surface) {
  Surface* found = find(surface);
  if (!found || found->state.visible) return;
  found->state.visible = true;
  post(EventType::kMap, surface);
  post(EventType::kExpose, surface);
  if (pending_focus_ == surface) change_focus(surface);
  track_hover();
}

void MemoryDisplay::hide(SurfaceId surface) {
  Surface* found = find(surface);
  if (!found || !found->state.visible) return;
  found->state.visible = false;
  post(EventType::kUnmap, surface);
  // The focus goes to nobody rather than to the next surface; until set_focus() is called, keys
  // are dropped.
  if (focus_ == surface) change_focus(0);
  track_hover();
}

void MemoryDisplay::set_geometry(SurfaceId surface, Rect rect) {
  Surface* found = find(surface);
  if (!found) return;
  found->state.rect = rect;
  const int width = buffer_side(rect.width), height = buffer_side(rect.height);
  // A mere move leaves the buffers alone. A new size replaces both, which ends the validity of
  // pointers from back_buffer().
  if (width != found->width || height != found->height) {
    for (std::vector<uint32_t>* pixels : {&found->back, &found->front}) {
      // Starts out black; the part common to the old and new size is then copied in.
      std::vector<uint32_t> resized(static_cast<size_t>(width) * height, 0);
      copy_overlap(resized.data(), width, height, pixels->data(), found->width, found->height);
      pixels->swap(resized);
    }
    found->width = width;
    found->height = height;
  }
  post(EventType::kConfigure, surface);
  track_hover();
}

void MemoryDisplay::raise(SurfaceId surface) {
  if (!find(surface)) return;
  std::erase(stack_, surface);
  stack_.push_back(surface);
  // As a window manager keeps dialogs, windows that a surface owns stay above it.
  const std::vector<SurfaceId> order = stack_;
  // Walks a copy, because the nested raise() reorders stack_. With the stack A, B, C and B owned
  // by A, raising A gives B, C, A and then C, A, B. Owned surfaces take theirs along in the same
  // way, so the owner links must not form a circle.
  for (SurfaceId each : order) {
    if (each != surface && find(each)->state.owner == surface) raise(each);
  }
  track_hover();
}

void MemoryDisplay::set_focus(SurfaceId surface) {
  Surface* found = find(surface);
  if (!found) return;
  if (found->state.visible) {
    change_focus(surface);
  } else {
    // A hidden surface cannot take the focus yet; show() completes the request. A later request
    // replaces this one.
    pending_focus_ = surface;
  }
}

void MemoryDisplay::change_focus(SurfaceId surface) {
  // Cleared even when the focus stays where it is: the latest request wins over one still waiting
  // for its surface to be shown.
  pending_focus_ = 0;
  if (surface == focus_) return;
  // The old surface hears of its loss before the new one hears of its gain.
  if (focus_) post(EventType::kFocusOut, focus_);
  focus_ = surface;
  if (focus_) post(EventType::kFocusIn, focus_);
}

void MemoryDisplay::set_title(SurfaceId surface, std::string_view utf8) {
  if (Surface* found = find(surface)) found->state.title = std::string(utf8);
}

// Records the size alone; the pixels are not read.
void MemoryDisplay::set_icon(SurfaceId surface, int width, int height, const uint32_t*) {
  if (Surface* found = find(surface)) {
    found->state.icon_width = width;
    found->state.icon_height = height;
  }
}

void MemoryDisplay::set_pointer(SurfaceId surface, PointerShape shape) {
  if (Surface* found = find(surface)) found->state.pointer = shape;
}

void MemoryDisplay::set_pointer_image(SurfaceId surface, const PointerImage& image) {
  if (Surface* found = find(surface)) {
    found->state.pointer = PointerShape::kImage;
    // The key stands for the image; its pixels are not kept.
    found->state.pointer_image = image.key;
  }
}

// Fails just for an unknown surface, as no other program competes for the pointer here. A second
// grab replaces the first.
bool MemoryDisplay::grab_pointer(SurfaceId surface) {
  if (!find(surface)) return false;
  grab_ = surface;
  return true;
}

PixelBuffer MemoryDisplay::back_buffer(SurfaceId surface) {
  Surface* found = find(surface);
  if (!found) return {};
  return PixelBuffer{found->back.data(), found->width, found->height, found->width};
}

void MemoryDisplay::present(SurfaceId surface, const Rect* rects, size_t count) {
  Surface* found = find(surface);
  if (!found) return;
  for (size_t i = 0; i < count; ++i) {
    Rect rect = rects[i];
    // The rectangle is clipped in a local copy, so the caller's array stays as it was; one that
    // lies wholly outside is skipped.
    if (clip_rect(rect, found->width, found->height)) {
      copy_rect(found->front.data(), found->back.data(), found->width, rect);
    }
  }
}

bool MemoryDisplay::next_event(Event& event) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  // Reached once the queue is empty, so a wake-up or a quit is seen after the events already
  // waiting.
  return take_wake(event);
}

void MemoryDisplay::wait(int timeout_ms) {
  if (!queue_.empty()) return;
  // Gives the idle callback a chance to supply input before sleeping. in_idle_ guards against
  // re-entry: a callback that itself runs an event loop comes back here, and that inner wait()
  // goes straight to wait_unscripted().
  if (idle_ && !in_idle_) {
    in_idle_ = true;
    idle_();
    in_idle_ = false;
    if (!queue_.empty()) return;
  }
  wait_unscripted(timeout_ms);
}

void MemoryDisplay::wait_unscripted(int timeout_ms) {
  if (!queue_.empty()) return;
  // Nothing can change the memory screen while the program sleeps but another thread's wake-up; a finite
  // time-out passes at once, as time moves only when the tests move it.
  pollfd wake = {wake_fd(), POLLIN, 0};
  // A time-out of 500 polls with 0 and returns at once; -1 blocks until the descriptor is readable
  // or a signal interrupts the call.
  poll(&wake, 1, timeout_ms < 0 ? -1 : 0);
}

// Pointer input.

SurfaceId MemoryDisplay::surface_at(int x, int y) const {
  // The end of stack_ is the top, so the walk runs backwards and the first hit is the surface that
  // the user would see.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    const Surface* surface = find(*it);
    if (surface->state.visible && contains(surface->state.rect, x, y)) return *it;
  }
  return 0;
}

// An explicit grab comes first, then the surface where a button went down, then whatever is under
// the pointer. The second rule keeps a drag with its surface after the pointer has left it.
SurfaceId MemoryDisplay::pointer_target() const {
  if (grab_) return grab_;
  if (pressed_) return pressed_;
  return surface_at(pointer_x_, pointer_y_);
}

uint32_t MemoryDisplay::modifiers() const {
  uint32_t bits = buttons_;
  for (uint32_t keysym : keys_down_) bits |= modifier_of(keysym);
  return bits;
}

// x and y are relative to the surface and may lie outside it during a grab: a pointer at 50, 40
// over a surface placed at 60, 30 gives -10, 10.
Event MemoryDisplay::pointer_event(EventType type, SurfaceId surface) const {
  Event event;
  event.type = type;
  event.surface = surface;
  event.root_x = pointer_x_;
  event.root_y = pointer_y_;
  if (const Surface* found = find(surface)) {
    event.x = pointer_x_ - found->state.rect.x;
    event.y = pointer_y_ - found->state.rect.y;
  }
  event.modifiers = modifiers();
  event.time = clock_;
  return event;
}

// Compares what is under the pointer with what was there before, and queues leave before enter.
// Grabs play no part, so both events can occur during a drag.
void MemoryDisplay::track_hover() {
  const SurfaceId under = surface_at(pointer_x_, pointer_y_);
  if (under == hover_) return;
  if (hover_) queue_.push_back(pointer_event(EventType::kLeave, hover_));
  hover_ = under;
  if (hover_) queue_.push_back(pointer_event(EventType::kEnter, hover_));
}

void MemoryDisplay::move_pointer(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
  // Comes before the motion event, so that a surface sees the pointer enter before it sees it
  // move.
  track_hover();
  if (const SurfaceId target = pointer_target()) queue_.push_back(pointer_event(EventType::kMotion, target));
}

void MemoryDisplay::press_button(int button) {
  if (button < 1 || button > 3) return;
  const SurfaceId target = pointer_target();
  // The first button to go down picks the surface; further buttons pressed meanwhile go to the
  // same one.
  if (!pressed_) pressed_ = target;
  if (target) {
    Event event = pointer_event(EventType::kButtonPress, target);
    event.button = button;
    queue_.push_back(event);
  }
  // Set after the event is made: the modifiers of a press show the buttons held before it, as on
  // X11.
  buttons_ |= kButtonBits[button];
}

void MemoryDisplay::release_button(int button) {
  if (button < 1 || button > 3) return;
  const SurfaceId target = pointer_target();
  if (target) {
    Event event = pointer_event(EventType::kButtonRelease, target);
    event.button = button;
    queue_.push_back(event);
  }
  // Cleared after the event is made, so a release still shows its own button as held.
  buttons_ &= ~kButtonBits[button];
  // The surface keeps the pointer until the last button is up.
  if (!(buttons_ & (kButton1 | kButton2 | kButton3))) pressed_ = 0;
}

void MemoryDisplay::click(int x, int y, int button) {
  move_pointer(x, y);
  press_button(button);
  release_button(button);
}

void MemoryDisplay::drag(int from_x, int from_y, int to_x, int to_y, int button) {
  move_pointer(from_x, from_y);
  press_button(button);
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplies before dividing, so that the last step lands exactly on the target: from 0 to 10
    // the steps are 2, 5, 7 and 10.
    move_pointer(from_x + (to_x - from_x) * step / kSteps, from_y + (to_y - from_y) * step / kSteps);
  }
  release_button(button);
}

void MemoryDisplay::scroll(int steps, bool horizontal) {
  if (const SurfaceId target = pointer_target()) {
    Event event = pointer_event(EventType::kWheel, target);
    event.wheel = steps;
    event.horizontal = horizontal;
    queue_.push_back(event);
  }
}

// Keys.

void MemoryDisplay::key_event(EventType type, uint32_t keysym, std::string_view text, bool repeat) {
  // Without a focused surface the key is lost, though press_key() and release_key() still keep
  // track of what is held.
  if (!focus_) return;
  Event event;
  event.type = type;
  event.surface = focus_;
  event.keysym = keysym;
  event.repeat = repeat;
  event.modifiers = modifiers();
  event.time = clock_;
  // Text comes with a press, and not while Ctrl or Alt is held. It must be shorter than the array,
  // which leaves room for the closing NUL; longer text is left out whole rather than cut.
  if (type == EventType::kKeyPress && !(event.modifiers & (kCtrl | kAlt)) &&
      text.size() < sizeof event.text) {
    text.copy(event.text, text.size());
  }
  queue_.push_back(event);
}

// A key pressed again without a release counts as auto-repeat. The key joins keys_down_ before the
// event is made, so pressing Shift already reports kShift, unlike the mouse buttons.
void MemoryDisplay::press_key(uint32_t keysym) {
  const bool repeat = std::find(keys_down_.begin(), keys_down_.end(), keysym) != keys_down_.end();
  if (!repeat) keys_down_.push_back(keysym);
  char text[8] = {};
  const uint32_t code = xkb_keysym_to_utf32(keysym);
  // Control characters, and keys that stand for no character, type no text: Return maps to 0x0D
  // and leaves the string empty.
  if (code >= 0x20 && code != 0x7F) xkb_keysym_to_utf8(keysym, text, sizeof text);
  key_event(EventType::kKeyPress, keysym, text, repeat);
}

void MemoryDisplay::release_key(uint32_t keysym) {
  auto down = std::find(keys_down_.begin(), keys_down_.end(), keysym);
  // A release without a press queues nothing.
  if (down == keys_down_.end()) return;
  keys_down_.erase(down);
  key_event(EventType::kKeyRelease, keysym, {}, false);
}

void MemoryDisplay::key(uint32_t keysym) {
  press_key(keysym);
  release_key(keysym);
}

// Sends a press and a release for each character without touching keys_down_, so a capital arrives
// without Shift. Modifiers held through press_key() still apply and can suppress the text.
void MemoryDisplay::type(std::string_view utf8) {
  size_t at = 0;
  while (at < utf8.size()) {
    const size_t start = at;
    const int32_t code = utf8_next_code(utf8, at);
    if (code < 0) continue;  // a malformed sequence types nothing
    const uint32_t keysym = xkb_utf32_to_keysym(static_cast<uint32_t>(code));
    // utf8_next_code() has moved at past the character, so the slice is exactly its bytes: two for
    // an e with an acute accent.
    key_event(EventType::kKeyPress, keysym, utf8.substr(start, at - start), false);
    key_event(EventType::kKeyRelease, keysym, {}, false);
  }
}

// Merely asks, as the desktop's close button does; the surface stays until the program destroys
// it.
void MemoryDisplay::request_close(SurfaceId surface) {
  if (find(surface)) post(EventType::kClose, surface);
}

// The clipboard lives in the display; another program is a test that takes it.

void MemoryDisplay::clipboard_offer(Selection selection, std::vector<ClipItem> items) {
  selections_[static_cast<int>(selection)] = std::move(items);
}

// Replaces the contents as clipboard_offer() does, but also tells the program that it has lost the
// selection.
void MemoryDisplay::take_selection(Selection selection, std::vector<ClipItem> items) {
  selections_[static_cast<int>(selection)] = std::move(items);
  Event event;
  event.type = EventType::kSelectionLost;
  event.selection = selection;
  event.time = clock_;
  queue_.push_back(event);
}

std::vector<std::string> MemoryDisplay::clipboard_formats(Selection selection) {
  std::vector<std::string> formats;
  for (const ClipItem& item : selections_[static_cast<int>(selection)]) formats.push_back(item.format);
  return formats;
}

// The first item of the format wins. When there is none, data is left as it was.
bool MemoryDisplay::clipboard_read(Selection selection, std::string_view format, std::string& data) {
  for (const ClipItem& item : selections_[static_cast<int>(selection)]) {
    if (item.format == format) {
      data = item.data;
      return true;
    }
  }
  return false;
}

// Screenshots.

PixelBuffer MemoryDisplay::desktop_buffer() {
  // Made on first use. Until then desktop_ is empty, and the screenshot functions put
  // kDesktopColour in its place.
  if (desktop_.empty()) desktop_.assign(static_cast<size_t>(screen_.width) * screen_.height, kDesktopColour);
  return PixelBuffer{desktop_.data(), screen_.width, screen_.height, screen_.width};
}

std::vector<uint32_t> MemoryDisplay::screen_pixels() const {
  std::vector<uint32_t> screen = desktop_;
  // Fills the whole screen with the desktop colour if nothing has asked for the desktop buffer
  // yet; otherwise the size already fits.
  screen.resize(static_cast<size_t>(screen_.width) * screen_.height, kDesktopColour);
  // Goes from bottom to top, so that upper surfaces overwrite lower ones.
  for (SurfaceId id : stack_) {
    const Surface& surface = *find(id);
    if (!surface.state.visible) continue;
    const Rect& at = surface.state.rect;
    Rect visible{at.x, at.y, surface.width, surface.height};
    if (!clip_rect(visible, screen_.width, screen_.height)) continue;
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
      // Skips the part cut off by the screen's edge: a surface at x = -10 is visible from 0, so
      // copying starts 10 pixels into its row.
      const uint32_t* from =
          surface.front.data() + static_cast<size_t>(y - at.y) * surface.width + (visible.x - at.x);
      std::copy(from, from + visible.width,
                screen.data() + static_cast<size_t>(y) * screen_.width + visible.x);
    }
  }
  return screen;
}

// Finds one pixel without composing the screen: the topmost visible surface over the point
// decides, and after that the desktop.
uint32_t MemoryDisplay::screen_pixel(int x, int y) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    const Surface& surface = *find(*it);
    const Rect& at = surface.state.rect;
    if (surface.state.visible && x >= at.x && y >= at.y && x - at.x < surface.width &&
        y - at.y < surface.height) {
      return surface.front[static_cast<size_t>(y - at.y) * surface.width + (x - at.x)];
    }
  }
  const size_t at = static_cast<size_t>(y) * screen_.width + x;
  // A negative y turns into a huge index and fails the size test. x needs a test of its own, as x
  // equal to the width would read the first pixel of the next row.
  return at < desktop_.size() && x >= 0 && x < screen_.width ? desktop_[at] : kDesktopColour;
}

bool MemoryDisplay::save_screen(const char* path) const {
  const std::vector<uint32_t> screen = screen_pixels();
  return save_png(screen.data(), screen_.width, screen_.height, path);
}

bool MemoryDisplay::save_screen_area(Rect area, const char* path) const {
  // The area shrinks to the part on the screen, so the image may be smaller than asked for; if
  // nothing is left, no file is written.
  if (!clip_rect(area, screen_.width, screen_.height)) return false;
  const std::vector<uint32_t> screen = screen_pixels();
  std::vector<uint32_t> pixels(static_cast<size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y) {
    // Copies row by row into a packed buffer, because save_png() takes no separate stride.
    const uint32_t* from = screen.data() + static_cast<size_t>(area.y + y) * screen_.width + area.x;
    std::copy(from, from + area.width, pixels.data() + static_cast<size_t>(y) * area.width);
  }
  return save_png(pixels.data(), area.width, area.height, path);
}

}  // namespace pm
