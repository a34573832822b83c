// The one delivery routine through which every event reaches its handler.
#include "window/events/delivery.h"

#include "core/base/report.h"
#include "core/base/scope.h"
#include "core/errors/errors.h"
#include "core/statics/statics.h"
#include "window/painting/caret.h"
#include "window/records/window_record.h"
#include "window/startup/app_callbacks.h"
#include "zem/font.h"
#include "zem/vobj.h"

namespace {

using zem::Unit;

constexpr Unit kUnit{"vwin"};
constexpr zem::Report kNoFontEvent = kUnit.warning(0x22753B, 226);

struct DeliveryState {
  EVENT* current_event;
  ZEM_FONT* current_font;
  int32_t help_id;
  BOOLEAN font_map;
  BOOLEAN first_call;
};

void win_static_init(void* instance) {
  auto* state = static_cast<DeliveryState*>(instance);
  *state = {};
  state->first_call = TRUE;
}

DeliveryState g_delivery_storage;
ZEM_STATIC g_delivery_static = {nullptr, nullptr, win_static_init, nullptr, nullptr, &g_delivery_storage,
                                0,       0};

DeliveryState* delivery() { return static_cast<DeliveryState*>(zem::static_instance(&g_delivery_static)); }

bool masked(WINDOW window, const EVENT* event) {
  return (zemk_win_get_event_mask(window) & EVENT_MASK(event->type)) == 0;
}

// The first event of the process: error reporting of this thread starts, and the font mode of that
// moment decides whether E_FONT fonts are converted for ever after.
void first_delivery(DeliveryState* state) {
  state->first_call = FALSE;
  state->font_map = zemv_font_get_mode() == 0 ? TRUE : FALSE;
  zem::errmsg_activate();
}

// A help request without a topic while a standard dialog is up goes to the task object instead.
void redirect_help(const DeliveryState* state, EVENT* event, WINDOW* window, EVENT_HANDLER* handler) {
  event->data.help.window = nullptr;
  event->data.help.command = 0;
  event->data.help.topic = state->help_id;
  auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));  // NOLINT
  const bool live = zemk_vobj_is_valid(task);
  *window = live ? task : nullptr;
  *handler = live ? zemk_win_get_handler(task) : nullptr;
}

// The old font mode: the handler sees the application's converted font, and the event gets its own
// font back afterwards.
int32_t call_with_converted_font(WINDOW window, EVENT* event, EVENT_HANDLER handler) {
  const ObjRef ref = pm_obj_ref(window);
  ZEM_FONT* own = event->data.font.font;
  app_callback_convert_font(own, &event->data.font.font);
  event->data.font.converted = 1;
  const int32_t result = pm_obj_ref_is_live(ref) ? handler(window, event) : -1;
  event->data.font.font = own;
  return result;
}

int32_t call_through_hook(WINDOW window, EVENT* event, EVENT_HANDLER handler) {
  const auto hook = reinterpret_cast<EVENT_HOOK>(zemk_vobj_get_attr(nullptr, ATTR_EVENT_HOOK));  // NOLINT
  if (!hook) return handler(window, event);
  const ObjRef ref = pm_obj_ref(window);
  if ((hook(zemk_vobj_get_attr(nullptr, ATTR_EVENT_HOOK_DATA), window, event) & 0xFFFF) == 0) return -1;
  return pm_obj_ref_is_live(ref) ? handler(window, event) : -1;  // the hook may have destroyed it
}

int32_t call_handler(const DeliveryState* state, WINDOW window, EVENT* event, EVENT_HANDLER handler) {
  if (!handler) return -1;
  if (event->type == E_FONT && state->font_map) return call_with_converted_font(window, event, handler);
  return call_through_hook(window, event, handler);
}

}  // namespace

int32_t win_call_event_handler(WINDOW window, EVENT* event, EVENT_HANDLER handler) {
  DeliveryState* state = delivery();
  EVENT* const saved_event = state->current_event;
  ZEM_FONT* const saved_font = state->current_font;
  const zem::ScopeExit restore([&] {
    state->current_event = saved_event;
    state->current_font = saved_font;
  });
  state->current_event = event;
  state->current_font = nullptr;
  if (state->first_call) first_delivery(state);
  const ObjRef ref = pm_obj_ref(window);
  const EVENT_TYPE type = event->type;                 // the handler may write over the event
  if (type != E_UPDATE) zem::errmsg_flush_deferred();  // its error handlers may destroy anything
  if (!pm_obj_ref_is_live(ref) || masked(window, event)) return -1;

  switch (type) {
    case E_DESTROY:
      zemk_win_set_event_mask(window, 0);
      break;
    case E_UPDATE:
      app_update_depth_adjust(TRUE);
      break;
    case E_FONT:
      state->current_font = event->data.font.font;
      break;
    case E_HELP:
      if (state->help_id != 0 && event->data.help.topic == 0) redirect_help(state, event, &window, &handler);
      break;
    default:
      break;
  }
  int32_t result = -1;
  {
    const zem::ErrorFrame frame(reinterpret_cast<intptr_t>(window), TRUE);
    result = call_handler(state, window, event, handler);
  }
  if (type == E_UPDATE) app_update_depth_adjust(FALSE);
  return result;
}

int32_t set_current_help_id(int32_t id) {
  DeliveryState* state = delivery();
  const int32_t previous = state->help_id;
  state->help_id = id;
  return previous;
}

extern "C" {

ZEM_API int32_t zemk_win_dispatch_event(WINDOW window, EVENT* event) {
  const ObjRef ref = pm_obj_ref(window);
  const int32_t result =
      win_call_event_handler(window, event, ref.record ? zemk_win_get_handler(window) : nullptr);
  if (pm_obj_ref_is_live(ref)) pm_caret_resync();
  return result;
}

ZEM_API EVENT* zemv_win_get_curr_event(void) { return delivery()->current_event; }

ZEM_API ZEM_FONT* zemv_win_get_curr_fntid(void) { return delivery()->current_font; }

ZEM_API void zemv_win_set_curr_fntid(ZEM_FONT* font) {
  ZEM_FONT* current = delivery()->current_font;
  if (!current) {
    zem::report(kNoFontEvent);
    return;
  }
  zemv_font_copy(current, font, FONT_COPY_ALL);
}

ZEM_API TX_HANDLE zemv_win_get_tx(WINDOW window, int32_t cid) { return app_callback_get_tx(window, cid); }

}  // extern "C"
