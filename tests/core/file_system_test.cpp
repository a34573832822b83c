// File lists, attributes, directories and wildcard expansion on a real directory, through drive C:.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/report.h"
#include "core/files/file_system.h"
#include "platform/temp_tree.h"
#include "tests/support/reports.h"
#include "tests/support/string_lists.h"
#include "zem/fsys.h"
#include "zem/slist.h"

namespace {

using zem::test::Reports;
using zem::test::SeenReport;
using zem::test::taken_texts;
using zem::test::TempTree;
using Strings = std::vector<std::string>;

// Checks the file calls against a real temporary tree, where tree.pm gives a path with drive and
// backslashes and tree.host the host's own form. The fixture builds the tree and makes it the
// current directory; the calls share that directory, so several tests end by checking that it has
// not moved. Where a refusal should be reported, a Reports object collects id, severity, unit and
// line for comparison. When the directory cannot be read, cwd gives a text that matches no path,
// so the failure shows up in the comparison.
std::string cwd() {
  DIRECTORY dir;
  return zemk_fsys_get_dir(&dir) ? dir : "(failed)";
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper but not the
// test that called it.
void set_dir(const std::string& path) {
  DIRECTORY dir;
  std::snprintf(dir, sizeof dir, "%s", path.c_str());
  ASSERT_TRUE(zemk_fsys_set_dir(&dir)) << path;
}

// The fields not set here stay zero, and snprintf cuts a text that is too long but still
// terminates it.
FILE_SPEC spec_of(const std::string& dir, const std::string& name) {
  FILE_SPEC spec = {};
  std::snprintf(spec.dir, sizeof spec.dir, "%s", dir.c_str());
  std::snprintf(spec.name, sizeof spec.name, "%s", name.c_str());
  return spec;
}

class FileSystem : public testing::Test {
 protected:
  void SetUp() override {
    // The mixed case lets the tests tell matching and sorting without case from plain byte order.
    // Each file holds five bytes, the size the attribute test expects.
    for (const char* f :
         {"a.txt", "B.Txt", "c.txt.bak", "Alpha.dat", ".hidden", "apple/inner.txt", "zeta/z.txt"}) {
      tree.file(f, "12345");
    }
    set_dir(tree.pm());
  }
  // Each test gets a new fixture and so a new tree; a file removed in one test is back in the
  // next.
  TempTree tree;
};

TEST_F(FileSystem, FilesAreListedByTypeAndPatternSortedWithoutCase) {
  // c.txt.bak is absent because its type is "txt.bak", not "txt".
  EXPECT_EQ(taken_texts(zemk_fsys_list_files("TXT", "*", FALSE)), (Strings{"a.txt", "B.Txt"}));
  // The type runs from the first dot to the end.
  EXPECT_EQ(taken_texts(zemk_fsys_list_files("bak", nullptr, FALSE)), Strings{});
  EXPECT_EQ(taken_texts(zemk_fsys_list_files("dat", "", FALSE)), (Strings{"Alpha.dat"}));
  // An empty type admits any type, and TRUE lets directories in, so apple stands among the files
  // in name order.
  EXPECT_EQ(taken_texts(zemk_fsys_list_files("", "a*", TRUE)), (Strings{"a.txt", "Alpha.dat", "apple"}));
  // With FALSE the two directories are left out, and .hidden is not listed although it exists.
  EXPECT_EQ(taken_texts(zemk_fsys_list_files("", "", FALSE)),
            (Strings{"a.txt", "Alpha.dat", "B.Txt", "c.txt.bak"}));
}

TEST_F(FileSystem, TheMarkerTypeListsDirectoriesThenDrives) {
  const Strings listed = taken_texts(zemk_fsys_list_files(DIR_TYPE_MARKER, nullptr, TRUE));
  const Strings expected{".", "..", "apple", "zeta", "C:"};
  EXPECT_EQ(listed, expected);
  // Listing directories and drives must leave the current directory where it was.
  EXPECT_EQ(cwd(), tree.pm());
  // The marker asks for directories while FALSE keeps them out, so the list is empty.
  EXPECT_EQ(taken_texts(zemk_fsys_list_files(DIR_TYPE_MARKER, "*", FALSE)), Strings{});
}

TEST_F(FileSystem, ATypeOfSixCharactersIsTooBig) {
  Reports probe;
  // A type that is too long gives a null list and an error; it is not cut to fit, unlike the short
  // texts of zemv_fsys_set_file_attr.
  EXPECT_EQ(zemk_fsys_list_files("abcdef", "*", FALSE), nullptr);
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{{zem::kSizeTooBig, SEV_ERROR, "kfsys", 208}}));
}

TEST_F(FileSystem, AttributesComeFromTheFileItself) {
  // The file on disk is a.txt, so the lookup has to ignore case.
  FILE_SPEC spec = spec_of(tree.pm(), "A.TXT");
  EXPECT_EQ(zemv_fsys_get_file_attr(&spec, FILE_ATTR_EXISTS), 1);
  EXPECT_EQ(zemv_fsys_get_file_attr(&spec, FILE_ATTR_SIZE), 5);
  EXPECT_EQ(zemv_fsys_get_file_attr(&spec, FILE_ATTR_READABLE), 1);
  EXPECT_EQ(zemv_fsys_get_file_attr(&spec, FILE_ATTR_IS_DIR), 0);
  EXPECT_EQ(zemv_fsys_get_file_attr(&spec, FILE_ATTR_NLINK), 1);
  EXPECT_GT(zemv_fsys_get_file_attr(&spec, FILE_ATTR_MTIME), 0);
  FILE_SPEC dir = spec_of(tree.pm(), "apple");
  EXPECT_EQ(zemv_fsys_get_file_attr(&dir, FILE_ATTR_IS_DIR), 1);
  EXPECT_EQ(zemv_fsys_get_file_attr(&dir, FILE_ATTR_EXECUTABLE), 1);
  FILE_SPEC missing = spec_of(tree.pm(), "missing");
  // A missing file in a directory that exists gives 0, for its size as well; a missing directory
  // gives -1, as the last check shows.
  EXPECT_EQ(zemv_fsys_get_file_attr(&missing, FILE_ATTR_EXISTS), 0);
  EXPECT_EQ(zemv_fsys_get_file_attr(&missing, FILE_ATTR_SIZE), 0);
  // The directory's text comes back in the case in which it exists.
  FILE_SPEC shouted = spec_of(tree.pm("APPLE"), "inner.txt");
  // Text attributes come back as an address inside the integer result, hence the cast.
  EXPECT_STREQ(reinterpret_cast<const char*>(zemv_fsys_get_file_attr(&shouted, FILE_ATTR_DIR_NAME)),
               tree.pm("apple").c_str());
  // The name is the address of the caller's own field, so it lives only as long as the spec and
  // keeps the case the caller wrote.
  EXPECT_EQ(zemv_fsys_get_file_attr(&shouted, FILE_ATTR_NAME), reinterpret_cast<intptr_t>(shouted.name));
  FILE_SPEC nowhere = spec_of(tree.pm("nowhere"), "x");
  EXPECT_EQ(zemv_fsys_get_file_attr(&nowhere, FILE_ATTR_DIR_NAME), -1);
}

TEST_F(FileSystem, ShortTextsKeepFourCharactersAndOtherAttributesAreRefused) {
  FILE_SPEC spec = {};
  // TRUE means that the text was stored, not that all of it was: the fifth character is dropped.
  EXPECT_TRUE(zemv_fsys_set_file_attr(&spec, FILE_ATTR_TYPE, "abcde"));
  EXPECT_STREQ(spec.type, "abcd");
  EXPECT_TRUE(zemv_fsys_set_file_attr(&spec, FILE_ATTR_CREATOR, "xy"));
  EXPECT_STREQ(reinterpret_cast<const char*>(zemv_fsys_get_file_attr(&spec, FILE_ATTR_CREATOR)), "xy");
  EXPECT_FALSE(zemv_fsys_set_file_attr(&spec, FILE_ATTR_TYPE, nullptr));
  Reports probe;
  EXPECT_FALSE(zemv_fsys_set_file_attr(&spec, FILE_ATTR_NAME, "n"));
  EXPECT_EQ(zemv_fsys_get_file_attr(&spec, 99), -1);
  // The first entry comes from the refused set, the second from the get with an unknown attribute.
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{{zem::kInvalidAttribute, SEV_WARNING, "vfsys", 134},
                                                      {zem::kInvalidAttribute, SEV_WARNING, "vfsys", 170}}));
}

TEST_F(FileSystem, APathThatWouldNotFitIsRefused) {
  // A directory of 200 characters: the temporary root, then names of 9 and a last one to make it up.
  std::string relative;
  while (tree.pm(relative).size() + 10 < 200) relative += (relative.empty() ? "" : "/") + std::string(9, 'd');
  relative += "/" + std::string(200 - tree.pm(relative).size() - 1, 'e');
  tree.dir(relative);
  const std::string dir = tree.pm(relative);
  ASSERT_EQ(dir.size(), 200u);
  char path[256];
  // With the backslash, 200 + 1 + 54 is 255 characters, which is refused; 53 letters give 254,
  // which fits.
  FILE_SPEC too_long = spec_of(dir, std::string(54, 'n'));
  EXPECT_FALSE(zemk_fsys_file_makepath(&too_long, path));
  FILE_SPEC fits = spec_of(dir, std::string(53, 'n'));
  ASSERT_TRUE(zemk_fsys_file_makepath(&fits, path));
  EXPECT_EQ(path, dir + "\\" + std::string(53, 'n'));
  // A path that cannot be built gives -1, which keeps it apart from the 0 of a file that is not
  // there.
  EXPECT_EQ(zemv_fsys_get_file_attr(&too_long, FILE_ATTR_EXISTS), -1);
}

TEST_F(FileSystem, ChangingDirectoryCutsATrailingBackslashAndFindsNamesWhateverTheirCase) {
  DIRECTORY dir;
  std::snprintf(dir, sizeof dir, "%s\\", tree.pm("ZETA").c_str());
  ASSERT_TRUE(zemk_fsys_set_dir(&dir));
  // The call cuts the backslash in the caller's own buffer but leaves its case alone; the current
  // directory reads back in the case found on disk.
  EXPECT_EQ(std::string(dir), tree.pm("ZETA"));
  EXPECT_EQ(cwd(), tree.pm("zeta"));
  char host[PATH_MAX];
  // The host's own current directory has moved too, not just a text kept by the library.
  EXPECT_STREQ(::getcwd(host, sizeof host), tree.host("zeta").c_str());
  DIRECTORY root = "c:\\";
  ASSERT_TRUE(zemk_fsys_set_dir(&root));
  EXPECT_EQ(cwd(), "C:\\");
  DIRECTORY bad = "C:\\no\\such\\dir";
  EXPECT_FALSE(zemk_fsys_set_dir(&bad));
  DIRECTORY no_drive = "A:";
  EXPECT_FALSE(zemk_fsys_set_dir(&no_drive));
  DIRECTORY empty = "";
  // An empty path succeeds and changes nothing. The refused paths before it moved nothing either,
  // so the root is still current.
  EXPECT_TRUE(zemk_fsys_set_dir(&empty));
  EXPECT_EQ(cwd(), "C:\\");
  // Skipping two characters drops "C:", and the result shows the drive put back.
  EXPECT_TRUE(zemk_fsys_convert_str_to_dir(tree.pm("apple").c_str() + 2, &dir));
  EXPECT_EQ(std::string(dir), tree.pm("apple"));
  EXPECT_FALSE(zemk_fsys_convert_str_to_dir(tree.pm("a.txt").c_str(), &dir));
  EXPECT_TRUE(zemk_fsys_file_exists(tree.pm("A.txt").c_str()));
  // A file used as if it were a directory counts as not there.
  EXPECT_FALSE(zemk_fsys_file_exists(tree.pm("b.txt\\x").c_str()));
}

TEST_F(FileSystem, SavedDirectoriesComeBackAndRestoringNothingOnlyWarns) {
  Reports probe;
  // Nothing has been saved yet, so this gives a warning and leaves the directory alone. The check
  // relies on earlier tests leaving no saved directory behind.
  zemk_fsys_restore_dir();
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{{zem::kWrongState, SEV_WARNING, "kfsys", 342}}));
  EXPECT_EQ(cwd(), tree.pm());
  zemk_fsys_save_dir();
  set_dir(tree.pm("apple"));
  zemk_fsys_restore_dir();
  EXPECT_EQ(cwd(), tree.pm());
  // Still the one warning from above: the matched save and restore added none.
  EXPECT_EQ(probe.count(), 1u);
}

TEST_F(FileSystem, RemovingAFileLeavesTheCurrentDirectory) {
  set_dir(tree.pm("zeta"));
  FILE_SPEC spec = spec_of(tree.pm("APPLE"), "INNER.TXT");
  EXPECT_EQ(zemv_fsys_rem_file(&spec), 0);
  EXPECT_FALSE(zemk_fsys_file_exists(tree.pm("apple\\inner.txt").c_str()));
  EXPECT_EQ(cwd(), tree.pm("zeta"));
  Reports probe;
  EXPECT_NE(zemv_fsys_rem_file(&spec), 0);
  FILE_SPEC nowhere = spec_of(tree.pm("nowhere"), "x");
  EXPECT_EQ(zemv_fsys_rem_file(&nowhere), 1);
  // The first report is for a file missing from a directory that exists, the second for a
  // directory that cannot be found.
  EXPECT_EQ(probe.reports(), (std::vector<SeenReport>{{zem::kFileNotFound, SEV_ERROR, "vfsys", 72},
                                                      {zem::kFileNotFound, SEV_ERROR, "vfsys", 57}}));
  EXPECT_EQ(cwd(), tree.pm("zeta"));
}

TEST_F(FileSystem, AWildcardPathExpandsToTheMatchesOfItsDirectory) {
  set_dir(tree.pm("zeta"));
  char dir[258];
  const std::string pattern = tree.host() + "/*.TXT";  // host slashes, no drive
  EXPECT_EQ(taken_texts(zem::fsys_expand_file_list(pattern.c_str(), dir)), (Strings{"a.txt", "B.Txt"}));
  // The directory comes back with a trailing backslash, so a name from the list can be put
  // straight after it.
  EXPECT_EQ(std::string(dir), tree.pm() + "\\");
  EXPECT_EQ(taken_texts(zem::fsys_expand_file_list("..\\apple\\i*", dir)), (Strings{"inner.txt"}));
  EXPECT_EQ(std::string(dir), tree.pm("apple") + "\\");
  // A drive without a backslash means its current directory, here zeta, not the root.
  EXPECT_EQ(taken_texts(zem::fsys_expand_file_list("c:*", dir)), (Strings{"z.txt"}));
  EXPECT_EQ(std::string(dir), tree.pm("zeta") + "\\");
  // A path that ends in a backslash has no pattern to expand and gives null, as do a missing
  // directory and an absent drive.
  EXPECT_EQ(zem::fsys_expand_file_list((tree.pm() + "\\").c_str(), dir), nullptr);
  EXPECT_EQ(zem::fsys_expand_file_list((tree.pm("nowhere") + "\\*").c_str(), dir), nullptr);
  EXPECT_EQ(zem::fsys_expand_file_list("Q:\\*", dir), nullptr);
  EXPECT_EQ(cwd(), tree.pm("zeta"));
}

TEST_F(FileSystem, PathsAreClassifiedWithoutMovingTheCurrentDirectory) {
  struct Case {
    std::string path;
    int32_t kind;
  };
  // The rows give 2 for a wildcard, even where nothing matches, 1 for a file that is found, and 3
  // for a missing directory or drive. A directory and an empty path give 0, and so does .hidden
  // although the file exists.
  const Case cases[] = {
      {"*.txt", 2}, {"a?c", 2},        {".hidden", 0},          {"", 0},    {"\\tmp\\x", 0}, {"apple", 0},
      {"a.txt", 1}, {"nowhere\\x", 3}, {"apple\\inner.txt", 1}, {"Q:x", 3}, {"c:zeta", 0}};
  for (const Case& c : cases) EXPECT_EQ(zem::fsys_path_classify(c.path.c_str()), c.kind) << c.path;
  EXPECT_EQ(cwd(), tree.pm());
}

}  // namespace
