/*
 * Presents a run of numbered RT_RCDATA resources as one seekable byte stream, with a single block
 * in memory at a time. resread_open parses three decimal numbers from the describing resource and
 * allocates the block buffer. resread_seek only moves the position; resread_read turns that
 * position into a block id and an offset, and calls load_block when that id is not the one in the
 * buffer.
 */
#include "core/resources/resource_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/base/byte_reader.h"
#include "core/base/memory.h"
#include "core/upcalls.h"
#include "pm/resources.h"

namespace zem {
namespace {

constexpr int32_t kInfoCapacity = 512;
// Beyond every range asked for, so that a long run of digits cannot overflow.
constexpr int64_t kFarOutOfRange = int64_t{1} << 40;

// Skips blanks, then reads one decimal number with an optional sign; false when there are no digits or
// the number leaves [low, high].
bool read_number(ByteReader& text, int64_t low, int64_t high, int64_t* out) {
  while (text.remaining() &&
         (*text.here() == ' ' || *text.here() == '\t' || *text.here() == '\n' || *text.here() == '\r')) {
    text.skip(1);
  }
  bool negative = false;
  if (text.remaining() && (*text.here() == '-' || *text.here() == '+')) negative = text.u8() == '-';
  int64_t value = 0;
  size_t digits = 0;
  while (text.remaining() && *text.here() >= '0' && *text.here() <= '9') {
    value = value * 10 + (text.u8() - '0');
    // The check follows each digit, so value is at most 2^40 before the next multiplication by ten
    // and stays far inside int64_t.
    if (value > kFarOutOfRange) return false;
    ++digits;
  }
  if (negative) value = -value;
  if (digits == 0 || value < low || value > high) return false;
  *out = value;
  return true;
}

bool load_block(RESREAD_STREAM* s, uint16_t id) {
  // Forget the old block before its buffer is overwritten: after a failure the id stays 0, which
  // matches no block because first_block is at least 1, so the next read loads again.
  s->loaded_block = 0;
  s->loaded_size = 0;
  if (!pm_res_load_rcdata(id, s->block, s->block_size + 1)) return false;
  ULONG size = 0;
  if (DosQueryResourceSize(0, RT_RCDATA, id, &size) != NO_ERROR) return false;
  s->loaded_block = id;
  s->loaded_size = static_cast<int32_t>(std::min<ULONG>(size, static_cast<ULONG>(s->block_size)));
  return true;
}

}  // namespace

RESREAD_STREAM* resread_open() {
  uint8_t info[kInfoCapacity] = {};
  if (!pm_res_load_rcdata(RID_RESFILE_INFO, info, kInfoCapacity)) return nullptr;
  info[kInfoCapacity - 1] = 0;
  ByteReader text(info, std::strlen(reinterpret_cast<const char*>(info)));
  int64_t length = 0, first = 0, block_size = 0;
  if (!read_number(text, 0, std::numeric_limits<int32_t>::max(), &length) ||
      !read_number(text, 1, std::numeric_limits<uint16_t>::max(), &first) ||
      !read_number(text, 1, std::numeric_limits<int16_t>::max(), &block_size)) {
    return nullptr;
  }
  Owned<RESREAD_STREAM> s = allocate_zeroed<RESREAD_STREAM>();
  if (!s) return nullptr;
  s->total_length = static_cast<int32_t>(length);
  s->first_block = static_cast<uint16_t>(first);
  s->block_size = static_cast<int16_t>(block_size);
  s->block = static_cast<uint8_t*>(zemv_mem_zalloc(s->block_size + 1));
  if (!s->block) return nullptr;
  return s.release();
}

int32_t resread_seek(RESREAD_STREAM* s, int32_t offset, int32_t whence) {
  int64_t base;
  switch (whence) {
    case 0:
      base = 0;
      break;
    case 1:
      base = s->position;
      break;
    case 2:
      base = s->total_length;
      break;
    default:
      return 0;
  }
  // The sum is 64-bit, so position plus a large offset cannot wrap into the valid range.
  const int64_t target = base + offset;
  if (target >= 0 && target <= s->total_length) s->position = static_cast<int32_t>(target);
  return 0;
}

int32_t resread_read(void* buf, int32_t size, int32_t count, RESREAD_STREAM* s) {
  if (size <= 0 || count <= 0) return 0;
  const int64_t wanted = static_cast<int64_t>(size) * count;
  const int64_t total = std::min<int64_t>(wanted, s->total_length - static_cast<int64_t>(s->position));
  auto* out = static_cast<uint8_t*>(buf);
  int64_t read = 0;
  while (read < total) {
    // With first_block 100, block_size 4096 and position 10000 this is block 102, and the offset
    // below is 1808.
    const int64_t block = s->first_block + s->position / s->block_size;
    // A larger id would wrap in the cast to uint16_t and name a different block.
    if (block > std::numeric_limits<uint16_t>::max()) break;
    if (block != s->loaded_block && !load_block(s, static_cast<uint16_t>(block))) break;
    const int32_t offset = s->position % s->block_size;
    ByteReader bytes(s->block, static_cast<size_t>(s->loaded_size));
    // An offset at or past the end of a short block's bytes ends the read, even when later blocks
    // exist.
    if (!bytes.seek(static_cast<size_t>(offset)) || bytes.remaining() == 0) break;
    const size_t n =
        static_cast<size_t>(std::min<int64_t>(total - read, static_cast<int64_t>(bytes.remaining())));
    bytes.read(out + read, n);
    s->position += static_cast<int32_t>(n);
    read += static_cast<int64_t>(n);
  }
  // Bytes of an incomplete last item are still copied and passed over: size 4 and count 3 with 10
  // bytes left gives 2 and leaves the position at the end.
  return static_cast<int32_t>(read / size);
}

void resread_close(RESREAD_STREAM* s) {
  if (!s) return;
  zemv_mem_free(s->block);
  zemv_mem_free(s);
}

}  // namespace zem
