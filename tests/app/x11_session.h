// An application on an X server of the test's own, with a window manager, played by the tools of a
// person's desktop: xdotool moves the real pointer and presses real keys, xclip is another program that
// reads and writes the clipboard. Every wait polls for the state it waits for.
//
//   TEST(Walk, AClickPressesTheButton) {
//     zem::test::run_app_on_x11({}, [](zem::test::App& app) {
//       ... make a window, wait_until(app, ..., shown), click(app, button->client, 10, 10) ...
//     });
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pm/win.h"
#include "tests/platform/x_server.h"
#include "tests/support/app_harness.h"

namespace zem::test {

// Runs the application and body as run_app does, in a fresh process on a new Xvfb with openbox. dpi
// other than 96 is published as Xft.dpi before the application starts.
void run_app_on_x11(const AppOptions& options, void (*body)(App& app), int dpi = 96);

// The server of the running application, for its body.
zem_test::XServer& x_server();

// Lets the application run until done holds or ms have passed; done's last answer.
bool wait_until(const App& app, long ms, const std::function<bool()>& done);

// Runs a tool on the server to its end while the application answers it; its exit status.
int run_tool(const App& app, const std::vector<std::string>& argv, std::string* output = nullptr,
             const std::string* input = nullptr);

// A point of a window (PM coordinates, y upward) on the screen (y downward).
struct ScreenPoint {
  int x;
  int y;
};
ScreenPoint on_screen(HWND hwnd, LONG x, LONG y);
// The screen's colour at a point of a window.
uint32_t screen_pixel(HWND hwnd, LONG x, LONG y);

// The real pointer: a click of button 1, or a drag at a person's pace, at points of hwnd.
void click(const App& app, HWND hwnd, LONG x, LONG y);
void drag(const App& app, HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2);
// Real keys (xdotool key names, "ctrl+c", "Tab") and typed text, to the window with the focus.
void press(const App& app, const std::vector<std::string>& keys);
void type(const App& app, const std::string& text);

// Waits until the server gives the keyboard to the top-level window that holds hwnd.
bool wait_for_keyboard(const App& app, HWND hwnd);

// What another program reads from the clipboard (empty when it reads nothing), and a program that offers text
// on it until ended.
std::string clipboard_of_others(const App& app);
pid_t offer_clipboard(const std::string& text);

}  // namespace zem::test
