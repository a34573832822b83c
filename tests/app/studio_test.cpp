// Studio as a person meets it: its tour on the memory display passes every step and leaves what it
// says it leaves; and its text files keep every byte through code page 850 or are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/print_support.h"

extern "C" {
#include "examples/studio/studio.h"
}

namespace {

using zem::test::read_file;
using zem::test::render;
using zem::test::ScratchDir;

TEST(Studio, TourPassesEveryStepAndLeavesItsScreenshotsItsPdfAndTheSavedText) {
  const ScratchDir dir;
  const std::string command =
      std::string(ZEM_STUDIO_TOUR) + " " + dir.path() + " > " + dir.file("log") + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(dir.file("log"));
  EXPECT_NE(read_file(dir.file("log")).find("16 steps passed"), std::string::npos)
      << read_file(dir.file("log"));
  for (const char* shot : {"01-start.png", "03-file-menu.png", "05-sheet.png", "07-controls.png",
                           "09-about.png", "11-file-dialog.png", "13-quit-asks.png"})
    EXPECT_EQ(read_file(dir.file(shot)).substr(0, 4), "\x89PNG") << shot;
  // What was typed was saved, the file's UTF-8 kept.
  EXPECT_EQ(read_file(dir.file("notes.txt")),
            "Typed: Studio's tour\nCaf\xC3\xA9, na\xC3\xAFve, \xC2\xA3"
            "12\n\tand a tab\n");
  // The printed text stands dark on the white page, a tenth of its width in from the left.
  const zem::test::PageImage page = render(dir.file("Untitled.pdf"), 1);
  ASSERT_GT(page.width, 0) << "no page was printed";
  int dark = 0;
  for (int y = 0; y < page.height / 8; ++y)
    for (int x = page.width / 10 - 1; x < page.width / 2; ++x) dark += page.at(x, y) < 0x808080u;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(page.at(2, page.height - 3), 0xFFFFFFu);
  // The test card across its page: its yellow bar in the upper part, white paper below it.
  const zem::test::PageImage card = render(dir.file("Test card.pdf"), 1);
  ASSERT_GT(card.width, 0) << "the image was not printed";
  const int across = card.width * 8 / 10, margin = card.width / 10;
  EXPECT_EQ(card.at(margin + across * 60 / 320, margin + across * 70 / 320) & 0xF0F0F0u, 0xF0F000u);
  EXPECT_EQ(card.at(card.width / 2, card.height - 10), 0xFFFFFFu);
}

std::string to_cp850(const std::string& utf8) {
  char out[64];
  const int32_t n = studio_utf8_to_cp850(utf8.data(), utf8.size(), out, sizeof out);
  return n < 0 ? "<refused>" : std::string(out, static_cast<size_t>(n));
}

TEST(Studio, EveryCodePageCharacterComesBackAsTheSameUtf8) {
  for (int c = 1; c < 256; ++c) {
    const char in = static_cast<char>(c);
    char utf8[8];
    const int32_t n = studio_cp850_to_utf8(&in, 1, utf8, sizeof utf8);
    ASSERT_GT(n, 0) << c;
    EXPECT_EQ(to_cp850(std::string(utf8, static_cast<size_t>(n))), std::string(1, in)) << c;
  }
}

TEST(Studio, TextThatCodePage850CannotHoldIsRefused) {
  const struct {
    const char* utf8;
    const char* cp850;
  } kCases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xC2\xA3", "caf\x82 \x9c"},
      {"\xE2\x94\x80", "\xC4"},           // a box-drawing line, three bytes
      {"\xE2\x82\xAC", "<refused>"},      // the euro sign is not in the code page
      {"\xC3", "<refused>"},              // a sequence cut short
      {"\xC0\xAF", "<refused>"},          // an overlong slash
      {"\xE0\x80\xAF", "<refused>"},      // another
      {"\xF0\x9F\x98\x80", "<refused>"},  // beyond the basic plane
  };
  for (const auto& c : kCases) EXPECT_EQ(to_cp850(c.utf8), c.cp850) << c.utf8;
}

TEST(Studio, FilesThatWouldNotBeSavedBackUnchangedAreRefusedWithTheReason) {
  const std::string longest(STUDIO_LINE_MAX, 'x');
  const struct {
    std::string bytes;
    const char* reason;  // a word of it; NULL: opened
  } kCases[] = {
      {"", nullptr},
      {"two\nlines\n", nullptr},
      {"caf\xC3\xA9\n\tand a tab", nullptr},
      {longest + "\n" + longest, nullptr},
      {std::string("a\0b", 3), "NUL"},
      {"one\r\ntwo\r\n", "carriage returns"},
      {"fine\n\xE2\x82\xAC 12\n", "code page 850"},
      {"fine\n\xC3", "code page 850"},
      {longest + "x", "too long"},
  };
  for (const auto& c : kCases) {
    const char* reason = studio_text_problem(c.bytes.data(), c.bytes.size());
    if (!c.reason) {
      EXPECT_EQ(reason, nullptr) << c.bytes.substr(0, 20) << ": " << reason;
    } else {
      ASSERT_NE(reason, nullptr) << c.bytes.substr(0, 20);
      EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
    }
  }
}

}  // namespace
