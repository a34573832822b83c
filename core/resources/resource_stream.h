// The stream over the binary resource file, which the application keeps as a run of numbered binary
// data resources: resource 10000 says how long the file is, where its first block is and how large the
// blocks are.
#pragma once

#include <cstdint>

namespace zem {

// The binary data resource that describes the file.
constexpr int32_t RID_RESFILE_INFO = 10000;

struct RESREAD_STREAM {
  int32_t total_length;
  int32_t position;
  int16_t block_size;
  uint16_t first_block;
  uint16_t loaded_block;  // 0 = none
  int32_t loaded_size;    // bytes of the loaded block that the resource really holds
  uint8_t* block;         // block_size + 1 bytes
};

// Opens the stream at position 0; NULL when resource 10000 is missing or does not give a length of 0
// or more, a first block id from 1 to 65535 and a block size from 1 to 32767, or memory runs out.
RESREAD_STREAM* resread_open();

// Moves the position: whence 0 to offset, 1 by offset, 2 to the total length + offset; other values,
// and a position that would leave 0 to the total length, change nothing. Gives 0.
int32_t resread_seek(RESREAD_STREAM* s, int32_t offset, int32_t whence);

// Reads size * count bytes into buf and gives the number of whole items read. Reading stops at the
// file's end, at a missing block and at the end of a block's resource that is shorter than the block
// size.
int32_t resread_read(void* buf, int32_t size, int32_t count, RESREAD_STREAM* s);

// Frees the stream; NULL is ignored.
void resread_close(RESREAD_STREAM* s);

}  // namespace zem
