// Thread identity, and starting, waiting for and ending threads.
//
// Ids are the kernel's own small numbers. The first thread of the process is 1. Every other thread gets
// the next free id on its first call into the kernel (or at its start, for the threads that the kernel
// starts); ids count upward and wrap, skipping those that are still alive, so that an id that a thread
// left behind is taken again as late as possible.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

#include "pm/sync.h"
#include "thread_identity.h"

namespace pm::kernel {
namespace {

constexpr TID kFirstThread = 1;
constexpr TID kLastId = 0xFFFF;
constexpr size_t kTlsRoom = size_t{512} * 1024;

// The ids of the live threads other than the first.
class IdRegistry {
 public:
  // A free id, now live; 0 when every id is taken.
  TID take() {
    std::lock_guard lock(mutex_);
    for (TID tried = 0; tried < kLastId; ++tried) {
      next_ = next_ >= kLastId ? kFirstThread + 1 : next_ + 1;
      if (live_.insert(next_).second) return next_;
    }
    return 0;
  }

  void give_back(TID id) {
    {
      std::lock_guard lock(mutex_);
      live_.erase(id);
    }
    ended_.notify_all();
  }

  void wait_until_ended(TID id) {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return live_.count(id) == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::set<TID> live_;
  TID next_ = kFirstThread;
};

IdRegistry& registry() {
  static IdRegistry* const instance = new IdRegistry;  // outlives every thread, never destroyed
  return *instance;
}

bool is_first_thread() { return syscall(SYS_gettid) == getpid(); }

// The calling thread's information block; its id goes back to the registry when the thread ends.
struct ThreadBlock {
  TIB tib{};
  ~ThreadBlock() {
    if (tib.tid > kFirstThread) registry().give_back(tib.tid);
  }
};

thread_local ThreadBlock this_thread;

TIB& thread_block() {
  if (this_thread.tib.tid == 0) this_thread.tib.tid = is_first_thread() ? kFirstThread : registry().take();
  return this_thread.tib;
}

struct Start {
  PFNTHREAD function;
  void* argument;
  TID tid;
  ULONG stack_size;
};

void* run_thread(void* raw) {
  Start start = *static_cast<Start*>(raw);
  delete static_cast<Start*>(raw);
  this_thread.tib.tid = start.tid;
  this_thread.tib.stack_size = start.stack_size;
  // The function is the caller's; DosExit(EXIT_THREAD) inside it unwinds through here.
  start.function(start.argument);
  return nullptr;
}

ULONG stack_size_for(ULONG asked) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t size = asked < PM_MIN_STACK_SIZE ? PM_MIN_STACK_SIZE : asked;
  size = (size + page - 1) / page * page;
  return static_cast<ULONG>(size);
}

}  // namespace

// The id once known, in a plain thread-local that needs no call to reach: every lock asks for it.
static thread_local TID t_known_id __attribute__((tls_model("initial-exec"))) = 0;

TID current_thread_id() {
  if (t_known_id == 0) t_known_id = thread_block().tid;
  return t_known_id;
}

PID current_process_id() {
  static std::atomic<PID> known{0};
  static const bool forgotten_on_fork = pthread_atfork(nullptr, nullptr, [] { known = 0; }) == 0;
  PID pid = known.load(std::memory_order_relaxed);
  if (pid == 0 || !forgotten_on_fork) {
    pid = static_cast<PID>(getpid());
    known.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

}  // namespace pm::kernel

using namespace pm::kernel;

extern "C" {

PM_API APIRET DosGetInfoBlocks(TIB** thread, PIB** process) {
  static PIB pib{static_cast<PID>(getpid())};
  if (thread) *thread = &thread_block();
  if (process) *process = &pib;
  return NO_ERROR;
}

PM_API APIRET DosCreateThread(TID* tid, PFNTHREAD function, void* argument, ULONG flags, ULONG stack_size) {
  if (!function || flags != 0) return ERROR_INVALID_PARAMETER;
  current_thread_id();  // the creator has its id before its child
  const TID id = registry().take();
  if (id == 0) return ERROR_MAX_THRDS_REACHED;
  Start* start = new (std::nothrow) Start{function, argument, id, stack_size_for(stack_size)};
  if (!start) {
    registry().give_back(id);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // The thread's static TLS is carved out of the same allocation, so the room above it is added.
  pthread_attr_setstacksize(&attributes, start->stack_size + kTlsRoom);
  pthread_t thread;
  const int failed = pthread_create(&thread, &attributes, run_thread, start);
  pthread_attr_destroy(&attributes);
  if (failed) {
    delete start;
    registry().give_back(id);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  if (tid) *tid = id;
  return NO_ERROR;
}

PM_API APIRET DosWaitThread(TID* tid, ULONG option) {
  if (!tid || option != DCWW_WAIT || *tid == 0 || *tid == current_thread_id()) return ERROR_INVALID_THREADID;
  if (*tid == 1) return ERROR_INVALID_THREADID;  // the first thread ends with the process
  registry().wait_until_ended(*tid);
  return NO_ERROR;
}

PM_API void DosExit(ULONG action, ULONG result) {
  if (action == EXIT_THREAD && current_thread_id() != 1) pthread_exit(nullptr);
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(result));
}

}  // extern "C"
