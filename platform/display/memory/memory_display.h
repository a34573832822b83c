// The memory display: surfaces in memory, input injected by tests and scripts, a clock they advance, and
// screenshots. There is no window manager: the layer above moves and sizes surfaces itself.
//
// The screen shows what was presented, not what is merely drawn: each surface keeps a front copy that
// present() updates. Pointer input goes to the surface under the pointer (to the pressed one while a
// button is down, to the grabbing one during a grab); keys go to the focused surface.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/kernel/ring.h"

namespace pm {

class MemoryDisplay final : public Display {
 public:
  static constexpr Size kDefaultScreen{1280, 1024};
  static constexpr uint32_t kDesktopColour = 0x004A6B8A;

  struct SurfaceState {
    Rect rect;
    bool visible = false;
    bool popup = false;
    SurfaceId owner = 0;
    std::string title;
    PointerShape pointer = PointerShape::kArrow;
    uint64_t pointer_image = 0;  // the key of the image, while pointer is kImage
    int icon_width = 0, icon_height = 0;
  };

  MemoryDisplay();
  ~MemoryDisplay() override;

  Size screen_size() override { return screen_; }
  int dpi() override { return 96; }
  uint32_t now_ms() override { return clock_; }
  Point pointer_position() override { return Point{pointer_x_, pointer_y_}; }
  void beep() override { ++beeps_; }
  SurfaceId create_surface(const SurfaceSpec& spec) override;
  void destroy_surface(SurfaceId surface) override;
  void show(SurfaceId surface) override;
  void hide(SurfaceId surface) override;
  void set_geometry(SurfaceId surface, Rect rect) override;
  void raise(SurfaceId surface) override;
  void set_focus(SurfaceId surface) override;
  void set_title(SurfaceId surface, std::string_view utf8) override;
  void set_icon(SurfaceId surface, int width, int height, const uint32_t* argb) override;
  void set_pointer(SurfaceId surface, PointerShape shape) override;
  void set_pointer_image(SurfaceId surface, const PointerImage& image) override;
  bool grab_pointer(SurfaceId surface) override;
  void ungrab_pointer() override { grab_ = 0; }
  bool begin_move_resize(SurfaceId, MoveResize, int, int, int) override { return false; }
  PixelBuffer back_buffer(SurfaceId surface) override;
  PixelBuffer desktop_buffer() override;
  void present(SurfaceId surface, const Rect* rects, size_t count) override;
  void sync() override {}
  bool next_event(Event& event) override;
  void wait(int timeout_ms) override;
  // As wait, but for a message that no input can give (another thread's news): the script's turn has
  // not come.
  void wait_unscripted(int timeout_ms);
  void clipboard_offer(Selection selection, std::vector<ClipItem> items) override;
  std::vector<std::string> clipboard_formats(Selection selection) override;
  bool clipboard_read(Selection selection, std::string_view format, std::string& data) override;

  // The screen and the clock.
  void set_screen_size(Size size) { screen_ = size, desktop_.clear(); }
  void advance_clock(uint32_t ms) { clock_ += ms; }
  // Called when wait() finds nothing to do, where a real program would sleep; it may inject input.
  void set_idle_callback(std::function<void()> idle) { idle_ = std::move(idle); }
  // Whether a script answers: without one, a modal box has nobody to wait for.
  bool scripted() const { return static_cast<bool>(idle_); }
  // Whether the idle call-back runs now, on the thread that waits.
  bool in_idle() const { return in_idle_; }

  // Input, in screen coordinates. Each call queues the events that a real display would give.
  void move_pointer(int x, int y);
  void press_button(int button);
  void release_button(int button);
  void click(int x, int y, int button = 1);
  void drag(int from_x, int from_y, int to_x, int to_y, int button = 1);
  void scroll(int steps, bool horizontal = false);
  // Keys by keysym; Shift, Control and Alt keys change the modifiers of what follows.
  void press_key(uint32_t keysym);
  void release_key(uint32_t keysym);
  void key(uint32_t keysym);
  // Each character as a key pressed and released, giving that character as its text.
  void type(std::string_view utf8);
  // The desktop's close button.
  void request_close(SurfaceId surface);
  // Another program takes the selection with these formats.
  void take_selection(Selection selection, std::vector<ClipItem> items);

  // What the screen shows.
  const SurfaceState* state(SurfaceId surface) const;
  SurfaceId focus() const { return focus_; }
  int beeps() const { return beeps_; }
  std::vector<SurfaceId> stacking() const { return stack_; }  // bottom to top, hidden ones too
  std::vector<uint32_t> screen_pixels() const;                // rows of screen_size().width
  uint32_t screen_pixel(int x, int y) const;
  // PNG files of the whole screen, or of what it shows of an area (cut to the screen); false when
  // nothing of it is on the screen or the file cannot be written.
  bool save_screen(const char* path) const;
  bool save_screen_area(Rect area, const char* path) const;

 private:
  struct Surface {
    SurfaceState state;
    std::vector<uint32_t> back, front;
    int width = 1, height = 1;
  };

  Surface* find(SurfaceId surface);
  const Surface* find(SurfaceId surface) const;
  SurfaceId surface_at(int x, int y) const;
  SurfaceId pointer_target() const;
  Event pointer_event(EventType type, SurfaceId surface) const;
  void post(EventType type, SurfaceId surface);
  void change_focus(SurfaceId surface);
  void track_hover();
  void key_event(EventType type, uint32_t keysym, std::string_view text, bool repeat);
  uint32_t modifiers() const;

  Size screen_ = kDefaultScreen;
  uint32_t clock_ = 0;
  std::function<void()> idle_;
  bool in_idle_ = false;
  kernel::Ring<Event> queue_;  // reused: a stream of events allocates nothing
  std::map<SurfaceId, Surface> surfaces_;
  std::vector<SurfaceId> stack_;
  SurfaceId next_id_ = 1;
  SurfaceId focus_ = 0, pending_focus_ = 0;
  SurfaceId hover_ = 0, pressed_ = 0, grab_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;
  std::vector<uint32_t> desktop_;  // made on first use, else the desktop is all kDesktopColour
  uint32_t buttons_ = 0;
  int beeps_ = 0;
  std::vector<uint32_t> keys_down_;
  std::vector<ClipItem> selections_[2];
};

// The current display when it is the memory display, else null.
MemoryDisplay* memory_display();

}  // namespace pm
