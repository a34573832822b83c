// The command-line file list, built from arguments against a temporary tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/temp_tree.h"
#include "window/command_line/command_line.h"
#include "zem/app.h"

namespace {

using zem::test::TempTree;
using Strings = std::vector<std::string>;

// Parses the arguments (after a program name) and reads every entry back.
Strings entries(std::vector<std::string> args) {
  // The parser gets a normal argv with the program name in slot 0, so entries({}) parses an
  // argument count of 1, not 0.
  args.insert(args.begin(), "program");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not grow or be reassigned between
  // this loop and the parse.
  for (std::string& a : args) argv.push_back(a.data());
  zem::app_cmdline_parse(static_cast<int32_t>(argv.size()), argv.data());
  Strings names;
  while (FILE_SPEC* spec = zemk_app_get_file()) names.push_back(spec->name);
  return names;
}

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // b.txt is made before a.txt, while the wildcard test expects a.txt first, so the order of
    // creation is not what the list follows.
    for (const char* f : {"b.txt", "a.txt", "readme.txt", "notes.doc"}) tree.file(f);
    // Names without a directory, such as README.TXT, are looked up in the current directory, which
    // therefore has to be the tree.
    ASSERT_EQ(DosSetCurrentDir(tree.pm().c_str()), NO_ERROR);
  }
  void TearDown() override { zem::app_cmdline_free(); }
  TempTree tree;
};

TEST_F(CommandLine, WildcardsAndExistingFilesBecomeFullPathsAndTheRestStays) {
  const std::string dir = tree.pm() + "\\";
  // The wildcard gives three entries, and README.TXT finds readme.txt regardless of case and takes
  // the spelling on disk. The new name, the wildcard without a match and the directory stay as
  // typed: 3 + 1 + 1 + 1 + 1 = 7 entries.
  EXPECT_EQ(entries({tree.pm("*.txt"), "new.doc", "README.TXT", "*.none", dir}),
            (Strings{dir + "a.txt", dir + "b.txt", dir + "readme.txt", "new.doc", dir + "readme.txt",
                     "*.none", dir}));
  // The 7 is a marker: reading FALSE afterwards proves that the call wrote the flag. The count is
  // still 7 although entries() has read the whole list, so reading does not use it up.
  int16_t flag = 7;
  int32_t count = 0;
  EXPECT_EQ(zemk_app_get_files_count(&flag, &count), 7);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(flag, FALSE);
  EXPECT_EQ(zemk_app_get_file(), nullptr);
  zemk_app_set_file_processed();
}

TEST_F(CommandLine, AnEntryGivesItsNameAndUpToThreeCharactersOfType) {
  // The second name has its only dot in the directory part, and the type still comes from there,
  // cut from notes to not. A blank in the text after the dot leaves the type empty.
  std::vector<std::string> args = {tree.pm("a.txt"), "my.notes\\file", "plain", "two words.c x"};
  args.insert(args.begin(), "program");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  zem::app_cmdline_parse(static_cast<int32_t>(argv.size()), argv.data());
  struct Expected {
    std::string name, type;
  };
  for (const Expected& e : {Expected{tree.pm("a.txt"), "txt"}, Expected{"my.notes\\file", "not"},
                            Expected{"plain", ""}, Expected{"two words.c x", ""}}) {
    FILE_SPEC* spec = zemk_app_get_file();
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->name, e.name);
    EXPECT_EQ(spec->type, e.type);
    EXPECT_STREQ(spec->dir, "");
    EXPECT_STREQ(spec->creator, "");
  }
  EXPECT_EQ(zemk_app_get_file(), nullptr);
  EXPECT_EQ(zemk_app_get_file(), nullptr);
}

TEST_F(CommandLine, AnEntryTooLongForTheNameGetsTheBoxAndNoRecord) {
  const std::string no_dot(300, 'n');
  const std::string late_dot = std::string(100, 'x') + "." + std::string(200, 'y');
  testing::internal::CaptureStderr();
  // entries() stops at the first null record, and the first argument is already too long, so the
  // returned list is empty.
  const Strings read = entries({no_dot, late_dot, "short.txt", std::string(256, 'z')});
  const std::string box = testing::internal::GetCapturedStderr();
  // The two long ones give no record; the reading goes on after them.
  EXPECT_EQ(read, Strings{});
  EXPECT_NE(box.find("command line argument is too long: <" + no_dot + ">."), std::string::npos);
  int32_t count = 0;
  // Overlong arguments still count as entries, and the flag pointer may be null.
  EXPECT_EQ(zemk_app_get_files_count(nullptr, &count), 4);
}

TEST_F(CommandLine, AnEntryOfExactlyTheNameLengthFits) {
  // 250 characters and the six of .types make 256, the longest name that is shown to fit.
  const std::string exact = std::string(250, 'e') + ".types";
  EXPECT_EQ(entries({exact}), Strings{exact});
}

TEST_F(CommandLine, NoArgumentsGiveAnEmptyList) {
  EXPECT_EQ(entries({}), Strings{});
  int32_t count = -1;
  EXPECT_EQ(zemk_app_get_files_count(nullptr, &count), 0);
  EXPECT_EQ(count, 0);
}

}  // namespace
