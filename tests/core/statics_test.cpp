// Statics: creation once under their mutex, the clean-up chain, and per-thread instances.
#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "support.h"

namespace zem {
namespace {

using test::in_own_process;
using test::on_new_thread;
using test::wait_until;

// Whether another thread could take the static's mutex at once.
bool mutex_is_free(ZEM_STATIC* s) {
  APIRET got = 99;
  struct Probe {
    HMTX mutex;
    APIRET* got;
  } probe{s->mutex, &got};
  on_new_thread([&] {
    *probe.got = DosRequestMutexSem(probe.mutex, 0);
    if (*probe.got == NO_ERROR) DosReleaseMutexSem(probe.mutex);
  });
  return got == NO_ERROR;
}

int inits = 0;
std::vector<int> cleaned;
int storage_a = 1;
int storage_b = 2;

void count_init(void*) { ++inits; }
void note_cleanup(void* instance) { cleaned.push_back(*static_cast<int*>(instance)); }

TEST(StaticTest, FirstResolveCreatesItsMutexAndLeavesItFree) {
  static int storage = 0;
  static ZEM_STATIC s{nullptr, nullptr, count_init, nullptr, nullptr, &storage, sizeof storage, 0};
  inits = 0;
  EXPECT_EQ(zemv_static_init(&s), &storage);
  ASSERT_NE(s.mutex, 0u);
  EXPECT_TRUE(mutex_is_free(&s));  // made owned, not requested again: the one release frees it
  EXPECT_EQ(zemv_static_init(&s), &storage);
  EXPECT_TRUE(mutex_is_free(&s));
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(static_instance(&s), &storage);
}

TEST(StaticTest, CleanupsRunOnceEachInTheOrderOfFirstResolve) {
  in_own_process([] {
    static ZEM_STATIC a{nullptr, nullptr, nullptr, note_cleanup, nullptr, &storage_a, sizeof(int), 0};
    static ZEM_STATIC b{nullptr, nullptr, nullptr, note_cleanup, nullptr, &storage_b, sizeof(int), 0};
    static int made = 3;
    static ZEM_STATIC created{
        nullptr, nullptr, nullptr, note_cleanup, [] { return static_cast<void*>(&made); }, nullptr, 0, 0};
    EXPECT_EQ(zemv_static_init(&created), &made);
    zemv_static_init(&b);
    zemv_static_init(&a);
    zemv_static_init(&b);
    cleaned.clear();
    static_cleanup_all();
    // b before a, each once; the static with a create function never enters the chain.
    EXPECT_EQ(cleaned, (std::vector<int>{2, 1}));
  });
}

TEST(StaticTest, StaticWithoutStorageJoinsTheChainOnce) {
  in_own_process([] {
    static ZEM_STATIC empty{nullptr, nullptr, count_init, note_cleanup, nullptr, nullptr, 0, 0};
    inits = 0;
    EXPECT_EQ(zemv_static_init(&empty), nullptr);
    EXPECT_EQ(zemv_static_init(&empty), nullptr);
    EXPECT_EQ(inits, 0);
    // Reaching the chain's end proves it has no loop; the clean-ups get what the static holds.
    cleaned.clear();
    void (*record)(void*) = [](void* instance) { cleaned.push_back(instance ? 1 : 0); };
    empty.cleanup = record;
    static_cleanup_all();
    EXPECT_EQ(std::count(cleaned.begin(), cleaned.end(), 0), 1);
  });
}

TEST(StaticThreadTest, ResolvedOnceWhenManyThreadsAskAtOnce) {
  static std::atomic<int> created{0};
  static int storage = 0;
  static ZEM_STATIC s{nullptr, nullptr,  [](void*) { ++created; }, nullptr,
                      nullptr, &storage, sizeof storage,           0};
  std::atomic<bool> go{false};
  std::vector<TID> tids(8);
  struct Arg {
    std::atomic<bool>* go;
    void* got;
  };
  std::vector<Arg> args(8, Arg{&go, nullptr});
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(DosCreateThread(
                  &tids[i],
                  [](void* raw) {
                    auto* a = static_cast<Arg*>(raw);
                    wait_until([&]() -> bool { return *a->go; });
                    a->got = static_instance(&s);
                  },
                  &args[i], 0, 0),
              NO_ERROR);
  }
  go = true;
  for (TID& tid : tids) DosWaitThread(&tid, DCWW_WAIT);
  EXPECT_EQ(created, 1);
  for (const Arg& a : args) EXPECT_EQ(a.got, &storage);
}

struct Counter {
  int value;
};

std::atomic<int> thread_cleanups{0};
ZEM_STATIC per_thread{nullptr,
                      nullptr,
                      [](void* p) { static_cast<Counter*>(p)->value = 7; },
                      [](void*) { ++thread_cleanups; },
                      nullptr,
                      nullptr,
                      sizeof(Counter),
                      0};

TEST(StaticThreadTest, EachThreadGetsItsOwnInstanceAndFortyAtMost) {
  constexpr int kThreads = 40;
  struct Shared {
    std::atomic<int> ready{0};
    std::atomic<bool> drop_first{false};
    std::atomic<bool> first_dropped{false};
    std::atomic<bool> finish{false};
    void* got[kThreads] = {};
    bool again_same[kThreads] = {};
  } shared;
  struct Arg {
    Shared* shared;
    int index;
  };
  std::vector<Arg> args;
  for (int i = 0; i < kThreads; ++i) args.push_back({&shared, i});
  std::vector<TID> tids(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_EQ(DosCreateThread(
                  &tids[i],
                  [](void* raw) {
                    auto* a = static_cast<Arg*>(raw);
                    Shared* s = a->shared;
                    s->got[a->index] = static_get_thread_instance(&per_thread);
                    s->again_same[a->index] = static_get_thread_instance(&per_thread) == s->got[a->index];
                    ++s->ready;
                    if (a->index == 0) {
                      wait_until([&]() -> bool { return s->drop_first; });
                      static_thread_cleanup();
                      s->first_dropped = true;
                    }
                    wait_until([&]() -> bool { return s->finish; });
                    static_thread_cleanup();
                  },
                  &args[i], 0, 0),
              NO_ERROR);
  }
  wait_until([&]() -> bool { return shared.ready >= kThreads; });
  std::set<void*> distinct(std::begin(shared.got), std::end(shared.got));
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads));
  EXPECT_EQ(distinct.count(nullptr), 0u);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_TRUE(shared.again_same[i]);
    EXPECT_EQ(static_cast<Counter*>(shared.got[i])->value, 7);
  }

  void* forty_first = &shared;
  on_new_thread([&] { forty_first = static_get_thread_instance(&per_thread); });
  EXPECT_EQ(forty_first, nullptr);

  const int cleanups_before = thread_cleanups;
  shared.drop_first = true;
  wait_until([&]() -> bool { return shared.first_dropped; });
  EXPECT_EQ(thread_cleanups, cleanups_before + 1);
  void* after_drop = nullptr;
  on_new_thread([&] { after_drop = static_get_thread_instance(&per_thread); });
  EXPECT_NE(after_drop, nullptr);

  shared.finish = true;
  for (TID& tid : tids) DosWaitThread(&tid, DCWW_WAIT);
  // The last instance is gone, and the table with it.
  EXPECT_EQ(per_thread.instance, nullptr);
  void* rebuilt = nullptr;
  on_new_thread([&] {
    rebuilt = static_get_thread_instance(&per_thread);
    EXPECT_NE(per_thread.instance, nullptr);
  });
  EXPECT_NE(rebuilt, nullptr);
  EXPECT_EQ(per_thread.instance, nullptr);
}

TEST(StaticThreadTest, ThreadThatEndsWithoutCleanupDropsItsInstancesAsItEnds) {
  const int cleanups_before = thread_cleanups;
  TID tid = 0;
  ASSERT_EQ(
      DosCreateThread(
          &tid, [](void*) { EXPECT_NE(static_get_thread_instance(&per_thread), nullptr); }, nullptr, 0, 0),
      NO_ERROR);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  // The thread's end is complete once the wait returns.
  EXPECT_EQ(per_thread.instance, nullptr);
  EXPECT_EQ(thread_cleanups, cleanups_before + 1);
}

TEST(StaticThreadTest, CleanupOfAThreadWithoutInstancesChangesNothing) {
  void* mine = nullptr;
  struct Shared {
    std::atomic<bool> have{false};
    std::atomic<bool> done{false};
  } shared;
  TID holder = 0;
  struct Arg {
    Shared* shared;
    void** mine;
  } arg{&shared, &mine};
  ASSERT_EQ(DosCreateThread(
                &holder,
                [](void* raw) {
                  auto* a = static_cast<Arg*>(raw);
                  *a->mine = static_get_thread_instance(&per_thread);
                  a->shared->have = true;
                  wait_until([&]() -> bool { return a->shared->done; });
                  EXPECT_EQ(static_get_thread_instance(&per_thread), *a->mine);
                  static_thread_cleanup();
                },
                &arg, 0, 0),
            NO_ERROR);
  wait_until([&]() -> bool { return shared.have; });
  const int cleanups_before = thread_cleanups;
  on_new_thread([] {});  // holds nothing, drops nothing
  EXPECT_EQ(thread_cleanups, cleanups_before);
  EXPECT_NE(per_thread.instance, nullptr);
  shared.done = true;
  DosWaitThread(&holder, DCWW_WAIT);
  EXPECT_EQ(thread_cleanups, cleanups_before + 1);
}

}  // namespace
}  // namespace zem
