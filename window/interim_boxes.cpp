// Stand-ins for the standard boxes until the window system's own are in place: each prints its kind
// and text to stderr.
#include <cstdarg>
#include <cstdio>

#include "zem/dm.h"

namespace {

// TODO: interim
void show(const char* kind, const char* format, va_list args) {
  std::fprintf(stderr, "[%s] ", kind);
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): the caller's started list
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

}  // namespace

extern "C" {

// TODO: interim
ZEM_API void zemv_dm_post_warning_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("warning", format, args);
  va_end(args);
}

// TODO: interim
ZEM_API void zemv_dm_post_error_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("error", format, args);
  va_end(args);
}

// TODO: interim
ZEM_API void zemv_dm_post_fatal_exit_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show("fatal", format, args);
  va_end(args);
}

}  // extern "C"
