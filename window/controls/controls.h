// Making the library's controls, and what the combo wrapper's creation reads.
#pragma once

#include "pm/win.h"
#include "window/records/window_record.h"
#include "zem/base.h"

// Where a control record came from.
constexpr int32_t kOriginFrame = 0;    // a scroll bar of a window's frame
constexpr int32_t kOriginDialog = 1;   // a control that PM made inside a dialog
constexpr int32_t kOriginLibrary = 2;  // made by the library from a call or a definition item

// A new registered control record, alive, with the PM window hwnd (0 until it exists); NULL when no
// memory is left.
struct ControlRecord;
ControlRecord* pm_ctl_new_record(WIN_KIND kind, WIN_TYPE type, HWND hwnd, WINDOW parent, WINDOW top,
                                 int32_t origin, intptr_t data);

// Makes a control of type in parent, rect in pixels; icon_id names the icon of a WC_ICON. NULL, with a
// fatal report for a bad parent, rectangle or type, or without one when PM makes no window.
WINDOW pm_ctl_create(WIN_TYPE type, const ZEM_RECT* rect, const char* title, WINDOW parent, uint32_t flags,
                     intptr_t data, int32_t id, int32_t icon_id);

// What the creator of a combo control hands to its wrapper's WM_CREATE. Written and read inside the
// process-wide critical section only.
struct ComboCreation {
  const char* title;
  ULONG style;
  PCSZ pm_class;
  LONG cx;
  LONG cy;
  WINDOW record;
};
const ComboCreation& pm_combo_creation();
