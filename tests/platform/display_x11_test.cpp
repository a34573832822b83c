// The X11 display against an X server of the test's own, with and without a window manager.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <thread>

#include <xcb/xfixes.h>

#include "platform/display/x11/x11_display.h"
#include "platform/x_server.h"

namespace {

using pm::Event;
using pm::EventType;
using zem_test::XServer;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// The monotonic clock does not jump when the system time is set, so deadlines hold. 2 s and
// 500000000 ns give 2500.
long now_ms() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Members are destroyed in reverse order, so the display closes its connection while the server
// still runs. Swapped, the display would outlive its server, and a lost connection ends the whole
// program.
struct Opened {
  std::unique_ptr<XServer> server;
  std::unique_ptr<pm::Display> display;
};

// When the server does not start, the display stays null. Callers check both members before they
// use them.
Opened open_server(bool window_manager, bool use_shm = true) {
  Opened opened;
  opened.server = std::make_unique<XServer>(window_manager);
  if (!opened.server->ok()) return opened;
  std::string error;
  opened.display = pm::open_x11_display(opened.server->name().c_str(), pm::X11Options{use_shm}, error);
  EXPECT_TRUE(opened.display) << error;
  return opened;
}

// A macro, because ASSERT_TRUE returns only from the function it stands in. Inside a helper
// function the test would carry on with a null display.
#define OPEN_OR_FAIL(opened)                                              \
  ASSERT_TRUE((opened).server->ok()) << "Xvfb (or openbox) cannot start"; \
  ASSERT_TRUE((opened).display)

// Reads events until one satisfies want, for five seconds at most; every event read is kept in seen.
std::optional<Event> await(pm::Display& display, const std::function<bool(const Event&)>& want,
                           std::vector<Event>* seen = nullptr) {
  const long deadline = now_ms() + 5000;
  while (now_ms() < deadline) {
    Event event;
    while (display.next_event(event)) {
      if (seen) seen->push_back(event);
      // Returning here leaves later events in the queue for the next call. Events passed over on
      // the way are gone unless the caller gave a list, so awaiting two things in the wrong order
      // can lose one.
      if (want(event)) return event;
    }
    // Short waits make sure the deadline is looked at again even when no event arrives.
    display.wait(50);
  }
  return std::nullopt;
}

std::optional<Event> await_type(pm::Display& display, EventType type, std::vector<Event>* seen = nullptr) {
  return await(
      display, [type](const Event& e) { return e.type == type; }, seen);
}

// Reads every event that arrives within a short while.
void settle(pm::Display& display, std::vector<Event>* seen = nullptr) {
  // There is no early way out: the full 300 ms pass, which is what lets a test claim that some
  // event did not come.
  const long deadline = now_ms() + 300;
  while (now_ms() < deadline) {
    Event event;
    while (display.next_event(event)) {
      if (seen) seen->push_back(event);
    }
    display.wait(20);
  }
}

// Handles what is there and returns without waiting. The clipboard test runs it again and again
// while another program asks this display for data.
void drain(pm::Display& display) {
  Event event;
  while (display.next_event(event)) {
  }
}

void fill(pm::Display& display, pm::SurfaceId surface, uint32_t colour) {
  const pm::PixelBuffer buffer = display.back_buffer(surface);
  for (int y = 0; y < buffer.height; ++y) {
    for (int x = 0; x < buffer.width; ++x) buffer.pixels[y * buffer.stride + x] = colour;
  }
}

// Takes the size from the buffer, so it still covers the whole surface after set_geometry.
void present_all(pm::Display& display, pm::SurfaceId surface) {
  const pm::PixelBuffer buffer = display.back_buffer(surface);
  const pm::Rect all{0, 0, buffer.width, buffer.height};
  display.present(surface, &all, 1);
}

// The server's pixel, once it has caught up with the display's requests.
uint32_t screen_pixel(const XServer& server, int x, int y, uint32_t expected) {
  uint32_t seen = server.pixel(x, y);
  // Polls for about a second, 100 times 10 ms. The last pixel read is returned even if it is
  // wrong, so a failing check prints what was really there.
  for (int i = 0; i < 100 && seen != expected; ++i) {
    usleep(10000);
    seen = server.pixel(x, y);
  }
  return seen;
}

pm::SurfaceId shown_surface(pm::Display& display, pm::Rect rect, std::string_view title = "test") {
  const pm::SurfaceId surface = display.create_surface(pm::SurfaceSpec{rect, false, 0, title});
  // Asked for before the surface is mapped, so that the focus comes with the map.
  display.set_focus(surface);
  display.show(surface);
  // Drawing or pointing before the map could miss the window. Events that came before the map are
  // dropped here.
  EXPECT_TRUE(await_type(display, EventType::kMap));
  return surface;
}

TEST(X11Display, PresentedPixelsReachTheScreenAfterMovesAndSizes) {
  for (const bool use_shm : {true, false}) {
    SCOPED_TRACE(use_shm ? "MIT-SHM" : "PutImage");
    Opened opened = open_server(false, use_shm);
    OPEN_OR_FAIL(opened);
    pm::Display& display = *opened.display;
    // has_shm exists only on the X11 class, hence the cast. It shows that the option took effect,
    // so both ways of sending pixels are really tested.
    EXPECT_EQ(static_cast<pm::X11Display&>(display).has_shm(), use_shm);
    EXPECT_EQ(display.screen_size().width, 1280);
    EXPECT_EQ(display.dpi(), 96);

    const pm::SurfaceId surface = shown_surface(display, {100, 50, 200, 100});
    fill(display, surface, kRed);
    // Row 20, column 30 of a buffer 200 pixels wide, which is screen 100 + 30 = 130 and 50 + 20 =
    // 70.
    display.back_buffer(surface).pixels[20 * 200 + 30] = kBlue;
    present_all(display, surface);
    EXPECT_EQ(screen_pixel(*opened.server, 130, 70, kBlue), kBlue);
    EXPECT_EQ(screen_pixel(*opened.server, 100, 50, kRed), kRed);
    // The last pixel inside: 100 + 200 - 1 and 50 + 100 - 1. The one diagonally past it must not
    // be red.
    EXPECT_EQ(screen_pixel(*opened.server, 299, 149, kRed), kRed);
    EXPECT_NE(opened.server->pixel(300, 150), kRed);

    // Only the presented rectangle changes on the screen.
    fill(display, surface, kGreen);
    const pm::Rect part{0, 0, 10, 10};
    display.present(surface, &part, 1);
    EXPECT_EQ(screen_pixel(*opened.server, 105, 55, kGreen), kGreen);
    // One read is enough, since the check before it has waited until the new picture arrived. The
    // part covers 100 to 109 on the screen, so 130 keeps its old blue although the back buffer
    // there is green.
    EXPECT_EQ(opened.server->pixel(130, 70), kBlue);

    display.set_geometry(surface, {300, 200, 150, 80});
    // The buffer has its new size as soon as set_geometry returns, before the Configure event is
    // read.
    const pm::PixelBuffer moved = display.back_buffer(surface);
    EXPECT_EQ(moved.width, 150);
    EXPECT_EQ(moved.height, 80);
    EXPECT_EQ(moved.pixels[0], kGreen) << "what fits is kept";
    fill(display, surface, kBlue);
    present_all(display, surface);
    EXPECT_EQ(screen_pixel(*opened.server, 300, 200, kBlue), kBlue);
    EXPECT_EQ(screen_pixel(*opened.server, 449, 279, kBlue), kBlue);
    // The pixel checks read no events, so this one is still in the queue.
    const auto configure = await_type(display, EventType::kConfigure);
    ASSERT_TRUE(configure);
    EXPECT_EQ(configure->rect.x, 300);
    EXPECT_EQ(configure->rect.width, 150);

    // Without a window manager there is nobody to move the window.
    EXPECT_FALSE(display.begin_move_resize(surface, pm::MoveResize::kMove, 310, 210, 1));
    display.destroy_surface(surface);
  }
}

TEST(X11Display, ResolutionFollowsXftDpi) {
  XServer server(false);
  ASSERT_TRUE(server.ok()) << "Xvfb cannot start";
  const std::string resources = "Xcursor.size:\t24\nXft.dpi:\t120\nXft.antialias:\t1\n";
  // The resources are a property of the root window and have to be in place before the display
  // opens. The neighbouring entries check that the right line is picked out.
  xcb_change_property(server.connection(), XCB_PROP_MODE_REPLACE, server.root(),
                      server.atom("RESOURCE_MANAGER"), XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(resources.size()), resources.data());
  // Sends the request now; it would otherwise stay in this connection's buffer while the display
  // opens.
  xcb_flush(server.connection());
  std::string error;
  const auto display = pm::open_x11_display(server.name().c_str(), {}, error);
  ASSERT_TRUE(display) << error;
  EXPECT_EQ(display->dpi(), 120);
}

TEST(X11Display, WindowManagerPlacesShowsAndClosesTheSurfaceAsAsked) {
  Opened opened = open_server(true);
  OPEN_OR_FAIL(opened);
  pm::Display& display = *opened.display;
  XServer& server = *opened.server;
  const pm::SurfaceId surface = shown_surface(display, {120, 80, 200, 100}, "B\xC3\xBCro");
  std::vector<uint32_t> icon(16 * 16, 0xFF00FF00);
  display.set_icon(surface, 16, 16, icon.data());
  fill(display, surface, kRed);
  present_all(display, surface);
  EXPECT_EQ(screen_pixel(server, 120, 80, kRed), kRed) << "placed where asked, undecorated";
  EXPECT_EQ(screen_pixel(server, 319, 179, kRed), kRed);

  EXPECT_EQ(server.property(surface, "_NET_WM_NAME"), "B\xC3\xBCro");
  // The property is the width, the height and then the pixels, each 32 bits: 2 + 256 = 258 values,
  // or 1032 bytes.
  EXPECT_EQ(server.property(surface, "_NET_WM_ICON").size(), (2 + 16 * 16) * 4u);
  // WM_CLASS holds two strings in a row, so only its start is compared with the program's name.
  EXPECT_EQ(server.property(surface, "WM_CLASS").substr(0, 8),
            std::string(program_invocation_short_name).substr(0, 8));
  // A dialog stays above its owner: the window manager learns whose it is.
  const pm::SurfaceId dialog =
      display.create_surface(pm::SurfaceSpec{{150, 100, 80, 40}, false, surface, "D"});
  const std::string owner = server.property(dialog, "WM_TRANSIENT_FOR");
  // Must stop the test on a wrong size, because the next line reads four bytes as a window id.
  ASSERT_EQ(owner.size(), 4u);
  EXPECT_EQ(static_cast<pm::SurfaceId>(*reinterpret_cast<const uint32_t*>(owner.data())), surface);
  display.destroy_surface(dialog);

  // Through the frame of a reparenting window manager, a configure still gives the position on the screen.
  display.set_geometry(surface, {400, 300, 220, 120});
  // Configure events with other positions may come first, so the wait goes on until the whole
  // rectangle fits.
  const auto configure = await(display, [](const Event& e) {
    return e.type == EventType::kConfigure && e.rect.x == 400 && e.rect.y == 300 && e.rect.width == 220;
  });
  EXPECT_TRUE(configure);

  // A press on the surface, handed to the window manager, which then moves it with the pointer.
  ASSERT_EQ(server.run({"xdotool", "mousemove", "450", "310", "mousedown", "1"}), 0);
  const auto press = await_type(display, EventType::kButtonPress);
  ASSERT_TRUE(press);
  // The handover has to work even while the surface holds the pointer grab.
  EXPECT_TRUE(display.grab_pointer(surface));
  EXPECT_TRUE(display.begin_move_resize(surface, pm::MoveResize::kMove, press->root_x, press->root_y, 1));
  // Gives the window manager time to take up the move before the pointer goes on.
  settle(display);
  // The pointer travels from 450, 310 to 550, 410 in two steps, with pauses so that the window
  // manager can follow. The surface must end at 400 + 100 and 300 + 100.
  ASSERT_EQ(server.run({"xdotool", "mousemove", "500", "350", "sleep", "0.1", "mousemove", "550", "410",
                        "sleep", "0.1", "mouseup", "1"}),
            0);
  const auto moved = await(display, [](const Event& e) {
    return e.type == EventType::kConfigure && e.rect.x == 500 && e.rect.y == 400 && e.rect.width == 220;
  });
  EXPECT_TRUE(moved) << "moved by the pointer's 100, 100";

  // The request goes to the root window, where the window manager listens, not to the surface. The
  // window manager then asks the surface to close, and the display reports that as an event; the
  // surface itself still exists.
  xcb_client_message_event_t close = {};
  close.response_type = XCB_CLIENT_MESSAGE;
  close.format = 32;
  close.window = surface;
  close.type = server.atom("_NET_CLOSE_WINDOW");
  // The source indication of the window manager hints standard; 2 stands for a pager or a direct
  // action of the user.
  close.data.data32[1] = 2;
  xcb_send_event(server.connection(), 0, server.root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&close));
  xcb_flush(server.connection());
  const auto closing = await_type(display, EventType::kClose);
  ASSERT_TRUE(closing);
  EXPECT_EQ(closing->surface, surface);
}

TEST(X11Display, KeysGiveKeysymsAndTextThroughDeadKeysAndLayoutChanges) {
  Opened opened = open_server(false);
  OPEN_OR_FAIL(opened);
  pm::Display& display = *opened.display;
  XServer& server = *opened.server;
  const pm::SurfaceId surface = shown_surface(display, {0, 0, 200, 100});
  // Simulated keys go to the window with the focus, so typing has to wait for it.
  ASSERT_TRUE(await_type(display, EventType::kFocusIn)) << "the focus follows the map without a manager";

  // Runs the tool and collects key presses on the surface until there are enough, or until await
  // gives up after five seconds; then fewer come back. Presses of modifier keys count too. The
  // final settle keeps late releases from leaking into the next call.
  auto typed = [&](const std::vector<std::string>& tool, size_t presses) {
    std::vector<Event> seen;
    EXPECT_EQ(server.run(tool), 0);
    std::vector<Event> keys;
    await(
        display,
        [&](const Event& e) {
          if (e.type == EventType::kKeyPress && e.surface == surface) keys.push_back(e);
          return keys.size() >= presses;
        },
        &seen);
    settle(display, &seen);  // the releases
    return keys;
  };

  // Three presses for two letters, as B needs Shift. Shift has empty text, so joining all the
  // texts still gives aB.
  std::vector<Event> keys = typed({"xdotool", "type", "--delay", "10", "aB"}, 3);
  std::string text;
  for (const Event& key : keys) text += key.text;
  EXPECT_EQ(text, "aB");

  // The layout changes while the display is open, and it has to follow without being opened again.
  ASSERT_EQ(server.run({"setxkbmap", "us", "-variant", "intl"}), 0);
  settle(display);  // the keymap changes arrive
  keys = typed({"xdotool", "key", "--delay", "10", "dead_acute", "e"}, 2);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_STREQ(keys[0].text, "") << "a dead key types nothing";
  EXPECT_STREQ(keys[1].text, "\xC3\xA9");
  // The keysym is that of the composed character, not of the plain e that was pressed.
  EXPECT_EQ(keys[1].keysym, 0xE9u);

  // Held down, a key repeats as presses without releases between them.
  std::vector<Event> held;
  ASSERT_EQ(server.run({"xdotool", "keydown", "x", "sleep", "1.2", "keyup", "x"}), 0);
  settle(display, &held);
  // Each press adds its repeat flag and each release adds two false entries. One press, its
  // repeats and one release give false, true, ..., true, false, false: three false in all. A
  // release between repeats would add two more and break the count. Five entries or more mean at
  // least two repeats.
  std::vector<bool> repeats;
  for (const Event& e : held) {
    if (e.type == EventType::kKeyPress) repeats.push_back(e.repeat);
    if (e.type == EventType::kKeyRelease) repeats.push_back(false), repeats.push_back(false);
  }
  ASSERT_GE(repeats.size(), 5u) << "one press, repeats, one release";
  EXPECT_FALSE(repeats.front());
  EXPECT_TRUE(repeats[1]);
  EXPECT_EQ(std::count(repeats.begin(), repeats.end(), false), 3) << "the first press and the one release";

  // Control is the first press, so c is at index 1.
  keys = typed({"xdotool", "key", "ctrl+c"}, 2);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].keysym, static_cast<uint32_t>('c'));
  EXPECT_TRUE(keys[1].modifiers & pm::kCtrl);
  EXPECT_STREQ(keys[1].text, "");
}

TEST(X11Display, PointerButtonsAndWheelArriveWithBothCoordinates) {
  Opened opened = open_server(false);
  OPEN_OR_FAIL(opened);
  pm::Display& display = *opened.display;
  const pm::SurfaceId surface = shown_surface(display, {100, 50, 200, 100});
  // On X, buttons 4 to 7 are the wheel: 4 scrolls up and 7 to the right. The pointer is at 150 -
  // 100 = 50 and 60 - 50 = 10 on the surface.
  ASSERT_EQ(
      opened.server->run({"xdotool", "mousemove", "150", "60", "click", "1", "click", "4", "click", "7"}), 0);
  std::vector<Event> seen;
  // The horizontal step is the last input sent, so once it arrives the earlier ones are in the
  // list.
  await(
      display, [](const Event& e) { return e.type == EventType::kWheel && e.horizontal; }, &seen);
  std::vector<Event> buttons;
  for (const Event& e : seen) {
    if (e.type == EventType::kButtonPress || e.type == EventType::kButtonRelease ||
        e.type == EventType::kWheel) {
      buttons.push_back(e);
    }
  }
  // Press, release and two wheel events. The server sends a press and a release for wheel buttons
  // as well, and the display has to fold each pair into one event.
  ASSERT_EQ(buttons.size(), 4u) << "wheel buttons give one event each";
  EXPECT_EQ(buttons[0].type, EventType::kButtonPress);
  EXPECT_EQ(buttons[0].surface, surface);
  EXPECT_EQ(buttons[0].button, 1);
  EXPECT_EQ(buttons[0].x, 50);
  EXPECT_EQ(buttons[0].y, 10);
  EXPECT_EQ(buttons[0].root_x, 150);
  EXPECT_EQ(buttons[1].type, EventType::kButtonRelease);
  EXPECT_EQ(buttons[2].type, EventType::kWheel);
  EXPECT_EQ(buttons[2].wheel, -1);
  EXPECT_FALSE(buttons[2].horizontal);
  EXPECT_EQ(buttons[3].wheel, 1);
  EXPECT_TRUE(buttons[3].horizontal);

  // A grab brings a press outside the surface to it, in its coordinates.
  ASSERT_TRUE(display.grab_pointer(surface));
  // Outside the surface on both axes: 20 - 100 = -80 and 30 - 50 = -20.
  ASSERT_EQ(opened.server->run({"xdotool", "mousemove", "20", "30", "click", "1"}), 0);
  const auto outside = await_type(display, EventType::kButtonPress);
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->surface, surface);
  EXPECT_EQ(outside->x, -80);
  EXPECT_EQ(outside->y, -20);
  display.ungrab_pointer();
  // The pointer has not moved, so this is the same click as before without the grab. Only a settle
  // can show that nothing comes.
  ASSERT_EQ(opened.server->run({"xdotool", "click", "1"}), 0);
  std::vector<Event> after;
  settle(display, &after);
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const Event& e) {
    return e.type == EventType::kButtonPress;
  })) << "no grab, no press from outside";
}

// The pointer's image on the screen, read back through XFixes.
std::vector<uint32_t> cursor_image(const XServer& server) {
  xcb_xfixes_get_cursor_image_reply_t* reply = xcb_xfixes_get_cursor_image_reply(
      server.connection(), xcb_xfixes_get_cursor_image(server.connection()), nullptr);
  // A failed request gives an empty image, so callers check for that before comparing images.
  if (!reply) return {};
  const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
  // The pixels lie inside the reply, so they are copied before it is freed.
  std::vector<uint32_t> image(pixels, pixels + xcb_xfixes_get_cursor_image_cursor_image_length(reply));
  free(reply);
  return image;
}

TEST(X11Display, PointerShapesChangeThePointerOverTheSurface) {
  Opened opened = open_server(false);
  OPEN_OR_FAIL(opened);
  pm::Display& display = *opened.display;
  XServer& server = *opened.server;
  // XFixes expects a client to state its version before other requests. The answer is of no
  // interest here, so it is discarded.
  xcb_discard_reply(server.connection(), xcb_xfixes_query_version(server.connection(), 4, 0).sequence);
  const pm::SurfaceId surface = shown_surface(display, {100, 50, 200, 100});
  // A shape belongs to the surface and shows only while the pointer is over it.
  ASSERT_EQ(server.run({"xdotool", "mousemove", "150", "60"}), 0);
  std::vector<std::vector<uint32_t>> images;
  // Text comes twice: the second image must differ from the first, and the third must equal it
  // again.
  for (const pm::PointerShape shape :
       {pm::PointerShape::kText, pm::PointerShape::kWait, pm::PointerShape::kText}) {
    display.set_pointer(surface, shape);
    settle(display);
    images.push_back(cursor_image(server));
  }
  ASSERT_FALSE(images[0].empty());
  EXPECT_NE(images[0], images[1]);
  EXPECT_EQ(images[0], images[2]);

  display.set_pointer(surface, pm::PointerShape::kHidden);
  settle(display);
  const std::vector<uint32_t> hidden = cursor_image(server);
  ASSERT_FALSE(hidden.empty());
  // The top byte is alpha. A hidden pointer still has an image, but each of its pixels is
  // transparent.
  EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end(), [](uint32_t p) { return (p >> 24) == 0; }));

  // A program's own image, in black and white, its transparent corner left out.
  const uint32_t argb[4] = {0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF101010};
  display.set_pointer_image(surface, pm::PointerImage{7, 2, 2, 0, 0, argb});
  settle(display);
  // The dark grey 0xFF101010 comes back as plain black, and the transparent pixel as 0.
  EXPECT_EQ(cursor_image(server), (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0, 0xFF000000}));
}

// The numbered lines make a lost or swapped piece visible, and the seed makes two texts differ, so
// one cannot pass for the other. The length ends a little over 3 MiB, as whole lines are added.
std::string large_text(char seed) {
  std::string text;
  for (int line = 0; text.size() < 3 * 1024 * 1024; ++line) {
    text += "Zeile " + std::to_string(line) + " gr\xC3\xBC\xC3\x9F" + seed + "\n";
  }
  return text;
}

TEST(X11Display, ClipboardTextOfSeveralMegabytesTravelsBothWays) {
  Opened opened = open_server(false);
  OPEN_OR_FAIL(opened);
  pm::Display& display = *opened.display;
  XServer& server = *opened.server;

  const std::string ours = large_text('a');
  display.clipboard_offer(pm::Selection::kClipboard,
                          {{std::string(pm::kTextFormat), ours}, {"ZEM_OWN", "raw"}});
  std::string pasted;
  // xclip asks this very process for the data, so the display has to handle events while run waits
  // for xclip to end. Without the callback each would wait for the other.
  EXPECT_EQ(server.run({"xclip", "-o", "-selection", "clipboard"}, &pasted, nullptr, [&] { drain(display); }),
            0);
  EXPECT_EQ(pasted.size(), ours.size());
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text; the size check
  // before it gives the useful number.
  EXPECT_TRUE(pasted == ours);
  std::string small;
  EXPECT_EQ(server.run({"xclip", "-o", "-selection", "clipboard", "-t", "ZEM_OWN"}, &small, nullptr,
                       [&] { drain(display); }),
            0);
  EXPECT_EQ(small, "raw");

  const std::string theirs = large_text('b');
  // Started and left running, because an X selection lives in its owner: the text is there only as
  // long as xclip is.
  const pid_t xclip = server.start({"xclip", "-quiet", "-i", "-selection", "clipboard"}, &theirs);
  // Waits until xclip owns the clipboard; a read before that could still return our own text.
  const auto lost = await_type(display, EventType::kSelectionLost);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->selection, pm::Selection::kClipboard);
  const std::vector<std::string> formats = display.clipboard_formats(pm::Selection::kClipboard);
  EXPECT_NE(std::find(formats.begin(), formats.end(), "UTF8_STRING"), formats.end());
  std::string copied;
  EXPECT_TRUE(display.clipboard_read(pm::Selection::kClipboard, pm::kTextFormat, copied));
  EXPECT_EQ(copied.size(), theirs.size());
  EXPECT_TRUE(copied == theirs);
  XServer::kill(xclip);
}

// The loop has no end of its own, so the child can only finish if the display exits from within
// wait.
TEST(X11DisplayDeathTest, LostConnectionEndsTheProgramWithOneLine) {
  EXPECT_EXIT(
      {
        Opened opened = open_server(false);
        if (!opened.display) exit(1);  // no server: the same exit, without the line that would fail the test
        opened.server->stop();
        for (;;) opened.display->wait(100);
      },
      testing::ExitedWithCode(1), "lost the connection to the X server");
}

// An owner that takes the selection and then answers nothing, starts INCR and stops, or answers with
// bytes of a type nobody asked for.
class BadOwner {
 public:
  enum class Answer { kNothing, kIncrThatStops, kGarbage };
  // The owner has a connection of its own, so to the display it is another program.
  BadOwner(XServer& server, Answer answer) : connection_(xcb_connect(server.name().c_str(), nullptr)) {
    window_ = xcb_generate_id(connection_);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_create_window(connection_, 0, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, 0,
                      nullptr);
    xcb_set_selection_owner(connection_, window_, server.atom("CLIPBOARD"), XCB_CURRENT_TIME);
    xcb_flush(connection_);
    incr_ = server.atom("INCR");
    // Comes last, since the thread uses the connection, the window and the atom. With kNothing no
    // thread runs, and requests stay unanswered.
    if (answer != Answer::kNothing) answering_ = std::thread([this, answer] { answer_badly(answer); });
  }
  // The order matters: the flag ends the loop, the join waits for it, and only then may the
  // connection that the thread reads from be closed.
  ~BadOwner() {
    stop_ = true;
    if (answering_.joinable()) answering_.join();
    xcb_disconnect(connection_);
  }

 private:
  void answer_badly(Answer answer) {
    while (!stop_) {
      // Polls with short sleeps instead of blocking, so that the stop flag is noticed even when no
      // event comes.
      xcb_generic_event_t* event = xcb_poll_for_event(connection_);
      if (!event) {
        usleep(5000);
        continue;
      }
      // The top bit marks events sent by another client and is masked off to get the type.
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
        if (answer == Answer::kIncrThatStops) {
          // Begins an INCR transfer by announcing about a million bytes. The reader then waits for
          // pieces, but this loop ignores all events except new requests, so none follow.
          const uint32_t size = 1000000;
          xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                              incr_, 32, 1, &size);
        } else {
          const uint32_t garbage[3] = {0xDEADBEEF, 7, 0};
          xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                              XCB_ATOM_INTEGER, 32, 3, garbage);
        }
        // Sent after the property is written, because the reader looks at the property once this
        // arrives. Naming the property says that the conversion worked, so the reader has to find
        // out for itself that the content is no good.
        xcb_selection_notify_event_t notify = {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        xcb_send_event(connection_, 0, request->requestor, 0, reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
      }
      free(event);
    }
  }

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_atom_t incr_;
  // Written by the test's thread and read by the answering one, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread answering_;
};

TEST(X11Display, ClipboardOwnerThatFallsSilentOrAnswersGarbageGivesNoDataThread) {
  Opened opened = open_server(false);
  OPEN_OR_FAIL(opened);
  using Answer = BadOwner::Answer;
  for (const Answer answer : {Answer::kNothing, Answer::kIncrThatStops, Answer::kGarbage}) {
    SCOPED_TRACE(static_cast<int>(answer));
    // Each round takes the clipboard anew, and the owner disappears at the end of the round.
    BadOwner owner(*opened.server, answer);
    // A known value, to show that a failed read does not touch the caller's string.
    std::string data = "left alone";
    const long start = now_ms();
    EXPECT_FALSE(opened.display->clipboard_read(pm::Selection::kClipboard, pm::kTextFormat, data));
    EXPECT_LT(now_ms() - start, 2500) << "it gives up within a second or two";
    EXPECT_EQ(data, "left alone");
  }
}

}  // namespace
