// The benchmark: each workload done by the toolkit (zem_bench_app, a process of its own) against a
// reference that does the same work with no toolkit in the way, measured here in the same run: pixman
// fills presented by XCB (F), memcpy and present, reading and widening a bitmap file, and a bare XCB
// program (zem_bench_bare) for start-up.
//
//   zem_bench [--quick] [WORKLOAD...]
//
// Prints one tab-separated row a workload, the median of several runs: workload, seconds (MiB for
// start-rss), reference seconds, their ratio and the target for that ratio. The rows named -x2 do
// twice the work of the row before them, which is their reference. --quick does a tenth of the work
// once, to show that everything still runs; its times mean nothing.
#include <pixman.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/inputs.h"

extern char** environ;

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::Sizes;
using Clock = std::chrono::steady_clock;

struct Options {
  bool quick = false;
  int runs = 9;
  std::vector<std::string> workloads;
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "zem_bench: %s\n", why.c_str());
  std::exit(1);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// An 800 × 600 window of our own on the X server with a shared back buffer, presented as the toolkit
// presents: MIT-SHM PutImage, then one round trip to know that the server has done it.
class ReferenceWindow {
 public:
  ReferenceWindow() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) fail("cannot reach the X server (DISPLAY)");
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {screen_->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, window_, 0, nullptr);
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) fail("no shared memory");
    pixels_ = static_cast<uint32_t*>(shmat(id, nullptr, 0));
    segment_ = xcb_generate_id(connection_);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment_, id, 1));
    shmctl(id, IPC_RMID, nullptr);
    if (error) fail("the X server takes no shared memory");
    std::memset(pixels_, 0, bytes);
  }
  ~ReferenceWindow() {
    xcb_shm_detach(connection_, segment_);
    shmdt(pixels_);
    xcb_disconnect(connection_);
  }
  ReferenceWindow(const ReferenceWindow&) = delete;
  ReferenceWindow& operator=(const ReferenceWindow&) = delete;

  uint32_t* pixels() { return pixels_; }

  // Shown while the references run, and out of the toolkit's way while it runs.
  void map() {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      const bool exposed = (event->response_type & 0x7F) == XCB_EXPOSE;
      std::free(event);
      if (exposed) break;
    }
  }
  void unmap() {
    xcb_unmap_window(connection_, window_);
    sync();
  }

  void present() {
    xcb_shm_put_image(connection_, window_, gc_, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, 24,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    xcb_flush(connection_);
  }
  void sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  xcb_shm_seg_t segment_ = 0;
  uint32_t* pixels_ = nullptr;
};

// F: the fill workload's rectangles by pixman_fill, presented once.
double fill_reference(ReferenceWindow& window, const Sizes& sizes) {
  const std::vector<bench::Box> boxes = bench::fill_boxes(sizes);
  const Clock::time_point start = Clock::now();
  for (const bench::Box& b : boxes) pixman_fill(window.pixels(), kWidth, 32, b.x, b.y, 100, 100, b.colour);
  window.present();
  window.sync();
  return seconds_since(start);
}

// The image workload's frames: one pixel changed, all copied into the back buffer and presented.
double image_reference(ReferenceWindow& window, const Sizes& sizes) {
  static std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight, 0x00336699);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < sizes.frames; ++i) {
    image[static_cast<size_t>(i % kHeight) * kWidth + static_cast<size_t>(i % kWidth)] =
        static_cast<uint32_t>(i);
    std::memcpy(window.pixels(), image.data(), image.size() * 4);
    window.present();
  }
  window.sync();
  return seconds_since(start);
}

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The bitmap file of bmp: 24 bits, rows from the bottom, each in colours of the random numbers.
void write_bitmap_file(const std::string& path) {
  const int side = bench::kBmpSide;
  const uint32_t row_bytes = static_cast<uint32_t>(side) * 3;  // 6000: a multiple of 4
  std::vector<uint8_t> file;
  file.reserve(54 + static_cast<size_t>(row_bytes) * side);
  file.push_back('B'), file.push_back('M');
  put_le(file, 54 + row_bytes * side, 4);
  put_le(file, 0, 4);
  put_le(file, 54, 4);
  put_le(file, 40, 4);
  put_le(file, side, 4), put_le(file, side, 4);
  put_le(file, 1, 2), put_le(file, 24, 2);
  put_le(file, 0, 4), put_le(file, row_bytes * side, 4);
  put_le(file, 3780, 4), put_le(file, 3780, 4);
  put_le(file, 0, 4), put_le(file, 0, 4);
  bench::Random r;
  for (int y = 0; y < side; ++y) {
    const uint32_t c = r.colour();
    for (int x = 0; x < side; ++x) put_le(file, c ^ static_cast<uint32_t>(x * 0x010203), 3);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0)
    fail("cannot write " + path);
}

// The file read into fresh memory and its pixels widened to 32 bits, top row first, into fresh memory.
double bitmap_reference(const std::string& path, const Sizes& sizes) {
  uint32_t checksum = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < sizes.decodes; ++i) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) fail("cannot read " + path);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    auto* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (!bytes || std::fread(bytes, 1, static_cast<size_t>(size), f) != static_cast<size_t>(size))
      fail("cannot read " + path);
    std::fclose(f);
    const int side = bench::kBmpSide;
    auto* pixels = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(side) * side * 4));
    if (!pixels) fail("no memory");
    for (int y = 0; y < side; ++y) {
      const uint8_t* from = bytes + 54 + static_cast<size_t>(side - 1 - y) * side * 3;
      uint32_t* to = pixels + static_cast<size_t>(y) * side;
      for (int x = 0; x < side; ++x, from += 3) to[x] = from[0] | from[1] << 8 | from[2] << 16;
    }
    checksum += pixels[static_cast<size_t>(i) * 1000];
    std::free(pixels);
    std::free(bytes);
  }
  const double seconds = seconds_since(start);
  if (checksum == 0xFFFFFFFF) std::fputs("", stderr);  // keeps the work from being optimised away
  return seconds;
}

std::string g_programs;  // the folder of zem_bench_app and zem_bench_bare

struct Finished {
  double seconds = 0;
  double peak_mib = 0;
  std::string output;
};

// Runs a program of ours to its end, with its standard output collected.
Finished run_program(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) fail("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  Finished finished;
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    fail("cannot start " + arguments[0]);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    finished.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  finished.seconds = seconds_since(start);
  finished.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(arguments[0] + " " + arguments[1] + " failed");
  return finished;
}

// zem_bench_app doing one workload, paced: each of its runs waits for a line from us and ends with a
// line "name<TAB>seconds", so that a reference run can go between two of them.
class PacedWorkload {
 public:
  PacedWorkload(const std::string& workload, const Options& options, const std::string& bitmap_file) {
    std::vector<std::string> arguments = {g_programs + "/zem_bench_app", workload,
                                          std::to_string(options.runs), "paced"};
    if (options.quick) arguments.push_back("quick");
    if (!bitmap_file.empty()) arguments.push_back(bitmap_file);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      fail("cannot start zem_bench_app");
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]), close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    name_ = workload;
  }
  ~PacedWorkload() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    int status = 0;
    waitpid(pid_, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("zem_bench_app " + name_ + " failed");
  }
  PacedWorkload(const PacedWorkload&) = delete;
  PacedWorkload& operator=(const PacedWorkload&) = delete;

  // Lets one run go; false when the workload has done all of its runs.
  bool run(std::string& row, double& seconds) {
    std::fputs("go\n", to_);
    std::fflush(to_);
    char line[256];
    if (!std::fgets(line, sizeof line, from_)) return false;
    char* tab = std::strchr(line, '\t');
    if (!tab) fail("zem_bench_app " + name_ + " said: " + line);
    row.assign(line, tab);
    seconds = std::atof(tab + 1);
    return true;
  }

 private:
  pid_t pid_ = 0;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  std::string name_;
};

void print_row(const std::string& name, double value, double reference, double target) {
  std::printf("%s\t%.4f\t%.4f\t%.2f\t%g\n", name.c_str(), value, reference, value / reference, target);
  std::fflush(stdout);
}

// start and start-rss: whole processes, the toolkit's and the bare one's in turn.
void start_rows(const Options& options) {
  const int runs = options.quick ? 1 : 2 * options.runs + 1;
  std::vector<double> toolkit, bare, toolkit_mib, bare_mib;
  for (int i = 0; i < runs; ++i) {
    const Finished b = run_program({g_programs + "/zem_bench_bare"});
    const Finished t = run_program({g_programs + "/zem_bench_app", "start", "1"});
    bare.push_back(b.seconds), bare_mib.push_back(b.peak_mib);
    toolkit.push_back(t.seconds), toolkit_mib.push_back(t.peak_mib);
  }
  const std::vector<std::string>& asked = options.workloads;
  const bool all = asked.empty();
  if (all || std::find(asked.begin(), asked.end(), "start") != asked.end())
    print_row("start", median(toolkit), median(bare), 1.8);
  if (all || std::find(asked.begin(), asked.end(), "start-rss") != asked.end())
    print_row("start-rss", median(toolkit_mib), median(bare_mib), 10.5);
}

struct Target {
  const char* workload;
  double target;
  enum Reference { kFill, kImage, kBitmap } reference;
};

constexpr Target kTargets[] = {
    {"fill", 1.2, Target::kFill},  {"line", 2.5, Target::kFill},   {"oval", 1.2, Target::kFill},
    {"text", 9, Target::kFill},    {"image", 1.4, Target::kImage}, {"controls", 6, Target::kFill},
    {"list", 1.2, Target::kFill},  {"load", 4, Target::kFill},     {"type", 30, Target::kFill},
    {"bmp", 1.3, Target::kBitmap},
};

constexpr double kScalingTarget = 2.3;  // twice the work in at most this many times as long

void toolkit_workload(const Target& t, const Options& options, ReferenceWindow& window,
                      const std::string& bitmap_file) {
  const Sizes sizes = Sizes::of(options.quick);
  auto reference_run = [&] {
    switch (t.reference) {
      case Target::kFill:
        return fill_reference(window, sizes);
      case Target::kImage:
        return image_reference(window, sizes);
      case Target::kBitmap:
        break;
    }
    return bitmap_reference(bitmap_file, sizes);
  };
  PacedWorkload workload(t.workload, options, t.reference == Target::kBitmap ? bitmap_file : "");
  std::vector<double> references;
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> runs;
  for (;;) {
    window.map();
    references.push_back(reference_run());
    window.unmap();
    std::string row;
    double seconds = 0;
    if (!workload.run(row, seconds)) break;
    if (runs[row].empty()) order.push_back(row);
    runs[row].push_back(seconds);
  }
  if (order.empty()) fail(std::string("zem_bench_app ") + t.workload + " measured nothing");
  const double reference = median(references);
  double previous = 0;
  for (const std::string& row : order) {
    const double seconds = median(runs[row]);
    if (row.ends_with("-x2"))
      print_row(row, seconds, previous, kScalingTarget);
    else
      print_row(row, seconds, reference, t.target);
    previous = seconds;
  }
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") {
      options.quick = true;
      options.runs = 1;
      continue;
    }
    bool known = a == "start" || a == "start-rss";
    for (const Target& t : kTargets) known = known || a == t.workload;
    if (!known)
      fail("no workload " + a +
           " (start, start-rss, fill, line, oval, text, image, controls, list, load, type, bmp)");
    options.workloads.push_back(a);
  }
  return options;
}

bool wanted(const Options& options, const char* workload) {
  return options.workloads.empty() ||
         std::find(options.workloads.begin(), options.workloads.end(), workload) != options.workloads.end();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  std::signal(SIGPIPE, SIG_IGN);  // a workload that has done its runs no longer reads
  // The references and the toolkit run on one processor (our programs inherit it), so that a ratio does
  // not depend on where the system happened to put each of them.
  cpu_set_t one{};
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  g_programs = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  ReferenceWindow window;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zem-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string bitmap_file = (folder / "bench.bmp").string();
  std::printf("workload\tseconds\treference-seconds\tratio\ttarget\n");
  if (wanted(options, "start") || wanted(options, "start-rss")) start_rows(options);
  for (const Target& t : kTargets) {
    if (!wanted(options, t.workload)) continue;
    if (t.reference == Target::kBitmap) write_bitmap_file(bitmap_file);
    toolkit_workload(t, options, window, bitmap_file);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
