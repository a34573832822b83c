#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/streams/streams.h"
#include "support/streams.h"

namespace {

size_t file_fread(void* buf, size_t size, size_t count, void* f) {
  return std::fread(buf, size, count, static_cast<FILE*>(f));
}
char* file_fgets(char* buf, int n, void* f) { return std::fgets(buf, n, static_cast<FILE*>(f)); }
int file_fseek(void* f, long offset, int whence) { return std::fseek(static_cast<FILE*>(f), offset, whence); }
long file_ftell(void* f) { return std::ftell(static_cast<FILE*>(f)); }
size_t file_fwrite(const void* buf, size_t size, size_t count, void* f) {
  return std::fwrite(buf, size, count, static_cast<FILE*>(f));
}

// A file holding text, read through a stream of the fread kind.
class FileIn {
 public:
  explicit FileIn(const std::string& text) : file_(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::rewind(file_);
    stream_ = zemv_iostr_create_fread(file_, file_fread, file_fgets, file_fseek, file_ftell);
  }
  ~FileIn() {
    zemv_iostr_destroy(stream_);
    std::fclose(file_);
  }
  ZEM_IOSTR* get() const { return stream_; }
  FILE* file() const { return file_; }

 private:
  FILE* file_;
  ZEM_IOSTR* stream_;
};

// Every line of the text through the stream's line read with a buffer of n bytes.
std::vector<std::string> lines_of(ZEM_IOSTR* s, uint16_t n) {
  std::vector<std::string> lines;
  std::vector<char> buf(n);
  for (int16_t got; (got = s->read_line(s, n, buf.data())) >= 0;) {
    EXPECT_EQ(std::strlen(buf.data()), static_cast<size_t>(got))
        << "the buffer is terminated after its length";
    lines.emplace_back(buf.data(), got);
  }
  return lines;
}

TEST(Streams, EmptyFileReadsNothingAndHasSizeZero) {
  FileIn in("");
  uint8_t buf[10];
  EXPECT_EQ(in.get()->read_block(in.get(), 10, buf), -1);
  std::fseek(in.file(), 0, SEEK_SET);
  EXPECT_EQ(in.get()->get_size(in.get()), 0);
  EXPECT_EQ(std::ftell(in.file()), 0);
}

TEST(Streams, SizeLeavesThePositionWhereItWas) {
  FileIn in("0123456789");
  uint8_t buf[4];
  ASSERT_EQ(in.get()->read_block(in.get(), 4, buf), 4);
  EXPECT_EQ(in.get()->get_size(in.get()), 10);
  ASSERT_EQ(in.get()->read_block(in.get(), 4, buf), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "4567");
}

TEST(Streams, BothKindsReadTheSameLines) {
  const std::string text = "abc\n\nlast line without newline";
  const std::vector<std::string> want = {"abc", "", "last line without newline"};
  FileIn file(text);
  test::BytesIn bytes(text);
  EXPECT_EQ(lines_of(file.get(), 100), want);
  EXPECT_EQ(lines_of(bytes.get(), 100), want);
}

// Gives the bytes of its text one call at a time, then fails.
int16_t failing_after_text(ZEM_IOSTR* s, uint16_t n, uint8_t* buf) {
  auto* left = static_cast<std::string*>(zemv_iostr_get_context(s));
  if (left->empty()) return -1;
  const uint16_t count = std::min<uint16_t>(n, static_cast<uint16_t>(left->size()));
  std::memcpy(buf, left->data(), count);
  left->erase(0, count);
  return static_cast<int16_t>(count);
}

TEST(Streams, AFailedBlockReadEndsTheLineWithMinusOne) {
  std::string left = "ok\ncut";
  ZEM_IOSTR* s = zemv_iostr_create_read(&left, failing_after_text, nullptr);
  ASSERT_NE(s, nullptr);
  char buf[16];
  EXPECT_EQ(s->read_line(s, sizeof buf, buf), 2);
  EXPECT_STREQ(buf, "ok");
  EXPECT_EQ(s->read_line(s, sizeof buf, buf), -1);  // "cut" and then the failure
  EXPECT_EQ(s->read_line(s, sizeof buf, buf), -1);
  zemv_iostr_destroy(s);
}

TEST(Streams, ALineLongerThanTheBufferComesInTerminatedPieces) {
  const std::string text = "abcdefgh\nxy\n";
  // A piece of n - 1 characters tells that the line may go on.
  const std::vector<std::string> want = {"abcd", "efgh", "", "xy"};
  FileIn file(text);
  test::BytesIn bytes(text);
  EXPECT_EQ(lines_of(file.get(), 5), want);
  EXPECT_EQ(lines_of(bytes.get(), 5), want);
}

TEST(Streams, LineReaderJoinsThePiecesOfLongLines) {
  const std::string long_line(5000, 'x');
  const std::string text = long_line + "\n" + std::string(1023, 'y') + "\nend";
  for (const bool through_file : {true, false}) {
    FileIn file(text);
    test::BytesIn bytes(text);
    zem::LineReader lines(through_file ? file.get() : bytes.get());
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(std::string(lines.text(), lines.length()), long_line);
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(std::string(lines.text(), lines.length()), std::string(1023, 'y'));
    ASSERT_TRUE(lines.next());
    EXPECT_STREQ(lines.text(), "end");
    EXPECT_FALSE(lines.next());
    EXPECT_FALSE(lines.failed());
  }
}

TEST(Streams, WholeTransfersAreSplitIntoCountsThatTheOperationsTake) {
  std::vector<uint8_t> data(70000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  test::BytesIn in(data);
  std::vector<uint8_t> back(data.size());
  ASSERT_TRUE(zem::iostr_read_exact(in.get(), back.data(), back.size()));
  EXPECT_EQ(back, data);
  EXPECT_LE(in.largest_read(), ZEM_IOSTR_MAX_COUNT);
  EXPECT_FALSE(zem::iostr_read_exact(in.get(), back.data(), 1)) << "nothing is left";

  test::BytesOut out;
  ASSERT_TRUE(zem::iostr_write_exact(out.get(), data.data(), data.size()));
  EXPECT_EQ(out.bytes(), data);
  EXPECT_LE(out.largest_write(), ZEM_IOSTR_MAX_COUNT);
}

TEST(Streams, AShortWriteIsAFailure) {
  FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  ZEM_IOSTR* s = zemv_iostr_create_fwrite(full, file_fwrite);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(s->write_block(s, 4, bytes), -1);
  zemv_iostr_destroy(s);
  std::fclose(full);

  test::BytesOut out(3);
  EXPECT_EQ(out.get()->write_block(out.get(), 4, bytes), -1);
  EXPECT_FALSE(zem::iostr_write_exact(out.get(), bytes, 4));
}

TEST(Streams, KindsHaveOnlyTheirOwnOperations) {
  FILE* f = std::tmpfile();
  ZEM_IOSTR* w = zemv_iostr_create_fwrite(f, file_fwrite);
  EXPECT_EQ(zemv_iostr_get_context(w), f);
  EXPECT_EQ(w->read_block, nullptr);
  EXPECT_EQ(w->read_line, nullptr);
  EXPECT_EQ(w->get_size, nullptr);
  const uint8_t bytes[3] = {'a', 'b', 'c'};
  EXPECT_EQ(w->write_block(w, 3, bytes), 3);
  zemv_iostr_destroy(w);
  EXPECT_EQ(std::ftell(f), 3) << "the stream never closes its context";
  std::fclose(f);

  test::BytesIn in(std::string("abc"), false);
  EXPECT_EQ(in.get()->get_size, nullptr);
  EXPECT_EQ(zem::iostr_size(in.get()), -1);
  EXPECT_EQ(in.get()->write_block, nullptr);
}

}  // namespace
