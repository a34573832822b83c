// The X11 display: the connection, surfaces and their back buffers, and the events.
#include "platform/display/x11/x11_display.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb_cursor.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/display/pixels.h"

namespace pm {
namespace {

// What the server reports for each surface. The structure mask brings the map, unmap, configure
// and reparent events that keep mapped, parent and rect up to date; property changes are asked for
// only on the hidden window.
constexpr uint32_t kWindowEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                   XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS |
                                   XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
// A pointer grab accepts pointer events only, so the key and structure masks of kWindowEvents must
// not be added here.
constexpr uint32_t kGrabEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW;

// X11 error codes after which the program cannot go on: the server has refused it memory or a request.
constexpr uint8_t kBadAlloc = 11;
// A request whose length is wrong or over the server's limit.
constexpr uint8_t kBadLength = 16;
constexpr uint8_t kBadImplementation = 17;

// The cursor names of the shapes, by PointerShape.
constexpr const char* kCursorNames[] = {
    "left_ptr",
    "xterm",
    "watch",
    "top_side",
    "bottom_side",
    "right_side",
    "left_side",
    "top_right_corner",
    "top_left_corner",
    "bottom_right_corner",
    "bottom_left_corner",
    "fleur",
    "hand2",
};

// _NET_WM_MOVERESIZE directions, by MoveResize.
constexpr uint32_t kMoveResizeDirections[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// The _MOTIF_WM_HINTS that ask for no decorations: the platform draws the frame.
constexpr uint32_t kNoDecorations[] = {2, 0, 0, 0, 0};

// X puts into an event the state from just before it, so a press of button 1 does not yet carry
// kButton1, while its release still does. Lock and the other modifier bits are dropped.
uint32_t modifiers_of(uint16_t state) {
  uint32_t bits = 0;
  if (state & XCB_MOD_MASK_SHIFT) bits |= kShift;
  if (state & XCB_MOD_MASK_CONTROL) bits |= kCtrl;
  if (state & XCB_MOD_MASK_1) bits |= kAlt;
  if (state & XCB_BUTTON_MASK_1) bits |= kButton1;
  if (state & XCB_BUTTON_MASK_2) bits |= kButton2;
  if (state & XCB_BUTTON_MASK_3) bits |= kButton3;
  return bits;
}

// Latin-1 covers U+0000 to U+00FF, which UTF-8 writes as one byte or as a pair led by C2 or C3.
// The pair C3 A9 gives (3 << 6) | 0x29 = 0xE9. Other lead bytes give one '?' and their
// continuation bytes nothing, so a three-byte character becomes a single '?'. A C2 or C3 at the
// very end also gives '?'.
std::string latin1_of(std::string_view utf8) {
  std::string latin1;
  for (size_t at = 0; at < utf8.size(); ++at) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      latin1 += static_cast<char>(byte);
    } else if ((byte == 0xC2 || byte == 0xC3) && at + 1 < utf8.size()) {
      latin1 += static_cast<char>(((byte & 0x03) << 6) | (utf8[++at] & 0x3F));
    } else if ((byte & 0xC0) != 0x80) {
      latin1 += '?';
    }
  }
  return latin1;
}

// Walks the screens while counting number down to 0; a number past the last screen gives null,
// which open_x11_display turns into an error.
xcb_screen_t* screen_of(const xcb_setup_t* setup, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (; it.rem; --number, xcb_screen_next(&it)) {
    if (number == 0) return it.data;
  }
  return nullptr;
}

// Checks all that lets a back buffer's 0xRRGGBB words go to the server without conversion: depth
// 24 stored in 32 bits, least significant byte first, and a root visual whose masks match. Both
// put paths and the use of the root's visual in create_surface rest on this.
bool has_true_colour_24(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  bool pixmap_32 = false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
    if (it.data->depth == 24 && it.data->bits_per_pixel == 32) pixmap_32 = true;
  }
  if (!pixmap_32 || screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return false;
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t* visual = visuals.data;
      if (visual->visual_id == screen->root_visual) {
        return visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xFF0000 &&
               visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
      }
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<Display> open_x11_display(const char* display_name, const X11Options& options,
                                          std::string& error) {
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(display_name, &screen_number);
  // xcb_connect gives an object even when it fails, so the error has to be asked for, and the
  // failed connection still has to be released by xcb_disconnect.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    error = std::string("cannot open the X display \"") + (display_name ? display_name : "") + "\"";
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_screen_t* screen = screen_of(setup, screen_number);
  if (!screen || !has_true_colour_24(setup, screen)) {
    xcb_disconnect(connection);
    error = "the X display has no 24-bit TrueColor visual at its root";
    return nullptr;
  }
  // From here the X11Display owns the connection and closes it in its destructor; the failing
  // paths above close it themselves.
  return std::make_unique<X11Display>(connection, screen_number, options);
}

// Expects a connection and screen number that open_x11_display has checked, since screen_ is used
// without a null test. The atoms come first because read_dpi needs one of them.
X11Display::X11Display(xcb_connection_t* connection, int screen_number, const X11Options& options)
    : connection_(connection), setup_(xcb_get_setup(connection)), screen_(screen_of(setup_, screen_number)) {
  // The limit is given in units of four bytes: 65535 units are 262140 bytes. put_strips cuts its
  // images by it.
  max_request_bytes_ = xcb_get_maximum_request_length(connection_) * 4;
  intern_atoms();

  if (options.use_shm) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (extension && extension->present) {
      // The version is asked only to learn whether the extension answers. Whether the server can
      // really reach our memory shows first in attach_shared, and allocate clears shm_ if it
      // cannot.
      xcb_shm_query_version_reply_t* version =
          xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr);
      shm_ = version != nullptr;
      free(version);
    }
  }

  gc_ = xcb_generate_id(connection_);
  // With graphics exposures off, copies made through this context send no exposure events back.
  const uint32_t no_exposures = 0;
  xcb_create_gc(connection_, gc_, screen_->root, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);

  hidden_ = xcb_generate_id(connection_);
  // The values must stand in the order of the mask's bits, lowest first: override-redirect, then
  // the event mask. The same holds for the values in create_surface. Override-redirect keeps the
  // window manager away from this window, and its property changes reach on_property_notify.
  const uint32_t hidden_values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, hidden_, screen_->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                    XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, hidden_values);

  read_dpi();
  if (!keyboard_open()) display_fatal("the X server has no usable keyboard extension (XKB)");
  xcb_flush(connection_);
}

// Everything that needs the connection is released before it is closed. The windows, the graphics
// context and the hidden window have no call of their own here: the server frees them when the
// connection ends.
X11Display::~X11Display() {
  for (auto& [window, surface] : surfaces_) release(surface.buffer);
  for (auto& [shape, cursor] : cursors_) xcb_free_cursor(connection_, cursor);
  for (auto& [key, cursor] : image_cursors_) xcb_free_cursor(connection_, cursor);
  if (cursor_context_) xcb_cursor_context_free(cursor_context_);
  keyboard_close();
  xcb_disconnect(connection_);
}

void X11Display::intern_atoms() {
  struct Name {
    xcb_atom_t* atom;
    const char* name;
  };
  const Name names[] = {
      {&atoms_.wm_protocols, "WM_PROTOCOLS"},
      {&atoms_.wm_delete_window, "WM_DELETE_WINDOW"},
      {&atoms_.net_wm_ping, "_NET_WM_PING"},
      {&atoms_.net_wm_name, "_NET_WM_NAME"},
      {&atoms_.utf8_string, "UTF8_STRING"},
      {&atoms_.net_wm_icon, "_NET_WM_ICON"},
      {&atoms_.net_wm_pid, "_NET_WM_PID"},
      {&atoms_.net_wm_window_type, "_NET_WM_WINDOW_TYPE"},
      {&atoms_.net_wm_window_type_normal, "_NET_WM_WINDOW_TYPE_NORMAL"},
      {&atoms_.net_wm_window_type_dialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
      {&atoms_.net_wm_window_type_popup_menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
      {&atoms_.motif_wm_hints, "_MOTIF_WM_HINTS"},
      {&atoms_.net_wm_moveresize, "_NET_WM_MOVERESIZE"},
      {&atoms_.net_supported, "_NET_SUPPORTED"},
      {&atoms_.net_supporting_wm_check, "_NET_SUPPORTING_WM_CHECK"},
      {&atoms_.net_active_window, "_NET_ACTIVE_WINDOW"},
      {&atoms_.clipboard, "CLIPBOARD"},
      {&atoms_.targets, "TARGETS"},
      {&atoms_.timestamp, "TIMESTAMP"},
      {&atoms_.incr, "INCR"},
      {&atoms_.text, "TEXT"},
      {&atoms_.text_plain_utf8, "text/plain;charset=utf-8"},
      {&atoms_.multiple, "MULTIPLE"},
      {&atoms_.zem_selection, "ZEM_SELECTION"},
      {&atoms_.zem_time, "ZEM_TIME"},
      {&atoms_.resource_manager, "RESOURCE_MANAGER"},
  };
  std::vector<xcb_intern_atom_cookie_t> cookies;
  // All requests are sent before the first reply is read, so the whole table costs about one round
  // trip instead of one for each name. cookies[i] belongs to names[i].
  for (const Name& name : names) {
    cookies.push_back(xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name.name)), name.name));
  }
  for (size_t i = 0; i < cookies.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookies[i], nullptr);
    // The reply is read right after this, so display_fatal must not come back.
    if (!reply) display_fatal("the X server did not answer");
    *names[i].atom = reply->atom;
    atom_cache_.emplace(names[i].name, reply->atom);
    free(reply);
  }
}

// Xft.dpi from the resource database on the root window.
void X11Display::read_dpi() {
  xcb_atom_t type = 0;
  std::string resources;
  if (!read_property(screen_->root, atoms_.resource_manager, type, resources)) return;
  constexpr std::string_view kKey = "Xft.dpi:";
  size_t line = 0;
  while (line < resources.size()) {
    // A last line without a newline ends at the end of the text: find gives npos, and min cuts it
    // to the size.
    const size_t end = std::min(resources.find('\n', line), resources.size());
    const std::string_view text = std::string_view(resources).substr(line, end - line);
    if (text.substr(0, kKey.size()) == kKey) {
      const std::string value(text.substr(kKey.size()));
      // strtod skips the blanks after the colon, so "Xft.dpi:", a tab and "144" give 144. A value
      // that is no number gives 0, falls outside the range below and leaves dpi_ alone. If the key
      // stands twice, the last valid line wins.
      const double dpi = strtod(value.c_str(), nullptr);
      if (dpi >= 24 && dpi <= 1000) dpi_ = static_cast<int>(lround(dpi));
    }
    line = end + 1;
  }
}

Size X11Display::screen_size() { return Size{screen_->width_in_pixels, screen_->height_in_pixels}; }

// A monotonic clock, so setting the system's time does not move it. Cut to 32 bits it wraps after
// about 49.7 days; compare two times by their unsigned difference, not by size.
uint32_t X11Display::now_ms() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Costs a round trip. Without a reply the result is a default Point, and free accepts the null.
Point X11Display::pointer_position() {
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, screen_->root), nullptr);
  const Point position = reply ? Point{reply->root_x, reply->root_y} : Point{};
  free(reply);
  return position;
}

void X11Display::beep() {
  xcb_bell(connection_, 0);
  xcb_flush(connection_);
}

// Null for an id that is unknown or already destroyed. The public calls and the event handlers
// rely on this to ignore surfaces that are gone, as the server may still send events for a window
// after its destruction was requested.
X11Display::Surface* X11Display::find(SurfaceId surface) {
  auto found = surfaces_.find(surface);
  return found == surfaces_.end() ? nullptr : &found->second;
}

// count is in items of format bits, not in bytes: one pid in format 32 is count 1, a title in
// format 8 counts its bytes. Items of format 32 are four bytes each, so uint32_t arrays can be
// passed as they are.
void X11Display::set_property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int format,
                              size_t count, const void* data) {
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type,
                      static_cast<uint8_t>(format), static_cast<uint32_t>(count), data);
}

// Without USPosition a window manager places the window where it likes.
void X11Display::set_normal_hints(const Surface& surface) {
  xcb_size_hints_t hints = {};
  // The 1 marks position and size as chosen by the user, which sets USPosition and USSize. The
  // size comes from the buffer, so the buffer must already have its new size when this is called.
  xcb_icccm_size_hints_set_position(&hints, 1, surface.rect.x, surface.rect.y);
  xcb_icccm_size_hints_set_size(&hints, 1, surface.buffer.width, surface.buffer.height);
  xcb_icccm_set_wm_normal_hints(connection_, surface.window, &hints);
}

// Creates the window unmapped; show() maps it. The hints and properties are set first, so that a
// window manager finds them when the window is mapped. Nothing is flushed until set_title at the
// end, whose flush sends the whole run.
SurfaceId X11Display::create_surface(const SurfaceSpec& spec) {
  const xcb_window_t window = xcb_generate_id(connection_);
  Surface& surface = surfaces_[window];
  surface.window = window;
  surface.parent = screen_->root;
  surface.rect = surface.known = spec.rect;
  surface.popup = spec.popup;
  // The sides are held to 1..kLargestSide, and the window takes its size from the buffer: X
  // refuses a window of width or height 0.
  allocate(surface.buffer, buffer_side(spec.rect.width), buffer_side(spec.rect.height));
  // Without a background the server does not paint over the window before the program presents.
  // North-west gravity keeps the old contents at the top left on a resize, the corner that
  // copy_overlap keeps too.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, spec.popup ? 1u : 0u,
                             kWindowEvents};
  xcb_create_window(
      connection_, XCB_COPY_FROM_PARENT, window, screen_->root, static_cast<int16_t>(spec.rect.x),
      static_cast<int16_t>(spec.rect.y), static_cast<uint16_t>(surface.buffer.width),
      static_cast<uint16_t>(surface.buffer.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
      XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);

  xcb_atom_t protocols[] = {atoms_.wm_delete_window, atoms_.net_wm_ping};
  xcb_icccm_set_wm_protocols(connection_, window, atoms_.wm_protocols, 2, protocols);
  const uint32_t pid = static_cast<uint32_t>(getpid());
  set_property(window, atoms_.net_wm_pid, XCB_ATOM_CARDINAL, 32, 1, &pid);
  const std::string instance = program_invocation_short_name;
  // WM_CLASS holds two strings, the instance and the class, each ended by a zero byte. For a
  // program named demo this gives "demo" and "Demo": index 5 is the first letter of the second
  // copy, which is made upper case.
  std::string wm_class = instance + '\0' + instance + '\0';
  wm_class[instance.size() + 1] = static_cast<char>(toupper(static_cast<unsigned char>(wm_class[0])));
  xcb_icccm_set_wm_class(connection_, window, static_cast<uint32_t>(wm_class.size()), wm_class.data());
  xcb_icccm_wm_hints_t hints = {};
  xcb_icccm_wm_hints_set_input(&hints, 1);
  xcb_icccm_wm_hints_set_normal(&hints);
  xcb_icccm_set_wm_hints(connection_, window, &hints);
  set_property(window, atoms_.motif_wm_hints, atoms_.motif_wm_hints, 32, 5, kNoDecorations);
  const xcb_atom_t type = spec.popup   ? atoms_.net_wm_window_type_popup_menu
                          : spec.owner ? atoms_.net_wm_window_type_dialog
                                       : atoms_.net_wm_window_type_normal;
  set_property(window, atoms_.net_wm_window_type, XCB_ATOM_ATOM, 32, 1, &type);
  // An owner that is no surface of this display, or none at all, gives no transient hint, though
  // any owner other than 0 has already made the type a dialog.
  if (find(spec.owner)) xcb_icccm_set_wm_transient_for(connection_, window, spec.owner);
  set_normal_hints(surface);
  set_title(window, spec.title);
  return window;
}

// The buffer is released after the destroy request, and events already queued for the surface are
// dropped so that next_event never hands out a dead id. Those still on their way from the server
// fail find() in dispatch.
void X11Display::destroy_surface(SurfaceId id) {
  Surface* surface = find(id);
  if (!surface) return;
  xcb_destroy_window(connection_, surface->window);
  release(surface->buffer);
  surfaces_.erase(id);
  queue_.erase_if([&](const Event& event) { return event.surface == id; });
  xcb_flush(connection_);
}

// Only asks for the map. The surface counts as mapped when the MapNotify arrives, which also
// carries out a focus that set_focus put off.
void X11Display::show(SurfaceId id) {
  if (Surface* surface = find(id)) {
    xcb_map_window(connection_, surface->window);
    xcb_flush(connection_);
  }
}

// The synthetic UnmapNotify withdraws a window that the window manager holds iconified, which a plain
// unmap cannot, as it is unmapped already.
void X11Display::hide(SurfaceId id) {
  Surface* surface = find(id);
  if (!surface) return;
  xcb_unmap_window(connection_, surface->window);
  // A popup is override-redirect, so no window manager holds it and there is nobody to tell.
  if (!surface->popup) {
    xcb_unmap_notify_event_t withdraw = {};
    withdraw.response_type = XCB_UNMAP_NOTIFY;
    withdraw.event = screen_->root;
    withdraw.window = surface->window;
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&withdraw));
  }
  xcb_flush(connection_);
}

// The buffer has its new size on return, without waiting for the server, so the caller can draw at
// once. Any PixelBuffer taken before may then point to freed memory and must be fetched again. The
// order matters: the hints and the expected echo both use the resized buffer's sides.
void X11Display::set_geometry(SurfaceId id, Rect rect) {
  Surface* surface = find(id);
  if (!surface) return;
  surface->rect = rect;
  resize_buffer(*surface, buffer_side(rect.width), buffer_side(rect.height));
  const uint32_t values[] = {static_cast<uint32_t>(rect.x), static_cast<uint32_t>(rect.y),
                             static_cast<uint32_t>(surface->buffer.width),
                             static_cast<uint32_t>(surface->buffer.height)};
  set_normal_hints(*surface);
  // Records the clamped size that is really requested, not rect: for a width of 0 the server will
  // tell 1, and an echo expected as 0 would never match.
  expect_echo(*surface, Rect{rect.x, rect.y, surface->buffer.width, surface->buffer.height});
  xcb_configure_window(
      connection_, surface->window,
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection_);
}

void X11Display::raise(SurfaceId id) {
  if (Surface* surface = find(id)) {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, surface->window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(connection_);
  }
}

// Focus can be set only on a viewable window; before the MapNotify it waits for it. Requests of the layer
// above name no time: it acts for the user, and an older input's time would lose to the window manager's.
void X11Display::set_focus(SurfaceId id) {
  Surface* surface = find(id);
  if (!surface) return;
  if (!surface->mapped) {
    surface->focus_on_map = true;
    return;
  }
  // If the window stops being viewable, the focus goes to its parent.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, surface->window, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

void X11Display::set_title(SurfaceId id, std::string_view utf8) {
  Surface* surface = find(id);
  if (!surface) return;
  // The title is set twice: as UTF-8 for window managers that read _NET_WM_NAME, and as Latin-1 in
  // the older properties, where other characters show as '?'.
  set_property(surface->window, atoms_.net_wm_name, atoms_.utf8_string, 8, utf8.size(), utf8.data());
  const std::string latin1 = latin1_of(utf8);
  set_property(surface->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, latin1.size(), latin1.data());
  set_property(surface->window, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, latin1.size(), latin1.data());
  xcb_flush(connection_);
}

// The limit of 1024 a side keeps the pixel data to 4 MiB at most.
void X11Display::set_icon(SurfaceId id, int width, int height, const uint32_t* argb) {
  Surface* surface = find(id);
  if (!surface || width <= 0 || height <= 0 || !argb || width > 1024 || height > 1024) return;
  // The property is one array of 32-bit items: width, height, then the rows. A 16x16 icon gives 2
  // + 256 = 258 items.
  std::vector<uint32_t> icon{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  icon.insert(icon.end(), argb, argb + static_cast<size_t>(width) * height);
  set_property(surface->window, atoms_.net_wm_icon, XCB_ATOM_CARDINAL, 32, icon.size(), icon.data());
  xcb_flush(connection_);
}

void X11Display::set_pointer(SurfaceId id, PointerShape shape) {
  Surface* surface = find(id);
  if (!surface) return;
  // The cursor theme is opened on first use and tried just once. If that fails the context stays
  // null, and the named shapes leave the pointer as it was.
  if (!cursors_tried_) {
    cursors_tried_ = true;
    if (xcb_cursor_context_new(connection_, screen_, &cursor_context_) < 0) cursor_context_ = nullptr;
  }
  auto cached = cursors_.find(shape);
  if (cached == cursors_.end()) {
    xcb_cursor_t cursor = 0;
    if (shape == PointerShape::kHidden) {
      // One pixel of alpha 0 leaves the cursor's mask empty, so nothing of it is drawn.
      const uint32_t clear = 0;
      cursor = bitmap_cursor(PointerImage{0, 1, 1, 0, 0, &clear});
    } else if (cursor_context_ && static_cast<size_t>(shape) < std::size(kCursorNames)) {
      cursor = xcb_cursor_load_cursor(cursor_context_, kCursorNames[static_cast<int>(shape)]);
    }
    // A cursor that could not be made is not cached, so the next call for this shape tries again.
    if (!cursor) return;
    cached = cursors_.emplace(shape, cursor).first;
  }
  xcb_change_window_attributes(connection_, surface->window, XCB_CW_CURSOR, &cached->second);
  xcb_flush(connection_);
}

void X11Display::set_pointer_image(SurfaceId id, const PointerImage& image) {
  Surface* surface = find(id);
  if (!surface || image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256 ||
      !image.argb) {
    return;
  }
  // The key alone identifies the image: a second image with the same key gets the cursor made from
  // the first. Cursors stay cached until the display is destroyed, so each new key costs server
  // memory for good.
  auto cached = image_cursors_.find(image.key);
  if (cached == image_cursors_.end()) cached = image_cursors_.emplace(image.key, bitmap_cursor(image)).first;
  xcb_change_window_attributes(connection_, surface->window, XCB_CW_CURSOR, &cached->second);
  xcb_flush(connection_);
}

// Makes a two-colour core cursor from ARGB pixels. The mask says which pixels show, the source
// whether they are black or white. The image must hold width x height pixels; the caller owns the
// returned cursor and caches or frees it.
uint32_t X11Display::bitmap_cursor(const PointerImage& image) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int pad = setup->bitmap_format_scanline_pad;
  // Rows are padded to the server's unit: 20 pixels with a pad of 32 take 51 / 32 * 32 / 8 = 4
  // bytes.
  const size_t row = static_cast<size_t>((image.width + pad - 1) / pad * pad / 8);
  const bool lsb_first = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
  std::vector<uint8_t> source(row * static_cast<size_t>(image.height)), mask(source.size());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.argb[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x];
      const size_t at = static_cast<size_t>(y) * row + static_cast<size_t>(x / 8);
      const uint8_t bit = static_cast<uint8_t>(lsb_first ? 1u << (x % 8) : 0x80u >> (x % 8));
      // Weighted brightness from 0 to 255. Pure green gives 255 * 6 / 10 = 153 and turns white;
      // pure red gives 76 and turns black. Any alpha above 0 counts as fully opaque, as a core
      // cursor has no partial transparency.
      const uint32_t luma = ((pixel >> 16 & 0xFF) * 3 + (pixel >> 8 & 0xFF) * 6 + (pixel & 0xFF)) / 10;
      if (pixel >> 24) mask[at] |= bit;
      if (luma < 128) source[at] |= bit;
    }
  }
  const auto width = static_cast<uint16_t>(image.width), height = static_cast<uint16_t>(image.height);
  const xcb_pixmap_t pixmaps[2] = {xcb_generate_id(connection_), xcb_generate_id(connection_)};
  const xcb_gcontext_t gc = xcb_generate_id(connection_);
  const std::vector<uint8_t>* bits[2] = {&source, &mask};
  for (int i = 0; i < 2; ++i) {
    xcb_create_pixmap(connection_, 1, pixmaps[i], screen_->root, width, height);
    // A context serves only drawables of the depth it was made for, so these one-bit pixmaps need
    // their own instead of gc_. One made for the first pixmap also fits the second.
    if (i == 0) xcb_create_gc(connection_, gc, pixmaps[0], 0, nullptr);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_XY_PIXMAP, pixmaps[i], gc, width, height, 0, 0, 0, 1,
                  static_cast<uint32_t>(bits[i]->size()), bits[i]->data());
  }
  const xcb_cursor_t cursor = xcb_generate_id(connection_);
  // Set source bits take the first colour, black; clear ones take the second, white.
  xcb_create_cursor(connection_, cursor, pixmaps[0], pixmaps[1], 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF,
                    static_cast<uint16_t>(image.hot_x), static_cast<uint16_t>(image.hot_y));
  xcb_free_gc(connection_, gc);
  // The server lets the pixmaps go as soon as the cursor exists; only the cursor id has to be
  // kept.
  for (const xcb_pixmap_t pixmap : pixmaps) xcb_free_pixmap(connection_, pixmap);
  return cursor;
}

// Waits for the server's answer, since a grab can be refused, for instance while another program
// holds the pointer or the window is not viewable. With owner events on (the 1), events over the
// program's own windows are still reported to those windows; those elsewhere go to this surface.
bool X11Display::grab_pointer(SurfaceId id) {
  Surface* surface = find(id);
  if (!surface) return false;
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
      connection_,
      xcb_grab_pointer(connection_, 1, surface->window, kGrabEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  free(reply);
  return grabbed;
}

void X11Display::ungrab_pointer() {
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

// A window manager that says so on the root and whose check window is alive.
bool X11Display::window_manager_supports(xcb_atom_t feature) {
  xcb_atom_t type = 0;
  std::string value;
  if (!read_property(screen_->root, atoms_.net_supporting_wm_check, type, value) || value.size() < 4)
    return false;
  xcb_window_t check = 0;
  memcpy(&check, value.data(), 4);
  if (!read_property(check, atoms_.net_supporting_wm_check, type, value) || value.size() < 4 ||
      memcmp(&check, value.data(), 4) != 0) {
    return false;
  }
  if (!read_property(screen_->root, atoms_.net_supported, type, value)) return false;
  // The value is a packed array of 4-byte atoms; memcpy avoids reading them through a misaligned
  // pointer, and a partial item at the end is ignored.
  for (size_t at = 0; at + 4 <= value.size(); at += 4) {
    xcb_atom_t supported = 0;
    memcpy(&supported, value.data() + at, 4);
    if (supported == feature) return true;
  }
  return false;
}

// True means that the request was sent, not that the window manager acted on it. On false nothing
// was sent and the pointer grab is untouched, so the caller can move the window itself.
bool X11Display::begin_move_resize(SurfaceId id, MoveResize what, int root_x, int root_y, int button) {
  Surface* surface = find(id);
  if (!surface || surface->popup || !window_manager_supports(atoms_.net_wm_moveresize)) return false;
  // The window manager cannot grab the pointer while we hold it.
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = surface->window;
  message.type = atoms_.net_wm_moveresize;
  message.data.data32[0] = static_cast<uint32_t>(root_x);
  message.data.data32[1] = static_cast<uint32_t>(root_y);
  message.data.data32[2] = kMoveResizeDirections[static_cast<int>(what)];
  message.data.data32[3] = static_cast<uint32_t>(button);
  message.data.data32[4] = 1;  // a normal application
  xcb_send_event(connection_, 0, screen_->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
  return true;
}

// Back buffers.

bool X11Display::attach_shared(Buffer& buffer, size_t bytes) {
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (reinterpret_cast<intptr_t>(address) == -1) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  buffer.segment = xcb_generate_id(connection_);
  xcb_generic_error_t* error =
      xcb_request_check(connection_, xcb_shm_attach_checked(connection_, buffer.segment, id, 1));
  // Marked for removal now, the segment goes away with the last of the two processes that hold it.
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    free(error);
    shmdt(address);
    buffer.segment = 0;
    return false;
  }
  buffer.pixels = static_cast<uint32_t*>(address);
  memset(buffer.pixels, 0, bytes);
  return true;
}

// The pixels start as zero either way. A Buffer in ordinary memory points into its own vector, so
// pixels has to be set again wherever a Buffer is moved.
void X11Display::allocate(Buffer& buffer, int width, int height) {
  buffer.width = width;
  buffer.height = height;
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  if (shm_ && attach_shared(buffer, bytes)) return;
  // A server on another machine cannot share our memory: present by PutImage from now on.
  shm_ = false;
  buffer.memory.assign(bytes / 4, 0);
  buffer.pixels = buffer.memory.data();
}

void X11Display::release(Buffer& buffer) {
  if (buffer.segment) {
    // The detach comes after any put already requested, and the server handles requests in order,
    // so it finishes those first. It reads through its own mapping, which our shmdt does not
    // touch.
    xcb_shm_detach(connection_, buffer.segment);
    shmdt(buffer.pixels);
  }
  // Emptying the buffer makes a second release do nothing.
  buffer = Buffer{};
}

// Keeps the picture at the top left and leaves new area zero: from 100x50 to 80x60, an area of
// 80x50 stays and ten rows are blank. With an unchanged size it returns at once, and pointers from
// back_buffer stay valid.
void X11Display::resize_buffer(Surface& surface, int width, int height) {
  if (width == surface.buffer.width && height == surface.buffer.height) return;
  Buffer resized;
  allocate(resized, width, height);
  // The copy needs both buffers alive, so the old one is released only after it.
  copy_overlap(resized.pixels, width, height, surface.buffer.pixels, surface.buffer.width,
               surface.buffer.height);
  release(surface.buffer);
  surface.buffer = std::move(resized);
  // Points pixels at the vector where it now lives. A shared buffer has an empty vector and keeps
  // its mapped address.
  if (!surface.buffer.memory.empty()) surface.buffer.pixels = surface.buffer.memory.data();
}

// The last field is the distance between rows, in pixels. The pointer holds until the surface is
// destroyed or its buffer resized, which reading events can do too, through on_configure; fetch it
// again after next_event or wait.
PixelBuffer X11Display::back_buffer(SurfaceId id) {
  Surface* surface = find(id);
  if (!surface) return {};
  const Buffer& buffer = surface->buffer;
  return PixelBuffer{buffer.pixels, buffer.width, buffer.height, buffer.width};
}

// PutImage takes whole rows of the rectangle, as many as fit in one request.
void X11Display::put_strips(const Surface& surface, Rect rect) {
  const Buffer& buffer = surface.buffer;
  constexpr uint32_t kRequestHeader = 64;
  const size_t row_bytes = static_cast<size_t>(rect.width) * 4;
  // With 262140 bytes to a request and a rectangle 1000 wide, (262140 - 64) / 4000 gives 65 rows,
  // so 200 rows go as strips of 65, 65, 65 and 5.
  const int rows_per_strip =
      std::max<int>(1, static_cast<int>((max_request_bytes_ - kRequestHeader) / row_bytes));
  std::vector<uint32_t> strip;
  for (int top = rect.y; top < rect.y + rect.height; top += rows_per_strip) {
    const int rows = std::min(rows_per_strip, rect.y + rect.height - top);
    strip.resize(static_cast<size_t>(rect.width) * rows);
    // PutImage wants the rows packed, while in the buffer they lie buffer.width pixels apart.
    for (int row = 0; row < rows; ++row) {
      memcpy(strip.data() + static_cast<size_t>(row) * rect.width,
             buffer.pixels + static_cast<size_t>(top + row) * buffer.width + rect.x, row_bytes);
    }
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, surface.window, gc_,
                  static_cast<uint16_t>(rect.width), static_cast<uint16_t>(rows),
                  static_cast<int16_t>(rect.x), static_cast<int16_t>(top), 0, 24,
                  static_cast<uint32_t>(strip.size() * 4), reinterpret_cast<const uint8_t*>(strip.data()));
  }
}

void X11Display::present(SurfaceId id, const Rect* rects, size_t count) {
  Surface* surface = find(id);
  if (!surface) return;
  const Buffer& buffer = surface->buffer;
  for (size_t i = 0; i < count; ++i) {
    Rect rect = rects[i];
    if (!clip_rect(rect, buffer.width, buffer.height)) continue;
    if (buffer.segment) {
      // The request only names the shared memory; the server reads the pixels when it gets to it.
      // Drawing done in between can show up in this frame, so a caller who cannot have that calls
      // sync() before drawing again. The first 0 after the format asks for no completion event.
      xcb_shm_put_image(connection_, surface->window, gc_, static_cast<uint16_t>(buffer.width),
                        static_cast<uint16_t>(buffer.height), static_cast<uint16_t>(rect.x),
                        static_cast<uint16_t>(rect.y), static_cast<uint16_t>(rect.width),
                        static_cast<uint16_t>(rect.height), static_cast<int16_t>(rect.x),
                        static_cast<int16_t>(rect.y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, buffer.segment, 0);
    } else {
      put_strips(*surface, rect);
    }
  }
  xcb_flush(connection_);
}

void X11Display::sync() {
  // The focus itself is not wanted. It is a small request with a reply, and the reply comes only
  // after the server has handled everything sent before it.
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  check_connection();
}

// Events.

void X11Display::post(Event event) {
  if (!event.time) event.time = now_ms();
  queue_.push_back(event);
}

// Maps server times to the now_ms() scale by an offset fixed at the first timed event, which keeps
// the gaps between events exact. Unsigned wrapping makes it work across either clock's overflow:
// local 5000 at server 4294967000 gives the offset 5296, and server time 200, which is 496 ms
// later, gives 5496.
uint32_t X11Display::local_time(xcb_timestamp_t server_time) {
  if (!server_clock_known_) {
    server_to_local_ = now_ms() - server_time;
    server_clock_known_ = true;
  }
  return server_time + server_to_local_;
}

void X11Display::check_connection() {
  if (xcb_connection_has_error(connection_)) display_fatal("lost the connection to the X server");
}

// Empties what has arrived, without blocking. Each event is freed after its handler, so a handler
// must copy what it keeps.
void X11Display::read_events() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    dispatch(event);
    free(event);
  }
  // xcb_poll_for_event gives null both when there is nothing to read and when the connection is
  // broken; this tells them apart.
  check_connection();
}

bool X11Display::next_event(Event& event) {
  // The server is read only when the queue has run dry. One X event may queue nothing, so the
  // queue is looked at again afterwards. A wake comes last, after all input that is waiting.
  if (queue_.empty()) read_events();
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  return take_wake(event);
}

void X11Display::sleep_until_readable(int timeout_ms, bool with_wake) {
  // Requests still in the output buffer must go out first, or the program could sleep waiting for
  // an answer to something it never sent.
  xcb_flush(connection_);
  pollfd fds[] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wake_fd(), POLLIN, 0}};
  // The wake descriptor stands second, so a count of 1 leaves it out. A negative timeout waits
  // without limit. The result is not looked at, as callers check for themselves what has come.
  poll(fds, with_wake ? 2 : 1, timeout_ms);
  // A broken connection keeps poll returning at once; reading it reaches check_connection, which
  // ends in display_fatal.
  if (fds[0].revents & (POLLERR | POLLHUP)) read_events();
}

void X11Display::wait(int timeout_ms) {
  if (!queue_.empty()) return;
  // xcb may already have taken events off the socket into its own queue, where poll cannot see
  // them. Without this read the program could sleep on input it already has.
  read_events();
  if (!queue_.empty()) return;
  sleep_until_readable(timeout_ms, true);
}

void X11Display::dispatch(xcb_generic_event_t* event) {
  // The high bit marks an event sent by another client; it is masked off so that such events take
  // the same path. Type 0 is the error of a request that nobody checked.
  const uint8_t type = event->response_type & 0x7F;
  if (type == 0) return on_error(reinterpret_cast<xcb_generic_error_t*>(event));
  // The keyboard extension's event number is assigned by the server at run time, so it cannot be a
  // case label.
  if (type == xkb_event_base_ && xkb_event_base_) return on_xkb(event);
  switch (type) {
    case XCB_EXPOSE: {
      auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
      if (!find(expose->window)) return;
      Event out;
      out.type = EventType::kExpose;
      out.surface = expose->window;
      // Each exposed rectangle becomes its own event, in surface coordinates; nothing is merged
      // here.
      out.rect = Rect{expose->x, expose->y, expose->width, expose->height};
      return post(out);
    }
    case XCB_CONFIGURE_NOTIFY:
      return on_configure(reinterpret_cast<xcb_configure_notify_event_t*>(event));
    case XCB_REPARENT_NOTIFY: {
      auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
      // on_configure compares this parent with the root to see whether the window sits in a window
      // manager's frame.
      if (Surface* surface = find(reparent->window)) surface->parent = reparent->parent;
      return;
    }
    case XCB_MAP_NOTIFY: {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      Surface* surface = find(map->window);
      if (!surface) return;
      surface->mapped = true;
      // Without a window manager nobody else gives the focus, and not before the window is viewable.
      if (surface->focus_on_map) {
        surface->focus_on_map = false;
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, surface->window, XCB_CURRENT_TIME);
      }
      Event out;
      out.type = EventType::kMap;
      out.surface = map->window;
      return post(out);
    }
    case XCB_UNMAP_NOTIFY: {
      auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
      Surface* surface = find(unmap->window);
      // Only a notification reported on the window itself counts.
      if (!surface || unmap->event != unmap->window) return;
      surface->mapped = false;
      Event out;
      out.type = EventType::kUnmap;
      out.surface = unmap->window;
      return post(out);
    }
    case XCB_CLIENT_MESSAGE:
      return on_client_message(reinterpret_cast<xcb_client_message_event_t*>(event));
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
      // Grabs (a menu's, the window manager's) do not move the focus; nor does the pointer's detail.
      if (!find(focus->event) || focus->mode == XCB_NOTIFY_MODE_GRAB ||
          focus->mode == XCB_NOTIFY_MODE_UNGRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
          focus->detail == XCB_NOTIFY_DETAIL_INFERIOR) {
        return;
      }
      // A key released elsewhere must not make the next press here a repeat.
      if (type == XCB_FOCUS_OUT) {
        std::fill(std::begin(keys_down_), std::end(keys_down_), false);
        // A half-typed compose sequence is dropped, so that it does not join with the first key
        // typed after the focus returns.
        if (compose_) xkb_compose_state_reset(compose_);
      }
      Event out;
      out.type = type == XCB_FOCUS_IN ? EventType::kFocusIn : EventType::kFocusOut;
      out.surface = focus->event;
      return post(out);
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      return on_key(reinterpret_cast<xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: {
      // Press, release and motion events have the same layout in the core protocol, so one type
      // reads all three.
      auto* pointer = reinterpret_cast<xcb_button_press_event_t*>(event);
      return on_pointer(type, pointer->event, pointer->event_x, pointer->event_y, pointer->root_x,
                        pointer->root_y, pointer->state, pointer->detail, pointer->time);
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      auto* crossing = reinterpret_cast<xcb_enter_notify_event_t*>(event);
      // Crossings that a grab causes, without the pointer moving, are left out, as are those
      // between a window and its own children.
      if (crossing->mode != XCB_NOTIFY_MODE_NORMAL || crossing->detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
      return on_pointer(type, crossing->event, crossing->event_x, crossing->event_y, crossing->root_x,
                        crossing->root_y, crossing->state, 0, crossing->time);
    }
    case XCB_SELECTION_REQUEST:
      return on_selection_request(reinterpret_cast<xcb_selection_request_event_t*>(event));
    case XCB_SELECTION_CLEAR:
      return on_selection_clear(reinterpret_cast<xcb_selection_clear_event_t*>(event));
    case XCB_SELECTION_NOTIFY:
      return on_selection_notify(reinterpret_cast<xcb_selection_notify_event_t*>(event));
    case XCB_PROPERTY_NOTIFY:
      return on_property_notify(reinterpret_cast<xcb_property_notify_event_t*>(event));
    case XCB_MAPPING_NOTIFY:
      return keyboard_reload();
    default:
      return;
  }
}

// The server tells every change of a window's geometry, ours included, and tells it late: by the time
// the echo of one request arrives a newer one may be on its way. Taking such an echo for a change made
// by someone else would undo the newer request, whose echo then undoes that, without end. So the
// requests not yet echoed are kept, and while any is, an echo of an older one, or of the geometry
// from before them, is passed over. Anything else is a change of the window manager's or the
// user's, and holds.
void X11Display::expect_echo(Surface& surface, Rect sent) {
  const auto same = [&sent](const Rect& r) {
    return r.x == sent.x && r.y == sent.y && r.width == sent.width && r.height == sent.height;
  };
  // The server does not answer a request that changes nothing.
  if (surface.pending.empty() ? same(surface.known) : same(surface.pending.back())) return;
  // Keeps the list bounded if echoes do not come; the oldest request is given up first.
  if (surface.pending.size() == kPendingEchoes) surface.pending.erase(surface.pending.begin());
  surface.pending.push_back(sent);
}

// True when the event must be passed over. With A and B pending, an echo of A is stale and leaves
// B pending; the echo of B is then the newest, is accepted and empties the list. Without
// position_told only the sizes are compared, as a position translated after the event may be newer
// than the event itself.
bool X11Display::is_stale_echo(Surface& surface, Rect told, bool position_told) {
  const auto same = [&](const Rect& r) {
    return r.width == told.width && r.height == told.height &&
           (!position_told || (r.x == told.x && r.y == told.y));
  };
  bool stale = false;
  if (!surface.pending.empty()) {
    const auto echoed = std::find_if(surface.pending.begin(), surface.pending.end(), same);
    if (echoed != surface.pending.end()) {
      // Decided before the erase, which makes the iterator invalid. Requests older than the echoed
      // one go with it, as their echoes can no longer matter.
      stale = echoed + 1 != surface.pending.end();
      surface.pending.erase(surface.pending.begin(), echoed + 1);
    } else if (same(surface.known)) {
      return true;
    } else {
      // A geometry that nobody here asked for: someone else changed the window, so the open
      // requests no longer say what comes next.
      surface.pending.clear();
    }
  }
  surface.known = told;
  return stale;
}

// A reparenting window manager's real ConfigureNotify is relative to its frame; only a synthetic one holds
// root coordinates. A real one through a frame is translated, which costs a round trip. Nobody but the
// program places a popup, or a window that is not mapped, so what the server tells of one is only the
// echo of the program's own requests, which may be older than the latest: taking it would undo a move
// made since, and then the next echo that one.
void X11Display::on_configure(const xcb_configure_notify_event_t* event) {
  Surface* surface = find(event->window);
  if (!surface || surface->popup || !surface->mapped || event->event != event->window) return;
  int x = event->x, y = event->y;
  const bool translated = !(event->response_type & 0x80) && surface->parent != screen_->root;
  if (translated) {
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, surface->window, screen_->root, 0, 0), nullptr);
    if (reply) {
      x = reply->dst_x;
      y = reply->dst_y;
      free(reply);
    }
  }
  // The test is negated because a translated position was read just now and does not belong to
  // this event.
  if (is_stale_echo(*surface, Rect{x, y, event->width, event->height}, !translated)) return;
  surface->rect = Rect{x, y, event->width, event->height};
  // Resized before the event is posted, so whoever handles kConfigure finds a buffer of the new
  // size.
  resize_buffer(*surface, buffer_side(event->width), buffer_side(event->height));
  Event out;
  out.type = EventType::kConfigure;
  out.surface = event->window;
  out.rect = surface->rect;
  post(out);
}

void X11Display::on_client_message(const xcb_client_message_event_t* event) {
  if (event->type != atoms_.wm_protocols || !find(event->window)) return;
  const xcb_atom_t protocol = event->data.data32[0];
  // The close button only asks: the window stays until the layer above calls destroy_surface.
  if (protocol == atoms_.wm_delete_window) {
    Event out;
    out.type = EventType::kClose;
    out.surface = event->window;
    post(out);
  } else if (protocol == atoms_.net_wm_ping) {
    // The ping goes back to the root unchanged but for its window, which shows the window manager
    // that the program still reads its events. It is answered only while events are being read, so
    // a program that stays long away from next_event and wait looks hung.
    xcb_client_message_event_t pong = *event;
    pong.window = screen_->root;
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&pong));
    xcb_flush(connection_);
  }
}

// Buttons 4 and 5 are the wheel, 6 and 7 the horizontal one; only their presses count.
void X11Display::on_pointer(uint8_t type, xcb_window_t window, int16_t x, int16_t y, int16_t root_x,
                            int16_t root_y, uint16_t state, uint8_t detail, xcb_timestamp_t time) {
  if (!find(window)) return;
  Event out;
  out.surface = window;
  out.x = x;
  out.y = y;
  out.root_x = root_x;
  out.root_y = root_y;
  out.modifiers = modifiers_of(state);
  out.time = local_time(time);
  // Press and release share the default case. Button 4 gives wheel -1, 5 gives 1, 6 gives -1 and 7
  // gives 1, the last two with horizontal set. Each notch also sends a release, which would count
  // it twice, so it is dropped. Buttons above 7 give no event.
  switch (type) {
    case XCB_MOTION_NOTIFY:
      out.type = EventType::kMotion;
      break;
    case XCB_ENTER_NOTIFY:
      out.type = EventType::kEnter;
      break;
    case XCB_LEAVE_NOTIFY:
      out.type = EventType::kLeave;
      break;
    default:
      if (detail >= 4 && detail <= 7) {
        if (type == XCB_BUTTON_RELEASE) return;
        out.type = EventType::kWheel;
        out.wheel = detail == 4 || detail == 6 ? -1 : 1;
        out.horizontal = detail >= 6;
      } else if (detail >= 1 && detail <= 3) {
        out.type = type == XCB_BUTTON_PRESS ? EventType::kButtonPress : EventType::kButtonRelease;
        out.button = detail;
      } else {
        return;
      }
  }
  post(out);
}

// Errors of requests about other programs' windows (a requestor that went away) are harmless; a server
// that refuses memory or a request is not.
void X11Display::on_error(const xcb_generic_error_t* error) {
  if (error->error_code == kBadAlloc || error->error_code == kBadLength ||
      error->error_code == kBadImplementation) {
    char line[128];
    snprintf(line, sizeof line, "the X server refused a request (error %u, request %u.%u)", error->error_code,
             error->major_code, error->minor_code);
    display_fatal(line);
  }
}

}  // namespace pm
