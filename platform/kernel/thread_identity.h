// The kernel's view of the calling thread, for the services that track owners.
#pragma once

#include "pm/base.h"

namespace pm::kernel {

// The calling thread's id: 1 for the first thread of the process, else a small number given on the
// thread's first call and kept until it ends.
TID current_thread_id();

// The process's id, without a call into the system after the first (a fork asks again).
PID current_process_id();

}  // namespace pm::kernel
