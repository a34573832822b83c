// Opening the X11 display.
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"

namespace pm {

struct X11Options {
  bool use_shm = true;  // false presents by PutImage in strips even where the server has MIT-SHM
};

// Connects to the X server named by display_name; null with a one-line reason in error on failure.
std::unique_ptr<Display> open_x11_display(const char* display_name, const X11Options& options,
                                          std::string& error);

}  // namespace pm
