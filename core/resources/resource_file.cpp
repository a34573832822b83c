#include "core/resources/resource_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "core/base/byte_reader.h"
#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/resource_cache.h"
#include "zem/static.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kNoStringMemory = kUnit.error(kNoHeapMemory, 327);
constexpr Report kBrokenLayout = kUnit.fatal(kDataCorrupted, 430);
constexpr Report kUnknownLayoutOp = kUnit.fatal(kDataCorrupted, 445);
constexpr Report kCannotOpen = kUnit.error(kFileAccessFailed, 801);
constexpr Report kNoHeader = kUnit.error(kNoHeapMemory, 807);
constexpr Report kOldVersion = kUnit.warning(0x577919, 819);
constexpr Report kBadHeader = kUnit.error(kDataCorrupted, 824);

// The most entries that one block of the index holds in memory.
constexpr uint16_t kIndexBlockEntries = 256;

void resfile_static_init(void* instance) {
  auto* state = static_cast<RESFILE_STATE*>(instance);
  *state = RESFILE_STATE{};
  state->loaded_block = -1;
}

RESFILE_STATE g_state;
ZEM_STATIC g_static{.init = resfile_static_init, .storage = &g_state, .size = sizeof g_state};

constexpr RESFILE_LAYOUT kHeaderLayout[] = {
    {kOpU32, offsetof(RESFILE_STATE, magic)},
    {kOpU16, offsetof(RESFILE_STATE, version)},
    {kOpU16, offsetof(RESFILE_STATE, index_count)},
    {kOpU32, offsetof(RESFILE_STATE, index_offset)},
    {kOpEnd, 0},
};

uint32_t key_of(uint32_t type, uint32_t id) { return type << 16 | id; }

bool seek_to(RESREAD_STREAM* s, int64_t position) {
  if (position < 0 || position > s->total_length) return false;
  resread_seek(s, static_cast<int32_t>(position), 0);
  return true;
}

bool read_exact(RESREAD_STREAM* s, void* buf, int32_t n) { return n == 0 || resread_read(buf, n, 1, s) == 1; }

RESFILE_INDEX_ENTRY parse_entry(ByteReader& bytes) {
  RESFILE_INDEX_ENTRY entry;
  entry.id = bytes.be16();
  entry.type = bytes.be16();
  entry.size = bytes.be32();
  entry.offset = bytes.be32();
  return entry;
}

bool resfile_read_index_key(RESFILE_STATE* state, uint32_t position, RESFILE_INDEX_ENTRY* entry) {
  uint8_t raw[kIndexEntryBytes];
  if (!seek_to(state->stream, int64_t{state->index_offset} + int64_t{position} * kIndexEntryBytes))
    return false;
  if (!read_exact(state->stream, raw, sizeof raw)) return false;
  ByteReader bytes(raw, sizeof raw);
  *entry = parse_entry(bytes);
  return bytes.ok();
}

void free_index(RESFILE_STATE* state) {
  zemv_mem_free(state->block_buffer);
  zemv_mem_free(state->block_table);
  state->block_buffer = nullptr;
  state->block_table = nullptr;
  state->block_capacity = 0;
  state->block_count = 0;
  state->loaded_block = -1;
}

bool resfile_build_blocks(RESFILE_STATE* state) {
  if (state->block_table) return true;
  if (state->index_count == 0) return false;
  const uint16_t capacity = std::min(state->index_count, kIndexBlockEntries);
  const uint16_t count = static_cast<uint16_t>((state->index_count - 1) / capacity + 1);
  Owned<RESFILE_INDEX_ENTRY> buffer = allocate_zeroed<RESFILE_INDEX_ENTRY>(capacity);
  Owned<ResfileBlockKey> table = allocate_zeroed<ResfileBlockKey>(count);
  if (!buffer || !table) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint32_t first = uint32_t{i} * capacity;
    const uint32_t last = std::min<uint32_t>(first + capacity - 1, state->index_count - 1u);
    RESFILE_INDEX_ENTRY low, high;
    if (!resfile_read_index_key(state, first, &low) || !resfile_read_index_key(state, last, &high))
      return false;
    table[i] = {low.type, low.id, high.type, high.id, static_cast<uint16_t>(last - first + 1)};
  }
  state->block_capacity = capacity;
  state->block_count = count;
  state->block_buffer = buffer.release();
  state->block_table = table.release();
  state->loaded_block = -1;
  return true;
}

bool resfile_load_index_block(RESFILE_STATE* state, uint16_t block) {
  if (state->loaded_block == block) return true;
  state->loaded_block = -1;
  const uint16_t entries = state->block_table[block].entries;
  const int64_t start =
      int64_t{state->index_offset} + int64_t{block} * state->block_capacity * kIndexEntryBytes;
  for (uint16_t i = 0; i < entries; ++i) {
    uint8_t raw[kIndexEntryBytes];
    if (i == 0 && !seek_to(state->stream, start)) return false;
    if (!read_exact(state->stream, raw, sizeof raw)) return false;
    ByteReader bytes(raw, sizeof raw);
    state->block_buffer[i] = parse_entry(bytes);
  }
  state->loaded_block = block;
  return true;
}

void store(void* dest, uint16_t offset, const void* value, size_t n) {
  std::memcpy(static_cast<uint8_t*>(dest) + offset, value, n);
}

}  // namespace

RESFILE_STATE* resfile_state() {
  if (g_static.instance) return static_cast<RESFILE_STATE*>(g_static.instance);
  return static_cast<RESFILE_STATE*>(zemv_static_init(&g_static));
}

BOOLEAN resfile_open() {
  RESFILE_STATE* state = resfile_state();
  resfile_close();
  RESREAD_STREAM* stream = resread_open();
  if (!stream) return fail(kCannotOpen);
  state->stream = stream;
  if (!resfile_read_record(stream, state, kHeaderLayout)) {
    resfile_close();
    return fail(kNoHeader);
  }
  state->cache_limit = kResCacheLimit;
  if (state->magic == RESFILE_MAGIC && state->version == kResfileVersion) return TRUE;
  if (state->version == kResfileOldVersion) {
    report(kOldVersion);
    return TRUE;
  }
  resfile_close();
  return fail(kBadHeader);
}

void resfile_close() {
  RESFILE_STATE* state = resfile_state();
  res_cache_empty();
  resread_close(state->stream);
  free_index(state);
  resfile_static_init(state);
}

RESREAD_STREAM* resfile_get_stream() { return resfile_state()->stream; }
uint16_t resfile_get_version() { return resfile_state()->version; }
uint16_t resfile_get_entry_count() { return resfile_state()->stream ? resfile_state()->index_count : 0; }

BOOLEAN resfile_get_entry(uint16_t position, uint32_t* size, uint16_t* type, uint16_t* id) {
  RESFILE_STATE* state = resfile_state();
  if (!state->stream || position >= state->index_count) return FALSE;
  RESFILE_INDEX_ENTRY entry;
  if (!resfile_read_index_key(state, position, &entry)) return FALSE;
  if (size) *size = entry.size;
  if (type) *type = entry.type;
  if (id) *id = entry.id;
  return TRUE;
}

int32_t resfile_read(uint16_t n, uint8_t* buf) {
  RESREAD_STREAM* s = resfile_get_stream();
  return s ? resread_read(buf, 1, n, s) : 0;
}

const RESFILE_INDEX_ENTRY* resfile_find_entry(int32_t type, int32_t id) {
  RESFILE_STATE* state = resfile_state();
  if (!state->stream) return nullptr;
  constexpr int32_t kMaxKey = std::numeric_limits<uint16_t>::max();
  if (type < 0 || type > kMaxKey || id < 0 || id > kMaxKey) return nullptr;
  if (!resfile_build_blocks(state)) {
    free_index(state);
    return nullptr;
  }
  const uint32_t key = key_of(static_cast<uint32_t>(type), static_cast<uint32_t>(id));
  for (uint16_t i = 0; i < state->block_count; ++i) {
    const ResfileBlockKey& range = state->block_table[i];
    if (key < key_of(range.first_type, range.first_id) || key > key_of(range.last_type, range.last_id))
      continue;
    if (!resfile_load_index_block(state, i)) return nullptr;
    for (uint16_t e = 0; e < range.entries; ++e) {
      const RESFILE_INDEX_ENTRY& entry = state->block_buffer[e];
      if (entry.type == type && entry.id == id) return &entry;
    }
    return nullptr;
  }
  return nullptr;
}

BOOLEAN resfile_seek(int32_t type, int32_t id) {
  const RESFILE_INDEX_ENTRY* entry = resfile_find_entry(type, id);
  if (!entry) return FALSE;
  return seek_to(resfile_get_stream(), entry->offset) ? TRUE : FALSE;
}

BOOLEAN resfile_read_u32(RESREAD_STREAM* s, uint32_t* out) {
  uint8_t raw[4];
  if (!read_exact(s, raw, sizeof raw)) return FALSE;
  ByteReader bytes(raw, sizeof raw);
  *out = bytes.be32();
  return TRUE;
}

BOOLEAN resfile_read_u16(RESREAD_STREAM* s, uint16_t* out) {
  uint8_t raw[2];
  if (!read_exact(s, raw, sizeof raw)) return FALSE;
  ByteReader bytes(raw, sizeof raw);
  *out = bytes.be16();
  return TRUE;
}

BOOLEAN resfile_skip(RESREAD_STREAM* s, uint32_t n) {
  return seek_to(s, int64_t{s->position} + n) ? TRUE : FALSE;
}

BOOLEAN resfile_read_string(RESREAD_STREAM* s, uint16_t n, char** out) {
  *out = nullptr;
  if (resfile_remaining(s) < n) return FALSE;
  Owned<char> text(static_cast<char*>(zemv_mem_alloc(n + 1)));
  if (!text) {
    report(kNoStringMemory);
    return resfile_skip(s, n);
  }
  if (!read_exact(s, text.get(), n)) return FALSE;
  text[n] = '\0';
  *out = text.release();
  return TRUE;
}

BOOLEAN resfile_skip_extensions(RESREAD_STREAM* s) {
  uint16_t count;
  if (!resfile_read_u16(s, &count)) return FALSE;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t tag, length;
    if (!resfile_read_u16(s, &tag) || !resfile_read_u16(s, &length) || !resfile_skip(s, length)) return FALSE;
  }
  return TRUE;
}

BOOLEAN resfile_read_record(RESREAD_STREAM* s, void* dest, const RESFILE_LAYOUT* layout) {
  for (const RESFILE_LAYOUT* step = layout; step->op != kOpEnd; ++step) {
    switch (step->op) {
      case kOpU32: {
        uint32_t value;
        if (!resfile_read_u32(s, &value)) return FALSE;
        store(dest, step->offset, &value, sizeof value);
        break;
      }
      case kOpU16: {
        uint16_t value;
        if (!resfile_read_u16(s, &value)) return FALSE;
        store(dest, step->offset, &value, sizeof value);
        break;
      }
      case kOpByte: {
        uint8_t value;
        if (!read_exact(s, &value, 1)) return FALSE;
        store(dest, step->offset, &value, sizeof value);
        break;
      }
      case kOpString: {
        uint16_t length;
        char* text;
        if (!resfile_read_u16(s, &length) || !resfile_read_string(s, length, &text)) return FALSE;
        store(dest, step->offset, &text, sizeof text);
        break;
      }
      case kOpSkip:
        if (!resfile_skip(s, step->offset)) return FALSE;
        break;
      case kOpSkipString: {
        uint16_t length;
        if (!resfile_read_u16(s, &length) || !resfile_skip(s, length)) return FALSE;
        break;
      }
      case kOpSkipExtensions:
        if (!resfile_skip_extensions(s)) return FALSE;
        break;
      case kOpBroken:
        report(kBrokenLayout);
        break;
      default:
        report(kUnknownLayoutOp);
        break;
    }
  }
  return TRUE;
}

char* resfile_find_extension(uint16_t tag) {
  RESREAD_STREAM* s = resfile_get_stream();
  if (!s) return nullptr;
  uint16_t count;
  if (!resfile_read_u16(s, &count)) return nullptr;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t entry_tag, length;
    if (!resfile_read_u16(s, &entry_tag) || !resfile_read_u16(s, &length)) return nullptr;
    if (entry_tag == tag) {
      char* text;
      return resfile_read_string(s, length, &text) ? text : nullptr;
    }
    if (!resfile_skip(s, length)) return nullptr;
  }
  return nullptr;
}

int64_t resfile_remaining(const RESREAD_STREAM* s) { return int64_t{s->total_length} - s->position; }

}  // namespace zem
