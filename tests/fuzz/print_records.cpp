// Feeds any bytes as a stored print record: however its lengths and offsets lie, checking it, opening
// a printer from it and asking its job properties read nothing outside its 8192 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/scope.h"
#include "graphics/printing/print_records.h"
#include "graphics/printing/print_windows.h"
#include "pm/dev.h"
#include "zem/mem.h"
#include "zem/print.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZEM_PRINT_QUEUES", "pdf", 1);  // the built-in queue alone: no server is asked
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  // The record exactly, so that ASan sees any read past its end.
  std::vector<uint8_t> bytes(PRINT_RECORD_SIZE);
  std::memcpy(bytes.data(), data, std::min<size_t>(size, bytes.size()));
  auto* record = reinterpret_cast<PRINT_RECORD*>(bytes.data());
  OpenedRecord opened;
  print_record_open(record, &opened);
  zemk_print_is_valid(record);
  zemv_mem_free(pm_print_devopen_data(record));
  print_post_device_modes(record, DPDM_QUERYJOBPROP);
  return 0;
}
