// What happens to a report that no handler of the application takes: the box, the deferral of
// messages raised while a window repaints, and the last resort.
#include <cstdio>
#include <cstring>

#include "core/base/format.h"
#include "core/errors/errors.h"
#include "zem/app.h"
#include "zem/debug.h"
#include "zem/dm.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// Posts a message as a box chosen by its severity, or queues it while an update is being
// processed. Queued copies wait in the thread's state until errmsg_flush_deferred sends them
// through the current frames again. Two limits hold the queue back: its length, and a budget to
// which each deferral adds 100 and from which each flush call takes 1. A message that the queue
// refuses turns fatal, and a fatal message ends the application.
constexpr int16_t kBudgetLimit = 300;
constexpr int16_t kBudgetPerMessage = 100;

constexpr uint32_t kCategoryLabel = 0x1820001;
constexpr uint32_t kFunctionLabel = 0x1820002;
constexpr uint32_t kFileLabel = 0x1820003;
constexpr uint32_t kLineLabel = 0x1820004;
constexpr uint32_t kBoxLayout = 0x1820006;

constexpr const char* kLastChanceText = "FATAL ERROR within last chance error handler\nexiting application";

// The four lines of a box and the text that the layout makes of them.
constexpr size_t kLineLen = 192;
constexpr size_t kBoxLen = 1024;

void compose_box(ZEM_ERRMSG* msg, char* box) {
  char label[ERRMSG_TEXT_LEN];
  char line_label[ERRMSG_TEXT_LEN];
  char layout[ERRMSG_TEXT_LEN];
  char l1[kLineLen], l2[kLineLen], l3[kLineLen], l4[kLineLen];
  std::snprintf(l1, sizeof l1, "%s%s", zemv_errmsg_get_sev_text(msg), zemv_errmsg_get_msg_text(msg));
  std::snprintf(l2, sizeof l2, "%s%s", errmsg_lookup_text(kCategoryLabel, label, sizeof label),
                zemv_errmsg_get_cat_text(msg));
  std::snprintf(l3, sizeof l3, "%s%s", errmsg_lookup_text(kFunctionLabel, label, sizeof label),
                zemv_errmsg_get_api_name(msg));
  // This line needs two labels in one call, hence line_label; the other lines can share label
  // because each is finished before the next lookup.
  std::snprintf(l4, sizeof l4, "%s%s %s%d", errmsg_lookup_text(kFileLabel, label, sizeof label),
                zemv_errmsg_get_code_file(msg), errmsg_lookup_text(kLineLabel, line_label, sizeof line_label),
                static_cast<int>(zemv_errmsg_get_code_line(msg)));
  // The layout may come from the message file: it places the four lines and nothing else.
  const char* const e = "";
  format(box, kBoxLen, errmsg_lookup_text(kBoxLayout, layout, sizeof layout), l1, l2, l3, l4, e, e, e, e, e);
}

// Copies msg into to, with its unit name and extra text held by to.
void keep(DeferredMessage* to, const ZEM_ERRMSG* msg) {
  // The copied pointers still lead to the source's texts, so they are turned to the buffers of to
  // afterwards. Longer texts are cut to 255 and 63 characters.
  errmsg_copy(&to->msg, msg);
  if (errmsg_has_extra(msg->extra)) {
    std::snprintf(to->extra, sizeof to->extra, "%s", msg->extra);
    to->msg.extra = to->extra;
  }
  if (msg->file) {
    std::snprintf(to->unit, sizeof to->unit, "%s", msg->file);
    to->msg.file = to->unit;
  }
}

}  // namespace

BOOLEAN errmsg_app_handler(ZEM_ERRMSG* msg, intptr_t data) {
  const auto hook = reinterpret_cast<ERRMSG_HANDLER>(  // NOLINT(performance-no-int-to-ptr)
      zemk_vobj_get_attr(nullptr, ATTR_ERRMSG_HOOK));
  return hook ? hook(msg, data) : FALSE;
}

BOOLEAN errmsg_default_handler(ZEM_ERRMSG* msg, intptr_t data) {
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  if (msg->severity == SEV_ERROR && state) ++state->error_count;
  // A fatal message is never queued. On refusal the severity changes before the box is composed,
  // so its label and the switch below agree.
  if (msg->severity != SEV_FATAL && zemv_app_proc_update()) {
    if (state && errmsg_defer(state, msg)) return TRUE;
    msg->severity = SEV_FATAL;
  }
  char box[kBoxLen];
  compose_box(msg, box);
  if (data != 0) zemv_debug_printf_va("%s\n", box);
  switch (msg->severity) {
    case SEV_WARNING:
      zemv_dm_post_warning_va("%s", box);
      break;
    case SEV_ERROR:
      zemv_dm_post_error_va("%s", box);
      break;
    default:
      zemv_dm_post_fatal_exit_va("%s", box);
      zemv_app_destroy();
      break;
  }
  return TRUE;
}

// The default handler takes whatever it is offered, so this one is reached by reports raised while
// the default handler itself runs. Its fixed text needs no lookup; reports below fatal end here
// without a box.
BOOLEAN errmsg_last_chance_handler(ZEM_ERRMSG* msg, intptr_t) {
  if (msg->severity == SEV_FATAL) {
    zemv_dm_post_fatal_exit_va("%s", kLastChanceText);
    zemv_app_destroy();
  }
  return TRUE;
}

BOOLEAN errmsg_defer(ERRMSG_THREAD_STATE* state, const ZEM_ERRMSG* msg) {
  // From 0, three messages bring the budget to 300 and a fourth is refused, even with the queue
  // emptied. One flush makes it 299, the next message 399, and 100 flushes must pass before
  // another fits.
  if (state->deferral_budget >= kBudgetLimit || state->deferred_count >= kMaxDeferred) return FALSE;
  keep(&state->deferred[state->deferred_count], msg);
  ++state->deferred_count;
  state->deferral_budget = static_cast<int16_t>(state->deferral_budget + kBudgetPerMessage);
  return TRUE;
}

BOOLEAN errmsg_take_deferred(ERRMSG_THREAD_STATE* state, DeferredMessage* out) {
  if (state->deferred_count <= 0) return FALSE;
  keep(out, &state->deferred[0].msg);
  // Goes through keep because a plain assignment would leave slot i - 1 pointing into the buffers
  // of slot i.
  for (int i = 1; i < state->deferred_count; ++i) keep(&state->deferred[i - 1], &state->deferred[i].msg);
  --state->deferred_count;
  return TRUE;
}

void errmsg_flush_deferred() {
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  if (!state) return;
  if (state->deferral_budget > 0) --state->deferral_budget;
  DeferredMessage taken;
  // Each message leaves the queue before its handlers run. If they defer it again, this loop meets
  // it again, and the budget bounds the repeats.
  while (errmsg_take_deferred(state, &taken)) {
    if (state->current_frame) errmsg_walk_frames(&taken.msg, state->current_frame);
  }
}

}  // namespace zem
