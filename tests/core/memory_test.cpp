// The allocator functions, their one installation, the low-memory hook, and global blocks.
#include <sys/resource.h>

#include <cstddef>
#include <cstring>

#include "core/base/report.h"
#include "core/memory/default_allocator.h"
#include "support.h"
#include "zem/mem.h"
#include "zem/vobj.h"

namespace zem {
namespace {

using test::in_own_process;

// Exercises the replaceable set of allocation functions, the hook called when memory runs short,
// the sized global blocks and the repeating copy. A set goes in once per process, either by an
// explicit call or through the first allocation, so the tests that depend on it or on the hook run
// in a process of their own. The counting functions wrap the C library and add to this counter,
// which the tests in the shared process leave at zero.
int counted = 0;
void* counting_alloc(int32_t size) {
  ++counted;
  return std::malloc(static_cast<size_t>(size));
}
void* counting_zalloc(int32_t size) {
  ++counted;
  return std::calloc(1, static_cast<size_t>(size));
}
// Neither this nor counting_free touches the counter, so it holds allocations made through alloc
// and zalloc alone.
void* counting_realloc(void* p, int32_t size) { return std::realloc(p, static_cast<size_t>(size)); }
void counting_free(void* p) { std::free(p); }

TEST(MemoryTest, ApplicationSetIsInstalledBeforeTheFirstAllocationAndOnlyOnce) {
  in_own_process([] {
    // Null until a set has been installed; asking for it does not install one.
    EXPECT_EQ(zemv_mem_get_functions(), nullptr);
    MEM_FUNCTIONS mine{counting_alloc, counting_free, counting_realloc, counting_zalloc};
    zemv_mem_set_functions(&mine);
    MEM_FUNCTIONS* installed = zemv_mem_get_functions();
    ASSERT_NE(installed, nullptr);
    EXPECT_NE(installed, &mine);  // a copy
    EXPECT_EQ(installed->alloc, counting_alloc);
    zemv_mem_free(zemv_mem_alloc(8));
    zemv_mem_free(zemv_mem_zalloc(8));
    // One from alloc and one from zalloc, so both entries of the installed set are in use.
    EXPECT_EQ(counted, 2);
    MEM_FUNCTIONS defaults{mem_default_alloc, mem_default_free, mem_default_realloc, mem_default_zalloc};
    zemv_mem_set_functions(&defaults);  // too late: nothing changes
    zemv_mem_set_functions(nullptr);
    EXPECT_EQ(zemv_mem_get_functions()->alloc, counting_alloc);
  });
}

TEST(MemoryTest, FirstAllocationInstallsTheDefaultsAndLaterSetsAreIgnoredSilently) {
  in_own_process([] {
    test::RecordingFrame frame;
    errmsg_activate();
    // Even a single byte installs the default set as a side effect.
    zemv_mem_free(zemv_mem_alloc(1));
    ASSERT_NE(zemv_mem_get_functions(), nullptr);
    EXPECT_EQ(zemv_mem_get_functions()->alloc, mem_default_alloc);
    MEM_FUNCTIONS mine{counting_alloc, counting_free, counting_realloc, counting_zalloc};
    zemv_mem_set_functions(&mine);
    MEM_FUNCTIONS incomplete{counting_alloc, counting_free, counting_realloc, nullptr};
    // With nothing installed, this set would be reported for its null entry, as the next test
    // shows. Here a set is already in place, and the call is ignored without a report.
    zemv_mem_set_functions(&incomplete);
    EXPECT_EQ(zemv_mem_get_functions()->alloc, mem_default_alloc);
    EXPECT_TRUE(frame.seen.empty());
  });
}

TEST(MemoryTest, IncompleteSetIsReportedAndInstallsNothing) {
  in_own_process([] {
    test::RecordingFrame frame;
    // Reports sent before activation are raised to fatal, and the severity check below expects an
    // error.
    errmsg_activate();
    MEM_FUNCTIONS incomplete{counting_alloc, counting_free, counting_realloc, nullptr};
    zemv_mem_set_functions(&incomplete);
    ASSERT_EQ(frame.seen.size(), 1u);
    const test::Seen& seen = frame.seen[0];
    EXPECT_EQ(seen.id, kNullObject);
    EXPECT_EQ(seen.severity, SEV_ERROR);
    EXPECT_EQ(seen.unit, "vmem");
    EXPECT_EQ(seen.line, 273);
    EXPECT_EQ(zemv_mem_get_functions(), nullptr);
    // The refused set left the place free, so this allocation installs the defaults.
    zemv_mem_free(zemv_mem_alloc(4));
    EXPECT_EQ(zemv_mem_get_functions()->zalloc, mem_default_zalloc);
    // None of the functions in the refused set was ever called.
    EXPECT_EQ(counted, 0);
  });
}

TEST(MemoryTest, DefaultReallocAllocatesFromNullAndFreesAtZero) {
  char* p = static_cast<char*>(zemv_mem_realloc(nullptr, 4));
  ASSERT_NE(p, nullptr);
  // Four bytes take the terminator along, so the text can still be compared after the block has
  // grown.
  std::memcpy(p, "abc", 4);
  p = static_cast<char*>(zemv_mem_realloc(p, 100000));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "abc");
  // Size zero frees the block, so p must not be used or freed after this.
  EXPECT_EQ(zemv_mem_realloc(p, 0), nullptr);
  unsigned char* z = static_cast<unsigned char*>(zemv_mem_zalloc(64));
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(z[i], 0) << i;
  zemv_mem_free(z);
  zemv_mem_free(nullptr);
  EXPECT_EQ(mem_default_alloc(-1), nullptr);
}

// The sanitizers reserve more address space than the limit below allows, so these tests run without them.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

// The low-memory hook, with a process whose address space is too small for the request until the hook
// frees a reserve.
constexpr size_t kBig = 96u << 20;
void* reserve = nullptr;
int hook_calls = 0;
// The allocator tries again only when the hook returns TRUE. Clearing the pointer makes a further
// call harmless, since freeing null does nothing.
BOOLEAN free_reserve(int32_t) {
  ++hook_calls;
  std::free(reserve);
  reserve = nullptr;
  return TRUE;
}
BOOLEAN refuse(int32_t) {
  ++hook_calls;
  return FALSE;
}

// Limits the address space to what is used now plus a little more than one big block.
void limit_address_space() {
  reserve = std::malloc(kBig);
  ASSERT_NE(reserve, nullptr);
  std::memset(reserve, 1, kBig);
  FILE* status = std::fopen("/proc/self/statm", "r");
  ASSERT_NE(status, nullptr);
  unsigned long pages = 0;
  ASSERT_EQ(std::fscanf(status, "%lu", &pages), 1);
  std::fclose(status);
  // The first number in statm is the size of the process in pages, and it already includes the
  // reserve. With 32 MiB to spare, a request for 96 MiB fails; once the reserve is freed, about
  // 128 MiB are open and it succeeds.
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (32u << 20);
  rlimit r{limit, limit};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &r), 0);
}

TEST(MemoryTest, HookThatFreesMemoryLetsAllocAndReallocSucceedOnTheRetry) {
  in_own_process([] {
    // The hook is set with a null object and travels as an integer, like other attribute values.
    zemk_vobj_set_attr(nullptr, ATTR_MEM_FAIL_HOOK, reinterpret_cast<intptr_t>(free_reserve));
    limit_address_space();
    // The first try fails, the hook frees the reserve and returns TRUE, and the second try finds
    // room.
    void* big = mem_default_alloc(static_cast<int32_t>(kBig));
    EXPECT_NE(big, nullptr);
    EXPECT_EQ(hook_calls, 1);
    // Gives the room back, so that the reserve can be allocated once more for the realloc below.
    std::free(big);

    char* small = static_cast<char*>(mem_default_alloc(16));
    std::memcpy(small, "kept", 5);
    reserve = std::malloc(kBig);  // the room is taken again
    ASSERT_NE(reserve, nullptr);
    char* grown = static_cast<char*>(mem_default_realloc(small, static_cast<int32_t>(kBig)));
    ASSERT_NE(grown, nullptr);
    // The count runs on from the first half: one call for the alloc, one for the realloc.
    EXPECT_EQ(hook_calls, 2);
    EXPECT_STREQ(grown, "kept");
  });
}

TEST(MemoryTest, HookThatRefusesGivesNullWithoutRetrying) {
  in_own_process([] {
    zemk_vobj_set_attr(nullptr, ATTR_MEM_FAIL_HOOK, reinterpret_cast<intptr_t>(refuse));
    limit_address_space();
    EXPECT_EQ(mem_default_alloc(static_cast<int32_t>(kBig)), nullptr);
    // One call and a null result: after FALSE the allocator gives up at once.
    EXPECT_EQ(hook_calls, 1);
    char* small = static_cast<char*>(mem_default_alloc(16));
    ASSERT_NE(small, nullptr);
    std::memcpy(small, "kept", 5);
    EXPECT_EQ(mem_default_realloc(small, static_cast<int32_t>(kBig)), nullptr);
    EXPECT_EQ(hook_calls, 2);
    EXPECT_STREQ(small, "kept");  // the block given is left as it was
  });
}

#endif

TEST(GlobalMemoryTest, BlockKeepsItsSizeAndContentsAndAlignsItsData) {
  // A size of zero still gives a real block, which can be locked and resized like any other.
  ZEM_GMEM empty = zemv_gmem_alloc(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(zemv_gmem_get_size(empty), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(empty) % alignof(std::max_align_t), 0u);
  char* data = static_cast<char*>(zemv_gmem_lock(empty));
  // Locking gives back the handle itself as the data address, which is why the checks below may
  // read through grown directly.
  EXPECT_EQ(data, empty);
  ZEM_GMEM grown = zemv_gmem_realloc(empty, 100);
  ASSERT_NE(grown, nullptr);
  std::memcpy(zemv_gmem_lock(grown), "twelve bytes", 12);
  EXPECT_TRUE(zemv_gmem_unlock(grown));
  grown = zemv_gmem_realloc(grown, 70000);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(zemv_gmem_get_size(grown), 70000);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(std::memcmp(grown, "twelve bytes", 12), 0);
  // The recorded size follows the request exactly when the block shrinks, too.
  grown = zemv_gmem_realloc(grown, 3);
  EXPECT_EQ(zemv_gmem_get_size(grown), 3);
  EXPECT_TRUE(zemv_gmem_free(grown));
  EXPECT_TRUE(zemv_gmem_free(nullptr));
}

TEST(GlobalMemoryTest, SizesThatCannotBeHeldGiveNull) {
  // INT32_MAX - 8 is refused as well, so the largest block is somewhat smaller than the type would
  // allow.
  for (int32_t size : {-1, INT32_MIN, INT32_MAX, INT32_MAX - 8}) {
    EXPECT_EQ(zemv_gmem_alloc(size), nullptr) << size;
  }
  ZEM_GMEM block = zemv_gmem_alloc(8);
  // Seven characters and the terminator fill the block exactly.
  std::memcpy(block, "seven!!", 8);
  // A failed resize does not free the block: the caller still owns it and has to free it at the
  // end.
  EXPECT_EQ(zemv_gmem_realloc(block, -5), nullptr);
  EXPECT_EQ(zemv_gmem_realloc(block, INT32_MAX), nullptr);
  EXPECT_EQ(zemv_gmem_get_size(block), 8);  // left as it was
  EXPECT_STREQ(static_cast<char*>(block), "seven!!");
  zemv_gmem_free(block);
}

TEST(MemoryTest, RepWritesCountCopiesOneAfterTheOther) {
  struct Case {
    int32_t size;
    int32_t count;
    const char* expected;
  };
  // Size 2 and count 3 write "ab" three times, 6 characters, and leave the other four dots. No
  // terminator is written, and a size of zero or a count of zero or less writes nothing.
  for (const Case c : {Case{2, 3, "ababab...."}, Case{1, 4, "aaaa......"}, Case{2, 0, ".........."},
                       Case{2, -1, ".........."}, Case{0, 5, ".........."}, Case{3, 2, "abcabc...."}}) {
    // Filled anew for each row, so dots that remain show where the writing stopped.
    char dest[11] = "..........";
    EXPECT_EQ(zemv_mem_rep(dest, "abc", c.size, c.count), dest);
    EXPECT_STREQ(dest, c.expected) << c.size << " x " << c.count;
  }
}

}  // namespace
}  // namespace zem
