// Feeds any bytes as a picture block, exactly as long as they are. Whatever its header says, a picture
// is made from it or refused, and a picture that was made gives back a block of the size it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/scope.h"
#include "zem/pict.h"

namespace {

volatile uint32_t sink;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZEM_DISPLAY", "memory", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zem::ErrorFrame frame;
  frame.push(zem::swallow_report);
  // Its own copy, with nothing after it: a read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  const auto* block = reinterpret_cast<const PICT_BLOCK*>(bytes.data());
  ZEM_RECT rect{};
  const PICTURE picture = size < sizeof(PICT_BLOCK) ? 0 : zemk_pict_create(block, size, &rect);
  if (!picture) return 0;
  if (rect.bottom != static_cast<int16_t>(block->cy) || rect.right != static_cast<int16_t>(block->cx))
    std::abort();
  uint32_t back_size = 0;
  if (const PICT_BLOCK* back = zemk_pict_lock(picture, &back_size)) {
    // Every byte of the block it gives is read: a short allocation shows under ASan.
    const auto* b = reinterpret_cast<const uint8_t*>(back);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < back_size; ++i) sum += b[i];
    sink = sum;
    if (back->cx != block->cx || back->cy != block->cy) std::abort();
  }
  zemk_pict_unlock(picture);
  zemk_pict_destroy(picture);
  return 0;
}
