// A stand-in for the start-up of the window system until its own code arrives: it keeps what it was
// given, so that a test can read it, and leaves through the test's exit when there is one. It runs no
// application.
#include <cstdio>
#include <cstdlib>

#include "window/interim_startup.h"

namespace zem::interim {

AppStart g_app_start;   // TODO: interim
void (*g_app_leave)();  // TODO: interim

}  // namespace zem::interim

// TODO: interim
void zemk_app_dllmain(int32_t argc, char** argv, const APP_CALLBACKS* callbacks, const API_VERSION* version,
                      int32_t reserved, EVENT_HANDLER task_handler, const APP_CONFIG* config) {
  using namespace zem::interim;
  g_app_start = {true, argc, argv, *callbacks, *version, reserved, task_handler, *config};
  if (g_app_leave) g_app_leave();
  std::fputs("zemk_app_dllmain: the window system cannot start applications yet\n", stderr);
  std::exit(1);
}
