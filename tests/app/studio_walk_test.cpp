// Studio on a real desktop (Xvfb and openbox), used by keyboard and mouse from outside as a person uses
// it: a file opened from the command line is edited, saved, copied to another program and pasted back
// from it; the task window is minimised and restored; and the window manager's close button ends
// studio once it has asked about the text that is not saved. Every step waits for
// what it must bring about (a file's bytes, the clipboard, the process's end), never for a set time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/x_server.h"
#include "tests/platform/print_support.h"

namespace {

using zem::test::read_file;
using zem::test::ScratchDir;
using zem_test::XServer;

long now_ms() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Asks until the answer is "" or ten seconds have gone; the last answer.
std::string wait_for(const std::function<std::string()>& answer) {
  const long deadline = now_ms() + 10000;
  std::string why = answer();
  while (!why.empty() && now_ms() < deadline) {
    usleep(50000);
    why = answer();
  }
  return why;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

struct Walk {
  XServer& server;
  ScratchDir& dir;
  int shots = 0;

  int xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return server.run(args);
  }
  std::string output_of(const std::vector<std::string>& argv) {
    std::string out;
    server.run(argv, &out);
    return out;
  }
  // The screen as it stands, kept in the tests' temporary folder for whoever looks into a failure.
  void shoot(const char* what) {
    const std::string name = "studio_walk_" + std::to_string(++shots) + "_" + what + ".png";
    server.run({"import", "-window", "root", testing::TempDir() + name});
  }
  std::string file_holds(const std::string& expected) {
    const std::string bytes = read_file(dir.file("walk.txt"));
    return bytes == expected ? "" : "walk.txt holds \"" + bytes + "\"";
  }
  std::string clipboard_holds(const std::string& expected) {
    const std::string text = output_of({"xclip", "-o", "-selection", "clipboard"});
    return text == expected ? "" : "the clipboard holds \"" + text + "\"";
  }
  // Left, top, width and height of an X window, as the window manager has placed it.
  std::vector<int> geometry(const std::string& window) {
    const std::string out = output_of({"xdotool", "getwindowgeometry", "--shell", window});
    std::vector<int> values;
    for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
      const size_t at = out.find(std::string("\n") + key);
      if (at == std::string::npos) return {};
      values.push_back(std::atoi(out.c_str() + at + 1 + std::strlen(key)));
    }
    return values;
  }
  void save() { xdotool({"key", "--delay", "80", "alt+f", "s"}); }
};

void walk_through_studio() {
  XServer server(true);
  ASSERT_TRUE(server.ok()) << "Xvfb or openbox cannot start";
  server.run({"setxkbmap", "us"});
  ScratchDir dir;
  std::ofstream(dir.file("walk.txt"), std::ios::binary) << "Hello walk\n";
  unsetenv("ZEM_DISPLAY");
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const pid_t studio = server.start({ZEM_STUDIO_PROGRAM, "walk.txt"});
  ASSERT_GT(studio, 0);
  Walk walk{server, dir};

  // The task window appears and takes the keyboard.
  std::string window;
  EXPECT_EQ(wait_for([&] {
              window = first_line(walk.output_of({"xdotool", "search", "--name", "^Studio$"}));
              if (window.empty()) return std::string("no window is named Studio");
              const std::string active = first_line(walk.output_of({"xdotool", "getwindowfocus"}));
              return active == window ? std::string() : "the focus is on " + active + ", not " + window;
            }),
            "");
  ASSERT_FALSE(window.empty());
  walk.shoot("started");

  // Typing goes into the text, and Save writes it.
  walk.xdotool({"key", "ctrl+Home"});
  walk.xdotool({"type", "--delay", "40", "Typed "});
  walk.save();
  EXPECT_EQ(wait_for([&] { return walk.file_holds("Typed Hello walk\n"); }), "");
  walk.shoot("saved");

  // The first line, copied, reaches another program through the clipboard.
  walk.xdotool({"key", "--delay", "40", "ctrl+Home", "shift+End", "ctrl+c"});
  EXPECT_EQ(wait_for([&] { return walk.clipboard_holds("Typed Hello walk"); }), "");

  // What another program copies is pasted at the end of the text.
  const std::string other = "From another program";
  const pid_t owner = server.start({"xclip", "-quiet", "-i", "-selection", "clipboard"}, &other);
  EXPECT_EQ(wait_for([&] { return walk.clipboard_holds(other); }), "");
  walk.xdotool({"key", "--delay", "40", "ctrl+End", "ctrl+v"});
  walk.save();
  EXPECT_EQ(wait_for([&] { return walk.file_holds("Typed Hello walk\n" + other); }), "");
  XServer::kill(owner);
  walk.shoot("pasted");

  // Minimised by its button, the task window becomes an icon, which a double click restores.
  const std::vector<int> placed = walk.geometry(window);
  ASSERT_EQ(placed.size(), 4u);
  walk.xdotool({"mousemove", std::to_string(placed[0] + placed[2] - 77), std::to_string(placed[1] + 12),
                "click", "1"});
  std::vector<int> icon;
  EXPECT_EQ(wait_for([&] {
              icon = walk.geometry(window);
              return icon.size() == 4 && icon[2] < placed[2] / 4 ? std::string() : std::string("no icon");
            }),
            "");
  walk.shoot("minimised");
  ASSERT_EQ(icon.size(), 4u);
  walk.xdotool({"mousemove", std::to_string(icon[0] + icon[2] / 2), std::to_string(icon[1] + icon[3] / 2),
                "click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_EQ(
      wait_for([&] { return walk.geometry(window) == placed ? std::string() : std::string("not restored"); }),
      "");
  walk.shoot("restored");

  // The window manager's close button asks first about text that is not saved; "Don't save" lets
  // studio end cleanly, the file as it was.
  walk.xdotool({"type", "--delay", "40", "!"});
  server.ask_manager_to_close(static_cast<xcb_window_t>(std::stoul(window)));
  EXPECT_EQ(wait_for([&] {
              const std::string found = walk.output_of({"xdotool", "search", "--name", "^Studio$"});
              return found.find('\n') != found.rfind('\n') ? std::string() : std::string("nothing asks");
            }),
            "");
  walk.shoot("asks");
  walk.xdotool({"key", "d"});
  int status = -1;
  EXPECT_EQ(wait_for([&] {
              return waitpid(studio, &status, WNOHANG) == studio ? std::string() : "studio still runs";
            }),
            "");
  if (status == -1) {
    walk.shoot("not-closed");
    XServer::kill(studio);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(walk.file_holds("Typed Hello walk\n" + other), "");
}

TEST(StudioOnDesktop, ATextIsEditedSavedCopiedOutPastedInAndClosedByTheWindowManagerAfterAsking) {
  zem_test::in_fresh_process(walk_through_studio);
}

}  // namespace
