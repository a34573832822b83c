// The memory display: what the layer above sees of injected input, and what its screenshots show.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <thread>

#include "platform/display/memory/memory_display.h"

namespace {

using pm::Event;
using pm::EventType;
using pm::MemoryDisplay;
using pm::SurfaceId;

// Empties the queue without waiting, since next_event returns false once nothing is left. Tests
// also call it and ignore the result, so that events from the setup do not count in the next
// check.
std::vector<Event> take_events(pm::Display& display) {
  std::vector<Event> events;
  Event event;
  while (display.next_event(event)) events.push_back(event);
  return events;
}

// Copies the matching events in the order they arrived, so [0] is the first of its type and back()
// the last.
std::vector<Event> of_type(const std::vector<Event>& events, EventType type) {
  std::vector<Event> chosen;
  for (const Event& event : events) {
    if (event.type == type) chosen.push_back(event);
  }
  return chosen;
}

// The surface has no owner. Surfaces shown later lie above those shown earlier, and the tests rely
// on this for their stacking.
SurfaceId shown(MemoryDisplay& display, pm::Rect rect, bool popup = false) {
  const SurfaceId surface = display.create_surface(pm::SurfaceSpec{rect, popup, 0, "t"});
  display.show(surface);
  return surface;
}

// The stride counts pixels, not bytes, so row y starts at y * stride. This changes the back buffer
// only; the screen keeps its old content until present is called.
void fill(pm::Display& display, SurfaceId surface, uint32_t colour) {
  const pm::PixelBuffer buffer = display.back_buffer(surface);
  for (int y = 0; y < buffer.height; ++y) {
    for (int x = 0; x < buffer.width; ++x) buffer.pixels[y * buffer.stride + x] = colour;
  }
}

TEST(MemoryDisplay, PointerGoesToTheTopSurfaceUnderItAndStaysWithAPressedOne) {
  MemoryDisplay display;
  const SurfaceId below = shown(display, {0, 0, 200, 200});
  const SurfaceId above = shown(display, {100, 100, 200, 200});
  take_events(display);

  // The point lies in both surfaces: the lower covers 0 to 199, the upper 100 to 299. The upper
  // one gets the press, at x 150 - 100 = 50.
  display.click(150, 150);
  std::vector<Event> events = take_events(display);
  ASSERT_EQ(of_type(events, EventType::kButtonPress).size(), 1u);
  const Event press = of_type(events, EventType::kButtonPress)[0];
  EXPECT_EQ(press.surface, above);
  EXPECT_EQ(press.x, 50);
  EXPECT_EQ(press.root_x, 150);
  EXPECT_EQ(press.button, 1);
  EXPECT_EQ(display.pointer_position().x, 150);
  EXPECT_EQ(of_type(events, EventType::kButtonRelease)[0].modifiers & pm::kButton1, pm::kButton1)
      << "a release carries the state before it";

  // The pointer still rests at 150, 150 and the queue was just emptied, so the enter and leave
  // found next come from the restacking alone.
  display.raise(below);
  events = take_events(display);
  ASSERT_EQ(of_type(events, EventType::kEnter).size(), 1u) << "raising under the pointer moves it";
  EXPECT_EQ(of_type(events, EventType::kEnter)[0].surface, below);
  EXPECT_EQ(of_type(events, EventType::kLeave)[0].surface, above);

  // A drag out of the surface keeps reporting to it, in its coordinates.
  display.drag(50, 50, 250, 260);
  // The drag ends at 250, 260, outside the 200 by 200 surface and over the other one. The release
  // still goes to the surface that was pressed, and as its origin is 0, 0 its x stays 250.
  events = take_events(display);
  for (const Event& event : events) {
    if (event.type == EventType::kMotion || event.type == EventType::kButtonRelease) {
      EXPECT_EQ(event.surface, below);
    }
  }
  EXPECT_EQ(of_type(events, EventType::kButtonRelease)[0].x, 250);

  // A grab takes every pointer event, wherever the pointer is.
  EXPECT_TRUE(display.grab_pointer(above));
  // 10, 10 lies over the lower surface only, yet the grabbing surface gets the press, at x 10 -
  // 100 = -90. Coordinates may thus be negative during a grab.
  display.click(10, 10);
  events = take_events(display);
  EXPECT_EQ(of_type(events, EventType::kButtonPress)[0].surface, above);
  EXPECT_EQ(of_type(events, EventType::kButtonPress)[0].x, -90);
  display.ungrab_pointer();
  // With the grab gone, the wheel goes to the surface under the pointer, which the click left at
  // 10, 10. Two steps arrive as one event with the count in it, not as two events.
  display.scroll(-2);
  events = take_events(display);
  ASSERT_EQ(of_type(events, EventType::kWheel).size(), 1u);
  EXPECT_EQ(of_type(events, EventType::kWheel)[0].surface, below);
  EXPECT_EQ(of_type(events, EventType::kWheel)[0].wheel, -2);

  // Nothing is delivered to a destroyed surface, not even what was queued.
  display.click(150, 150);
  display.destroy_surface(above);
  for (const Event& event : take_events(display)) EXPECT_NE(event.surface, above);
}

TEST(MemoryDisplay, FocusWaitsForTheMapAndKeysGoToTheFocus) {
  MemoryDisplay display;
  const SurfaceId first = shown(display, {0, 0, 100, 100});
  const SurfaceId second =
      display.create_surface(pm::SurfaceSpec{{50, 50, 100, 100}, false, first, "dialog"});
  display.set_focus(first);
  // The second surface is not shown yet, so this request is only remembered; the first keeps the
  // focus until show.
  display.set_focus(second);
  EXPECT_EQ(display.focus(), first) << "a hidden surface takes the focus when shown";
  display.show(second);
  EXPECT_EQ(display.focus(), second);
  // The queue holds everything since the start, including the first surface gaining the focus.
  // That is why the second's FocusIn is looked up with back(), while the one FocusOut can be
  // counted.
  std::vector<Event> events = take_events(display);
  ASSERT_EQ(of_type(events, EventType::kFocusOut).size(), 1u);
  EXPECT_EQ(of_type(events, EventType::kFocusOut)[0].surface, first);
  EXPECT_EQ(of_type(events, EventType::kFocusIn).back().surface, second);

  // The eight presses checked below are, by index: 0 Shift, 1 A, 2 Control, 3 c, 4 and 5 Right, 6
  // and 7 the two typed characters. Modifier keys count as presses of their own.
  display.press_key(XKB_KEY_Shift_L);
  display.key(XKB_KEY_A);
  display.release_key(XKB_KEY_Shift_L);
  display.press_key(XKB_KEY_Control_L);
  display.key(XKB_KEY_c);
  display.release_key(XKB_KEY_Control_L);
  display.press_key(XKB_KEY_Right);
  // A second press with no release between them is what makes a repeat.
  display.press_key(XKB_KEY_Right);
  // Five bytes of UTF-8 but two characters, of two and three bytes, so two key presses result,
  // each with its whole character as text.
  display.type("\xC3\xA9\xE2\x82\xAC");
  events = of_type(take_events(display), EventType::kKeyPress);
  ASSERT_EQ(events.size(), 8u);
  for (const Event& event : events) EXPECT_EQ(event.surface, second);
  EXPECT_STREQ(events[1].text, "A");
  EXPECT_EQ(events[1].modifiers, pm::kShift);
  EXPECT_EQ(events[3].keysym, static_cast<uint32_t>(XKB_KEY_c));
  EXPECT_EQ(events[3].modifiers, pm::kCtrl);
  EXPECT_STREQ(events[3].text, "") << "Ctrl+letter types nothing";
  EXPECT_FALSE(events[4].repeat);
  EXPECT_TRUE(events[5].repeat);
  EXPECT_STREQ(events[5].text, "");
  EXPECT_STREQ(events[6].text, "\xC3\xA9");
  EXPECT_EQ(events[6].keysym, static_cast<uint32_t>(XKB_KEY_eacute));
  EXPECT_STREQ(events[7].text, "\xE2\x82\xAC");

  // The focus falls to none; it does not go back to the owner, although that is still shown.
  display.hide(second);
  EXPECT_EQ(display.focus(), 0u);
  display.key(XKB_KEY_x);
  EXPECT_TRUE(of_type(take_events(display), EventType::kKeyPress).empty()) << "no focus, no keys";
}

TEST(MemoryDisplay, ScreenShowsWhatWasPresentedInStackingOrder) {
  MemoryDisplay display;
  display.set_screen_size({300, 200});
  const SurfaceId below = shown(display, {10, 10, 100, 100});
  const SurfaceId above = shown(display, {60, 60, 100, 100});
  fill(display, below, 0xFF0000);
  fill(display, above, 0x0000FF);
  // A surface that is shown but never presented reads as 0 and covers the desktop colour, so 0
  // here means the surface is there without its drawing.
  EXPECT_EQ(display.screen_pixel(20, 20), 0u) << "drawn but not yet presented";
  const pm::Rect all{0, 0, 100, 100};
  display.present(below, &all, 1);
  // Rectangles are in surface coordinates: this corner covers 60 to 69 on the screen, so 65 is
  // inside it and 80 is not. At 80 the pixel is 0, not red, because the upper surface hides the
  // lower one even where nothing was presented.
  const pm::Rect corner{0, 0, 10, 10};
  display.present(above, &corner, 1);
  EXPECT_EQ(display.screen_pixel(20, 20), 0xFF0000u);
  EXPECT_EQ(display.screen_pixel(65, 65), 0x0000FFu);
  EXPECT_EQ(display.screen_pixel(80, 80), 0u) << "the rest of the top surface was not presented";
  EXPECT_EQ(display.screen_pixel(5, 5), MemoryDisplay::kDesktopColour);

  // The surface moves and grows at once, and now reaches past the 300 by 200 screen. Its old place
  // shows the red below again, and screen 205, 155 is its own pixel 5, 5, inside the corner
  // presented earlier.
  display.set_geometry(above, {200, 150, 150, 100});
  EXPECT_EQ(display.back_buffer(above).width, 150);
  EXPECT_EQ(display.screen_pixel(65, 65), 0xFF0000u);
  EXPECT_EQ(display.screen_pixel(205, 155), 0x0000FFu) << "what fits is kept";
  const std::vector<Event> configures = of_type(take_events(display), EventType::kConfigure);
  // A move and a resize in one call give one event, not two.
  ASSERT_EQ(configures.size(), 1u);
  EXPECT_EQ(configures[0].rect.width, 150);

  const std::string path = testing::TempDir() + "memory_screen.png";
  ASSERT_TRUE(display.save_screen(path.c_str()));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 300);
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
  // Cairo gives the stride in bytes; a pixel takes four, and the index below counts pixels.
  const int stride = cairo_image_surface_get_stride(png) / 4;
  // The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(pixels[20 * stride + 20] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixels[155 * stride + 205] & 0xFFFFFF, 0x0000FFu);
  cairo_surface_destroy(png);
  unlink(path.c_str());
}

TEST(MemoryDisplay, IdleCallbackAnswersWhenTheProgramWouldSleep) {
  MemoryDisplay display;
  const SurfaceId dialog = shown(display, {0, 0, 100, 50});
  take_events(display);
  int idles = 0;
  // The callback runs in place of sleeping. It moves the display's own clock and queues an event,
  // which is what lets the wait end.
  display.set_idle_callback([&] {
    ++idles;
    display.advance_clock(500);
    display.request_close(dialog);
  });
  display.wait(1000);
  EXPECT_EQ(idles, 1);
  // The clock stands at the 500 the callback added, not at the 1000 the wait allowed, and the
  // close event carries the same time.
  EXPECT_EQ(display.now_ms(), 500u);
  const std::vector<Event> events = take_events(display);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::kClose);
  EXPECT_EQ(events[0].time, 500u);

  display.click(10, 10);
  // The click has already queued events, so this returns at once and the callback does not run
  // again.
  display.wait(-1);
  EXPECT_EQ(idles, 1) << "no idle while events wait";
}

TEST(MemoryDisplay, WakeFromAnotherThreadEndsAWaitThread) {
  MemoryDisplay display;
  // The wake may come before the wait begins or during it; the wait has to end either way.
  std::thread poster([&] { display.wake(); });
  display.wait(-1);
  // Joining before reading the queue means no wake can still be on its way when the last check
  // finds it empty.
  poster.join();
  Event event;
  ASSERT_TRUE(display.next_event(event));
  EXPECT_EQ(event.type, EventType::kWake);
  EXPECT_FALSE(display.next_event(event)) << "one wake-up, one event";
}

TEST(MemoryDisplay, ClipboardKeepsWhatWasOfferedUntilAnotherProgramTakesIt) {
  MemoryDisplay display;
  display.clipboard_offer(pm::Selection::kClipboard,
                          {{std::string(pm::kTextFormat), "text"}, {"own", "\0\1"}});
  std::string data;
  EXPECT_TRUE(display.clipboard_read(pm::Selection::kClipboard, pm::kTextFormat, data));
  EXPECT_EQ(data, "text");
  EXPECT_EQ(display.clipboard_formats(pm::Selection::kClipboard),
            (std::vector<std::string>{"UTF8_STRING", "own"}));
  // The two selections are separate: an offer on the clipboard leaves the primary one without
  // data.
  EXPECT_FALSE(display.clipboard_read(pm::Selection::kPrimary, pm::kTextFormat, data));

  // Plays another program taking the clipboard. It offers only a bitmap, so the text offered
  // earlier must no longer be readable.
  display.take_selection(pm::Selection::kClipboard, {{std::string(pm::kBitmapFormat), "BM"}});
  const std::vector<Event> events = take_events(display);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::kSelectionLost);
  EXPECT_FALSE(display.clipboard_read(pm::Selection::kClipboard, pm::kTextFormat, data));
}

TEST(DisplayStart, EnvironmentChoosesTheDisplayOrSaysWhyNot) {
  std::string error;
  // The first argument decides even when an X server is named as well; the cast shows which kind
  // of display came back.
  EXPECT_TRUE(dynamic_cast<MemoryDisplay*>(pm::display_open("memory", ":0", error).get()));
  EXPECT_FALSE(pm::display_open(nullptr, nullptr, error));
  EXPECT_NE(error.find("DISPLAY"), std::string::npos);
  EXPECT_FALSE(pm::display_open("", "", error));
  // An unknown name is an error that quotes the name; it does not fall back to the X server in the
  // second argument.
  EXPECT_FALSE(pm::display_open("paper", ":0", error));
  EXPECT_NE(error.find("paper"), std::string::npos);
  EXPECT_FALSE(pm::display_open(nullptr, ":999", error)) << "no server there";
  EXPECT_NE(error.find(":999"), std::string::npos);
}

// The statement runs in a child process, so clearing the variables and exiting do not touch the
// other tests.
TEST(DisplayStartDeathTest, WithNoDisplayTheProgramExitsWithOneLine) {
  EXPECT_EXIT(
      {
        unsetenv("ZEM_DISPLAY");
        unsetenv("DISPLAY");
        pm::display_start();
      },
      testing::ExitedWithCode(1), "no display: set DISPLAY for X11, or ZEM_DISPLAY=memory");
}

// Different exit codes tell the failures apart: 3 means no quit event, 4 no wake after it, 5 that
// the second signal did not kill. The line on stderr matters too, as dying from the first signal
// would also count as killed by SIGTERM; only the text shows that the quit event came first.
TEST(DisplayStartDeathTest, FirstSigtermAsksToQuitAndTheSecondEnds) {
  EXPECT_EXIT(
      {
        setenv("ZEM_DISPLAY", "memory", 1);
        pm::Display& display = pm::display_start();
        raise(SIGTERM);
        display.wait(-1);
        Event event;
        if (!display.next_event(event) || event.type != EventType::kQuit) exit(3);
        display.wake();
        if (!display.next_event(event) || event.type != EventType::kWake) exit(4);
        fprintf(stderr, "asked to quit\n");
        raise(SIGTERM);
        exit(5);
      },
      testing::KilledBySignal(SIGTERM), "asked to quit");
}

}  // namespace
