// The kernel's critical section, mutex semaphores and threads, used from real threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "pm/sync.h"

namespace {

// Runs the kernel's thread, critical section and mutex calls on real threads and checks their
// return codes. A thread body gets one raw pointer to state that the test set up and writes its
// results through it; the test reads them once DosWaitThread has returned or an atomic reports
// them. That state has to outlive the thread, so the tests wait for their threads before they
// return. my_tid asks for the calling thread's own information block, so its answer depends on the
// thread that runs it.
TID my_tid() {
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, nullptr);
  return tib->tid;
}

// Runs function(argument) on a kernel thread and waits for its end.
void run_and_wait(PFNTHREAD function, void* argument, ULONG stack = 0) {
  TID tid = 0;
  // A failed ASSERT leaves this helper only; the test that called it carries on.
  ASSERT_EQ(DosCreateThread(&tid, function, argument, 0, stack), NO_ERROR);
  ASSERT_NE(tid, 0u);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(KernelThreadTest, FirstThreadIsOneAndOthersGetDistinctLiveIds) {
  EXPECT_EQ(my_tid(), 1u);  // the test program's main thread
  struct Shared {
    std::atomic<int> started{0};
    std::atomic<bool> go{false};
    // Plain elements are enough: a thread writes its own slot and then increments the atomic
    // started, which publishes the write to the main thread.
    TID seen[8];
  } shared;
  std::vector<TID> tids(8);
  for (int i = 0; i < 8; ++i) {
    struct Arg {
      Shared* shared;
      int index;
    };
    // On the heap, because the loop may move on before the thread reads it; the thread deletes it.
    auto* arg = new Arg{&shared, i};
    ASSERT_EQ(DosCreateThread(
                  &tids[i],
                  [](void* raw) {
                    auto* a = static_cast<Arg*>(raw);
                    a->shared->seen[a->index] = my_tid();
                    ++a->shared->started;
                    // Spinning keeps the thread alive, so no id can be given out again while the
                    // ids are compared.
                    while (!a->shared->go) {
                    }
                    delete a;
                  },
                  arg, 0, 0x8000),
              NO_ERROR);
  }
  while (shared.started < 8) {
  }
  // All eight are alive at once: their ids are those that creation gave, distinct, never 0 or 1.
  std::set<TID> distinct(tids.begin(), tids.end());
  EXPECT_EQ(distinct.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(shared.seen[i], tids[i]);
    EXPECT_GT(tids[i], 1u);
    EXPECT_LT(tids[i], 0x10000u);
  }
  shared.go = true;
  for (TID& tid : tids) EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(KernelThreadTest, StackIsAtLeastOneMebibyteAndAtLeastTheRequest) {
  struct Case {
    ULONG asked;
    ULONG at_least;
  };
  // 0x8000 (32 KiB) and 0 lie below the minimum and are raised to it; 4 MiB lies above it and must
  // be honoured.
  for (const Case c :
       {Case{0x8000, PM_MIN_STACK_SIZE}, Case{0, PM_MIN_STACK_SIZE}, Case{4u << 20, 4u << 20}}) {
    ULONG seen = 0;
    run_and_wait(
        [](void* out) {
          TIB* tib = nullptr;
          DosGetInfoBlocks(&tib, nullptr);
          // Touch most of the stack: a thread given the small size asked for would overflow.
          volatile char big[700 * 1024];
          // Writing both ends through volatile keeps the array real: 716,800 bytes, over twenty
          // times 0x8000.
          big[0] = 1;
          big[sizeof big - 1] = 1;
          *static_cast<ULONG*>(out) = tib->stack_size;
        },
        &seen, c.asked);
    EXPECT_GE(seen, c.at_least) << c.asked;
  }
}

TEST(KernelThreadTest, ExitThreadEndsOnlyTheThread) {
  std::atomic<int> reached{0};
  run_and_wait(
      [](void* raw) {
        auto* r = static_cast<std::atomic<int>*>(raw);
        *r = 1;
        DosExit(EXIT_THREAD, 0);
        *r = 2;  // never runs
      },
      &reached);
  // Getting here also shows that the process survived and that the wait ended for a thread whose
  // function never returned.
  EXPECT_EQ(reached, 1);
}

TEST(KernelThreadTest, WaitRefusesItselfAndZero) {
  // A thread that waited for itself would block for ever, so the call has to refuse despite
  // DCWW_WAIT.
  TID self = my_tid();
  TID none = 0;
  EXPECT_EQ(DosWaitThread(&self, DCWW_WAIT), (APIRET)ERROR_INVALID_THREADID);
  EXPECT_EQ(DosWaitThread(&none, DCWW_WAIT), (APIRET)ERROR_INVALID_THREADID);
  EXPECT_EQ(DosCreateThread(nullptr, nullptr, nullptr, 0, 0), (APIRET)ERROR_INVALID_PARAMETER);
}

TEST(KernelThreadTest, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  struct Shared {
    std::atomic<bool> entered{false};
    std::atomic<bool> exit_refused{false};
  } shared;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(
                &tid,
                [](void* raw) {
                  auto* s = static_cast<Shared*>(raw);
                  // Also tells the main thread that this one is running and about to try to enter.
                  s->exit_refused = DosExitCritSec() == ERROR_NOT_LOCKED;  // it does not hold it
                  DosEnterCritSec();
                  s->entered = true;
                  DosExitCritSec();
                },
                &shared, 0, 0),
            NO_ERROR);
  // The other thread still runs, but cannot enter while this one holds the section twice over.
  while (!shared.exit_refused) {
  }
  DosExitCritSec();
  // One of two entries is given back, so this thread still holds the section and the check cannot
  // race.
  EXPECT_FALSE(shared.entered);
  DosExitCritSec();
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_TRUE(shared.entered);
  EXPECT_EQ(DosExitCritSec(), (APIRET)ERROR_NOT_LOCKED);
}

// The test fills mutex and timeout; probe_mutex fills request and release, to be read after the
// thread has ended.
struct MutexProbe {
  HMTX mutex;
  ULONG timeout;
  APIRET request;
  APIRET release;
};

// Releases even when the request failed: a thread that timed out must then see ERROR_NOT_OWNER,
// and one that got the mutex leaves it free.
void probe_mutex(void* raw) {
  auto* p = static_cast<MutexProbe*>(raw);
  p->request = DosRequestMutexSem(p->mutex, p->timeout);
  p->release = DosReleaseMutexSem(p->mutex);
}

TEST(KernelThreadTest, MutexIsRecursiveForItsOwnerAndTimesOutForOthers) {
  HMTX mutex = 0;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, 0, TRUE), NO_ERROR);  // owned once
  ASSERT_EQ(DosRequestMutexSem(mutex, 0), NO_ERROR);                 // twice

  MutexProbe other{mutex, 50, 0, 0};
  run_and_wait(probe_mutex, &other);
  EXPECT_EQ(other.request, (APIRET)ERROR_TIMEOUT);
  EXPECT_EQ(other.release, (APIRET)ERROR_NOT_OWNER);

  EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  // The owner's count went from two to one, so others must still time out; the next release brings
  // it to zero.
  run_and_wait(probe_mutex, &other);  // still owned once
  EXPECT_EQ(other.request, (APIRET)ERROR_TIMEOUT);

  EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(mutex), (APIRET)ERROR_NOT_OWNER);
  run_and_wait(probe_mutex, &other);
  EXPECT_EQ(other.request, NO_ERROR);
  EXPECT_EQ(other.release, NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
}

TEST(KernelThreadTest, WaitingRequestGetsTheMutexWhenTheOwnerReleasesIt) {
  HMTX mutex = 0;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, 0, TRUE), NO_ERROR);
  // 99 marks a result not yet written, so the check below can tell that the request has not
  // returned.
  MutexProbe other{mutex, SEM_INDEFINITE_WAIT, 99, 99};
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, probe_mutex, &other, 0, 0), NO_ERROR);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the other thread wait
  EXPECT_EQ(DosCloseMutexSem(mutex), (APIRET)ERROR_SEM_BUSY);  // owned and awaited
  EXPECT_EQ(other.request, 99u);
  EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(other.request, NO_ERROR);
  EXPECT_EQ(other.release, NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
}

TEST(KernelSemaphoreTest, ClosedAndForeignHandlesFailCleanly) {
  HMTX first = 0;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &first, 0, FALSE), NO_ERROR);
  ASSERT_EQ(DosCloseMutexSem(first), NO_ERROR);
  HMTX second = 0;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &second, 0, FALSE), NO_ERROR);  // may reuse the slot
  // Even if second reuses the slot of first, the old handle must not reach it, so a handle has to
  // differ between uses of a slot.
  for (HMTX stale : {first, HMTX{0}, HMTX{12345}}) {
    EXPECT_EQ(DosRequestMutexSem(stale, 0), (APIRET)ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosReleaseMutexSem(stale), (APIRET)ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseMutexSem(stale), (APIRET)ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(DosRequestMutexSem(second, 0), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(second), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(second), NO_ERROR);
}

TEST(KernelSemaphoreTest, NamesAreUniqueWhileTheirMutexIsOpen) {
  HMTX a = 0, b = 0;
  ASSERT_EQ(DosCreateMutexSem("\\SEM32\\TEST", &a, 0, FALSE), NO_ERROR);
  EXPECT_EQ(DosCreateMutexSem("\\SEM32\\TEST", &b, 0, FALSE), (APIRET)ERROR_DUPLICATE_NAME);
  // A refused creation leaves the caller's handle as it was.
  EXPECT_EQ(b, 0u);
  ASSERT_EQ(DosCloseMutexSem(a), NO_ERROR);
  ASSERT_EQ(DosCreateMutexSem("\\SEM32\\TEST", &b, 0, FALSE), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(b), NO_ERROR);
}

}  // namespace
