// Shared memory blocks: holds, names and the region that a query reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "pm/shmem.h"

namespace {

// Exercises allocating, giving, getting, naming, querying and freeing shared blocks from one
// process, which gives blocks to its own process id and so plays both giver and receiver. A
// successful allocation, gift or get adds a hold and DosFreeMem takes one away; the block and its
// name last until no hold is left. The tests balance frees against holds, then query, get or free
// once more to see the refusal. kFlags makes a block giveable but not gettable, so the test that
// gets one adds OBJ_GETTABLE.
constexpr ULONG kFlags = OBJ_GIVEABLE | PAG_COMMIT | PAG_READ | PAG_WRITE;

TEST(SharedMemoryTest, BlockIsZeroFilledAndQueriedToTheEndOfItsPages) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 11, kFlags), NO_ERROR);
  const char zeros[PM_PAGE_SIZE] = {};
  // A whole page is compared though 11 bytes were asked for, so the rest of the page must be
  // readable and zero as well.
  EXPECT_EQ(std::memcmp(block, zeros, sizeof zeros), 0);
  ULONG size = 0, flags = 0;
  ASSERT_EQ(DosQueryMem(block, &size, &flags), NO_ERROR);
  EXPECT_EQ(size, PM_PAGE_SIZE);  // the region, not the 11 bytes asked for
  EXPECT_EQ(flags, kFlags | PAG_SHARED);
  ASSERT_EQ(DosQueryMem(static_cast<char*>(block) + 100, &size, &flags), NO_ERROR);
  // The size runs from the queried address to the end of the region, so 100 bytes in leaves
  // PM_PAGE_SIZE - 100.
  EXPECT_EQ(size, PM_PAGE_SIZE - 100);
  // A marker value: the query just past the region must fail without touching size.
  size = 7;
  EXPECT_EQ(DosQueryMem(static_cast<char*>(block) + PM_PAGE_SIZE, &size, &flags),
            (APIRET)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_EQ(DosQueryMem(block, &size, &flags), (APIRET)ERROR_INVALID_PARAMETER);
}

TEST(SharedMemoryTest, BlockLivesUntilItsLastHoldIsGivenUp) {
  PVOID block = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 64, kFlags), NO_ERROR);
  ASSERT_EQ(DosGiveSharedMem(block, static_cast<PID>(getpid()), PAG_READ), NO_ERROR);
  std::strcpy(static_cast<char*>(block), "clip");
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);  // the giver lets go
  // Reading is still valid here because the gift to this same process added a second hold.
  EXPECT_STREQ(static_cast<char*>(block), "clip");
  ULONG size = 0;
  EXPECT_EQ(DosQueryMem(block, &size, nullptr), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);  // the receiver too: gone
  EXPECT_EQ(DosFreeMem(block), (APIRET)ERROR_INVALID_PARAMETER);
}

TEST(SharedMemoryTest, OnlyGiveableAndGettableBlocksChangeHands) {
  PVOID plain = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&plain, nullptr, 8, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
  EXPECT_EQ(DosGiveSharedMem(plain, static_cast<PID>(getpid()), 0), (APIRET)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosGetSharedMem(plain, 0), (APIRET)ERROR_INVALID_PARAMETER);
  PVOID giveable = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&giveable, nullptr, 8, kFlags), NO_ERROR);
  EXPECT_EQ(DosGiveSharedMem(giveable, static_cast<PID>(getpid()) + 1, 0), (APIRET)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFreeMem(plain), NO_ERROR);
  EXPECT_EQ(DosFreeMem(giveable), NO_ERROR);
  EXPECT_EQ(DosFreeMem(static_cast<char*>(giveable) + 1), (APIRET)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocSharedMem(&plain, nullptr, 0, kFlags), (APIRET)ERROR_INVALID_PARAMETER);
}

TEST(SharedMemoryTest, NamedBlockIsFoundByNameUntilFreed) {
  PVOID block = nullptr, found = nullptr, twin = nullptr;
  ASSERT_EQ(DosAllocSharedMem(&block, "\\SHAREMEM\\ZEMTEST", 16, kFlags | OBJ_GETTABLE), NO_ERROR);
  EXPECT_EQ(DosAllocSharedMem(&twin, "\\SHAREMEM\\ZEMTEST", 16, kFlags), (APIRET)ERROR_DUPLICATE_NAME);
  ASSERT_EQ(DosGetNamedSharedMem(&found, "\\SHAREMEM\\ZEMTEST", PAG_READ), NO_ERROR);
  EXPECT_EQ(found, block);
  EXPECT_EQ(DosGetSharedMem(block, PAG_READ), NO_ERROR);
  // Three holds: the allocation, the get by name and the get by address.
  for (int holds = 3; holds > 0; --holds) EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_EQ(DosGetNamedSharedMem(&found, "\\SHAREMEM\\ZEMTEST", PAG_READ), (APIRET)ERROR_INVALID_PARAMETER);
}

}  // namespace
