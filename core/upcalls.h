// The calls that core services make upward, into the window system and graphics, on one page. Each is
// defined by the folder named above it; everything else that core calls upward is exported and
// declared in include/zem/.
#pragma once

#include "zem/base.h"

// window/
// graphics/
