// The spooler's queries: a queue, or all of them, at level 0 (bare names) or 3 (PRQINFO3).
//
// A level-3 entry is the PRQINFO3, then its strings, then its DRIVDATA at the next multiple of 4; an
// enumeration puts all the records first and the strings and data of each after them, in order. Callers
// pass buffers at any alignment (a print record keeps one at an odd offset), so records are copied in
// whole and never written through a cast pointer.
#include <cstring>
#include <new>
#include <vector>

#include "platform/print/job_properties.h"
#include "platform/print/queues.h"
#include "pm/files.h"
#include "pm/spl.h"

namespace pm::print {
namespace {

constexpr const char* kProcessor = "PMPRINT";
constexpr USHORT kPriority = 5;

std::string driver_name(const Queue& queue) { return std::string(kDriverName) + "." + device_name(queue); }

size_t align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// The bytes of one queue's strings and data, placed at offset from the start of the buffer.
size_t extra_size(const Queue& queue, size_t offset) {
  const size_t strings = queue.name.size() + 1 + 1 /* separator file */ + std::strlen(kProcessor) + 1 +
                         1 /* parameters */ + queue.comment.size() + 1 + queue.name.size() + 1 +
                         driver_name(queue).size() + 1;
  return align4(offset + strings) + static_cast<size_t>(drivdata_size()) - offset;
}

// Writes the strings and data of queue at base + offset and its PRQINFO3 at base + record; gives the
// offset after them.
size_t place(const Queue& queue, char* base, size_t record, size_t offset) {
  char* cursor = base + offset;
  const auto put = [&cursor](const std::string& text) {
    char* at = cursor;
    std::memcpy(cursor, text.c_str(), text.size() + 1);
    cursor += text.size() + 1;
    return at;
  };
  PRQINFO3 info{};
  info.pszName = put(queue.name);
  info.uPriority = kPriority;
  info.fsType = 0;
  info.pszSepFile = put("");
  info.pszPrProc = put(kProcessor);
  info.pszParms = put("");
  info.pszComment = put(queue.comment);
  info.fsStatus = queue.stopped ? PRQ3_PAUSED : 0;
  info.cJobs = 0;
  info.pszPrinters = put(queue.name);
  info.pszDriverName = put(driver_name(queue));
  char* const data = base + align4(static_cast<size_t>(cursor - base));
  std::memset(cursor, 0, static_cast<size_t>(data - cursor));
  write_drivdata(default_properties(queue), queue, data);
  info.pDriverData = data;
  std::memcpy(base + record, &info, sizeof info);
  return static_cast<size_t>(data - base) + static_cast<size_t>(drivdata_size());
}

// The bytes that the first count queues take at level 3.
size_t level3_size(const std::vector<Queue>& queues, size_t count) {
  size_t offset = count * sizeof(PRQINFO3);
  for (size_t i = 0; i < count; ++i) offset += extra_size(queues[i], offset);
  return offset;
}

void set(ULONG* out, size_t value) {
  if (out) *out = static_cast<ULONG>(value);
}

SPLERR enumerate(ULONG level, char* buf, size_t cb, ULONG* returned, ULONG* total, ULONG* needed) {
  const std::vector<Queue> queues = list_queues();
  size_t fit = 0;
  size_t all = 0;
  if (level == 0) {
    for (const Queue& queue : queues) {
      const size_t at = all;
      all += queue.name.size() + 1;
      if (all > cb || !buf) continue;  // so are all after it: the sizes only add up
      std::memcpy(buf + at, queue.name.c_str(), queue.name.size() + 1);
      ++fit;
    }
  } else {
    all = level3_size(queues, queues.size());
    while (buf && fit < queues.size() && level3_size(queues, fit + 1) <= cb) ++fit;
    size_t offset = fit * sizeof(PRQINFO3);
    for (size_t i = 0; i < fit; ++i) offset = place(queues[i], buf, i * sizeof(PRQINFO3), offset);
  }
  set(returned, fit);
  set(total, queues.size());
  set(needed, all);
  return fit == queues.size() ? NO_ERROR : ERROR_MORE_DATA;
}

SPLERR query(PCSZ name, char* buf, size_t cb, ULONG* needed) {
  Queue queue;
  if (!find_queue(name, queue)) return NERR_QNOTFOUND;
  const size_t size = sizeof(PRQINFO3) + extra_size(queue, sizeof(PRQINFO3));
  set(needed, size);
  if (size > cb || !buf) return ERROR_MORE_DATA;
  place(queue, buf, 0, sizeof(PRQINFO3));
  return NO_ERROR;
}

}  // namespace
}  // namespace pm::print

SPLERR SplQueryQueue(PCSZ, PCSZ queue, ULONG level, PVOID buf, ULONG cbBuf, ULONG* needed) {
  if (level != 3) return NERR_INVALIDLEVEL;
  try {
    return pm::print::query(queue, static_cast<char*>(buf), buf ? cbBuf : 0, needed);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

SPLERR SplEnumQueue(PCSZ, ULONG level, PVOID buf, ULONG cbBuf, ULONG* returned, ULONG* total, ULONG* needed) {
  if (level != 0 && level != 3) return NERR_INVALIDLEVEL;
  try {
    return pm::print::enumerate(level, static_cast<char*>(buf), buf ? cbBuf : 0, returned, total, needed);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}
