// File search in a directory of the temporary tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/temp_tree.h"
#include "pm/files.h"

namespace {

using zem::test::TempTree;

// Pairs a name with its attribute bits so that a test can compare a whole result list in one
// check; the defaulted == needs both members to match, and the vectors' == needs the same order.
struct Found {
  std::string name;
  ULONG attributes;
  bool operator==(const Found&) const = default;
};

// Every entry of a search, one per call.
std::vector<Found> find_all(const std::string& spec, ULONG attributes) {
  std::vector<Found> all;
  // HDIR_CREATE asks for a new search handle; DosFindFirst writes it here and the later calls go
  // on with it.
  HDIR handle = HDIR_CREATE;
  FILEFINDBUF3 found;
  ULONG count = 1;
  // Any code but NO_ERROR ends the loop, so a search that fails at once gives an empty list, just
  // like one that finds nothing.
  for (APIRET rc =
           DosFindFirst(spec.c_str(), &handle, attributes, &found, sizeof found, &count, FIL_STANDARD);
       rc == NO_ERROR; rc = DosFindNext(handle, &found, sizeof found, &count)) {
    // The read-only bit is dropped so that file permissions cannot upset a comparison: a read-only
    // directory is kept as plain FILE_DIRECTORY.
    all.push_back({found.achName, found.attrFile & ~FILE_READONLY});
    // The count goes in as the number wanted and comes back as the number found, so it is set
    // again before each DosFindNext.
    count = 1;
  }
  DosFindClose(handle);
  return all;
}

std::vector<std::string> names(const std::vector<Found>& found) {
  std::vector<std::string> n;
  for (const Found& f : found) n.push_back(f.name);
  return n;
}

class FileSearch : public testing::Test {
 protected:
  // The names cover mixed case, two extensions, none, and a leading dot. The five bytes in a.txt
  // are what the cbFile check relies on.
  void SetUp() override {
    tree.file("a.txt", "12345");
    tree.file("B.Txt");
    tree.file("c.txt.bak");
    tree.file("noext");
    tree.file(".hidden");
    tree.dir("sub");
  }
  TempTree tree;
};

TEST_F(FileSearch, AttributesChooseDirectoriesAndHiddenFiles) {
  using V = std::vector<std::string>;
  // "B.Txt" comes before "a.txt" because upper-case letters sort first by character code. "*.*"
  // also takes "noext", which has no dot.
  EXPECT_EQ(names(find_all(tree.pm("*.*"), FILE_NORMAL)), (V{"B.Txt", "a.txt", "c.txt.bak", "noext"}));
  EXPECT_EQ(names(find_all(tree.pm("*"), FILE_DIRECTORY)),
            (V{".", "..", "B.Txt", "a.txt", "c.txt.bak", "noext", "sub"}));
  // The attribute adds hidden files to the normal ones instead of choosing them alone.
  EXPECT_EQ(names(find_all(tree.pm("*"), FILE_HIDDEN)),
            (V{".hidden", "B.Txt", "a.txt", "c.txt.bak", "noext"}));
  const auto dirs = find_all(tree.pm("s*"), FILE_DIRECTORY);
  EXPECT_EQ(dirs, (std::vector<Found>{{"sub", FILE_DIRECTORY}}));
}

TEST_F(FileSearch, PatternsIgnoreCase) {
  using V = std::vector<std::string>;
  EXPECT_EQ(names(find_all(tree.pm("*.TXT"), 0)), (V{"B.Txt", "a.txt"}));
  // The "?" takes one character and the "*" takes dots too: in "c.txt.bak" they stand for "c" and
  // "xt.bak".
  EXPECT_EQ(names(find_all(tree.pm("?.t*"), 0)), (V{"B.Txt", "a.txt", "c.txt.bak"}));
  EXPECT_EQ(names(find_all(tree.pm("NOEXT.*"), 0)), (V{"noext"}));
  // A drive's root has no "." or "..".
  const auto root = names(find_all("C:\\*", FILE_DIRECTORY));
  // What else the root holds depends on the machine, so single names are counted and the list is
  // not compared.
  EXPECT_EQ(std::count(root.begin(), root.end(), ".."), 0);
  EXPECT_EQ(std::count(root.begin(), root.end(), "tmp"), 1);
}

TEST_F(FileSearch, SeveralEntriesFollowEachOtherInOneBuffer) {
  // Aligned because the records are read in place through casts.
  alignas(FILEFINDBUF3) char buffer[4096];
  HDIR handle = HDIR_CREATE;
  ULONG count = 10;
  ASSERT_EQ(DosFindFirst(tree.pm("*.txt").c_str(), &handle, 0, buffer, sizeof buffer, &count, FIL_STANDARD),
            NO_ERROR);
  ASSERT_EQ(count, 2u);
  auto* first = reinterpret_cast<FILEFINDBUF3*>(buffer);
  ASSERT_NE(first->oNextEntryOffset, 0u);
  // The offset counts from the start of its own record, and the first record lies at the start of
  // the buffer. An offset of 0 marks the last one.
  auto* second = reinterpret_cast<FILEFINDBUF3*>(buffer + first->oNextEntryOffset);
  EXPECT_STREQ(first->achName, "B.Txt");
  EXPECT_STREQ(second->achName, "a.txt");
  EXPECT_EQ(second->cchName, 5);
  EXPECT_EQ(second->cbFile, 5u);
  EXPECT_EQ(second->oNextEntryOffset, 0u);
  count = 10;
  // Running out of entries does not close the search: DosFindClose still succeeds once, and only
  // then is the handle invalid.
  EXPECT_EQ(DosFindNext(handle, buffer, sizeof buffer, &count), static_cast<APIRET>(ERROR_NO_MORE_FILES));
  EXPECT_EQ(DosFindClose(handle), NO_ERROR);
  EXPECT_EQ(DosFindNext(handle, buffer, sizeof buffer, &count), static_cast<APIRET>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(DosFindClose(handle), static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

TEST_F(FileSearch, FailuresHoldNoHandle) {
  FILEFINDBUF3 found;
  HDIR handle = HDIR_CREATE;
  ULONG count = 1;
  EXPECT_EQ(DosFindFirst(tree.pm("*.none").c_str(), &handle, 0, &found, sizeof found, &count, FIL_STANDARD),
            static_cast<APIRET>(ERROR_NO_MORE_FILES));
  // The handle variable must still say HDIR_CREATE, since the next calls use it again to ask for a
  // new search.
  EXPECT_EQ(handle, HDIR_CREATE);
  EXPECT_EQ(
      DosFindFirst(tree.pm("missing\\*").c_str(), &handle, 0, &found, sizeof found, &count, FIL_STANDARD),
      static_cast<APIRET>(ERROR_PATH_NOT_FOUND));
  // Eight bytes cannot hold even one record.
  EXPECT_EQ(DosFindFirst(tree.pm("*").c_str(), &handle, 0, &found, 8, &count, FIL_STANDARD),
            static_cast<APIRET>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(DosFindFirst(tree.pm("*").c_str(), &handle, 0, &found, sizeof found, &count, 2),
            static_cast<APIRET>(ERROR_INVALID_LEVEL));
  EXPECT_EQ(handle, HDIR_CREATE);
}

TEST_F(FileSearch, ARelativeSpecSearchesTheCurrentDirectory) {
  ASSERT_EQ(DosSetCurrentDir(tree.pm().c_str()), NO_ERROR);
  EXPECT_EQ(names(find_all("*.txt", 0)), (std::vector<std::string>{"B.Txt", "a.txt"}));
  // A drive letter without a backslash is relative as well, so "C:a*" looks in the directory set
  // above.
  EXPECT_EQ(names(find_all("C:a*", 0)), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
