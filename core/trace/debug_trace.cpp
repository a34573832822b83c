// The debug trace.
//
// The file is reached by its full path in the start-up directory, so that no thread ever sees the
// current directory change. Lines are written under the trace's own lock, one whole line at a time.
#include "core/trace/debug_trace.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/report.h"
#include "core/statics/statics.h"
#include "core/trace/startup_file.h"
#include "pm/sync.h"
#include "zem/debug.h"
#include "zem/vobj.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vdebug"};
constexpr Report kCannotOpen = kUnit.error(kFileAccessFailed, 123);
constexpr Report kCannotSeek = kUnit.error(kFileAccessFailed, 134);

constexpr const char* kDefaultName = "debug";
constexpr size_t kNameLen = 256;
constexpr size_t kPathLen = 4096;

struct DebugState {
  char mode[2];
  char name[kNameLen];
};

DebugState debug_storage;

void debug_static_init(void* instance) {
  DebugState* state = static_cast<DebugState*>(instance);
  std::snprintf(state->mode, sizeof state->mode, "w");
  std::snprintf(state->name, sizeof state->name, "%s", kDefaultName);
}

ZEM_STATIC debug_static{nullptr, nullptr,        debug_static_init,  nullptr,
                        nullptr, &debug_storage, sizeof(DebugState), 0};

DebugState* state() { return static_cast<DebugState*>(static_instance(&debug_static)); }

// A trace that exists but cannot be written ends the process: the report, then exit code 1.
[[noreturn]] void give_up(const Report& r) {
  report(r);
  DosExit(EXIT_PROCESS, 1);
}

}  // namespace

void debug_set_file_name(const char* name) {
  DebugState* s = state();
  StaticLock lock(&debug_static);
  std::snprintf(s->name, sizeof s->name, "%s", name ? name : kDefaultName);
}

const char* debug_get_file_name() { return state()->name; }

}  // namespace zem

using namespace zem;

extern "C" {

ZEM_API void zemv_debug_printf(const char* format, va_list args) {
  DebugState* s = state();
  static_lock(&debug_static);
  char name[kNameLen];
  const auto attribute = reinterpret_cast<const char*>(  // NOLINT(performance-no-int-to-ptr)
      zemk_vobj_get_attr(nullptr, ATTR_DEBUG_FILE));
  std::snprintf(name, sizeof name, "%s", attribute ? attribute : kDefaultName);
  char path[kPathLen];
  if (!startup_path(name, path, sizeof path) || access(path, F_OK) != 0) {
    static_unlock(&debug_static);
    return;
  }
  FILE* file = std::fopen(path, s->mode);
  if (!file) {
    static_unlock(&debug_static);
    give_up(kCannotOpen);
  }
  std::setvbuf(file, nullptr, _IONBF, 0);
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    static_unlock(&debug_static);
    give_up(kCannotSeek);
  }
  std::vfprintf(file, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized): the caller's list
  std::fputc('\n', file);
  std::fclose(file);
  s->mode[0] = 'a';
  static_unlock(&debug_static);
}

ZEM_API void zemv_debug_printf_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_debug_printf(format, args);
  va_end(args);
}

}  // extern "C"
