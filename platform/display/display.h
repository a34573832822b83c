// The display: where the platform's top-level surfaces are shown and where its input comes from.
//
// Each top-level window of the window system is one surface with a 32-bit back buffer, in which the layer
// above draws everything, frame included; it then presents the damaged rectangles. Events are read in one
// loop on the GUI thread: next_event() until it gives nothing, then wait() with the time-out of the next
// timer. Two implementations: X11 (x11/) and memory (memory/), chosen by display_start().
//
// Threads: every function is for the GUI thread, except wake(), which any thread may call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// A surface: a top-level X11 window, or an entry of the memory display. 0 is none; a stale id is ignored.
using SurfaceId = uint32_t;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Size {
  int width = 0, height = 0;
};

struct Point {
  int x = 0, y = 0;
};

// Pixels 0x00RRGGBB, rows top to bottom; stride counts pixels. Valid until the surface changes size or dies.
struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
};

enum class PointerShape : uint8_t {
  kArrow,
  kText,
  kWait,
  kSizeN,
  kSizeS,
  kSizeE,
  kSizeW,
  kSizeNE,
  kSizeNW,
  kSizeSE,
  kSizeSW,
  kMove,
  kHand,
  kHidden,  // no pointer over the surface
  kImage,   // the image last given to set_pointer_image
};

// A pointer drawn by the program: 0xAARRGGBB pixels, rows from the top; an alpha of 0 is transparent.
// key names the image, so that a display may keep what it made of it.
struct PointerImage {
  uint64_t key = 0;
  int width = 0, height = 0, hot_x = 0, hot_y = 0;  // the hot spot from the top left corner
  const uint32_t* argb = nullptr;
};

// What an interactive move or size through the window manager drags: an edge, a corner or the whole.
enum class MoveResize : uint8_t { kSizeNW, kSizeN, kSizeNE, kSizeE, kSizeSE, kSizeS, kSizeSW, kSizeW, kMove };

enum class Selection : uint8_t { kClipboard, kPrimary };

// Clipboard formats by name: text is kTextFormat (UTF-8), bitmaps kBitmapFormat; any other name is an
// application's own format, passed as the X atom of that name.
inline constexpr std::string_view kTextFormat = "UTF8_STRING";
inline constexpr std::string_view kBitmapFormat = "image/bmp";

struct ClipItem {
  std::string format;
  std::string data;
};

// Bits of Event::modifiers.
enum Modifier : uint32_t {
  kShift = 1u << 0,
  kCtrl = 1u << 1,
  kAlt = 1u << 2,
  kButton1 = 1u << 8,   // left
  kButton2 = 1u << 9,   // middle
  kButton3 = 1u << 10,  // right
};

enum class EventType : uint8_t {
  kNone,
  kExpose,     // rect: the area, in the surface, to present again
  kConfigure,  // rect: position on the screen and size; the back buffer already has that size
  kMap,
  kUnmap,
  kClose,  // the desktop's close button
  kFocusIn,
  kFocusOut,
  kMotion,       // x, y, root_x, root_y, modifiers, time
  kButtonPress,  // the same and button: 1 left, 2 middle, 3 right
  kButtonRelease,
  kWheel,  // the same and wheel: steps, negative up (or left when horizontal)
  kEnter,
  kLeave,
  kKeyPress,  // keysym, keycode, text, modifiers, repeat, time
  kKeyRelease,
  kWake,           // wake() was called, once or more, since the last kWake
  kQuit,           // the first SIGTERM: the program is asked to end
  kSelectionLost,  // selection: another program now owns it
};

struct Event {
  EventType type = EventType::kNone;
  SurfaceId surface = 0;
  Rect rect;
  int x = 0, y = 0;            // pointer, in the surface
  int root_x = 0, root_y = 0;  // pointer, on the screen
  int button = 0;
  int wheel = 0;
  bool horizontal = false;
  bool repeat = false;  // a key press of auto-repeat
  Selection selection = Selection::kClipboard;
  uint32_t modifiers = 0;
  uint32_t time = 0;     // milliseconds of now_ms()'s clock
  uint32_t keysym = 0;   // X11 keysym; Ctrl+letter gives the Latin letter in any layout
  uint32_t keycode = 0;  // the X11 key code (evdev + 8); 0 on the memory display
  char text[16] = {};    // UTF-8 typed by a key press (after dead keys and compose), NUL-terminated
};

struct SurfaceSpec {
  Rect rect;
  bool popup = false;      // a menu or drop-down list: override-redirect, out of the window manager's hands
  SurfaceId owner = 0;     // a dialog stays above its owner
  std::string_view title;  // UTF-8
};

class Display {
 public:
  virtual ~Display();

  virtual Size screen_size() = 0;
  virtual int dpi() = 0;
  virtual uint32_t now_ms() = 0;         // a monotonic clock
  virtual Point pointer_position() = 0;  // on the screen
  virtual void beep() = 0;

  // A new surface, hidden, with a back buffer of its size (each side 1 to 16384), filled with black.
  virtual SurfaceId create_surface(const SurfaceSpec& spec) = 0;
  virtual void destroy_surface(SurfaceId surface) = 0;
  virtual void show(SurfaceId surface) = 0;
  virtual void hide(SurfaceId surface) = 0;
  // Position on the screen and size; the back buffer takes the new size at once, keeping what fits.
  virtual void set_geometry(SurfaceId surface, Rect rect) = 0;
  virtual void raise(SurfaceId surface) = 0;
  // Takes effect when the surface is mapped, if it is not yet.
  virtual void set_focus(SurfaceId surface) = 0;
  virtual void set_title(SurfaceId surface, std::string_view utf8) = 0;
  // argb: width * height pixels 0xAARRGGBB, for the task bar.
  virtual void set_icon(SurfaceId surface, int width, int height, const uint32_t* argb) = 0;
  virtual void set_pointer(SurfaceId surface, PointerShape shape) = 0;
  // Shows the image as the pointer over the surface (the shape kImage), in two colours where the
  // display has no more.
  virtual void set_pointer_image(SurfaceId surface, const PointerImage& image) = 0;
  // All pointer events go to the surface until ungrab; false when another program holds the pointer.
  virtual bool grab_pointer(SurfaceId surface) = 0;
  virtual void ungrab_pointer() = 0;
  // Hands a move or size to the window manager, after ungrabbing the pointer; false when there is none
  // that can, and then the caller moves the surface itself.
  virtual bool begin_move_resize(SurfaceId surface, MoveResize what, int root_x, int root_y, int button) = 0;

  virtual PixelBuffer back_buffer(SurfaceId surface) = 0;
  // The desktop under every surface, for the screen's presentation space: what is drawn there shows
  // at once where no surface covers it. Empty where the desktop belongs to the host.
  virtual PixelBuffer desktop_buffer() = 0;
  // Copies these rectangles of the back buffer to the screen; they are clipped to the surface.
  virtual void present(SurfaceId surface, const Rect* rects, size_t count) = 0;
  // Returns once the display has carried out everything asked of it so far: on X11 one round trip.
  virtual void sync() = 0;

  // The next waiting event; false when there is none.
  virtual bool next_event(Event& event) = 0;
  // Sleeps until an event may be waiting, wake() is called or timeout_ms pass (-1: no time-out).
  virtual void wait(int timeout_ms) = 0;
  // Makes the GUI thread's wait() return with a kWake event. Any thread; async-signal-safe.
  void wake();

  // Owns the selection with these formats, until another program takes it (kSelectionLost).
  virtual void clipboard_offer(Selection selection, std::vector<ClipItem> items) = 0;
  // The formats that the selection's owner offers; empty when none.
  virtual std::vector<std::string> clipboard_formats(Selection selection) = 0;
  // The selection's data in this format; false ("no data") when there is none or its owner does not give
  // it within about a second.
  virtual bool clipboard_read(Selection selection, std::string_view format, std::string& data) = 0;

 protected:
  Display();
  // The file descriptor to poll with the back end's own; readable after wake() or SIGTERM.
  int wake_fd() const { return wake_fd_; }
  // Drains the wake-up file descriptor; gives kWake or kQuit when it was readable.
  bool take_wake(Event& event);

 private:
  friend Display& display_start();
  int wake_fd_ = -1;
};

// Opens the display that the environment names: "memory" in zem_display selects the memory display,
// otherwise X11 from x_display. Null with a one-line reason in error when neither can be had.
std::unique_ptr<Display> display_open(const char* zem_display, const char* x_display, std::string& error);

// The start-up of the platform: opens the display from ZEM_DISPLAY and DISPLAY and keeps it as the
// current display. Without one it says why in one line on stderr and exits with 1.
Display& display_start();
// The current display, or null before display_start().
Display* display_current();
// Makes display the current one (tests); the previous one is closed.
void display_set_current(std::unique_ptr<Display> display);

// A failure that the program cannot survive (the X server has gone): one line on stderr, exit code 1.
[[noreturn]] void display_fatal(std::string_view what);

}  // namespace pm
