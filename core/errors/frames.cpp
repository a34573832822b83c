// Error frames, their API marks and handlers, and the thread's error state that holds them.
#include <cstring>

#include "core/base/report.h"
#include "core/errors/errors.h"
#include "core/statics/statics.h"
#include "zem/mem.h"

namespace zem {
namespace {

// Keeps each thread's stack of error frames, linked through their previous pointers. Initialising
// a frame puts it on top and destroying it makes the one below current again; marks, pushes and
// pops in between act on the top frame. Frames live in the caller's storage, so they must stay in
// place while linked and be destroyed in reverse order. The base frame, made with the thread's
// state, has no previous frame and so ends every walk.
constexpr Unit kUnit{"verrmsg"};
constexpr Report kPushInHandlerReport = kUnit.warning(kPushInHandler, 253);
constexpr Report kPopMissing = kUnit.warning(kPopMissingHandler, 290);
constexpr Report kMarkLeft = kUnit.warning(kFramesLeftMark, 389);
constexpr Report kHandlerLeft = kUnit.warning(kFramesLeftHandlers, 390);
constexpr Report kNoRoom = kUnit.warning(kNoRoomForMark, 410);
constexpr Report kOutOfSync = kUnit.warning(kMarksOutOfSync, 430);

void errmsg_static_init(void* instance) {
  ERRMSG_THREAD_STATE* state = static_cast<ERRMSG_THREAD_STATE*>(instance);
  std::memset(state, 0, sizeof *state);
  // This call and the pushes below look the state up again through errmsg_thread_state, so
  // static_get_thread_instance must give out this instance while its init still runs. The memset
  // comes first so that the base frame's previous is null.
  zemv_errfrm_init(&state->base_frame, 0, TRUE);
  // Pushed in this order, tried in the reverse: the application first, the last chance last.
  zemv_errmsg_push_handler(errmsg_last_chance_handler, 0);
  zemv_errmsg_push_handler(errmsg_default_handler, 0);
  zemv_errmsg_push_handler(errmsg_app_handler, 0);
}

ZEM_STATIC errmsg_static{nullptr, nullptr, errmsg_static_init,          nullptr,
                         nullptr, nullptr, sizeof(ERRMSG_THREAD_STATE), 0};

ZEM_ERRFRAME* current_frame() {
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  return state ? state->current_frame : nullptr;
}

// The test compares addresses, so a frame must not be copied by bytes: the copy's handlers would
// differ from its own inline array, and destroying it would free a block it does not own.
bool on_heap(const ZEM_ERRFRAME* frame) { return frame->handlers != frame->inline_handlers; }

// Room for one more handler on frame; FALSE when memory cannot be had.
bool make_room(ZEM_ERRFRAME* frame) {
  const size_t entry = sizeof(ZEM_ERRHANDLER_ENTRY);
  if (!on_heap(frame)) {
    if (frame->handler_count < ERRFRAME_INLINE_HANDLERS) return true;
    auto* block = static_cast<ZEM_ERRHANDLER_ENTRY*>(zemv_mem_alloc(static_cast<int32_t>(entry * 4)));
    if (!block) return false;
    std::memcpy(block, frame->inline_handlers, entry * ERRFRAME_INLINE_HANDLERS);
    frame->handlers = block;
    return true;
  }
  // A frame with 4 handlers asks for room for 5. frame->handlers changes only after the check, so
  // a failed call leaves it as it was.
  const int32_t bytes = static_cast<int32_t>(entry * (frame->handler_count + 1u));
  auto* block = static_cast<ZEM_ERRHANDLER_ENTRY*>(zemv_mem_realloc(frame->handlers, bytes));
  if (!block) return false;
  frame->handlers = block;
  return true;
}

}  // namespace

ERRMSG_THREAD_STATE* errmsg_thread_state() {
  return static_cast<ERRMSG_THREAD_STATE*>(static_get_thread_instance(&errmsg_static));
}

void errmsg_activate() {
  if (ERRMSG_THREAD_STATE* state = errmsg_thread_state()) state->active = TRUE;
}

}  // namespace zem

using namespace zem;

extern "C" {

ZEM_API void zemv_errfrm_init(ZEM_ERRFRAME* frame, intptr_t object, BOOLEAN allowed) {
  if (!frame) return;
  frame->object = object;
  frame->allowed = allowed;
  frame->mark_count = 0;
  for (const char*& mark : frame->api_marks) mark = nullptr;
  frame->handlers = frame->inline_handlers;
  frame->handler_count = 0;
  ERRMSG_THREAD_STATE* state = errmsg_thread_state();
  frame->previous = state ? state->current_frame : nullptr;
  if (state) state->current_frame = frame;
}

ZEM_API void zemv_errfrm_destroy(ZEM_ERRFRAME* frame) {
  if (!frame) return;
  if (on_heap(frame)) zemv_mem_free(frame->handlers);
  frame->handlers = frame->inline_handlers;
  // Unlinked before the two reports below, so they go to the outer frame's handlers; this frame's
  // block is already freed.
  if (ERRMSG_THREAD_STATE* state = errmsg_thread_state()) state->current_frame = frame->previous;
  if (frame->mark_count != 0 || frame->api_marks[0]) report(kMarkLeft);
  if (frame->handler_count != 0) report(kHandlerLeft);
}

ZEM_API void zemv_errfrm_mark_API(const char* name) {
  ZEM_ERRFRAME* frame = current_frame();
  if (!frame) return;
  if (frame->mark_count >= ERRFRAME_MAX_MARKS) {
    report(kNoRoom);
    return;
  }
  // Only the pointer is kept, so the name must stay readable until it is unmarked.
  frame->api_marks[frame->mark_count++] = name;
  if (frame->mark_count < ERRFRAME_MAX_MARKS) frame->api_marks[frame->mark_count] = nullptr;
}

ZEM_API void zemv_errfrm_unmark_API(void) {
  ZEM_ERRFRAME* frame = current_frame();
  if (!frame) return;
  if (frame->mark_count == 0) {
    report(kOutOfSync);
    return;
  }
  --frame->mark_count;
  // A slot is null here when a null name was marked; it is reported, but the mark is still
  // removed.
  if (!frame->api_marks[frame->mark_count]) report(kOutOfSync);
  frame->api_marks[frame->mark_count] = nullptr;
}

ZEM_API void zemv_errmsg_push_handler(ERRMSG_HANDLER handler, intptr_t data) {
  ZEM_ERRFRAME* frame = current_frame();
  if (!frame) return;
  if (!frame->allowed) {
    report(kPushInHandlerReport);
    return;
  }
  // Nothing is reported for a null handler or when memory runs out. A later pop of that handler
  // then finds no entry and reports kPopMissing.
  if (!handler || !make_room(frame)) return;
  frame->handlers[frame->handler_count++] = {handler, data};
}

ZEM_API void zemv_errmsg_pop_handler(ERRMSG_HANDLER handler) {
  ZEM_ERRFRAME* frame = current_frame();
  if (!frame) return;
  for (int i = frame->handler_count - 1; i >= 0; --i) {
    if (frame->handlers[i].handler == handler) {
      // Cuts the list at the match, so handlers pushed later go too: from A, B, C, popping B
      // leaves A. Of a handler pushed twice, the newer entry is the one found. Outer frames are
      // not searched.
      frame->handler_count = static_cast<uint16_t>(i);
      return;
    }
  }
  report(kPopMissing);
}

}  // extern "C"
