// The texts of message ids: the message text file in the start-up directory, the built-in table and the
// generated form.
#include <cstdio>
#include <fstream>
#include <thread>

#include "core/base/report.h"
#include "support.h"

namespace zem {
namespace {

// Checks where the text for a message id comes from: first a line of ERRCODES.TXT in the start-up
// directory, then the built-in table, then a form generated from the id. Tests write the file,
// look ids up and compare, partly through the boxes shown on stderr. Texts that were looked up are
// cached, so the file name is reset around each test; without that, an id such as kBadValue, which
// two tests give different texts, could answer with the older one.
class MessageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errmsg_activate();
    path_ = test::startup_file("ERRCODES.TXT");
    errcodes_set_file_name(nullptr);
  }
  void TearDown() override {
    // The file has to go, since a later test may expect the texts of the built-in table.
    std::remove(path_.c_str());
    errcodes_set_file_name(nullptr);
  }

  // Writes the file in place (the same file, so an open stream reads the new lines after a rewind).
  void write_file(const std::string& lines) {
    // Opening with "r+" keeps the existing file; "w" serves only to create one that is not there
    // yet.
    std::FILE* f = std::fopen(path_.c_str(), "r+");
    if (!f) f = std::fopen(path_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(lines.c_str(), f);
    std::fflush(f);
    // Without the cut, the tail of a longer earlier text would stay behind the new lines.
    ASSERT_EQ(ftruncate(fileno(f), static_cast<off_t>(lines.size())), 0);
    std::fclose(f);
  }

  static std::string text(uint32_t id) {
    // Room for 63 characters and the terminator. The result is copied into the returned string
    // before this buffer goes away.
    char out[64];
    return errmsg_lookup_text(id, out, sizeof out);
  }

  std::string path_;
};

TEST_F(MessageTextsTest, WithoutAFileTheBuiltInTableAndTheGeneratedFormAnswer) {
  EXPECT_EQ(text(kNoHeapMemory), "Failed to allocate heap memory");
  // The lookup returns the text as it stands in the table, with its placeholders unfilled.
  EXPECT_EQ(text(0x1820006), "%s\n%s\n%s\n%s\n");
  EXPECT_EQ(text(0x1000005), "MSG 0x01000005 [CAT 0/0 NUM 5 ]");
  EXPECT_EQ(text(0x770003), "MSG 0x00770003 [CAT 7/7 STD 3 ]");
  char small[8];
  // Eight bytes hold seven characters and the terminator, so the generated form is cut.
  EXPECT_STREQ(errmsg_lookup_text(0x770003, small, sizeof small), "MSG 0x0");
}

TEST_F(MessageTextsTest, FileLinesAreReadByTheirGrammar) {
  // The prefix of a number sets its base as in C, and blanks may stand before it. A line that does
  // not start with a number is skipped without disturbing those after it.
  write_file(
      "0x1510001 \"Out of memory, sorry\"\n"
      "  22085634 \"decimal id\"\n"  // 0x1510002
      "0124200003 \"octal id\"\n"    // 0x1510003
      "not a number \"skipped\"\n"
      "0x1510004 \"two\\nlines\\tand a \\\"quote\\\" and \\\\\"\n"
      "0x1510005 \"unclosed to the end\n"
      "0x1520001 no quote at all\n"
      "0x1520002 \"\"\n"
      "0x1520003 \"first\"\n"
      "0x1520003 \"second\"\n"
      "0x1520004 \"ends in a backslash\\\n"
      "0x1520005 \"" +
      std::string(80, 'k') + "\"\n");
  struct Case {
    uint32_t id;
    std::string expected;
  };
  // Where an id appears twice, the first line wins, and a lone backslash at the end of a line is
  // dropped. The 80 letters come back as the 63 that fit the buffer in text.
  for (const Case& c :
       {Case{0x1510001, "Out of memory, sorry"}, Case{0x1510002, "decimal id"}, Case{0x1510003, "octal id"},
        Case{0x1510004, "two\nlines\tand a \"quote\" and \\"}, Case{0x1510005, "unclosed to the end"},
        Case{0x1520001, "Failed to create object"},  // empty text: the table's
        Case{0x1520002, "Failed to create window"}, Case{0x1520003, "first"},
        Case{0x1520004, "ends in a backslash"}, Case{0x1520005, std::string(63, 'k')}}) {
    EXPECT_EQ(text(c.id), c.expected) << std::hex << c.id;
  }
}

TEST_F(MessageTextsTest, TheFileIsFoundWithoutRegardToTheCaseOfItsName) {
  const std::string lower = test::startup_file("errcodes.txt");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the lookup.
  std::ofstream(lower) << "0x1250001 \"Value refused\"\n";
  EXPECT_EQ(text(kBadValue), "Value refused");
  // TearDown removes only the upper-case name, so this one has to go here.
  std::remove(lower.c_str());
}

TEST_F(MessageTextsTest, FileTextsChangeWhatBoxesShow) {
  write_file("0x1810002 \"PROBLEM: \"\n0x1510001 \"No room left\"\n");
  test::on_new_thread([] {
    errmsg_activate();
    ::testing::internal::CaptureStderr();
    zemv_errmsg_dispatch(0, SEV_ERROR, kNoHeapMemory, "vtest", 12);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    // Both parts come from the file: the words for the severity, which replace the usual "ERROR:
    // ", and the message itself.
    EXPECT_NE(shown.find("PROBLEM: No room left\n"), std::string::npos) << shown;
  });
}

TEST_F(MessageTextsTest, FileTextsAreNeverFormatsOfTheirOwn) {
  write_file(
      "0x1250001 \"value %s, %d%n%x%s\"\n"
      "0x1820006 \"<%s|%s|%s|%s|%s|%n|%d>\"\n");
  ZEM_ERRMSG msg;
  errmsg_build(&msg, 0, SEV_ERROR, kBadValue, "vtest", 3, "7");
  // Only the first %s takes the extra text and the last one becomes empty, while %d, %n and %x
  // stay as plain characters.
  EXPECT_STREQ(zemv_errmsg_get_msg_text(&msg), "value 7, %d%n%x");
  test::on_new_thread([] {
    errmsg_activate();
    ::testing::internal::CaptureStderr();
    zemv_errmsg_dispatch(0, SEV_WARNING, kNullObject, "vtest", 4);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    // The first four %s take the message, category, function and place, the fifth is left empty,
    // and %n and %d are shown as written.
    EXPECT_NE(
        shown.find("<WARNING: NULL Object handle|Category: Invalid argument (NULL handle)|Function: ZEM "
                   "Corvane internal call|File:     vtest line: 4||%n|%d>"),
        std::string::npos)
        << shown;
  });
}

TEST_F(MessageTextsTest, SeventeenthIdDropsTheLeastRecentlyUsedFromTheCache) {
  std::string lines;
  for (int k = 1; k <= 17; ++k)
    lines += std::to_string(0x1000100 + k) + " \"old " + std::to_string(k) + "\"\n";
  write_file(lines);
  // The cache holds sixteen ids, so reading the seventeenth drops the first and keeps 2 to 17.
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(text(0x1000100 + k), "old " + std::to_string(k));
  std::string changed;
  for (int k = 1; k <= 17; ++k)
    changed += std::to_string(0x1000100 + k) + " \"new " + std::to_string(k) + "\"\n";
  write_file(changed);
  // The cached ids must be checked before the dropped one. Looking up 1 puts it back and pushes
  // out the id unused for longest, which would be 2 if it came first.
  EXPECT_EQ(text(0x1000100 + 17), "old 17");  // still cached
  EXPECT_EQ(text(0x1000100 + 2), "old 2");
  EXPECT_EQ(text(0x1000100 + 1), "new 1");  // dropped, so read again
}

TEST_F(MessageTextsTest, FileIsFoundInTheStartUpDirectoryFromAnyCurrentDirectory) {
  write_file("0x1250002 \"from the start-up directory\"\n");
  const std::string here = test::current_dir();
  // Moves away, so a lookup relative to the current directory would miss the file.
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(text(kUnknownValue), "from the start-up directory");
  EXPECT_EQ(test::current_dir(), "/");
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  ASSERT_EQ(chdir(here.c_str()), 0);
}

TEST_F(MessageTextsTest, TwoThreadsLookUpTextsAtOnce) {
  std::string lines;
  // Forty ids are more than the cache holds, so both threads keep dropping entries and going back
  // to the file.
  for (int k = 1; k <= 40; ++k)
    lines += std::to_string(0x1000200 + k) + " \"text " + std::to_string(k) + "\"\n";
  write_file(lines);
  auto look_up = [](int first) {
    for (int round = 0; round < 20; ++round) {
      // One thread takes the odd ids and the other the even ones, so they never ask for the same
      // text but still share the file and the cache.
      for (int k = first; k <= 40; k += 2) {
        char out[64];
        EXPECT_EQ(std::string(errmsg_lookup_text(0x1000200 + k, out, sizeof out)),
                  "text " + std::to_string(k));
      }
    }
  };
  std::thread odd(look_up, 1);
  look_up(2);
  odd.join();
}

}  // namespace
}  // namespace zem
