/* ZEM statics: records of state that a unit creates on first use, one for the process.
 *
 * A unit fills its record in statically (its functions and storage); the first zemv_static_init makes
 * it usable. */
#ifndef ZEM_STATIC_H
#define ZEM_STATIC_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

struct zem_static {
  void* instance;               /* NULL until created */
  ZEM_STATIC* next;             /* link of the clean-up chain */
  void (*init)(void* instance); /* called once with the new instance, or NULL */
  void (*cleanup)(void* instance);
  void* (*create)(void); /* when given, its result is the instance */
  void* storage;         /* the unit's storage, which becomes the instance */
  int32_t size;
  uintptr_t mutex; /* 0 until the first lock creates it */
};

/* The instance of a process-wide static, created on first use: storage, after init has run on it once.
 * Any thread; creation is serialised by the static's own lock. */
ZEM_API void* zemv_static_init(ZEM_STATIC* s);

ZEM_EXTERN_C_END

#endif
