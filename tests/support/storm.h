// A storm of input for whatever application runs in this process on the memory display: seeded random
// clicks, double clicks, drags, typed text and keys, moves and sizes, maximising, minimising and
// restoring, closes and menu commands, aimed at the windows that are there at the moment of each input.
//
// The storm plays whenever the program would wait for input: in the main loop and in every modal loop
// (dialogs, message boxes). The display's idle call-back posts a message to an object window of the
// storm's own, and the input is given when that message is dispatched, so that what the input sets off
// runs as it would for a real user, outside the wait. The storm knows nothing of the application: it
// finds the frames, their menus and their controls through the window tree.
//
//   zem::test::Storm storm(seed, 3000);
//   storm.start(hab);                 // on the GUI thread, once the display is up
//   while (!storm.finished()) wait_and_dispatch();
//
// Once the inputs are spent it presses Esc and closes the active window whenever it is called again,
// so that a modal loop still open at the end comes back; finished() is then TRUE.
#pragma once

#include <cstdint>
#include <string>

#include "pm/base.h"

namespace zem::test {

// How many inputs of each kind the storm gave.
struct StormCounts {
  long clicks = 0, double_clicks = 0, drags = 0, texts = 0, keys = 0, moves = 0, sizes = 0;
  long maximises = 0, minimises = 0, restores = 0, closes = 0, menu_commands = 0, clock_steps = 0;
  long misses = 0;  // inputs that found nothing to go to
  long total() const;
  std::string text() const;  // "clicks 10, drags 3, ..."
};

class Storm {
 public:
  // inputs: how many to give; each idle call gives one.
  Storm(uint32_t seed, long inputs);
  ~Storm();
  Storm(const Storm&) = delete;
  Storm& operator=(const Storm&) = delete;

  // Installs the storm as the display's idle call-back (replacing any other) on the calling thread,
  // whose anchor block is hab. One storm runs at a time.
  void start(HAB hab);
  // Removes it again.
  void stop();

  // Gives one input now, as the storm's window does. FALSE once the inputs are spent.
  bool step();
  bool spent() const { return given_ >= inputs_; }
  // TRUE once the inputs are spent and the outer loop has been reached again: a caller that waits in
  // its own loop sets that with back_in_main_loop().
  bool finished() const { return spent() && back_; }
  void back_in_main_loop() { back_ = spent(); }
  const StormCounts& counts() const { return counts_; }

 private:
  static void idle(void* self);
  static MRESULT window_proc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
  uint32_t next(uint32_t n);
  void drain();
  void miss();
  void click();
  void drag();
  void type_text();
  void key();
  void frame_operation();
  void menu_command();

  uint32_t x_;
  long inputs_, given_ = 0, draining_ = 0;
  bool back_ = false, installed_ = false;
  HWND window_ = 0;
  StormCounts counts_;
};

}  // namespace zem::test
