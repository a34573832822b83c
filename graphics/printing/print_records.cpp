#include "graphics/printing/print_records.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "core/base/memory.h"
#include "core/base/report.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "pm/prf.h"
#include "window/misc/error_hook.h"
#include "zem/mem.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"pprint"};
constexpr Report kQueueTooLarge = kUnit.error(0x72D782, 388);
constexpr Report kQueueQueryFailed = kUnit.error(0x72D783, 394);
constexpr Report kInvalidRecord = kUnit.fatal(0x347821, 1068);

constexpr size_t kRecordSize = PRINT_RECORD_SIZE;
constexpr size_t kNameAt = offsetof(PRINT_RECORD, data);
constexpr size_t kQueueNameMax = 256;

char g_default_queue[kQueueNameMax];  // GUI thread

// The eight pointer fields of a PRQINFO3, in their order.
template <typename Visit>
void each_pointer(PRQINFO3& info, Visit visit) {
  visit(info.pszName, false);
  visit(info.pszSepFile, false);
  visit(info.pszPrProc, false);
  visit(info.pszParms, false);
  visit(info.pszComment, false);
  visit(info.pszPrinters, false);
  visit(info.pszDriverName, false);
  visit(info.pDriverData, true);
}

// The bytes of a record after its name, where the PRQINFO3 and its data lie.
size_t queue_offset(size_t name_length) { return kNameAt + name_length; }

// The length of a NUL-terminated string that starts at `at` and ends before `end`, or -1.
long bounded_length(const char* at, const char* end) {
  const void* nul = std::memchr(at, 0, static_cast<size_t>(end - at));
  return nul ? static_cast<const char*>(nul) - at : -1;
}

// Stores a PRQINFO3 whose pointers point into base (the start of the copy of the spooler's buffer at
// the record's queue offset) with those pointers as offsets from base. Padding stays zero, so two
// records of one queue and one set of job properties are equal byte for byte.
void store_info(PRINT_RECORD* record, size_t at, PRQINFO3 info, const char* base) {
  each_pointer(info, [&](auto& field, bool) {
    using Field = std::remove_reference_t<decltype(field)>;
    field = field ? reinterpret_cast<Field>(reinterpret_cast<const char*>(field) - base) : nullptr;
  });
  PRQINFO3 tidy;
  std::memset(&tidy, 0, sizeof tidy);
  tidy.pszName = info.pszName;
  tidy.uPriority = info.uPriority;
  tidy.uStartTime = info.uStartTime;
  tidy.uUntilTime = info.uUntilTime;
  tidy.fsType = info.fsType;
  tidy.pszSepFile = info.pszSepFile;
  tidy.pszPrProc = info.pszPrProc;
  tidy.pszParms = info.pszParms;
  tidy.pszComment = info.pszComment;
  tidy.fsStatus = info.fsStatus;
  tidy.cJobs = info.cJobs;
  tidy.pszPrinters = info.pszPrinters;
  tidy.pszDriverName = info.pszDriverName;
  tidy.pDriverData = info.pDriverData;
  std::memcpy(reinterpret_cast<char*>(record) + at, &tidy, sizeof tidy);
}

// The DRIVDATA of an opened record, copied out to aligned memory; NULL without one or memory.
DRIVDATA* copy_driv(const OpenedRecord& opened) {
  if (!opened.driv_size) return nullptr;
  auto* driv = static_cast<DRIVDATA*>(zemv_mem_alloc(static_cast<int32_t>(opened.driv_size)));
  if (driv) std::memcpy(driv, opened.info.pDriverData, static_cast<size_t>(opened.driv_size));
  return driv;
}

// The part of text before the first separator, into buffer.
const char* up_to(const char* text, char separator, char* buffer, size_t size) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n] && text[n] != separator && n + 1 < size) ++n;
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return buffer;
}

}  // namespace

BOOLEAN print_record_open(const PRINT_RECORD* record, OpenedRecord* out) {
  if (!record) return FALSE;
  int16_t n = 0;  // a stored record may lie at any address
  std::memcpy(&n, record, sizeof n);
  const auto* bytes = reinterpret_cast<const char*>(record);
  const size_t at = queue_offset(static_cast<size_t>(n));
  if (n <= 0 || at + sizeof(PRQINFO3) > kRecordSize || bytes[kNameAt + n - 1] != '\0' ||
      std::strlen(bytes + kNameAt) != static_cast<size_t>(n - 1)) {
    return FALSE;
  }
  OpenedRecord opened{bytes + kNameAt, {}, 0};
  std::memcpy(&opened.info, bytes + at, sizeof opened.info);
  const char* base = bytes + at;
  const char* end = bytes + kRecordSize;
  bool sound = true;
  each_pointer(opened.info, [&](auto& field, bool is_driv) {
    using Field = std::remove_reference_t<decltype(field)>;
    const auto offset = reinterpret_cast<uintptr_t>(field);
    if (!offset) return;
    if (offset < sizeof(PRQINFO3) || offset >= static_cast<uintptr_t>(end - base)) {
      sound = false;
      return;
    }
    const char* data = base + offset;
    if (is_driv) {
      LONG cb = 0;
      if (end - data < PM_DRIVDATA_HEADER_SIZE) {
        sound = false;
        return;
      }
      std::memcpy(&cb, data, sizeof cb);
      if (cb < PM_DRIVDATA_HEADER_SIZE || cb > end - data) {
        sound = false;
        return;
      }
      opened.driv_size = cb;
    } else if (bounded_length(data, end) < 0) {
      sound = false;
      return;
    }
    field = reinterpret_cast<Field>(const_cast<char*>(data));
  });
  if (!sound) return FALSE;
  *out = opened;
  return TRUE;
}

const char* print_default_queue() {
  const ULONG length =
      PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", "", g_default_queue, sizeof g_default_queue);
  if (length <= 2) return nullptr;
  // The profile's queue name ends in one terminator character.
  g_default_queue[length - 2] = '\0';
  alignas(PRQINFO3) char probe[44];
  const SPLERR found = SplQueryQueue(nullptr, g_default_queue, 3, probe, sizeof probe, nullptr);
  if (found == NO_ERROR || found == ERROR_MORE_DATA) return g_default_queue;
  // The queue has gone: the first queue of the spooler stands in.
  ULONG returned = 0;
  g_default_queue[0] = '\0';
  SplEnumQueue(nullptr, 0, g_default_queue, sizeof g_default_queue, &returned, nullptr, nullptr);
  g_default_queue[sizeof g_default_queue - 1] = '\0';
  return returned && g_default_queue[0] ? g_default_queue : nullptr;
}

BOOLEAN print_record_fill(PRINT_RECORD* record, const char* queue) {
  const size_t n = std::strlen(queue) + 1;
  const size_t at = queue_offset(n);
  if (n > kQueueNameMax || at + sizeof(PRQINFO3) > kRecordSize) return fail(kQueueTooLarge);
  // Filled apart and taken only when whole, so that a failure leaves the caller's record alone.
  Owned<PRINT_RECORD> filled{static_cast<PRINT_RECORD*>(zemv_mem_zalloc(kRecordSize))};
  // Zeroed: what the spooler does not fill stays 0, so that two fills are equal byte for byte.
  Owned<char> spooled{static_cast<char*>(zemv_mem_zalloc(static_cast<int32_t>(kRecordSize - at)))};
  if (!filled || !spooled) return FALSE;
  filled->name_length = static_cast<int16_t>(n);
  std::memcpy(filled->data, queue, n);
  const SPLERR answer =
      SplQueryQueue(nullptr, queue, 3, spooled.get(), static_cast<ULONG>(kRecordSize - at), nullptr);
  if (answer != NO_ERROR) {
    report(answer == ERROR_MORE_DATA ? kQueueTooLarge : kQueueQueryFailed);
    pm_error_hook();
    return FALSE;
  }
  PRQINFO3 info;
  std::memcpy(&info, spooled.get(), sizeof info);
  std::memcpy(reinterpret_cast<char*>(filled.get()) + at, spooled.get(), kRecordSize - at);
  store_info(filled.get(), at, info, spooled.get());
  print_post_device_modes(filled.get(), DPDM_QUERYJOBPROP);
  std::memcpy(record, filled.get(), kRecordSize);
  return TRUE;
}

BOOLEAN print_record_fill_default(PRINT_RECORD* record) {
  const char* queue = print_default_queue();
  return queue ? print_record_fill(record, queue) : FALSE;
}

BOOLEAN print_record_valid(const PRINT_RECORD* record) {
  OpenedRecord opened;
  if (!print_record_open(record, &opened)) return FALSE;
  // On the stack: a record that cannot be checked for want of memory would count as invalid, which
  // is a fatal report.
  alignas(PRQINFO3) char spooled[kRecordSize];
  if (SplQueryQueue(nullptr, opened.queue, 3, spooled, kRecordSize, nullptr) != NO_ERROR) return FALSE;
  PRQINFO3 now;
  std::memcpy(&now, spooled, sizeof now);
  if (!now.pszDriverName || !opened.info.pszDriverName ||
      std::strcmp(now.pszDriverName, opened.info.pszDriverName) != 0)
    return FALSE;
  LONG version_now = 0, version_kept = 0;
  if (now.pDriverData)
    std::memcpy(&version_now, static_cast<const char*>(now.pDriverData) + sizeof(LONG), sizeof(LONG));
  if (opened.driv_size) {
    std::memcpy(&version_kept, static_cast<const char*>(opened.info.pDriverData) + sizeof(LONG),
                sizeof(LONG));
  }
  return version_now == version_kept ? TRUE : FALSE;
}

long print_post_device_modes(PRINT_RECORD* record, unsigned long option) {
  OpenedRecord opened;
  if (!print_record_open(record, &opened)) return DPDM_ERROR;
  Owned<DRIVDATA> driv{copy_driv(opened)};
  if (opened.driv_size && !driv) return DPDM_ERROR;
  char driver[64], device[64], printer[256];
  const char* driver_name = up_to(opened.info.pszDriverName, '.', driver, sizeof driver);
  const char* dot = opened.info.pszDriverName ? std::strchr(opened.info.pszDriverName, '.') : nullptr;
  const char* device_name = dot ? up_to(dot + 1, '\0', device, sizeof device) : nullptr;
  const char* printer_name = up_to(opened.info.pszPrinters, ',', printer, sizeof printer);
  const LONG answer = DevPostDeviceModes(0, driv.get(), driver_name, device_name, printer_name, option);
  // The driver keeps the size of its data; what it wrote goes back where it came from.
  if (driv) std::memcpy(opened.info.pDriverData, driv.get(), static_cast<size_t>(opened.driv_size));
  return answer;
}

DEVOPENSTRUC* pm_print_devopen_data(const PRINT_RECORD* record) {
  if (!print_record_valid(record)) report(kInvalidRecord);
  OpenedRecord opened{};
  const bool sound = print_record_open(record, &opened);
  char driver[64];
  const char* strings[] = {
      sound ? opened.queue : "",
      sound ? up_to(opened.info.pszDriverName, '.', driver, sizeof driver) : nullptr,
      "PM_Q_STD",
      sound ? opened.info.pszComment : nullptr,
      sound ? opened.info.pszPrProc : nullptr,
      sound ? opened.info.pszParms : nullptr,
  };
  // One block: the structure, the job properties, then the strings.
  size_t size = sizeof(DEVOPENSTRUC) + static_cast<size_t>(opened.driv_size);
  for (const char* s : strings) size += s ? std::strlen(s) + 1 : 0;
  auto* block = static_cast<char*>(zemv_mem_zalloc(static_cast<int32_t>(size)));
  if (!block) return nullptr;
  auto* data = reinterpret_cast<DEVOPENSTRUC*>(block);
  char* next = block + sizeof(DEVOPENSTRUC);
  if (opened.driv_size) {
    std::memcpy(next, opened.info.pDriverData, static_cast<size_t>(opened.driv_size));
    data->pdriv = reinterpret_cast<const DRIVDATA*>(next);
    next += opened.driv_size;
  }
  PCSZ* fields[] = {&data->pszLogAddress, &data->pszDriverName,    &data->pszDataType,
                    &data->pszComment,    &data->pszQueueProcName, &data->pszQueueProcParams};
  for (size_t i = 0; i < std::size(strings); ++i) {
    if (!strings[i]) continue;
    const size_t n = std::strlen(strings[i]) + 1;
    std::memcpy(next, strings[i], n);
    *fields[i] = next;
    next += n;
  }
  return data;
}

extern "C" {

ZEM_API BOOLEAN zemk_print_open(void) { return print_default_queue() ? TRUE : FALSE; }

ZEM_API void zemk_print_close(void) {}

ZEM_API PRINT_RECORD* zemk_print_create(int32_t* size) {
  if (size) *size = PRINT_RECORD_SIZE;
  auto* record = static_cast<PRINT_RECORD*>(zemv_mem_alloc(PRINT_RECORD_SIZE));
  if (record && !print_record_fill_default(record)) {
    zemv_mem_free(record);
    return nullptr;
  }
  return record;
}

ZEM_API BOOLEAN zemk_print_is_valid(PRINT_RECORD* record) { return print_record_valid(record); }

ZEM_API void zemk_print_destroy(PRINT_RECORD* record) { zemv_mem_free(record); }

}  // extern "C"
