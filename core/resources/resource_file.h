// The binary resource file: its state, the index, the primitive readers and the table-driven record
// reader. One file is open for the process, from start-up on.
#pragma once

#include <cstdint>

#include "core/resources/resource_format.h"
#include "core/resources/resource_stream.h"
#include "zem/base.h"

namespace zem {

struct RESFILE_INDEX_ENTRY {
  uint16_t id;
  uint16_t type;
  uint32_t size;
  uint32_t offset;
};

// The key range of one block of the index.
struct ResfileBlockKey {
  uint16_t first_type;
  uint16_t first_id;
  uint16_t last_type;
  uint16_t last_id;
  uint16_t entries;
};

struct ResCacheEntry;

struct RESFILE_STATE {
  uint32_t magic;
  uint16_t version;
  uint16_t index_count;
  uint32_t index_offset;
  RESREAD_STREAM* stream;  // NULL while no file is open
  uint16_t block_capacity;
  RESFILE_INDEX_ENTRY* block_buffer;
  uint16_t block_count;
  ResfileBlockKey* block_table;
  int32_t loaded_block;  // -1 = none
  // The cache of loaded resources (resource_cache.h): its byte limit, the bytes it holds, and its
  // entries from the oldest (head) to the newest (tail).
  int32_t cache_limit;
  int32_t cache_bytes;
  ResCacheEntry* cache_head;
  ResCacheEntry* cache_tail;
};

// The byte limit that opening the file gives the cache.
constexpr int32_t kResCacheLimit = 10000;

// What one step of a record layout reads. Each step reads from the stream's position and stores at
// the record's start + offset.
enum LayoutOp : uint32_t {
  kOpU32 = 0,             // a big-endian u32
  kOpU16 = 1,             // a big-endian u16
  kOpByte = 2,            // one byte
  kOpString = 3,          // a u16 length and that many bytes, stored as a new text (char*)
  kOpBroken = 4,          // a broken table: reported as fatal
  kOpSkip = 5,            // skips offset bytes
  kOpSkipString = 6,      // a u16 length and that many bytes, skipped
  kOpSkipExtensions = 7,  // an extension list, skipped
  kOpEnd = 8,
};

struct RESFILE_LAYOUT {
  uint32_t op;
  uint16_t offset;
};

// The state of the process's file.
RESFILE_STATE* resfile_state();

// Opens the file described by resource 10000: TRUE for version 4 with the right magic, and for
// version 3 after a warning. FALSE after a report when the file cannot be read or is of another kind.
BOOLEAN resfile_open();
// Closes the file, forgets its index and empties the cache; harmless when none is open.
void resfile_close();

RESREAD_STREAM* resfile_get_stream();
uint16_t resfile_get_version();
uint16_t resfile_get_entry_count();
// The entry at position of the index; FALSE when no file is open, position is not below the count, or
// the entry cannot be read.
BOOLEAN resfile_get_entry(uint16_t position, uint32_t* size, uint16_t* type, uint16_t* id);

// Reads up to n bytes at the position; gives the count read.
int32_t resfile_read(uint16_t n, uint8_t* buf);

// The index entry of a resource, NULL when there is none or no file is open. Points into the index
// block in memory, valid until the next lookup.
const RESFILE_INDEX_ENTRY* resfile_find_entry(int32_t type, int32_t id);
// Moves to the data of a resource; FALSE when there is none.
BOOLEAN resfile_seek(int32_t type, int32_t id);

BOOLEAN resfile_read_u32(RESREAD_STREAM* s, uint32_t* out);
BOOLEAN resfile_read_u16(RESREAD_STREAM* s, uint16_t* out);
// Reads n bytes as a new NUL-terminated text into *out. FALSE on a short read (nothing is kept); TRUE
// with *out NULL after "Failed to allocate heap memory" when memory runs out (the bytes are skipped).
BOOLEAN resfile_read_string(RESREAD_STREAM* s, uint16_t n, char** out);
// Steps over n bytes; FALSE when they run past the file's end.
BOOLEAN resfile_skip(RESREAD_STREAM* s, uint32_t n);
BOOLEAN resfile_skip_extensions(RESREAD_STREAM* s);
// Reads a record by its layout; FALSE as soon as a read falls short. Texts read before the failure
// stay in the record for the caller to free.
BOOLEAN resfile_read_record(RESREAD_STREAM* s, void* dest, const RESFILE_LAYOUT* layout);

// Reads the extension list at the position and gives the first entry tagged tag as a new text (free
// with zemv_mem_free); NULL when there is none or the list is cut short.
char* resfile_find_extension(uint16_t tag);

// The bytes from the position to the end of the file.
int64_t resfile_remaining(const RESREAD_STREAM* s);

}  // namespace zem
