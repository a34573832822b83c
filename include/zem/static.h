/* ZEM statics: state that a unit creates on first use, once for the process or once for each thread. */
#ifndef ZEM_STATIC_H
#define ZEM_STATIC_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* The record of one static, filled in statically by the unit that owns it. */
struct zem_static {
  /* Process-wide: the instance, NULL until created. Per-thread: the static's table of thread
   * instances, NULL until a thread first asks. */
  void* instance;
  /* Link in the process-wide clean-up chain. */
  struct zem_static* next;
  /* Called once with a new instance; may be NULL. */
  void (*init)(void* instance);
  /* Process-wide: run at shut-down. Per-thread: run for a thread's instance when it is dropped. */
  void (*cleanup)(void* instance);
  /* When given, its result is the instance and init is not called. */
  void* (*create)(void);
  /* Process-wide: the unit's own storage, which becomes the instance. */
  void* storage;
  /* Per-thread: the size of one thread's instance. */
  int32_t size;
  /* The static's mutex (a platform mutex handle), 0 until first locked. */
  uintptr_t mutex;
};

/* The instance of a process-wide static, created on first use under the static's mutex. Any thread. */
ZEM_API void* zemv_static_init(ZEM_STATIC* s);

ZEM_EXTERN_C_END

#endif
