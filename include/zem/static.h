/* ZEM statics: state that a unit creates on first use, once for the process or once for each thread.
 *
 * A unit fills in one ZEM_STATIC record at compile time (its functions and its storage) and resolves
 * it when it needs its state. The text-edit library keeps its globals this way. */
#ifndef ZEM_STATIC_H
#define ZEM_STATIC_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* One unit's static. Fill in init, cleanup, create, storage and size; leave the rest zero.
 *
 * Process-wide: the instance is create() when create is given (then nothing else happens), else
 * storage, passed once to init; a cleanup then runs at shut-down, in the order in which the statics
 * were first resolved. Per-thread (storage NULL): each thread gets its own instance, create() or a
 * zero-filled block of size bytes passed to init; cleanup runs when the thread's instances are dropped. */
struct zem_static {
  void* instance;          /* the instance (process-wide) or the table of thread instances; NULL at first */
  struct zem_static* next; /* link in the chain of clean-ups */
  void (*init)(void* instance);
  void (*cleanup)(void* instance);
  void* (*create)(void);
  void* storage;   /* process-wide: the unit's own storage, which becomes the instance */
  int32_t size;    /* per-thread: the size of one thread's instance */
  uintptr_t mutex; /* the static's mutex semaphore, 0 until first locked */
};

/* The instance of a process-wide static, created on the first call (under the static's own mutex, so
 * two threads never create it twice). NULL only when create gives NULL, there is no storage, or s is NULL.
 * The instance belongs to the unit. Any thread. */
ZEM_API void* zemv_static_init(ZEM_STATIC* s);

ZEM_EXTERN_C_END

#endif
