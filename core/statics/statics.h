// Statics inside the libraries: the per-thread instances.
#pragma once

#include "zem/static.h"

// The calling thread's own instance of a per-thread static, made (and passed to init) on the thread's
// first request; NULL when none can be made. Takes no lock.
void* static_get_thread_instance(ZEM_STATIC* s);
