// Stand-ins for the kernel attributes and the standard dialogs until they are built.
#include <cstdarg>
#include <cstdio>

#include "zem/dm.h"
#include "zem/vobj.h"

// TODO: interim
intptr_t zemk_vobj_get_attr(WINDOW, int32_t) { return 0; }

// TODO: interim
void zemv_dm_post_error_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized): a known false alarm
  va_end(args);
  std::fputc('\n', stderr);
}
