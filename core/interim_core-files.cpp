// Stand-ins for memory, error reports and the debug trace until they are built: plain malloc, a
// thread's chain of frames whose handlers see each report, and a trace on stderr.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zem/debug.h"
#include "zem/errmsg.h"
#include "zem/mem.h"

namespace {
thread_local ZEM_ERRFRAME* current_frame = nullptr;
thread_local uint32_t last_id = 0;
}  // namespace

// TODO: interim
void* zemv_mem_alloc(int32_t size) {
  return size < 0 ? nullptr : std::malloc(static_cast<size_t>(size ? size : 1));
}
// TODO: interim
void* zemv_mem_zalloc(int32_t size) {
  return size < 0 ? nullptr : std::calloc(1, static_cast<size_t>(size ? size : 1));
}
// TODO: interim
void* zemv_mem_realloc(void* p, int32_t size) {
  if (size < 0) return nullptr;
  if (size == 0) {
    std::free(p);
    return nullptr;
  }
  return std::realloc(p, static_cast<size_t>(size));
}
// TODO: interim
void zemv_mem_free(void* p) { std::free(p); }

// TODO: interim
void zemv_errfrm_init(ZEM_ERRFRAME* frame, intptr_t object, BOOLEAN allowed) {
  std::memset(frame, 0, sizeof *frame);
  frame->previous = current_frame;
  frame->object = object;
  frame->allowed = allowed;
  frame->handlers = frame->inline_handlers;
  current_frame = frame;
}

// TODO: interim
void zemv_errfrm_destroy(ZEM_ERRFRAME* frame) {
  if (current_frame == frame) current_frame = frame->previous;
}

// TODO: interim
void zemv_errmsg_push_handler(ERRMSG_HANDLER handler, intptr_t data) {
  ZEM_ERRFRAME* f = current_frame;
  if (!f || !handler || !f->allowed || f->handler_count >= ERRFRAME_INLINE_HANDLERS) return;
  f->handlers[f->handler_count++] = {handler, data};
}

// TODO: interim
void zemv_errmsg_pop_handler(ERRMSG_HANDLER handler) {
  ZEM_ERRFRAME* f = current_frame;
  if (!f) return;
  for (int i = f->handler_count - 1; i >= 0; --i) {
    if (f->handlers[i].handler == handler) {
      f->handler_count = static_cast<uint16_t>(i);
      return;
    }
  }
}

// TODO: interim
void zemv_errmsg_dispatch_s(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line,
                            const char* extra) {
  last_id = id;
  ZEM_ERRMSG msg;
  std::memset(&msg, 0, sizeof msg);
  msg.self = &msg;
  msg.object = object;
  msg.severity = severity;
  msg.id = id;
  msg.file = unit;
  msg.extra = extra;
  msg.line = static_cast<uint16_t>(line);
  for (ZEM_ERRFRAME* f = current_frame; f; f = f->previous) {
    for (int i = f->handler_count - 1; i >= 0; --i) {
      if (f->handlers[i].handler(&msg, f->handlers[i].data)) return;
    }
  }
}

// TODO: interim
void zemv_errmsg_dispatch(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line) {
  zemv_errmsg_dispatch_s(object, severity, id, unit, line, nullptr);
}

// TODO: interim
uint32_t zemv_errmsg_get_last_msg() { return last_id; }
// TODO: interim
int32_t zemv_errmsg_get_sev_id(ZEM_ERRMSG* msg) { return msg && msg->self == msg ? msg->severity : 3; }
// TODO: interim
uint32_t zemv_errmsg_get_msg_id(ZEM_ERRMSG* msg) { return msg && msg->self == msg ? msg->id : 0; }
// TODO: interim
uint16_t zemv_errmsg_get_code_line(ZEM_ERRMSG* msg) { return msg && msg->self == msg ? msg->line : 0; }
// TODO: interim
const char* zemv_errmsg_get_code_file(ZEM_ERRMSG* msg) { return msg && msg->self == msg ? msg->file : ""; }

// TODO: interim
void zemv_debug_printf(const char* format, va_list args) {
  std::vfprintf(stderr, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized): a known false alarm
  std::fputc('\n', stderr);
}

// TODO: interim
void zemv_debug_printf_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_debug_printf(format, args);
  va_end(args);
}
