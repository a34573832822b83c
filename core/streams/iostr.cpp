// I/O streams over the caller's functions: the four stream kinds and their built-in operations.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/base/memory.h"
#include "core/streams/streams.h"

namespace {

constexpr uint16_t clamp_count(uint16_t n) { return std::min<uint16_t>(n, ZEM_IOSTR_MAX_COUNT); }

// Gives the byte count, which may be below n. A read of nothing gives -1, so the end of the data
// and an error look the same to the caller.
int16_t iostr_fread_block(ZEM_IOSTR* s, uint16_t n, uint8_t* buf) {
  n = clamp_count(n);
  const size_t r = s->fread_fn(buf, 1, n, s->context);
  if (r == 0 && n > 0) return -1;
  return static_cast<int16_t>(r);
}

int16_t iostr_fgets_line(ZEM_IOSTR* s, uint16_t n, char* buf) {
  // One more than the maximum, because fgets counts the terminator in its buffer size; the text
  // itself then stays within the maximum.
  n = std::min<uint16_t>(n, ZEM_IOSTR_MAX_COUNT + 1);
  if (n == 0 || !s->fgets_fn(buf, n, s->context)) return -1;
  size_t len = std::strlen(buf);
  if (len > 0 && buf[len - 1] == '\n') buf[--len] = '\0';
  return static_cast<int16_t>(len);
}

// Measures by seeking to the end and asking for the position, then seeks back to the old position
// even when the first seek failed.
int32_t iostr_fseek_size(ZEM_IOSTR* s) {
  const long at = s->ftell_fn(s->context);
  long size = -1;
  if (s->fseek_fn(s->context, 0, SEEK_END) == 0) size = s->ftell_fn(s->context);
  s->fseek_fn(s->context, at, SEEK_SET);
  if (size < 0) return -1;
  return static_cast<int32_t>(std::min<long>(size, INT32_MAX));
}

int16_t iostr_fwrite_block(ZEM_IOSTR* s, uint16_t n, const uint8_t* buf) {
  // Too large a count is refused rather than clamped as in iostr_fread_block; iostr_write_exact
  // splits larger buffers before calling.
  if (n > ZEM_IOSTR_MAX_COUNT) return -1;
  const size_t r = s->fwrite_fn(buf, 1, n, s->context);
  return r == n ? static_cast<int16_t>(n) : int16_t{-1};
}

// A line read byte by byte through the stream's own block read. The buffer is always terminated: a
// line of n - 1 characters or more comes in pieces. A last line without a newline is a line too, but
// a block read that fails (a negative result) ends the line with -1: what came before it is not
// known to be whole.
int16_t iostr_read_line(ZEM_IOSTR* s, uint16_t n, char* buf) {
  n = std::min<uint16_t>(n, ZEM_IOSTR_MAX_COUNT + 1);
  if (n == 0) return -1;
  int16_t i = 0;
  while (i < n - 1) {
    uint8_t byte = 0;
    const int16_t got = s->read_block(s, 1, &byte);
    if (got <= 0) {
      buf[i] = '\0';
      return got == 0 && i > 0 ? i : int16_t{-1};
    }
    if (byte == '\n' || byte == '\0') break;
    buf[i++] = static_cast<char>(byte);
  }
  buf[i] = '\0';
  return i;
}

ZEM_IOSTR* new_stream(void* ctx) {
  // Zeroed memory leaves the operations that a stream kind does not set at null, which
  // iostr_read_exact, iostr_write_exact, iostr_size and LineReader::next test before calling.
  ZEM_IOSTR* s = zem::allocate_zeroed<ZEM_IOSTR>().release();
  if (s) s->context = ctx;
  return s;
}

}  // namespace

ZEM_IOSTR* zemv_iostr_create_fread(void* ctx, ZEM_IOSTR_FREAD fread_fn, ZEM_IOSTR_FGETS fgets_fn,
                                   ZEM_IOSTR_FSEEK fseek_fn, ZEM_IOSTR_FTELL ftell_fn) {
  ZEM_IOSTR* s = new_stream(ctx);
  if (!s) return nullptr;
  s->fread_fn = fread_fn;
  s->fgets_fn = fgets_fn;
  s->fseek_fn = fseek_fn;
  s->ftell_fn = ftell_fn;
  s->read_block = iostr_fread_block;
  s->read_line = iostr_fgets_line;
  s->get_size = iostr_fseek_size;
  return s;
}

ZEM_IOSTR* zemv_iostr_create_fwrite(void* ctx, ZEM_IOSTR_FWRITE fwrite_fn) {
  ZEM_IOSTR* s = new_stream(ctx);
  if (!s) return nullptr;
  s->fwrite_fn = fwrite_fn;
  s->write_block = iostr_fwrite_block;
  return s;
}

ZEM_IOSTR* zemv_iostr_create_read(void* ctx, ZEM_IOSTR_READ read_block, ZEM_IOSTR_SIZE get_size) {
  ZEM_IOSTR* s = new_stream(ctx);
  if (!s) return nullptr;
  s->read_block = read_block;
  // This calls read_block once per byte, so the bytes after a newline stay unread for the next
  // call.
  s->read_line = iostr_read_line;
  s->get_size = get_size;
  return s;
}

ZEM_IOSTR* zemv_iostr_create_write(void* ctx, ZEM_IOSTR_WRITE write_block) {
  ZEM_IOSTR* s = new_stream(ctx);
  if (!s) return nullptr;
  s->write_block = write_block;
  return s;
}

void* zemv_iostr_get_context(ZEM_IOSTR* s) { return s->context; }

void zemv_iostr_destroy(ZEM_IOSTR* s) { zemv_mem_free(s); }

namespace zem {

bool iostr_read_exact(ZEM_IOSTR* s, void* buf, size_t n) {
  if (!s || !s->read_block) return false;
  auto* at = static_cast<uint8_t*>(buf);
  while (n > 0) {
    const auto chunk = static_cast<uint16_t>(std::min<size_t>(n, ZEM_IOSTR_MAX_COUNT));
    // Both sides promote to int, so -1 never equals a chunk. A short read is a failure too, with
    // the bytes read so far left in buf.
    if (s->read_block(s, chunk, at) != chunk) return false;
    at += chunk;
    n -= chunk;
  }
  return true;
}

// For n of twice the maximum plus 5 this makes three calls, the last with 5 bytes; when a later
// one fails, the earlier chunks are already written.
bool iostr_write_exact(ZEM_IOSTR* s, const void* buf, size_t n) {
  if (!s || !s->write_block) return false;
  const auto* at = static_cast<const uint8_t*>(buf);
  while (n > 0) {
    const auto chunk = static_cast<uint16_t>(std::min<size_t>(n, ZEM_IOSTR_MAX_COUNT));
    if (s->write_block(s, chunk, at) != chunk) return false;
    at += chunk;
    n -= chunk;
  }
  return true;
}

int64_t iostr_size(ZEM_IOSTR* s) { return s && s->get_size ? s->get_size(s) : -1; }

LineReader::~LineReader() { zemv_mem_free(buffer_); }

bool LineReader::grow(size_t need) {
  if (need <= capacity_) return true;
  // Capacity at least doubles, starting from 1024: at 1024 with a need of 2047 it becomes 2048.
  size_t capacity = std::max<size_t>(capacity_ * 2, 1024);
  while (capacity < need) capacity *= 2;
  const int32_t bytes = byte_count(capacity, 1);
  if (bytes < 0) return false;
  auto* bigger = static_cast<char*>(zemv_mem_realloc(buffer_, bytes));
  if (!bigger) return false;
  buffer_ = bigger;
  capacity_ = capacity;
  return true;
}

// Joins pieces of up to 1023 characters until a shorter one ends the line. A line of 2000
// characters takes two, 1023 and then 977. One of exactly 1023 needs another read, which gives 0
// for the bare newline or -1 at the end of the data.
bool LineReader::next() {
  constexpr uint16_t kPiece = 1024;
  length_ = 0;
  if (!stream_ || !stream_->read_line) return !(failed_ = true);
  bool any = false;
  for (;;) {
    if (length_ + kPiece > kMaxLine + 1 || !grow(length_ + kPiece)) return !(failed_ = true);
    const int16_t got = stream_->read_line(stream_, kPiece, buffer_ + length_);
    if (got < 0) {
      buffer_[length_] = '\0';
      return any;
    }
    any = true;
    // The cap keeps length_ inside the buffer when a stream's read_line claims more than the piece
    // can hold.
    length_ += std::min<size_t>(static_cast<size_t>(got), kPiece - 1);
    // A full piece: the line may go on.
    if (got < kPiece - 1) return true;
  }
}

}  // namespace zem
