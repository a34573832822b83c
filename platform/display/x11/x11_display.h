// The X11 display, over XCB. Each surface is an undecorated top-level window of the root's 24-bit
// visual; its back buffer is a MIT-SHM segment where the server has the extension, else ordinary memory
// that PutImage sends in strips. Selections are owned and requested by a hidden window.
//
// The class spans three files: x11_display.cpp (connection, surfaces, events), x11_keyboard.cpp (keys)
// and x11_selection.cpp (the clipboard).
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/x11/x11_open.h"
#include "platform/kernel/ring.h"

struct xcb_cursor_context_t;

namespace pm {

struct X11Atoms {
  xcb_atom_t wm_protocols, wm_delete_window, net_wm_ping, net_wm_name, utf8_string, net_wm_icon, net_wm_pid,
      net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dialog, net_wm_window_type_popup_menu,
      motif_wm_hints, net_wm_moveresize, net_supported, net_supporting_wm_check, net_active_window, clipboard,
      targets, timestamp, multiple, incr, text, text_plain_utf8, zem_selection, zem_time, resource_manager;
};

class X11Display final : public Display {
 public:
  X11Display(xcb_connection_t* connection, int screen_number, const X11Options& options);
  ~X11Display() override;

  Size screen_size() override;
  int dpi() override { return dpi_; }
  uint32_t now_ms() override;
  Point pointer_position() override;
  void beep() override;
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
  void ungrab_pointer() override;
  bool begin_move_resize(SurfaceId surface, MoveResize what, int root_x, int root_y, int button) override;
  PixelBuffer back_buffer(SurfaceId surface) override;
  // The root window belongs to the host and its other programs: the screen's space draws nothing.
  PixelBuffer desktop_buffer() override { return {}; }
  void present(SurfaceId surface, const Rect* rects, size_t count) override;
  void sync() override;
  bool next_event(Event& event) override;
  void wait(int timeout_ms) override;
  void clipboard_offer(Selection selection, std::vector<ClipItem> items) override;
  std::vector<std::string> clipboard_formats(Selection selection) override;
  bool clipboard_read(Selection selection, std::string_view format, std::string& data) override;

  bool has_shm() const { return shm_; }

 private:
  struct Buffer {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    uint32_t segment = 0;  // MIT-SHM segment, 0 for ordinary memory
    std::vector<uint32_t> memory;
  };
  struct Surface {
    xcb_window_t window = 0;
    xcb_window_t parent = 0;
    Rect rect;
    bool popup = false;
    bool mapped = false;
    bool focus_on_map = false;
    Buffer buffer;
    // The geometry the server last told, and the requests that it has not yet echoed, oldest first.
    Rect known;
    std::vector<Rect> pending;
  };
  static constexpr size_t kPendingEchoes = 8;
  // A format that we offer, under one of its targets.
  struct Offer {
    std::string format;
    xcb_atom_t target, type;
    std::shared_ptr<const std::string> data;
  };
  // An answer to another program that is too large for one property, sent in pieces as it deletes them.
  struct Outgoing {
    xcb_window_t requestor;
    xcb_atom_t property, type;
    std::shared_ptr<const std::string> data;
    size_t sent;
    uint32_t last_activity;
  };
  // A request of ours to another program's selection, while it is being answered.
  struct Incoming {
    bool active = false, incremental = false, done = false, failed = false;
    xcb_atom_t selection = 0, target = 0, type = 0;
    uint32_t last_activity = 0;
    std::string data;
  };

  // x11_display.cpp
  void intern_atoms();
  void read_dpi();
  Surface* find(SurfaceId surface);
  void set_normal_hints(const Surface& surface);
  void set_property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int format, size_t count,
                    const void* data);
  void allocate(Buffer& buffer, int width, int height);
  bool attach_shared(Buffer& buffer, size_t bytes);
  void release(Buffer& buffer);
  void resize_buffer(Surface& surface, int width, int height);
  void put_strips(const Surface& surface, Rect rect);
  bool window_manager_supports(xcb_atom_t feature);
  void read_events();
  void dispatch(xcb_generic_event_t* event);
  // Events keep now_ms()'s clock; input from the server is stamped with the server's, moved onto ours.
  void post(Event event);
  uint32_t local_time(xcb_timestamp_t server_time);
  void on_configure(const xcb_configure_notify_event_t* event);
  void expect_echo(Surface& surface, Rect sent);
  bool is_stale_echo(Surface& surface, Rect told, bool position_told);
  void on_client_message(const xcb_client_message_event_t* event);
  void on_pointer(uint8_t type, xcb_window_t window, int16_t x, int16_t y, int16_t root_x, int16_t root_y,
                  uint16_t state, uint8_t detail, xcb_timestamp_t time);
  void on_error(const xcb_generic_error_t* error);
  void check_connection();
  // Polls the connection, and the wake-up too unless a call is waiting for the server alone.
  void sleep_until_readable(int timeout_ms, bool with_wake);

  // x11_keyboard.cpp
  bool keyboard_open();
  void compose_open();
  void keyboard_close();
  void keyboard_reload();
  void on_xkb(const xcb_generic_event_t* event);
  void on_key(const xcb_key_press_event_t* event, bool press);

  // x11_selection.cpp
  xcb_atom_t atom(std::string_view name);
  std::string atom_name(xcb_atom_t atom);
  bool answer_fits(xcb_atom_t type) const;
  bool read_property(xcb_window_t window, xcb_atom_t property, xcb_atom_t& type, std::string& data);
  xcb_timestamp_t server_time();
  void on_selection_request(const xcb_selection_request_event_t* event);
  void on_selection_clear(const xcb_selection_clear_event_t* event);
  void on_selection_notify(const xcb_selection_notify_event_t* event);
  void on_property_notify(const xcb_property_notify_event_t* event);
  bool answer_request(const xcb_selection_request_event_t* event, int selection, xcb_atom_t property);
  void send_piece(Outgoing& transfer);
  // refused: the owner said no, rather than falling silent.
  bool request_selection(xcb_atom_t selection, xcb_atom_t target, std::string& data, bool* refused = nullptr);
  bool owns(Selection selection);
  xcb_atom_t selection_name(Selection selection) const;

  xcb_connection_t* connection_;
  const xcb_setup_t* setup_;
  xcb_screen_t* screen_;
  X11Atoms atoms_{};
  bool shm_ = false;
  uint32_t max_request_bytes_ = 0;
  xcb_gcontext_t gc_ = 0;
  xcb_window_t hidden_ = 0;
  int dpi_ = 96;
  uint32_t server_to_local_ = 0;
  bool server_clock_known_ = false;
  xcb_cursor_context_t* cursor_context_ = nullptr;  // made at the first change of shape
  bool cursors_tried_ = false;
  std::map<PointerShape, uint32_t> cursors_;
  std::map<uint64_t, uint32_t> image_cursors_;  // by the key of the image
  // A two-colour cursor: set bits of source are black, clear ones white, where mask has bits.
  uint32_t bitmap_cursor(const PointerImage& image);
  std::map<xcb_window_t, Surface> surfaces_;
  kernel::Ring<Event> queue_;  // reused: a stream of events allocates nothing

  // Keyboard state (x11_keyboard.cpp).
  uint8_t xkb_event_base_ = 0;
  int32_t keyboard_device_ = -1;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* key_state_ = nullptr;
  xkb_compose_table* compose_table_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  bool compose_tried_ = false;
  bool keys_down_[256] = {};

  // Selections (x11_selection.cpp): what we offer, by selection, and transfers under way.
  std::vector<Offer> offers_[2];
  xcb_timestamp_t owned_since_[2] = {};
  std::vector<Outgoing> outgoing_;
  Incoming incoming_;
  xcb_timestamp_t probed_time_ = 0;
  bool probing_time_ = false;
  std::map<std::string, xcb_atom_t, std::less<>> atom_cache_;
};

}  // namespace pm
