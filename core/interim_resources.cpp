// Stand-ins for memory, error reports, statics and streams until their own code arrives.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "zem/errmsg.h"
#include "zem/iostr.h"
#include "zem/mem.h"
#include "zem/static.h"

namespace {

thread_local ZEM_ERRFRAME* t_frame = nullptr;  // TODO: interim
thread_local uint32_t t_last_id = 0;           // TODO: interim
std::recursive_mutex g_static_mutex;           // TODO: interim

}  // namespace

// TODO: interim
void* zemv_mem_alloc(int32_t size) { return size < 0 ? nullptr : std::malloc(size ? size : 1); }
// TODO: interim
void* zemv_mem_zalloc(int32_t size) { return size < 0 ? nullptr : std::calloc(1, size ? size : 1); }
// TODO: interim
void* zemv_mem_realloc(void* p, int32_t size) {
  if (size <= 0) {
    std::free(p);
    return nullptr;
  }
  return std::realloc(p, size);
}
// TODO: interim
void zemv_mem_free(void* p) { std::free(p); }

// TODO: interim
void zemv_errfrm_init(ZEM_ERRFRAME* frame, intptr_t object, BOOLEAN allowed) {
  std::memset(frame, 0, sizeof *frame);
  frame->previous = t_frame;
  frame->object = object;
  frame->allowed = allowed;
  frame->handlers = frame->inline_handlers;
  t_frame = frame;
}

// TODO: interim
void zemv_errfrm_destroy(ZEM_ERRFRAME* frame) {
  if (t_frame == frame) t_frame = frame->previous;
}

// TODO: interim
void zemv_errmsg_push_handler(ERRMSG_HANDLER handler, intptr_t data) {
  if (!handler || !t_frame || !t_frame->allowed || t_frame->handler_count >= ERRFRAME_INLINE_HANDLERS) return;
  t_frame->handlers[t_frame->handler_count++] = {handler, data};
}

// TODO: interim
void zemv_errmsg_pop_handler(ERRMSG_HANDLER handler) {
  if (!t_frame) return;
  for (uint16_t i = t_frame->handler_count; i > 0; --i) {
    if (t_frame->handlers[i - 1].handler == handler) {
      t_frame->handler_count = static_cast<uint16_t>(i - 1);
      return;
    }
  }
}

// TODO: interim
void zemv_errmsg_dispatch_s(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line,
                            const char* extra) {
  t_last_id = id;
  ZEM_ERRMSG msg{};
  msg.self = &msg;
  msg.object = object;
  msg.severity = severity;
  msg.id = id;
  msg.file = unit;
  msg.extra = extra;
  msg.line = static_cast<uint16_t>(line);
  for (ZEM_ERRFRAME* frame = t_frame; frame; frame = frame->previous) {
    for (uint16_t i = frame->handler_count; i > 0; --i) {
      const ZEM_ERRHANDLER_ENTRY& entry = frame->handlers[i - 1];
      if (entry.handler(&msg, entry.data)) return;
    }
  }
}

// TODO: interim
void zemv_errmsg_dispatch(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line) {
  zemv_errmsg_dispatch_s(object, severity, id, unit, line, nullptr);
}

// TODO: interim
uint32_t zemv_errmsg_get_last_msg(void) { return t_last_id; }

// TODO: interim
void* zemv_static_init(ZEM_STATIC* s) {
  const std::lock_guard lock(g_static_mutex);
  if (!s->instance) {
    s->instance = s->storage;
    if (s->init && s->storage) s->init(s->storage);
  }
  return s->instance;
}

// TODO: interim
struct zem_iostr {
  void* context;
  int16_t (*read)(ZEM_IOSTR* s, uint16_t n, uint8_t* buf);
  int32_t (*size)(ZEM_IOSTR* s);
};

// TODO: interim
ZEM_IOSTR* zemv_iostr_create_read(void* ctx, int16_t (*read)(ZEM_IOSTR* s, uint16_t n, uint8_t* buf),
                                  int32_t (*size)(ZEM_IOSTR* s)) {
  auto* s = static_cast<ZEM_IOSTR*>(zemv_mem_zalloc(sizeof(ZEM_IOSTR)));
  if (s) *s = {ctx, read, size};
  return s;
}

// TODO: interim
void* zemv_iostr_get_context(ZEM_IOSTR* s) { return s->context; }

// TODO: interim
void zemv_iostr_destroy(ZEM_IOSTR* s) { zemv_mem_free(s); }
