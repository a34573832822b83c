// Tables and texts from the binary resource file. Only the cache of loaded resources and the getter of
// the fixed table load them.
#include <cstddef>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "core/resources/loaders.h"
#include "core/resources/resource_file.h"

namespace zem {
namespace {

constexpr Unit kUnit{"vfrlin"};
constexpr Report kTableMissing = kUnit.error(kResourceNotFound, 1330);
constexpr Report kNoTableMemory = kUnit.error(kNoHeapMemory, 1334);
constexpr Report kStringMissing = kUnit.error(kResourceNotFound, 1360);
constexpr Report kNoStringMemory = kUnit.error(kNoHeapMemory, 1364);

constexpr int64_t kRowBytes = 6;

}  // namespace

ResTable* resfile_load_table(int32_t id) {
  if (!resfile_seek(RES_TYPE_TABLE, id)) return fail(kTableMissing);
  RESREAD_STREAM* s = resfile_get_stream();
  uint16_t count;
  if (!resfile_read_u16(s, &count) || resfile_remaining(s) < count * kRowBytes) return nullptr;
  const int32_t bytes = byte_count(sizeof(ResTable) + size_t{count} * sizeof(ResTableRow), 1);
  Owned<ResTable> table(static_cast<ResTable*>(bytes < 0 ? nullptr : zemv_mem_zalloc(bytes)));
  if (!table) return fail(kNoTableMemory);
  table->count = count;
  table->rows = reinterpret_cast<ResTableRow*>(table.get() + 1);
  for (uint16_t i = 0; i < count; ++i) {
    ResTableRow& row = table->rows[i];
    uint16_t flags;
    if (!resfile_read_u16(s, &row.first) || !resfile_read_u16(s, &row.second) || !resfile_read_u16(s, &flags))
      return nullptr;
    row.flags = resfile_map_table_flags(flags);
  }
  return table.release();
}

char* resfile_load_string(int32_t type, int32_t id) {
  const bool quiet = type == RES_TYPE_STRING_QUIET;
  const RESFILE_INDEX_ENTRY* entry =
      (type == RES_TYPE_STRING || quiet) ? resfile_find_entry(type, id) : nullptr;
  if (!entry) {
    if (quiet) return nullptr;
    return fail(kStringMissing);
  }
  const uint32_t size = entry->size;
  RESREAD_STREAM* s = resfile_get_stream();
  // The index gives the size; the file must hold that many bytes from the text's position.
  if (!resfile_seek(type, id) || resfile_remaining(s) < size) return nullptr;
  const int32_t length = static_cast<int32_t>(size);  // below the file's length, an i32
  Owned<char> text(static_cast<char*>(zemv_mem_alloc(length + 1)));
  if (!text) return fail(kNoStringMemory);
  if (length > 0 && resread_read(text.get(), length, 1, s) != 1) return nullptr;
  text[size] = '\0';
  return text.release();
}

}  // namespace zem

zem::ResTable* res_get_fixed_table() { return zem::resfile_load_table(zem::kFixedTableId); }
