/*
 * Installs tables of resources, reads them back as strings, sizes and data, and checks what each
 * call reports on failure. The installed tables are state shared by the whole process, so each
 * test has to take its tables out again, and the fixture does this for its own two. Where type and
 * id match, a table installed later hides an earlier one until it is removed. The last test runs
 * lookups on some threads while others install and remove.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "pm/resources.h"

namespace {

// Ids far from those that other tests of the program install.
constexpr ULONG kId = 61001;

const char kOld[] = "old";
const char kNew[] = "new";
const unsigned char kBytes[] = {1, 2, 3, 4, 5};

class ModuleResources : public ::testing::Test {
 protected:
  // Runs after every test, whichever tables it installed. Removing a table that is not installed
  // just returns false, so the results can be ignored.
  void TearDown() override {
    pm_resources_remove(top_);
    pm_resources_remove(base_);
  }
  // A size of 0 on a text means that its length is found from the terminating NUL; binary data has
  // to state its size.
  const PM_RESOURCE base_[3] = {
      {RT_STRING, kId, kOld, 0},
      {RT_RCDATA, kId, kBytes, sizeof kBytes},
      {RT_STRING, kId + 1, "base only", 0},
  };
  const PM_RESOURCE top_[2] = {
      {RT_STRING, kId, kNew, 0}, {RT_STRING, kId + 2, "cut", 2},  // a text whose size leaves out its end
  };
};

TEST_F(ModuleResources, ALaterTableLiesOverAnEarlierOneByTypeAndId) {
  ASSERT_TRUE(pm_resources_install(base_, 3));
  ASSERT_TRUE(pm_resources_install(top_, 2));
  char text[16];
  // The result counts characters without the NUL, hence 3 for "new".
  EXPECT_EQ(WinLoadString(0, 0, kId, sizeof text, text), 3);
  EXPECT_STREQ(text, "new");
  EXPECT_EQ(WinLoadString(0, 0, kId + 1, sizeof text, text), 9);
  EXPECT_STREQ(text, "base only");
  EXPECT_EQ(WinLoadString(0, 0, kId + 2, sizeof text, text), 2);
  EXPECT_STREQ(text, "cu");
  // Same id, other type: the binary data of the first table still shows.
  ULONG size = 0;
  ASSERT_EQ(DosQueryResourceSize(0, RT_RCDATA, kId, &size), NO_ERROR);
  EXPECT_EQ(size, sizeof kBytes);

  ASSERT_TRUE(pm_resources_remove(top_));
  // Removing the upper table uncovers the entry it had hidden.
  EXPECT_EQ(WinLoadString(0, 0, kId, sizeof text, text), 3);
  EXPECT_STREQ(text, "old");
  EXPECT_FALSE(pm_resources_remove(top_));
}

TEST_F(ModuleResources, TheLastOfEqualKeysInOneTableWins) {
  const PM_RESOURCE twice[2] = {{RT_STRING, kId + 3, "first", 0}, {RT_STRING, kId + 3, "second", 0}};
  ASSERT_TRUE(pm_resources_install(twice, 2));
  char text[16];
  EXPECT_EQ(WinLoadString(0, 0, kId + 3, sizeof text, text), 6);
  EXPECT_STREQ(text, "second");
  EXPECT_TRUE(pm_resources_remove(twice));
}

TEST_F(ModuleResources, DataIsHandedOutAndTakenBackOnce) {
  ASSERT_TRUE(pm_resources_install(base_, 3));
  PVOID data = nullptr;
  ASSERT_EQ(DosGetResource(0, RT_RCDATA, kId, &data), NO_ERROR);
  EXPECT_EQ(std::memcmp(data, kBytes, sizeof kBytes), 0);
  EXPECT_EQ(DosFreeResource(data), NO_ERROR);
  // Data can be given back once for each time it was handed out, so the second call is refused.
  EXPECT_EQ(DosFreeResource(data), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFreeResource(nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(ModuleResources, MissingResourcesAndOtherModulesFail) {
  ASSERT_TRUE(pm_resources_install(base_, 3));
  // Both outputs start with values that are not zero, so the checks below prove that a failed call
  // clears them.
  PVOID data = &data;
  ULONG size = 7;
  EXPECT_EQ(DosGetResource(0, RT_RCDATA, kId + 50, &data), ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(DosQueryResourceSize(0, RT_BITMAP, kId, &size), ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(DosGetResource(5, RT_RCDATA, kId, &data), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosGetResource(0, RT_RCDATA, kId, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(pm_resources_install(nullptr, 1));
}

TEST_F(ModuleResources, StringsAreCutToTheBufferAndAlwaysTerminated) {
  ASSERT_TRUE(pm_resources_install(base_, 3));
  struct Case {
    ULONG id;
    LONG cch;
    LONG result;
    const char* text;
  };
  // The buffer size includes the NUL: with 5, "base only" is cut to four characters, and with 1
  // only the NUL fits.
  const Case cases[] = {
      {kId + 1, 5, 4, "base"},  // four characters and the NUL
      {kId + 1, 1, 0, ""},
      {kId + 1, 10, 9, "base only"},
      {kId + 40, 10, 0, ""},  // missing
  };
  for (const Case& c : cases) {
    char text[16];
    // Filled with x, the buffer has no NUL of its own, so the one that ends the expected text must
    // come from the call.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(WinLoadString(0, 0, c.id, c.cch, text), c.result) << c.cch;
    EXPECT_STREQ(text, c.text) << c.cch;
  }
  char untouched[4] = "abc";
  // With a size of 0 there is no room even for the NUL, so the buffer stays as it was.
  EXPECT_EQ(WinLoadString(0, 0, kId + 1, 0, untouched), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(WinLoadString(0, 3, kId + 1, 4, untouched), 0);
  const PM_RESOURCE empty[1] = {{RT_STRING, kId + 4, "", 0}};
  ASSERT_TRUE(pm_resources_install(empty, 1));
  // An empty text and a missing one both return 0, so the result alone does not tell them apart.
  EXPECT_EQ(WinLoadString(0, 0, kId + 4, 4, untouched), 0);
  EXPECT_TRUE(pm_resources_remove(empty));
}

}  // namespace

namespace {

// Tables come and go on some threads while others read: every read sees one whole table or the other.
TEST(ModuleResourcesThread, LookupsAndInstallsFromManyThreads) {
  // The lambdas can use these texts without capturing them because they are static.
  static const char kBase[] = "base";
  static const char kLayer[] = "layer";
  const PM_RESOURCE base[1] = {{RT_STRING, 62001, kBase, 0}};
  ASSERT_TRUE(pm_resources_install(base, 1));
  std::vector<std::thread> threads;
  std::atomic<int> bad{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &bad] {
      // Each thread has its own table at its own address, so a writer removes its own layer and
      // not that of the other writer.
      const PM_RESOURCE layer[1] = {{RT_STRING, 62001, kLayer, 0}};
      for (int i = 0; i < 500; ++i) {
        // Threads 0 and 2 install and remove, while 1 and 3 read.
        if (t % 2 == 0) {
          pm_resources_install(layer, 1);
          pm_resources_remove(layer);
        } else {
          char text[16];
          const LONG n = WinLoadString(0, 0, 62001, sizeof text, text);
          // Length and text must belong to the same table: 4 with "base" or 5 with "layer". Any
          // other pairing counts as bad.
          if (!(n == 4 && std::strcmp(text, kBase) == 0) && !(n == 5 && std::strcmp(text, kLayer) == 0))
            ++bad;
          PVOID data = nullptr;
          if (DosGetResource(0, RT_STRING, 62001, &data) != NO_ERROR || DosFreeResource(data) != NO_ERROR)
            ++bad;
        }
      }
    });
  }
  // All threads must have ended before the final checks. Every layer is gone by then, and "base"
  // with its 4 characters shows again.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(bad.load(), 0);
  char text[16];
  EXPECT_EQ(WinLoadString(0, 0, 62001, sizeof text, text), 4);
  EXPECT_TRUE(pm_resources_remove(base));
}

}  // namespace
