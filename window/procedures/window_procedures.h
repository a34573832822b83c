// The window procedures of the library's PM windows and what they share.
#pragma once

#include "pm/base.h"
#include "zem/base.h"

// TRUE when hwnd is a live PM window of the calling process.
BOOLEAN pm_hwnd_is_own(HWND hwnd);
