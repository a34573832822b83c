// Stand-ins for services that are being written elsewhere, so that the image code and its tests link
// meanwhile. Each does the least that lets the tests run truthfully.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/statics/statics.h"
#include "zem/debug.h"
#include "zem/errmsg.h"
#include "zem/mem.h"
#include "zem/vobj.h"

// The last report of the calling thread, as the dispatch saw it.
struct InterimReport {
  int32_t severity;
  uint32_t id;
  const char* unit;
  int32_t line;
};
InterimReport interim_images_last_report();

namespace {

thread_local ZEM_ERRFRAME* current_frame = nullptr;
thread_local InterimReport last_report{};

// One thread's instances of the per-thread statics; dropped (with their clean-ups) when the thread ends.
struct ThreadInstances {
  static constexpr int kMax = 16;
  ZEM_STATIC* owner[kMax] = {};
  void* instance[kMax] = {};
  int count = 0;
  ~ThreadInstances() {
    for (int i = count - 1; i >= 0; --i) {
      if (owner[i]->cleanup && instance[i]) owner[i]->cleanup(instance[i]);
      std::free(instance[i]);
    }
  }
};
thread_local ThreadInstances thread_instances;

}  // namespace

// TODO: interim
InterimReport interim_images_last_report() { return last_report; }

// TODO: interim
void* zemv_mem_alloc(int32_t size) { return size < 0 ? nullptr : std::malloc(size ? size : 1); }
// TODO: interim
void* zemv_mem_zalloc(int32_t size) { return size < 0 ? nullptr : std::calloc(1, size ? size : 1); }
// TODO: interim
void* zemv_mem_realloc(void* p, int32_t size) {
  if (size == 0) {
    std::free(p);
    return nullptr;
  }
  return size < 0 ? nullptr : std::realloc(p, size);
}
// TODO: interim
void zemv_mem_free(void* p) { std::free(p); }

// TODO: interim
void zemv_errfrm_init(ZEM_ERRFRAME* frame, intptr_t object, BOOLEAN allowed) {
  std::memset(frame, 0, sizeof *frame);
  frame->object = object;
  frame->allowed = allowed;
  frame->handlers = frame->inline_handlers;
  frame->previous = current_frame;
  current_frame = frame;
}

// TODO: interim
void zemv_errfrm_destroy(ZEM_ERRFRAME* frame) {
  if (current_frame == frame) current_frame = frame->previous;
}

// TODO: interim
void zemv_errmsg_push_handler(ERRMSG_HANDLER handler, intptr_t data) {
  ZEM_ERRFRAME* frame = current_frame;
  if (!handler || !frame || !frame->allowed || frame->handler_count >= ERRFRAME_INLINE_HANDLERS) return;
  frame->inline_handlers[frame->handler_count++] = {handler, data};
}

// TODO: interim
void zemv_errmsg_pop_handler(ERRMSG_HANDLER handler) {
  ZEM_ERRFRAME* frame = current_frame;
  if (!frame) return;
  for (int i = frame->handler_count - 1; i >= 0; --i) {
    if (frame->inline_handlers[i].handler == handler) {
      frame->handler_count = static_cast<uint16_t>(i);
      return;
    }
  }
}

// TODO: interim
void zemv_errmsg_dispatch_s(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line,
                            const char* extra) {
  last_report = {severity, id, unit, line};
  ZEM_ERRMSG msg{};
  msg.self = &msg;
  msg.object = object;
  msg.severity = severity;
  msg.id = id;
  msg.file = unit;
  msg.extra = extra;
  msg.line = static_cast<uint16_t>(line);
  for (ZEM_ERRFRAME* frame = current_frame; frame; frame = frame->previous) {
    for (int i = frame->handler_count - 1; i >= 0; --i) {
      if (frame->inline_handlers[i].handler(&msg, frame->inline_handlers[i].data)) return;
    }
  }
  std::fprintf(stderr, "zem: unhandled report %d 0x%X (%s, %d)\n", severity, id, unit ? unit : "", line);
}

// TODO: interim
void zemv_errmsg_dispatch(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line) {
  zemv_errmsg_dispatch_s(object, severity, id, unit, line, nullptr);
}

// TODO: interim
void* zemv_static_init(ZEM_STATIC* s) {
  if (!s->instance) {
    if (s->create) {
      s->instance = s->create();
    } else {
      s->instance = s->storage;
      if (s->init && s->storage) s->init(s->storage);
    }
  }
  return s->instance;
}

// TODO: interim
void* static_get_thread_instance(ZEM_STATIC* s) {
  ThreadInstances& mine = thread_instances;
  for (int i = 0; i < mine.count; ++i) {
    if (mine.owner[i] == s) return mine.instance[i];
  }
  if (mine.count == ThreadInstances::kMax) return nullptr;
  void* instance = std::malloc(static_cast<size_t>(s->size));
  mine.owner[mine.count] = s;
  mine.instance[mine.count] = instance;
  ++mine.count;
  if (instance && s->init) s->init(instance);
  return instance;
}

// TODO: interim
void zemv_debug_printf(const char*, va_list) {}

// TODO: interim
void zemv_debug_printf_va(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zemv_debug_printf(format, args);
  va_end(args);
}

// TODO: interim: the memory display shows more than 256 colours.
intptr_t zemk_vobj_get_attr(WINDOW, int32_t id) { return id == ATTR_COLOR_CLASS ? 5 : 0; }
