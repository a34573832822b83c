// The dispatch of a report over the thread's frames, and the accessors of a message record.
#include <cstdio>
#include <cstring>

#include "core/base/format.h"
#include "core/base/report.h"
#include "core/errors/errors.h"

namespace zem {
namespace {

// Carries a report to the first handler that accepts it. The dispatcher records the id in the
// thread's state, fills a message on its own stack and offers it from the innermost frame
// outwards, newest handler first. Handlers read the message through the accessors, which write
// most texts into buffers inside the record when asked, so those texts last only as long as the
// record. The accessors test the record's self pointer first and give a fallback when it does not
// match.
constexpr uint32_t kCategoryMask = 0xF00000;
constexpr uint32_t kSubcategoryMask = 0xFF0000;
constexpr uint32_t kRecordOnly = 0x400000;   // category 4, subcategory 0: the id is kept, never shown
constexpr uint32_t kExtraIsText = 0x320000;  // category 3, subcategory 2: the extra text is the message
constexpr int16_t kErrorsBeforeGivingUp = 10;

constexpr uint32_t kWarningLabel = 0x1810001;
constexpr uint32_t kErrorLabel = 0x1810002;
constexpr uint32_t kFatalLabel = 0x1810003;
constexpr uint32_t kInternalCall = 0x1820005;

void append_marks(ZEM_ERRMSG* msg, const ZEM_ERRFRAME* frame) {
  char* chain = msg->api_chain;
  // The newest mark of the innermost frame comes first: A and B marked on an outer frame and C on
  // the inner one give "C B A ".
  for (; frame; frame = frame->previous) {
    for (int i = ERRFRAME_MAX_MARKS - 1; i >= 0; --i) {
      const char* mark = frame->api_marks[i];
      if (!mark) continue;
      const size_t used = std::strlen(chain);
      // A name is added whole or not at all, with one byte kept for the NUL. The break leaves only
      // this frame's loop, so a shorter name from an outer frame may still be added.
      if (std::strlen(mark) + used + 1 > ERRMSG_TEXT_LEN) break;
      std::strcat(chain, mark);
      if (std::strlen(chain) + 2 > ERRMSG_TEXT_LEN) break;
      std::strcat(chain, " ");
    }
  }
}

}  // namespace

// self matches only at the address where errmsg_build or errmsg_copy set it, so a plain byte copy
// of a record is refused.
bool errmsg_is_valid(const ZEM_ERRMSG* msg) { return msg && msg->self == msg; }

bool errmsg_has_extra(const char* extra) { return reinterpret_cast<uintptr_t>(extra) > 255; }

void errmsg_copy(ZEM_ERRMSG* to, const ZEM_ERRMSG* from) {
  std::memcpy(to, from, sizeof *to);
  to->self = to;
}

void errmsg_build(ZEM_ERRMSG* msg, intptr_t object, int32_t severity, uint32_t id, const char* unit,
                  int32_t line, const char* extra) {
  std::memset(msg, 0, sizeof *msg);
  msg->self = msg;
  msg->object = object;
  msg->id = id;
  msg->file = unit;
  msg->line = static_cast<uint16_t>(line);
  msg->extra = extra;
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  // Until errmsg_activate has run, or without a thread state, even a warning goes out as fatal.
  msg->severity = state && state->active ? severity : SEV_FATAL;
  if (state) append_marks(msg, state->current_frame);
}

BOOLEAN errmsg_walk_frames(ZEM_ERRMSG* msg, ZEM_ERRFRAME* frame) {
  const uint16_t count = frame->handler_count;
  BOOLEAN taken = FALSE;
  if (count > 0) {
    // While one of its handlers runs, a frame shows only the handlers below it, and nothing can be
    // pushed on the frame that the handler runs in.
    ZEM_ERRFRAME inside;
    zemv_errfrm_init(&inside, frame->object, FALSE);
    while (!taken && frame->handler_count > 0) {
      // The count drops before the call, so a report raised inside the handler cannot reach that
      // handler again. With three handlers, entries 2, 1 and 0 run in turn.
      const ZEM_ERRHANDLER_ENTRY entry = frame->handlers[--frame->handler_count];
      taken = (entry.handler(msg, entry.data) & 0xFFFF) != 0;
    }
    zemv_errfrm_destroy(&inside);
  }
  if (!taken && frame->previous) taken = errmsg_walk_frames(msg, frame->previous);
  // Restored only after the outer frames have had their turn. Earlier, a report raised by an outer
  // handler would run this frame's handlers again and could recurse without end.
  frame->handler_count = count;
  return taken;
}

}  // namespace zem

using namespace zem;

namespace {

// A message that finds no error state still reaches the box.
void deliver(ZEM_ERRMSG* msg) {
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  if (state && state->current_frame) {
    errmsg_walk_frames(msg, state->current_frame);
  } else {
    // Without a thread state errmsg_build has already made the message fatal, so this call posts
    // the fatal box and destroys the application.
    errmsg_default_handler(msg, 0);
  }
}

}  // namespace

extern "C" {

ZEM_API void zemv_errmsg_dispatch(intptr_t object, int32_t severity, uint32_t id, const char* unit,
                                  int32_t line) {
  zemv_errmsg_dispatch_s(object, severity, id, unit, line, nullptr);
}

ZEM_API void zemv_errmsg_dispatch_s(intptr_t object, int32_t severity, uint32_t id, const char* unit,
                                    int32_t line, const char* extra) {
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  // Set ahead of both filters below, so zemv_errmsg_get_last_msg also gives ids that are never
  // shown.
  if (state) state->last_id = id;
  if ((id & kSubcategoryMask) == kRecordOnly) return;
  if (severity != 0) {
    ZEM_ERRMSG msg;
    errmsg_build(&msg, object, severity, id, unit, line, extra);
    deliver(&msg);
  }
  // The default handler does the counting, so errors that another handler takes first do not add
  // up. When the count reaches 10, the error itself is delivered first and this fatal message
  // follows; last_id keeps the error's id.
  if (severity == SEV_ERROR && state && state->error_count >= kErrorsBeforeGivingUp) {
    ZEM_ERRMSG too_many;
    errmsg_build(&too_many, object, SEV_FATAL, kTooManyErrors, unit, line, extra);
    deliver(&too_many);
  }
}

ZEM_API uint32_t zemv_errmsg_get_last_msg(void) {
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  return state ? state->last_id : 0;
}

ZEM_API int32_t zemv_errmsg_get_sev_id(ZEM_ERRMSG* msg) {
  return errmsg_is_valid(msg) ? msg->severity : SEV_FATAL;
}

ZEM_API intptr_t zemv_errmsg_get_req_object(ZEM_ERRMSG* msg) {
  return errmsg_is_valid(msg) ? msg->object : 0;
}

ZEM_API intptr_t zemv_errmsg_get_tgt_object(ZEM_ERRMSG* msg) {
  return errmsg_is_valid(msg) ? msg->object : 0;
}

ZEM_API uint32_t zemv_errmsg_get_msg_id(ZEM_ERRMSG* msg) { return errmsg_is_valid(msg) ? msg->id : 0; }

ZEM_API uint16_t zemv_errmsg_get_code_line(ZEM_ERRMSG* msg) { return errmsg_is_valid(msg) ? msg->line : 0; }

ZEM_API const char* zemv_errmsg_get_code_file(ZEM_ERRMSG* msg) {
  if (!errmsg_is_valid(msg)) return "";
  if (!msg->file) msg->file = "unknown";
  return msg->file;
}

ZEM_API const char* zemv_errmsg_get_api_name(ZEM_ERRMSG* msg) {
  if (!errmsg_is_valid(msg)) return "";
  // An empty chain means that no API name was marked. The substitute is stored in the record, so
  // later calls reuse it.
  if (msg->api_chain[0] == '\0') errmsg_lookup_text(kInternalCall, msg->api_chain, ERRMSG_TEXT_LEN);
  return msg->api_chain;
}

ZEM_API const char* zemv_errmsg_get_sev_text(ZEM_ERRMSG* msg) {
  if (!errmsg_is_valid(msg)) return "";
  const uint32_t label = msg->severity == SEV_WARNING ? kWarningLabel
                         : msg->severity == SEV_ERROR ? kErrorLabel
                                                      : kFatalLabel;
  return errmsg_lookup_text(label, msg->sev_text, ERRMSG_TEXT_LEN);
}

ZEM_API const char* zemv_errmsg_get_msg_text(ZEM_ERRMSG* msg) {
  if (!errmsg_is_valid(msg)) return "Invalid ZEM_ERRMSG object";
  char text[ERRMSG_TEXT_LEN];
  errmsg_lookup_text(msg->id, text, sizeof text);
  if (!errmsg_has_extra(msg->extra)) {
    std::memcpy(msg->msg_text, text, sizeof text);
    return msg->msg_text;
  }
  // Gives the extra text's own pointer, not a buffer of the record.
  if ((msg->id & kSubcategoryMask) == kExtraIsText) return msg->extra;
  // Extra text that is too long is dropped whole, not cut, and the record forgets it for later
  // calls too.
  if (std::strlen(msg->extra) + std::strlen(text) > ERRMSG_TEXT_LEN) msg->extra = "";
  // The text may come from the message file: it takes the extra text for its first "%s" and nothing
  // else that the file might ask for.
  const char* const e = "";
  format(msg->msg_text, ERRMSG_TEXT_LEN, text, msg->extra, e, e, e, e, e, e, e, e, e, e);
  return msg->msg_text;
}

ZEM_API const char* zemv_errmsg_get_cat_text(ZEM_ERRMSG* msg) {
  if (!errmsg_is_valid(msg)) return "";
  char category[ERRMSG_TEXT_LEN];
  char subcategory[ERRMSG_TEXT_LEN];
  // For id 0x1250001 the masks give 0x200000 and 0x250000. Both drop the leading 0x1000000 bit
  // along with the number, so category texts are looked up under ids without that bit.
  errmsg_lookup_text(msg->id & kCategoryMask, category, sizeof category);
  errmsg_lookup_text(msg->id & kSubcategoryMask, subcategory, sizeof subcategory);
  std::snprintf(msg->cat_text, sizeof msg->cat_text, "%s (%s)", category, subcategory);
  return msg->cat_text;
}

ZEM_API char* zemv_errmsg_get_text(ZEM_ERRMSG* msg, uint32_t id, char* out, int32_t len) {
  if (!out || len <= 0) return out;
  if (!errmsg_is_valid(msg)) {
    out[0] = '\0';
    return out;
  }
  return errmsg_lookup_text(id, out, len);
}

}  // extern "C"
