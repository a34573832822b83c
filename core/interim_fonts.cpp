// Stand-ins for the core services that the fonts call, until their own code arrives: memory over the C
// heap, error frames and a dispatch that offers each report to the handlers of the thread's frames,
// statics over recursive mutexes, string comparison, the debug trace and the font resources.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/statics/statics.h"
#include "graphics/fonts/outside_calls.h"
#include "zem/errmsg.h"
#include "zem/mem.h"

extern "C" {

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

}  // extern "C"

namespace {

thread_local ZEM_ERRFRAME* current_frame = nullptr;  // TODO: interim
thread_local uint32_t last_id = 0;                   // TODO: interim

bool valid(ZEM_ERRMSG* msg) { return msg && msg->self == msg; }

}  // namespace

extern "C" {

// TODO: interim
void zemv_errfrm_init(ZEM_ERRFRAME* frame, intptr_t object, BOOLEAN allowed) {
  std::memset(frame, 0, sizeof *frame);
  frame->previous = current_frame;
  frame->object = object;
  frame->handlers = frame->inline_handlers;
  frame->allowed = allowed;
  current_frame = frame;
}

// TODO: interim
void zemv_errfrm_destroy(ZEM_ERRFRAME* frame) {
  if (current_frame == frame) current_frame = frame->previous;
}

// TODO: interim
void zemv_errmsg_push_handler(ERRMSG_HANDLER handler, intptr_t data) {
  ZEM_ERRFRAME* f = current_frame;
  if (!handler || !f || !f->allowed || f->handler_count >= ERRFRAME_INLINE_HANDLERS) return;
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
  ZEM_ERRMSG msg{};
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
  std::fprintf(stderr, "report %d 0x%X %s %d\n", severity, id, unit ? unit : "", line);
}

// TODO: interim
void zemv_errmsg_dispatch(intptr_t object, int32_t severity, uint32_t id, const char* unit, int32_t line) {
  zemv_errmsg_dispatch_s(object, severity, id, unit, line, nullptr);
}

// TODO: interim
uint32_t zemv_errmsg_get_last_msg(void) { return last_id; }

// TODO: interim
int32_t zemv_errmsg_get_sev_id(ZEM_ERRMSG* msg) { return valid(msg) ? msg->severity : 3; }

// TODO: interim
intptr_t zemv_errmsg_get_req_object(ZEM_ERRMSG* msg) { return valid(msg) ? msg->object : 0; }

// TODO: interim
uint32_t zemv_errmsg_get_msg_id(ZEM_ERRMSG* msg) { return valid(msg) ? msg->id : 0; }

// TODO: interim
uint16_t zemv_errmsg_get_code_line(ZEM_ERRMSG* msg) { return valid(msg) ? msg->line : 0; }

// TODO: interim
const char* zemv_errmsg_get_code_file(ZEM_ERRMSG* msg) { return valid(msg) && msg->file ? msg->file : ""; }

// TODO: interim
int32_t zemv_str_compare_ignoring_case(const char* a, const char* b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (;; ++a, ++b) {
    const signed char x = static_cast<signed char>(upper(*a));
    const signed char y = static_cast<signed char>(upper(*b));
    if (x != y || x == 0) return x - y;
  }
}

// TODO: interim: the trace writes nothing.
void zemv_debug_printf_va(const char*, ...) {}

// TODO: interim
void* zemv_static_init(ZEM_STATIC* s) {
  zem::static_lock(s);
  void* instance = std::atomic_ref<void*>(s->instance).load(std::memory_order_acquire);
  if (!instance) {
    if (s->create) {
      instance = s->create();
    } else {
      instance = s->storage;
      if (s->init && instance) s->init(instance);
    }
    std::atomic_ref<void*>(s->instance).store(instance, std::memory_order_release);
  }
  zem::static_unlock(s);
  return instance;
}

}  // extern "C"

// TODO: interim: no resource file, so no font resources.
ZEM_FONT** res_get_font_list() { return nullptr; }

namespace zem {

namespace {
std::mutex creation;  // TODO: interim

std::recursive_mutex* mutex_of(ZEM_STATIC* s) {
  std::atomic_ref<uintptr_t> handle(s->mutex);
  if (uintptr_t m = handle.load(std::memory_order_acquire)) return reinterpret_cast<std::recursive_mutex*>(m);
  const std::lock_guard<std::mutex> guard(creation);
  if (!handle.load(std::memory_order_acquire)) {
    handle.store(reinterpret_cast<uintptr_t>(new std::recursive_mutex), std::memory_order_release);
  }
  return reinterpret_cast<std::recursive_mutex*>(handle.load(std::memory_order_acquire));
}
}  // namespace

// TODO: interim
void static_lock(ZEM_STATIC* s) { mutex_of(s)->lock(); }

// TODO: interim
void static_unlock(ZEM_STATIC* s) {
  if (uintptr_t m = std::atomic_ref<uintptr_t>(s->mutex).load(std::memory_order_acquire)) {
    reinterpret_cast<std::recursive_mutex*>(m)->unlock();
  }
}

}  // namespace zem
