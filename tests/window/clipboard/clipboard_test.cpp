// The clipboard through the platform's own, as an application and the text edit use it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/clipboard.h"
#include "pm/shmem.h"
#include "pm/win.h"
#include "tests/support/reports.h"
#include "zem/cb.h"
#include "zem/pict.h"

namespace {

// Runs each test against the platform's real clipboard, whose content outlives a single test, so
// tests put or empty what they rely on. The usual path is to open, allocate a block, fill it and
// put it, after which the library owns the block. Opening with TRUE empties the clipboard and
// opening with FALSE keeps its content.
class Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    // Static, so one PM anchor and one message queue are made on first use and serve every test in
    // the process.
    static const HAB hab = WinInitialize(0);
    static const HMQ queue = WinCreateMsgQueue(hab, 0);
    (void)queue;
  }
  // Closes what a test left open, also after a failed assertion. Closing an unopened clipboard
  // succeeds, so this does no harm to the other tests.
  void TearDown() override { zemk_cb_close(); }

  // Puts text as an application does.
  BOOLEAN put_text(const char* text) {
    EXPECT_TRUE(zemk_cb_open(TRUE));
    const auto length = static_cast<int32_t>(std::strlen(text));
    auto* block = static_cast<char*>(zemk_cb_alloc_data(length));
    EXPECT_NE(block, nullptr);
    if (!block) return FALSE;
    // The block comes zeroed and one byte longer than asked for. That byte ends the text, since
    // the copy below leaves out the NUL.
    EXPECT_EQ(std::string(block, static_cast<size_t>(length) + 1),
              std::string(static_cast<size_t>(length) + 1, '\0'));
    std::memcpy(block, text, static_cast<size_t>(length));
    const BOOLEAN put = zemk_cb_put_data(CLIP_FMT_TEXT, nullptr, length, 0);
    EXPECT_TRUE(zemk_cb_close());
    return put;
  }
};

TEST_F(Clipboard, TextPutIsReadBackWithItsLength) {
  ASSERT_TRUE(put_text("abc"));
  EXPECT_TRUE(zemk_cb_has_format(CLIP_FMT_TEXT, nullptr));  // without opening
  ASSERT_TRUE(zemk_cb_open(FALSE));
  // A value that the call must overwrite: the size of "abc" is 3, without its NUL. The second 77
  // below must stay, because nothing was found.
  uint32_t size = 77;
  const auto* text = static_cast<const char*>(zemk_cb_get_data(CLIP_FMT_TEXT, nullptr, &size));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(size, 3u);
  uint32_t untouched = 77;
  EXPECT_EQ(zemk_cb_get_data(CLIP_FMT_NAMED, "zem-test-none", &untouched), nullptr);
  EXPECT_EQ(untouched, 77u);
}

TEST_F(Clipboard, NamedFormatGivesTheSizeOfItsRegion) {
  ASSERT_TRUE(zemk_cb_open(TRUE));
  auto* block = static_cast<char*>(zemk_cb_alloc_data(5));
  std::memcpy(block, "\x01\x02\x03\x04\x05", 5);
  ASSERT_TRUE(zemk_cb_put_data(CLIP_FMT_NAMED, "zem-test-bytes", 5, 0));
  EXPECT_FALSE(zemk_cb_has_format(CLIP_FMT_TEXT, nullptr));  // emptied by the open
  uint32_t size = 0;
  const auto* bytes = static_cast<const char*>(zemk_cb_get_data(CLIP_FMT_NAMED, "zem-test-bytes", &size));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, "\x01\x02\x03\x04\x05", 5), 0);
  ULONG region = 0, flags = 0;
  ASSERT_EQ(DosQueryMem(const_cast<char*>(bytes), &region, &flags), NO_ERROR);
  // The size is that of the memory region and not the 5 bytes put, so a reader of a named format
  // cannot learn the exact length from it. It is at least 6: the data and the extra zero byte.
  EXPECT_EQ(size, region);
  EXPECT_GE(size, 6u);
}

TEST_F(Clipboard, SecondBlockReplacesTheFirstAndARefusalIsFalse) {
  ASSERT_TRUE(zemk_cb_open(TRUE));
  void* first = zemk_cb_alloc_data(10);
  ASSERT_NE(first, nullptr);
  void* second = zemk_cb_alloc_data(10);
  ASSERT_NE(second, nullptr);
  // The first block was given up: asking about it now fails.
  ULONG size = 0, flags = 0;
  // The allocator may reuse the address, and then a query of the first block would find the
  // second.
  if (first != second) {
    EXPECT_NE(DosQueryMem(first, &size, &flags), NO_ERROR);
  }
  {
    const zem::test::Reports reports;
    EXPECT_FALSE(zemk_cb_put_data(7, nullptr, 10, 0));  // no such format: refused
    EXPECT_EQ(reports.ids(), std::vector<uint32_t>{0x347851});
  }
  // The library frees the block even when it refuses the format, so the caller must not touch it
  // after a failed put.
  EXPECT_NE(DosQueryMem(second, &size, &flags), NO_ERROR);  // freed with the refusal
}

TEST_F(Clipboard, APictureWithAMemoryFormatIsFatalAndPutsNothing) {
  ASSERT_TRUE(put_text("kept"));
  // Opened without emptying, so that "kept" is still there to be found at the end.
  ASSERT_TRUE(zemk_cb_open(FALSE));
  auto* block = static_cast<char*>(zemk_cb_alloc_data(3));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "new", 3);
  {
    const zem::test::Reports reports;
    EXPECT_FALSE(zemk_cb_put_data(CLIP_FMT_TEXT, nullptr, 3, PICTURE{1}));
    EXPECT_EQ(reports.ids(), std::vector<uint32_t>{0x34785C});
  }
  ULONG size = 0, flags = 0;
  // Unlike a put with an unknown format, this refusal leaves the block allocated.
  EXPECT_EQ(DosQueryMem(block, &size, &flags), NO_ERROR) << "the block is still the library's";
  EXPECT_STREQ(static_cast<const char*>(zemk_cb_get_data(CLIP_FMT_TEXT, nullptr, nullptr)), "kept");
}

TEST_F(Clipboard, CloseWithoutOpenAndOpenTwice) {
  EXPECT_TRUE(zemk_cb_close());
  ASSERT_TRUE(zemk_cb_open(FALSE));
  const zem::test::Reports reports;
  EXPECT_FALSE(zemk_cb_open(FALSE));
  EXPECT_EQ(reports.ids(), std::vector<uint32_t>{0x347853});
  // The refused second open did not disturb the first, so one close is enough.
  EXPECT_TRUE(zemk_cb_close());
}

TEST_F(Clipboard, PictureComesBackAsABlockThatTheNextCallFrees) {
  // A 2 × 1 picture of 24 bits: one red pixel, one blue.
  std::vector<uint8_t> bytes(PICT_BLOCK_TABLE_OFFSET + PICT_BLOCK_ROW_SIZE(2, 24));
  auto* header = reinterpret_cast<PICT_BLOCK*>(bytes.data());
  header->cbFix = 16;
  header->cx = 2;
  header->cy = 1;
  header->cPlanes = 1;
  header->cBitCount = 24;
  const uint8_t row[6] = {0, 0, 255, 255, 0, 0};  // blue, green, red
  std::memcpy(bytes.data() + PICT_BLOCK_TABLE_OFFSET, row, sizeof row);
  ZEM_RECT frame{};
  const PICTURE picture = zemk_pict_create(header, static_cast<uint32_t>(bytes.size()), &frame);
  ASSERT_NE(picture, 0u);
  ASSERT_TRUE(zemk_cb_open(TRUE));
  ASSERT_TRUE(zemk_cb_put_data(CLIP_FMT_PICTURE, nullptr, 0, picture));  // the clipboard's now
  EXPECT_TRUE(zemk_cb_has_format(CLIP_FMT_PICTURE, nullptr));
  uint32_t size = 0;
  const auto* block = static_cast<const PICT_BLOCK*>(zemk_cb_get_data(CLIP_FMT_PICTURE, nullptr, &size));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->cx, 2u);
  EXPECT_EQ(block->cy, 1u);
  // Uses the depth of the returned block, which need not be the 24 bits that went in.
  EXPECT_GE(size, PICT_BLOCK_TABLE_OFFSET + PICT_BLOCK_ROW_SIZE(2, block->cBitCount));
  // A second get frees the first block (ASan would see a leak otherwise) and gives a like one.
  const auto* again = static_cast<const PICT_BLOCK*>(zemk_cb_get_data(CLIP_FMT_PICTURE, nullptr, &size));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->cx, 2u);
}

}  // namespace
