// The debug trace: written only into an existing file of the start-up directory, by full path.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include <fstream>
#include <sstream>
#include <thread>

#include "core/base/report.h"
#include "core/trace/debug_trace.h"
#include "support.h"
#include "zem/debug.h"
#include "zem/slist.h"
#include "zem/vobj.h"

namespace zem {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file; a test that must
// tell them apart asks access().
std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Creates the file or empties it first. The temporary stream closes at the end of the statement,
// so the text is in the file before the next line of a test runs.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class DebugTraceTest : public ::testing::Test {
 protected:
  // Names a trace after the running test, so that no two tests of this fixture share a file. The
  // file is not made here: a test that wants output must write() it first, since its existence is
  // what turns the trace on.
  void SetUp() override {
    errmsg_activate();
    name_ = "trace-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    path_ = test::startup_file(name_);
    zemk_vobj_set_attr(nullptr, ATTR_DEBUG_FILE, reinterpret_cast<intptr_t>(name_.c_str()));
  }
  void TearDown() override {
    // The result is ignored, because some tests never make the file.
    std::remove(path_.c_str());
    zemk_vobj_set_attr(nullptr, ATTR_DEBUG_FILE, 0);
  }
  // A member and not a local, because the attribute is given a pointer to its characters, which
  // stays good until TearDown resets the attribute.
  std::string name_;
  std::string path_;
};

TEST_F(DebugTraceTest, WithoutTheFileNothingIsWrittenAndTheDirectoryStays) {
  const std::string here = test::current_dir();
  zemv_debug_printf_va("%s %d", "nothing", 1);
  EXPECT_EQ(access(path_.c_str(), F_OK), -1);
  EXPECT_EQ(test::current_dir(), here);
}

TEST_F(DebugTraceTest, FirstLineOfARunReplacesTheOldTextAndLaterLinesFollow) {
  // In this style the child starts the test program anew and runs just this test, SetUp and
  // write() included, so no trace line has come before the first one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  write(path_, "old text of an earlier run\n");
  // The first line of a run is the first of the process: this one runs alone in a process of its own.
  EXPECT_EXIT(
      {
        zemv_debug_printf_va("first %d", 1);
        zemv_debug_printf_va("second %s", "line");
        std::exit(contents(path_) == "first 1\nsecond line\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The working directory is / while the line is written, and a file of the same name waits in /tmp.
// Only the one in the start-up directory may receive the text.
TEST_F(DebugTraceTest, LinesGoToTheStartUpDirectoryFromAnyCurrentDirectory) {
  write(path_, "");
  const std::string here = test::current_dir();
  ASSERT_EQ(chdir("/"), 0);
  write("/tmp/" + name_, "");  // a file of that name elsewhere is not the trace
  zemv_debug_printf_va("from %s", "elsewhere");
  EXPECT_EQ(test::current_dir(), "/");
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_NE(contents(path_).find("from elsewhere\n"), std::string::npos);
  EXPECT_EQ(contents("/tmp/" + name_), "");
  std::remove(("/tmp/" + name_).c_str());
}

TEST_F(DebugTraceTest, TheFileIsFoundWithoutRegardToTheCaseOfItsName) {
  std::string upper = name_;
  // toupper is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string upper_path = test::startup_file(upper);
  write(upper_path, "");
  zemv_debug_printf_va("in %s case", "any");
  EXPECT_EQ(access(path_.c_str(), F_OK), -1);  // no second file was made
  EXPECT_NE(contents(upper_path).find("in any case\n"), std::string::npos);
  std::remove(upper_path.c_str());
}

TEST_F(DebugTraceTest, AListIsWrittenOneElementALine) {
  write(path_, "");
  zemv_slist_debug(nullptr);
  SLIST* list = zemv_slist_create();
  zemv_slist_debug(list);
  // Position 9 lies past the end of this short list, so each element is appended; the numbers 1 to
  // 3 in the trace show the order.
  zemv_slist_add_at_pos(list, 9, "one", 42);
  zemv_slist_add_at_pos(list, 9, "two", -7);
  // The trace prints the low 32 bits of the reference value: 0x100000005 appears as 5.
  zemv_slist_add_at_pos(list, 9, "wide", static_cast<intptr_t>(0x100000005));
  zemv_slist_debug(list);
  zemv_slist_destroy(list);
  EXPECT_EQ(contents(path_),
            "NULL argument.\n"
            "Empty list.\n"
            "   1: Refcon =        42   String = \"one\"\n"
            "   2: Refcon =        -7   String = \"two\"\n"
            "   3: Refcon =         5   String = \"wide\"\n");
}

TEST_F(DebugTraceTest, NullNameRestoresTheDefault) {
  debug_set_file_name(nullptr);
  EXPECT_STREQ(debug_get_file_name(), "debug");
  EXPECT_STREQ(reinterpret_cast<const char*>(zemk_vobj_get_attr(nullptr, ATTR_DEBUG_FILE)), "debug");
  // The name is cut to 255 characters: of 300 letters the last 45 are dropped.
  const std::string long_name(300, 'n');
  debug_set_file_name(long_name.c_str());
  EXPECT_EQ(std::string(debug_get_file_name()), long_name.substr(0, 255));
}

TEST_F(DebugTraceTest, HandlerWithDataWritesTheBoxToTheTrace) {
  write(path_, "");
  test::on_new_thread([] {
    errmsg_activate();
    ZEM_ERRFRAME frame;
    zemv_errfrm_init(&frame, 0, TRUE);
    // The nonzero data is what makes the default handler write to the trace as well as show its
    // box. The box's stderr text is captured only to keep it out of the test's output.
    zemv_errmsg_push_handler(errmsg_default_handler, 1);
    ::testing::internal::CaptureStderr();
    zemv_errmsg_dispatch(0, SEV_WARNING, kBadValue, "vtraced", 77);
    ::testing::internal::GetCapturedStderr();
    zemv_errmsg_pop_handler(errmsg_default_handler);
    zemv_errfrm_destroy(&frame);
  });
  EXPECT_NE(contents(path_).find("WARNING: Bad value\nCategory: Invalid argument (Bad value)\n"),
            std::string::npos)
      << contents(path_);
  EXPECT_NE(contents(path_).find("File:     vtraced line: 77\n\n"), std::string::npos);
}

TEST_F(DebugTraceTest, TraceThatCannotBeOpenedEndsTheProcessWithExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exists, but is no file (the process of the death test finds it made already).
  ASSERT_TRUE(mkdir(path_.c_str(), 0700) == 0 || errno == EEXIST);
  // The statement runs in the child, which must exit with 1 and print the message to stderr; this
  // process goes on and removes the directory.
  EXPECT_EXIT(zemv_debug_printf_va("never"), ::testing::ExitedWithCode(1), "ERROR: Failed to access file");
  rmdir(path_.c_str());
}

TEST_F(DebugTraceTest, LinesOfTwoThreadsNeverMix) {
  write(path_, "");
  constexpr int kLines = 200;
  // The lambda needs no capture, as kLines is a constant. Two threads run it at once, one with b
  // and this one with a.
  auto writer = [](char mark) {
    const std::string line(40, mark);
    for (int i = 0; i < kLines; ++i) zemv_debug_printf_va("%s", line.c_str());
  };
  std::thread other(writer, 'b');
  writer('a');
  other.join();
  std::istringstream lines(contents(path_));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    // Blank lines are neither checked nor counted.
    if (line.empty()) continue;
    ++count;
    // Mixed output would show as a line with both letters or with a length other than 40; the
    // count of 2 * 200 = 400 below shows that no line was lost.
    EXPECT_TRUE(line == std::string(40, 'a') || line == std::string(40, 'b')) << line;
  }
  EXPECT_EQ(count, 2 * kLines);
}

}  // namespace
}  // namespace zem
