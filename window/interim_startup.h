// What the stand-in for the window system's start-up keeps of its arguments, for the tests of the
// start-up call. It goes when the start-up itself arrives.
#pragma once

#include "zem/app.h"

namespace zem::interim {

// TODO: interim
struct AppStart {
  bool called;
  int32_t argc;
  char** argv;
  APP_CALLBACKS callbacks;
  API_VERSION version;
  int32_t reserved;
  EVENT_HANDLER task_handler;
  APP_CONFIG config;
};

extern AppStart g_app_start;  // TODO: interim
// TODO: interim: where a test goes on after the start-up; it must not return.
extern void (*g_app_leave)();

}  // namespace zem::interim
