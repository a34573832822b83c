/*
 * Runs a private Xvfb, openbox if asked, and command-line tools as child processes, and reads the
 * screen back over an xcb connection of its own. The constructor starts the server, learns its
 * display number through a pipe, connects, waits for the window manager and only then sets name_,
 * so a failure at any step leaves ok() false. Tools are started through spawn with name_ as their
 * DISPLAY: run waits for the tool to end, while start hands back a pid that the caller must pass
 * to kill. The methods that query the server need the connection, so call them only when ok() is
 * true.
 */
#include "platform/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zem_test {
namespace {

// Milliseconds on the monotonic clock, so that setting the system time does not shift a deadline.
long now_ms() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// fork and exec with the given descriptors as standard input and output (-1: /dev/null).
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, int in, int out,
            int keep = -1) {
  // The parent returns here with the pid, or -1 when fork failed, which kill ignores. The rest
  // runs in the child.
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  const int null = open("/dev/null", O_RDWR);
  dup2(in >= 0 ? in : null, 0);
  dup2(out >= 0 ? out : null, 1);
  if (!getenv("ZEM_TEST_VERBOSE")) dup2(null, 2);
  // A child that inherited other pipe ends would hold them open, and a tool reading its input
  // would never see the end of it. keep spares the one descriptor that Xvfb is told about by
  // number.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keep) close(fd);
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp failed. _exit skips the exit handlers and buffered output copied from
  // the test process; run then returns 127.
  _exit(127);
}

}  // namespace

XServer::XServer(bool window_manager) {
  int ready[2];
  if (pipe(ready) != 0) return;
  // With -displayfd the server picks a free display and writes its number and a newline to the
  // pipe. -noreset keeps it from resetting when its last client leaves.
  xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-noreset", "-nolisten", "tcp", "-screen",
                 "0", "1280x1024x24"},
                "", -1, -1, ready[1]);
  // With this copy closed, a server that dies closes the last write end, and the loop below ends
  // at once instead of at the deadline.
  close(ready[1]);
  std::string number;
  pollfd wait_for = {ready[0], POLLIN, 0};
  const long deadline = now_ms() + 10000;
  char c = 0;
  // Wakes at least every 100 ms to look at the deadline. Digits are gathered byte by byte: 9, 9,
  // newline gives "99", and a closed pipe ends the loop too.
  while (now_ms() < deadline && poll(&wait_for, 1, 100) >= 0) {
    if (!(wait_for.revents & (POLLIN | POLLHUP))) continue;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) return;
  // xcb_connect returns an object even when it fails, so the error is asked for separately and the
  // destructor still disconnects it.
  connection_ = xcb_connect((":" + number).c_str(), nullptr);
  if (xcb_connection_has_error(connection_)) return;
  if (window_manager) {
    // Openbox drops what arrives while it starts, so wait for its start-up command.
    window_manager_ =
        spawn({"openbox", "--sm-disable", "--startup", "xprop -root -f ZEM_WM_READY 8s -set ZEM_WM_READY 1"},
              ":" + number, -1, -1);
    const long wm_deadline = now_ms() + 10000;
    // The start-up command sets this property on the root window. If it does not appear within 10
    // seconds name_ stays empty, and the destructor still ends both processes.
    while (property(root(), "ZEM_WM_READY").empty()) {
      if (now_ms() > wm_deadline) return;
      usleep(20000);
    }
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
}

XServer::~XServer() {
  if (connection_) xcb_disconnect(connection_);
  kill(window_manager_);
  kill(xvfb_);
}

void XServer::kill(pid_t pid) {
  // A pid of 0 or -1 would make the system call signal the whole process group or every process it
  // may reach. It also makes ending something that was not started harmless.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Gives the process 200 waits of 10 ms, about 2 seconds, to end on SIGTERM.
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) usleep(10000);
  // Zero means still running. If the loop already reaped the process, waitpid fails with -1 and no
  // SIGKILL goes to a pid that may be in use again.
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

pid_t XServer::start(const std::vector<std::string>& argv, const std::string* input) {
  int in[2] = {-1, -1};
  if (input && pipe(in) != 0) return -1;
  const pid_t pid = spawn(argv, name_, in[0], -1);
  if (input) {
    close(in[0]);
    // Writes the whole input before returning; closing the pipe afterwards is what tells the tool
    // that its input is complete.
    size_t written = 0;
    while (written < input->size()) {
      const ssize_t n = write(in[1], input->data() + written, input->size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    close(in[1]);
  }
  return pid;
}

// One loop feeds the input, drains the output, calls pump and watches for the exit, so a full pipe
// on either side cannot block the other. The result is -1 when a pipe cannot be made, the 30
// seconds run out or a signal ends the tool.
int XServer::run(const std::vector<std::string>& argv, std::string* output, const std::string* input,
                 const std::function<void()>& pump) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if ((input && pipe(in) != 0) || pipe(out) != 0) return -1;
  const pid_t pid = spawn(argv, name_, in[0], out[1]);
  if (input) close(in[0]);
  close(out[1]);
  if (input) fcntl(in[1], F_SETFL, O_NONBLOCK);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  bool reading = true;
  int status = -1;
  bool exited = false;
  const long deadline = now_ms() + 30000;
  // Needs both the end of the output and the exit, since a tool may exit with output still in the
  // pipe.
  while ((reading || !exited) && now_ms() < deadline) {
    if (pump) pump();
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    // The input pipe is polled only while it is open. The 5 ms limit keeps pump running when the
    // tool is silent.
    poll(fds, in[1] >= 0 ? 2 : 1, 5);
    char buffer[65536];
    ssize_t n = 0;
    while (reading && (n = read(out[0], buffer, sizeof buffer)) > 0) {
      if (output) output->append(buffer, static_cast<size_t>(n));
    }
    // Zero is the end of the output; a negative n only means that nothing is waiting now.
    if (n == 0) reading = false;
    if (in[1] >= 0) {
      const ssize_t w = write(in[1], input->data() + written, input->size() - written);
      if (w > 0) written += static_cast<size_t>(w);
      // A full pipe (EAGAIN) is tried again on the next pass; any other error gives up on the
      // rest. Empty input closes the pipe on the first pass.
      if (written == input->size() || (w < 0 && errno != EAGAIN)) {
        close(in[1]);
        in[1] = -1;
      }
    }
    // Once reaped, the pid must not be waited for again, which exited prevents.
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
  }
  close(out[0]);
  if (in[1] >= 0) close(in[1]);
  if (!exited) {
    kill(pid);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

xcb_window_t XServer::root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

// The 0 asks the server to create the atom if it does not exist yet, so XCB_NONE comes back only
// when the request fails.
xcb_atom_t XServer::atom(const char* name) const {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  free(reply);
  return atom;
}

// The length limit counts 4-byte units, so up to 4 MB are read. A property that is not set has a
// value of length 0 and gives an empty string.
std::string XServer::property(xcb_window_t window, const char* name) const {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
  if (!reply) return {};
  std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<size_t>(xcb_get_property_value_length(reply)));
  free(reply);
  return value;
}

void XServer::ask_manager_to_close(xcb_window_t window) const {
  xcb_client_message_event_t event = {};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("_NET_CLOSE_WINDOW");
  event.data.data32[0] = XCB_CURRENT_TIME;
  event.data.data32[1] = 2;  // from a pager, as a task bar sends it
  xcb_send_event(connection_, 0, root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  // No reply is awaited that would push the request out, so it has to be flushed.
  xcb_flush(connection_);
}

uint32_t XServer::pixel(int x, int y) const {
  xcb_get_image_reply_t* reply =
      xcb_get_image_reply(connection_,
                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(),
                                        static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u),
                          nullptr);
  // No real pixel equals this value, as those are masked to 24 bits, so a failed read cannot match
  // an expected colour.
  if (!reply) return 0xFFFFFFFF;
  uint32_t value = 0;
  memcpy(&value, xcb_get_image_data(reply), 4);
  free(reply);
  return value & 0xFFFFFF;
}

std::vector<uint32_t> XServer::pixels(int x, int y, int width, int height) const {
  xcb_get_image_reply_t* reply =
      xcb_get_image_reply(connection_,
                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(),
                                        static_cast<int16_t>(x), static_cast<int16_t>(y),
                                        static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                          nullptr);
  std::vector<uint32_t> out;
  if (!reply) return out;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // A reply shorter than four bytes a pixel gives an empty result rather than a read past its end;
  // 10 by 2 pixels need 80 bytes.
  if (xcb_get_image_data_length(reply) >= static_cast<int>(count * 4)) {
    out.resize(count);
    memcpy(out.data(), xcb_get_image_data(reply), count * 4);
    for (uint32_t& value : out) value &= 0xFFFFFF;
  }
  free(reply);
  return out;
}

}  // namespace zem_test
