// Drives, current directories and the mapping of paths onto the host's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_tree.h"
#include "pm/files.h"

namespace {

using zem::test::TempTree;

// A failure comes back as the text "(failed)", which matches no path the tests expect, so it shows
// as an ordinary mismatch.
std::string full_name(const std::string& path) {
  char buffer[CCHMAXPATH];
  if (DosQueryPathInfo(path.c_str(), FIL_QUERYFULLNAME, buffer, sizeof buffer) != NO_ERROR) return "(failed)";
  return buffer;
}

// The buffer has PATH_MAX bytes, not CCHMAXPATH, because the answer is a host path.
std::string host_of(const std::string& path) {
  char buffer[PATH_MAX];
  return pm_host_path(path.c_str(), buffer, sizeof buffer) ? buffer : "(failed)";
}

// Disk 0 means the current drive. The answer has neither the drive nor the leading backslash, so
// callers put "C:\\" in front before they compare it.
std::string current_dir() {
  char buffer[CCHMAXPATH];
  ULONG length = sizeof buffer;
  return DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buffer), &length) == NO_ERROR ? buffer : "(failed)";
}

// Asks the host itself, so a test can tell whether the process really moved along with the
// DOS-style directory.
std::string host_cwd() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "(failed)";
}

TEST(PathMapping, DriveCIsTheHostRootAndNamesAreFoundWhateverTheirCase) {
  TempTree tree;
  tree.file("Docs/Read Me.TXT", "x");
  EXPECT_EQ(host_of("C:\\"), "/");
  EXPECT_EQ(host_of(tree.pm("docs\\read me.txt")), tree.host("Docs/Read Me.TXT"));
  EXPECT_EQ(host_of(tree.pm("DOCS/READ ME.txt")), tree.host("Docs/Read Me.TXT"));
  // "." changes nothing, ".." takes back the first "docs", and "DOCS" is then found as "Docs".
  EXPECT_EQ(full_name(tree.pm("docs\\.\\..\\DOCS\\read me.txt")), tree.pm("Docs\\Read Me.TXT"));
  // A name that does not exist keeps its spelling, so that it can be created.
  EXPECT_EQ(host_of(tree.pm("docs\\New.txt")), tree.host("Docs/New.txt"));
  // ".." stops at the drive's root.
  EXPECT_EQ(full_name("C:\\..\\..\\tmp"), "C:\\tmp");
}

// This needs a host file system that tells case apart; elsewhere the two files would be one.
TEST(PathMapping, AnExactNameWinsOverOneThatDiffersInCase) {
  TempTree tree;
  tree.file("name", "lower");
  tree.file("NAME", "upper");
  EXPECT_EQ(host_of(tree.pm("NAME")), tree.host("NAME"));
  EXPECT_EQ(host_of(tree.pm("name")), tree.host("name"));
}

TEST(PathMapping, RelativePathsStartAtTheCurrentDirectoryWhichTheHostFollows) {
  TempTree tree;
  tree.file("one/two/f.txt");
  ASSERT_EQ(DosSetCurrentDir(tree.pm("ONE").c_str()), NO_ERROR);
  EXPECT_EQ("C:\\" + current_dir(), tree.pm("one"));
  EXPECT_EQ(host_cwd(), tree.host("one"));
  EXPECT_EQ(full_name("Two\\F.TXT"), tree.pm("one\\two\\f.txt"));
  // An empty path names the current directory.
  EXPECT_EQ(full_name(""), tree.pm("one"));
  ASSERT_EQ(DosSetCurrentDir("two"), NO_ERROR);
  EXPECT_EQ(host_cwd(), tree.host("one/two"));
  // A missing name and a plain file give the same error, and neither moves the process.
  EXPECT_EQ(DosSetCurrentDir("missing"), static_cast<APIRET>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(DosSetCurrentDir("f.txt"), static_cast<APIRET>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(host_cwd(), tree.host("one/two"));
}

TEST(PathMapping, MissingDrivesAndSmallBuffersFail) {
  char small[4];
  ULONG length = sizeof small;
  ULONG drive = 0, map = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), NO_ERROR);
  // Drive numbers start at 1 but map bits at 0, so C: is drive 3 and bit 2.
  EXPECT_EQ(drive, 3u);
  EXPECT_TRUE(map & (1u << 2));
  EXPECT_FALSE(map & 1u);  // no A:
  EXPECT_EQ(DosSetDefaultDisk(1), static_cast<APIRET>(ERROR_INVALID_DRIVE));
  // Drives run from 1 to 26, so 27 is one past Z:.
  EXPECT_EQ(DosSetDefaultDisk(27), static_cast<APIRET>(ERROR_INVALID_DRIVE));
  EXPECT_EQ(DosSetCurrentDir("A:\\"), static_cast<APIRET>(ERROR_INVALID_DRIVE));
  EXPECT_FALSE(pm_host_path("A:\\x", small, sizeof small));
  // "/tmp" needs 5 bytes with its terminator, one more than small holds.
  EXPECT_FALSE(pm_host_path("C:\\tmp", small, sizeof small));
  TempTree tree;
  ASSERT_EQ(DosSetCurrentDir(tree.pm().c_str()), NO_ERROR);
  EXPECT_EQ(DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(small), &length),
            static_cast<APIRET>(ERROR_BUFFER_OVERFLOW));
  // On overflow length becomes the size needed: the path without "C:\\", plus the terminator.
  // "C:\\tmp\\ab" has 9 characters, so it needs 9 - 3 + 1 = 7.
  EXPECT_EQ(length, tree.pm().size() - 3 + 1);
}

// Runs in a process of its own: sets ZEM_DRIVES before anything reads the drives.
bool configured_drives_work() {
  char pattern[] = "/tmp/zem-drives-XXXXXX";
  char real[PATH_MAX];
  // mkdtemp writes into pattern, so that must be an array. realpath resolves links, since getcwd
  // gives a resolved path and is compared with root below.
  const std::string root = ::realpath(::mkdtemp(pattern), real);
  std::filesystem::create_directories(root + "/d/Sub");
  std::filesystem::create_directories(root + "/e");
  std::ofstream(root + "/d/Sub/x.txt") << "x";
  const std::string drives = "D=" + root + "/d:e=" + root + "/e:Q=/no/such/dir:C=/tmp:junk";
  ::setenv("ZEM_DRIVES", drives.c_str(), 1);
  ULONG drive = 0, map = 0;
  DosQueryCurrentDisk(&drive, &map);
  // Only C:, D: and E: exist: a lower-case letter counts, while the missing directory and the junk
  // add no drive.
  bool ok = map == ((1u << 2) | (1u << 3) | (1u << 4));
  ok = ok && host_of("D:\\SUB\\X.TXT") == root + "/d/Sub/x.txt";
  ok = ok && host_of("d:\\..\\..") == root + "/d";
  // C: stays the host's root in spite of "C=/tmp"; otherwise this would give "/tmp/tmp".
  ok = ok && host_of("C:\\tmp") == "/tmp";
  // Each drive keeps its own current directory, and the host follows the current drive.
  ok = ok && DosSetCurrentDir("D:\\sub") == NO_ERROR && DosSetDefaultDisk(5) == NO_ERROR;
  // "D:x.txt" has no backslash after the colon, so it starts from D:'s own directory although E:
  // is current.
  ok = ok && host_cwd() == root + "/e" && full_name("D:x.txt") == "D:\\Sub\\x.txt";
  ok = ok && DosSetDefaultDisk(4) == NO_ERROR && host_cwd() == root + "/d/Sub";
  // A failed check only clears ok instead of returning, so the directories are removed either way.
  std::filesystem::remove_all(root);
  return ok;
}

// The drives are read once in a process, so the case runs in a fresh one.
TEST(PathMapping, ConfiguredDrivesMapOntoTheirDirectories) {
  // The threadsafe style starts the test program again for the child, where a plain fork would
  // inherit drives already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(configured_drives_work() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace
