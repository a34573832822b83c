// The table of kernel attributes and the calls that read and set them.
#include <atomic>
#include <iterator>

#include "core/base/report.h"
#include "core/trace/debug_trace.h"
#include "graphics/fonts/fonts.h"
#include "window/attributes/attributes.h"
#include "window/dialogs/dialog_units.h"
#include "window/records/window_record.h"
#include "zem/vobj.h"

namespace {

using zem::Unit;

// Each attribute is one row, found by its id, and the row's fields decide how it behaves. A read
// either calls the row's getter and keeps a copy of the result, or loads the stored value. Public
// and internal writes both go through attr_store and differ only in whether a read-only row is
// accepted. Values are read and written as atomics, so threads can share the table without a lock;
// the rows themselves are fixed when the program is built.
constexpr Unit kUnit{"pval"};
constexpr zem::Report kInvalidAttribute = kUnit.error(zem::kInvalidAttribute, 166);
constexpr zem::Report kReadOnly = kUnit.fatal(0x3477ED, 197);
constexpr zem::Report kObjectOnSet = kUnit.fatal(0x3477EE, 202);
constexpr zem::Report kObjectOnGet = kUnit.fatal(0x3477F0, 290);

intptr_t debug_file_getter(WINDOW, int32_t) { return reinterpret_cast<intptr_t>(zem::debug_get_file_name()); }

void debug_file_setter(WINDOW, int32_t, intptr_t value) {
  zem::debug_set_file_name(reinterpret_cast<const char*>(value));  // NOLINT(performance-no-int-to-ptr)
}

constexpr ATTR_ENTRY stored(int16_t id, intptr_t value = 0) { return {id, nullptr, nullptr, false, value}; }
constexpr ATTR_ENTRY read_only(int16_t id) { return {id, nullptr, nullptr, true, 0}; }
// Marked read-only because a write would not last: pm_attr_init could still store a value here,
// but the next read replaces it with the getter's result.
constexpr ATTR_ENTRY computed(int16_t id, AttrGetter getter) { return {id, getter, nullptr, true, 0}; }

// The hot ids come first: the main loop's filter, the hooks asked about every message and key, the
// no-defer flag of every report, the task and screen objects.
ATTR_ENTRY attr_table[] = {
    stored(ATTR_PM_MSG_FILTER),
    stored(ATTR_NATIVE_MSG_HOOK),
    stored(ATTR_CHAR_HOOK),
    stored(ATTR_ERRMSG_NO_DEFER),
    read_only(ATTR_TASK_WIN),
    read_only(ATTR_SCREEN_WIN),
    stored(ATTR_EVENT_HOOK),
    stored(ATTR_EVENT_HOOK_DATA),
    stored(ATTR_ERRMSG_HOOK),
    stored(ATTR_MEM_FAIL_HOOK),
    read_only(ATTR_PM_HAB),
    read_only(ATTR_PM_HMQ),
    computed(ATTR_BACK_COLOR, attr_get_back_color),
    computed(ATTR_HAS_COLOR, attr_get_color_caps),
    computed(ATTR_HAS_MOUSE, attr_get_sys_value),
    computed(ATTR_TIMER_COUNT, attr_get_sys_value),
    read_only(ATTR_APP_CONFIG),
    computed(ATTR_COLOR_CLASS, attr_get_color_caps),
    read_only(ATTR_CTL_METRIC_0),
    read_only(ATTR_CTL_METRIC_1),
    read_only(ATTR_EDIT_HEIGHT),
    computed(ATTR_HSCROLL_HEIGHT, attr_get_sys_value),
    computed(ATTR_VSCROLL_WIDTH, attr_get_sys_value),
    read_only(ATTR_CTL_METRIC_5),
    read_only(ATTR_CTL_METRIC_6),
    computed(ATTR_ICON_WIDTH, attr_get_sys_value),
    computed(ATTR_ICON_HEIGHT, attr_get_sys_value),
    computed(ATTR_SCREEN_HEIGHT, attr_get_sys_value),
    computed(ATTR_SCREEN_WIDTH, attr_get_sys_value),
    computed(ATTR_SCREEN_HRES, attr_get_resolution),
    computed(ATTR_SCREEN_VRES, attr_get_resolution),
    computed(ATTR_PRINTER_WIDTH, attr_get_printer),
    computed(ATTR_PRINTER_HEIGHT, attr_get_printer),
    computed(ATTR_PRINTER_HRES, attr_get_printer),
    computed(ATTR_PRINTER_VRES, attr_get_printer),
    computed(ATTR_FRAME_X_INSET, attr_get_sys_value),
    computed(ATTR_FRAME_Y_INSET, attr_get_sys_value),
    computed(ATTR_SIZEBORDER_WIDTH, attr_get_sys_value),
    computed(ATTR_SIZEBORDER_HEIGHT, attr_get_sys_value),
    computed(ATTR_BORDER_WIDTH, attr_get_sys_value),
    computed(ATTR_BORDER_HEIGHT, attr_get_sys_value),
    computed(ATTR_DLGBORDER_WIDTH, attr_get_sys_value),
    computed(ATTR_DLGBORDER_HEIGHT, attr_get_sys_value),
    computed(ATTR_MENU_HEIGHT, attr_get_sys_value),
    computed(ATTR_TITLE_HEIGHT, attr_get_sys_value),
    computed(ATTR_NATIVE_HPS, attr_get_native_hps),
    computed(ATTR_NATIVE_HWND, attr_get_native_hwnd),
    {ATTR_DEBUG_FILE, debug_file_getter, debug_file_setter, false, 0},
    stored(ATTR_FATAL_HOOK),
    stored(ATTR_SPARE_707),
    stored(ATTR_DEFAULT_PALET_TYPE, 1),
    stored(ATTR_SPARE_709),
    stored(ATTR_FONT_MAPPER),
    stored(ATTR_FONT_DIALOG),
    stored(ATTR_FONT_CACHE_SIZE),
    stored(ATTR_PM_TASK_DRAWABLE),
    stored(ATTR_PM_SPARE_11002),
    stored(ATTR_PM_NO_TASK_WIN),
    stored(ATTR_PM_TASK_DATA),
    stored(ATTR_PM_TASK_EVENT_MASK, -1),
    stored(ATTR_PM_TASK_FLAGS, 0x83),
    stored(ATTR_PM_TASK_RECT),
    stored(ATTR_PM_ICON_ID),
    stored(ATTR_PM_QUEUE_SIZE, 64),
    stored(ATTR_PM_OWNER_UTILITY, 1),
    stored(ATTR_ERRMSG_HOOK),  // a second row of 706 that the search never reaches
};

static_assert(std::size(attr_table) == 66);

// The acquire load pairs with the release in store: a thread that reads a pointer from the table
// also sees what was written before that pointer was stored.
intptr_t load(const ATTR_ENTRY& row) {
  return std::atomic_ref<intptr_t>(const_cast<intptr_t&>(row.value)).load(std::memory_order_acquire);
}

void store(ATTR_ENTRY& row, intptr_t value) {
  std::atomic_ref<intptr_t>(row.value).store(value, std::memory_order_release);
}

// The order of the tests matters. A public write to a read-only row is refused first, whether or
// not an object is given. A setter receives the object and runs before the value is stored; a
// writable row without one refuses an object, as its value belongs to the whole process. Each
// refusal leaves the old value in place.
void attr_store(WINDOW object, int32_t id, intptr_t value, bool internal) {
  const int at = attr_find(id);
  if (at < 0) {
    zem::report(kInvalidAttribute);
    return;
  }
  ATTR_ENTRY& row = attr_table[at];
  if (row.read_only && !internal) {
    zem::report(kReadOnly);
    return;
  }
  if (row.setter) {
    row.setter(object, id, value);
  } else if (object && !row.read_only) {
    zem::report(kObjectOnSet);
    return;
  }
  store(row, value);
}

// The task and screen objects leave their attributes when their records go.
void forget_object(WINDOW record) {
  for (const int32_t id : {ATTR_TASK_WIN, ATTR_SCREEN_WIN}) {
    ATTR_ENTRY& row = attr_table[attr_find(id)];
    // The exchange clears the row only if it still holds this very record. When another object has
    // been stored there meanwhile, or an unrelated record goes, the row keeps its value.
    intptr_t expected = reinterpret_cast<intptr_t>(record);
    std::atomic_ref<intptr_t>(row.value).compare_exchange_strong(expected, 0);
  }
}

// Initialising this variable registers the hook, so no start-up call is needed; the comma
// expression merely supplies its value.
[[maybe_unused]] const bool g_hooked = (pm_obj_add_removal_hook(forget_object), true);

}  // namespace

// The first match wins, so a row's place decides both its cost and which of two equal ids counts.
// The id is compared in 32 bits: 66242, which is 65536 + 706, does not match row 706. Callers must
// test for -1 before indexing.
int attr_find(int32_t id) {
  for (int i = 0; i < static_cast<int>(std::size(attr_table)); ++i) {
    if (attr_table[i].id == id) return i;
  }
  return -1;
}

void pm_attr_init(WINDOW object, int32_t id, intptr_t value) { attr_store(object, id, value, true); }

// The two sizes are converted in place, from semichars to pixels, and stored once; later reads
// return these numbers without converting again.
void pm_attr_init_metrics() {
  int16_t eight = 8;
  int16_t twelve = 12;
  pm_units_convert(nullptr, &eight, U_SEMICHARS, U_PIXELS);
  pm_units_convert(nullptr, &twelve, U_SEMICHARS, U_PIXELS);
  for (const int32_t id : {ATTR_CTL_METRIC_1, ATTR_CTL_METRIC_5, ATTR_CTL_METRIC_6})
    pm_attr_init(nullptr, id, eight);
  for (const int32_t id : {ATTR_EDIT_HEIGHT, ATTR_CTL_METRIC_0}) pm_attr_init(nullptr, id, twelve);
}

extern "C" {

ZEM_API intptr_t zemk_vobj_get_attr(WINDOW object, int32_t id) {
  const int at = attr_find(id);
  if (at < 0) {
    zem::report(kInvalidAttribute);
    return 0;
  }
  ATTR_ENTRY& row = attr_table[at];
  if (row.getter) {
    // The object goes to the getter, which decides whether it needs one. The local value is
    // returned and not the row's, which another thread's read may have replaced by then.
    const intptr_t value = row.getter(object, id);
    store(row, value);
    return value;
  }
  if (object) {
    zem::report(kObjectOnGet);
    return 0;
  }
  return load(row);
}

ZEM_API void zemk_vobj_set_attr(WINDOW object, int32_t id, intptr_t value) {
  attr_store(object, id, value, false);
}

// Only this call empties the font cache when the mapper changes; zemk_vobj_set_attr stores the new
// mapper and leaves cached fonts alone.
ZEM_API void zemv_vobj_set_attr(WINDOW object, int32_t id, intptr_t value) {
  // An object given with the mapper is refused (a fatal report): then the cache stays as it is too.
  if (id == ATTR_FONT_MAPPER && !object) zem::font_cache_clear();
  zemk_vobj_set_attr(object, id, value);
}

}  // extern "C"
