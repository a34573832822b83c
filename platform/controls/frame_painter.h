// How a frame looks: its border (showing whether it is active) or, minimised, its icon tile.
#pragma once

#include <string>

#include "pm/gpi.h"

namespace pm::controls {

struct FrameLook {
  RECTL rect = {};
  LONG border = 0;
  bool sizing = false;  // a sizing border: a face between two lines
  bool active = false;
  bool minimized = false;
  std::string title;
};

void paint_frame(HPS hps, const FrameLook& look);
// The title bar: the accent when active, the frame's text on it.
void paint_title_bar(HPS hps, const RECTL& rect, const std::string& title, bool active);

}  // namespace pm::controls
