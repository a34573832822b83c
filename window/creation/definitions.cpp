// Windows made from definitions: the window, then its controls and text edits in array order, with
// the events that the window raises meanwhile held back until everything exists.
#include <cstring>

#include "core/base/report.h"
#include "window/creation/creation.h"
#include "window/records/window_record.h"
#include "window/startup/app_callbacks.h"
#include "zem/ctl.h"
#include "zem/dlg.h"
#include "zem/res.h"
#include "zem/vobj.h"
#include "zem/win.h"

namespace {

using zem::Report;
using zem::Unit;

constexpr Unit kUnit{"pcrwin"};
constexpr Report kNullDefinition = kUnit.fatal(0x347691, 0);
constexpr Report kNotWindowItem = kUnit.fatal(0x347692, 0);
constexpr Report kNotItemType = kUnit.fatal(0x347693, 0);
constexpr Report kNoDefinition = kUnit.fatal(0x347694, 0);

// The events that a window raises while it is made from a definition. While the window is being made
// its application data is the address of this record, which lives in the creating call's frame.
constexpr int32_t kBufferedEvents = 10;
struct DEF_EVENT_BUFFER {
  int32_t count;
  EVENT events[kBufferedEvents];
};

// The handler of a window being made: keeps the first ten events and drops the rest.
int32_t win_def_buffer_handler(WINDOW window, EVENT* event) {
  auto* buffer = reinterpret_cast<DEF_EVENT_BUFFER*>(zemk_vobj_get_data(window));
  if (buffer && buffer->count < kBufferedEvents)
    std::memcpy(&buffer->events[buffer->count++], event, sizeof *event);
  return 0;
}

bool is_window_type(int32_t type) {
  return type == W_DOC || type == W_PLAIN || type == W_DBL || type == W_NO_BORDER;
}

bool is_control_type(int32_t type) {
  return (type >= WC_PUSHBUTTON && type <= WC_GROUPBOX) || type == WC_ICON;
}

// Makes the items after item 0 in array order; a control that cannot be made is simply missing. The
// application's edit constructor may end the window, and then nothing more is made in it.
void create_items(WIN_DEF* def, WINDOW window) {
  for (WIN_DEF* item = def + 1; item->wtype != W_NONE && zemk_vobj_is_valid(window); ++item) {
    if (is_control_type(item->wtype)) {
      zemk_ctl_create_def(item, window, 0);
    } else if (item->wtype == WO_TE) {
      app_callback_create_tx_def(item, window, 0);
    } else {
      zem::report(kNotItemType, item->wtype);
    }
  }
}

// Hands the held-back events to the real handler, as long as the window lives. A paint is not
// replayed: the client is invalidated so that PM asks for a fresh one.
void replay(WINDOW window, DEF_EVENT_BUFFER* buffer) {
  for (int32_t i = 0; i < buffer->count && zemk_vobj_is_valid(window); ++i) {
    if (buffer->events[i].type == E_UPDATE) {
      WinInvalidateRect(window->client, nullptr, FALSE);
    } else {
      zemk_win_dispatch_event(window, &buffer->events[i]);
    }
  }
}

}  // namespace

extern "C" {

ZEM_API WINDOW zemk_win_create_def(WIN_DEF* def, WINDOW parent, uint32_t event_mask, EVENT_HANDLER handler,
                                   intptr_t data) {
  if (!def) return zem::fail(kNullDefinition);
  if (!is_window_type(def->wtype)) return zem::fail(kNotWindowItem, def->wtype);
  ZEM_RECT rect = def->rect;
  zemk_rect_to_pixels(&rect, static_cast<UNIT_TYPE>(def->units));
  DEF_EVENT_BUFFER buffer{};
  WINDOW window = pm_win_create(static_cast<WIN_TYPE>(def->wtype), &rect, def->title, def->u.win.menu_rid,
                                def->u.win.menu_p, parent, def->u.win.flags, event_mask,
                                win_def_buffer_handler, reinterpret_cast<intptr_t>(&buffer));
  if (!window) return nullptr;
  create_items(def, window);
  if (!zemk_vobj_is_valid(window)) return window;
  zemk_vobj_set_data(window, data);
  zemk_win_set_handler(window, handler);
  replay(window, &buffer);
  return window;
}

ZEM_API WINDOW zemk_win_create_res(int32_t res_id, WINDOW parent, uint32_t event_mask, EVENT_HANDLER handler,
                                   intptr_t data) {
  WIN_DEF* def = zemv_res_get_win_def(res_id);
  if (!def) return zem::fail(kNoDefinition, res_id);
  WINDOW window = zemk_win_create_def(def, parent, event_mask, handler, data);
  // The window, its controls and edits keep copies of whatever they need of the definition.
  zemv_res_free_win_def(def);
  return window;
}

}  // extern "C"
