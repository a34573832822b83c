// Error reports inside the library: the thread's error state, the walk over its frames, the handlers
// of the base frame, deferral during repaints and the texts of message ids.
#pragma once

#include <cstdint>

#include "zem/errmsg.h"

namespace zem {

// A deferred message keeps copies of its unit name and extra text: the caller's texts may be gone by
// the time the message is shown.
constexpr int kDeferredExtraLen = 256;
constexpr int kDeferredUnitLen = 64;
constexpr int kMaxDeferred = 3;

struct DeferredMessage {
  ZEM_ERRMSG msg;
  char extra[kDeferredExtraLen];
  char unit[kDeferredUnitLen];
};

// One thread's error state; each thread has its own.
struct ERRMSG_THREAD_STATE {
  ZEM_ERRFRAME* current_frame;
  ZEM_ERRFRAME base_frame;
  DeferredMessage deferred[kMaxDeferred];
  uint32_t last_id;
  int16_t error_count;
  int16_t deferred_count;
  int16_t deferral_budget;
  BOOLEAN active;
};

// The calling thread's error state, made with its base frame on first use; NULL when none can be had.
ERRMSG_THREAD_STATE* errmsg_thread_state();

// Lets the calling thread's reports keep their own severity; until then every report is fatal.
void errmsg_activate();

// Offers msg to the handlers of frame and of the frames outside it; TRUE when one took it.
BOOLEAN errmsg_walk_frames(ZEM_ERRMSG* msg, ZEM_ERRFRAME* frame);

// Fills msg for a report of the calling thread (the severity is 3 before activation) with the API
// names marked on its frames.
void errmsg_build(ZEM_ERRMSG* msg, intptr_t object, int32_t severity, uint32_t id, const char* unit,
                  int32_t line, const char* extra);

// Copies the whole record; the copy's self is the copy.
void errmsg_copy(ZEM_ERRMSG* to, const ZEM_ERRMSG* from);

bool errmsg_is_valid(const ZEM_ERRMSG* msg);

// An extra text at an address of 255 or less counts as none.
bool errmsg_has_extra(const char* extra);

// The handlers of every base frame: the application's hook, the box, and the last resort.
BOOLEAN errmsg_app_handler(ZEM_ERRMSG* msg, intptr_t data);
BOOLEAN errmsg_default_handler(ZEM_ERRMSG* msg, intptr_t data);
BOOLEAN errmsg_last_chance_handler(ZEM_ERRMSG* msg, intptr_t data);

// Queues a copy of msg; FALSE when three wait or the budget is spent.
BOOLEAN errmsg_defer(ERRMSG_THREAD_STATE* state, const ZEM_ERRMSG* msg);

// Moves the oldest deferred message into out (which holds its texts); FALSE when none waits.
BOOLEAN errmsg_take_deferred(ERRMSG_THREAD_STATE* state, DeferredMessage* out);

// Shows the calling thread's deferred messages, oldest first. Called before every event that is not a
// repaint.
void errmsg_flush_deferred();

// Writes the text of id (from the message text file, the built-in table, or a generated form) into out,
// at most len - 1 characters and a NUL; gives out.
char* errmsg_lookup_text(uint32_t id, char* out, int32_t len);

// The text that the message text file gives id; FALSE (out empty) when it gives none.
BOOLEAN errcodes_file_lookup(uint32_t id, char* out, int32_t len);

// The message text file's name, relative to the start-up directory (or a full path). NULL restores
// "ERRCODES.TXT"; a new name closes the open file and forgets the cached texts.
void errcodes_set_file_name(const char* name);
const char* errcodes_get_file_name();

}  // namespace zem
