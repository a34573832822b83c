// Choosing the display at start-up, the wake-up that other threads and SIGTERM cause, and the one way out.
#include "platform/display/display.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/memory/memory_display.h"
#include "platform/display/x11/x11_open.h"

namespace pm {
namespace {

Display* g_current = nullptr;

// SIGTERM: the first asks the program to quit, through the current display's wake-up; the second ends it.
std::atomic<int> g_signal_fd{-1};
std::atomic<int> g_terms_seen{0};
std::atomic<int> g_terms_taken{0};

void on_sigterm(int) {
  if (g_terms_seen.fetch_add(1) == 0) {
    const int fd = g_signal_fd.load();
    const uint64_t one = 1;
    if (fd >= 0 && write(fd, &one, sizeof one) == sizeof one) return;
  }
  signal(SIGTERM, SIG_DFL);
  raise(SIGTERM);
}

// Only if the application left the signal alone.
void catch_sigterm(int fd) {
  g_signal_fd.store(fd);
  struct sigaction old = {};
  if (sigaction(SIGTERM, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction action = {};
  action.sa_handler = on_sigterm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

const char* program_name() { return program_invocation_short_name; }

}  // namespace

Display::Display() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_fd_ < 0) display_fatal("cannot make an eventfd for the display's wake-up");
}

Display::~Display() {
  int fd = wake_fd_;
  g_signal_fd.compare_exchange_strong(fd, -1);
  close(wake_fd_);
}

void Display::wake() {
  const uint64_t one = 1;
  // A full counter still wakes the reader, so a failed write loses nothing.
  [[maybe_unused]] ssize_t written = write(wake_fd_, &one, sizeof one);
}

bool Display::take_wake(Event& event) {
  uint64_t count = 0;
  if (read(wake_fd_, &count, sizeof count) != sizeof count) return false;
  event = Event{};
  const int seen = g_terms_seen.load();
  if (g_signal_fd.load() == wake_fd_ && g_terms_taken.load() < seen) {
    g_terms_taken.store(seen);
    event.type = EventType::kQuit;
  } else {
    event.type = EventType::kWake;
  }
  event.time = now_ms();
  return true;
}

std::unique_ptr<Display> display_open(const char* zem_display, const char* x_display, std::string& error) {
  const std::string_view chosen = zem_display ? zem_display : "";
  if (chosen == "memory") return std::make_unique<MemoryDisplay>();
  if (!chosen.empty() && chosen != "x11") {
    error = "ZEM_DISPLAY is \"" + std::string(chosen) + "\": it must be memory or x11";
    return nullptr;
  }
  if (!x_display || !*x_display) {
    error = "no display: set DISPLAY for X11, or ZEM_DISPLAY=memory to draw in memory";
    return nullptr;
  }
  return open_x11_display(x_display, X11Options{}, error);
}

Display& display_start() {
  if (g_current) return *g_current;
  std::string error;
  std::unique_ptr<Display> display = display_open(getenv("ZEM_DISPLAY"), getenv("DISPLAY"), error);
  if (!display) display_fatal(error);
  display_set_current(std::move(display));
  catch_sigterm(g_current->wake_fd_);
  return *g_current;
}

Display* display_current() { return g_current; }

void display_set_current(std::unique_ptr<Display> display) {
  // Kept in a plain pointer: an exit from inside a display call must not destroy the display under it.
  delete g_current;
  g_current = display.release();
}

void display_fatal(std::string_view what) {
  fprintf(stderr, "%s: %.*s\n", program_name(), static_cast<int>(what.size()), what.data());
  exit(1);
}

}  // namespace pm
