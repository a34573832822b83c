// The kernel attributes: one process-wide table of numbered values. Reads work from any thread (the
// print thread reads hooks and printer values); the system sets its own values on the GUI thread.
#pragma once

#include <cstdint>

#include "pm/base.h"
#include "zem/base.h"
#include "zem/vobj.h"

// Computes an attribute afresh on every read.
using AttrGetter = intptr_t (*)(WINDOW object, int32_t id);
// Runs before a value is stored.
using AttrSetter = void (*)(WINDOW object, int32_t id, intptr_t value);

// One row of the table.
struct ATTR_ENTRY {
  int16_t id;
  AttrGetter getter;  // NULL for a stored attribute
  AttrSetter setter;  // NULL for none
  bool read_only;     // only the system sets it (every computed attribute is)
  intptr_t value;     // the stored value; of a computed attribute the last one read
};

// The GUI thread's anchor block, as start-up published it.
inline HAB pm_anchor_block() { return static_cast<HAB>(zemk_vobj_get_attr(nullptr, ATTR_PM_HAB)); }

// The row of id, -1 when the table has none.
int attr_find(int32_t id);

// The system's own setter: as zemk_vobj_set_attr, but read-only attributes are accepted too.
void pm_attr_init(WINDOW object, int32_t id, intptr_t value);

// Stores the control metrics at start-up: 8 vertical semichars in pixels in 201, 205 and 206, 12 in
// 200 and 202.
void pm_attr_init_metrics();

// The getters of the computed attributes (computed_attributes.cpp).
intptr_t attr_get_back_color(WINDOW object, int32_t id);
intptr_t attr_get_color_caps(WINDOW object, int32_t id);
intptr_t attr_get_sys_value(WINDOW object, int32_t id);
intptr_t attr_get_resolution(WINDOW object, int32_t id);
intptr_t attr_get_printer(WINDOW object, int32_t id);
intptr_t attr_get_native_hps(WINDOW object, int32_t id);
intptr_t attr_get_native_hwnd(WINDOW object, int32_t id);
