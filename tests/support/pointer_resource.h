// A pointer resource as the platform reads it, for tests that load pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zem::test {

// A pointer resource of 2 by 2 pixels: the hot spot, a 24-bit colour image and a 1-bit mask; cut bytes
// short at its end.
inline std::vector<uint8_t> pointer_resource(size_t cut = 0) {
  std::vector<uint8_t> bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto header = [&](uint32_t fix, uint16_t bits) {
    const size_t start = bytes.size();
    u32(fix), u32(2), u32(2);
    bytes.push_back(1), bytes.push_back(0), bytes.push_back(static_cast<uint8_t>(bits)), bytes.push_back(0);
    bytes.resize(start + 64, 0);
  };
  u32(1), u32(0);
  header(64, 24);
  for (int row = 0; row < 2; ++row) bytes.insert(bytes.end(), {0, 0, 255, 0, 0, 255, 0, 0});
  header(16, 1);
  bytes.insert(bytes.end(), {0, 0, 0, 0, 255, 255, 255, 0});  // black, white
  bytes.insert(bytes.end(), {0x40, 0, 0, 0, 0, 0, 0, 0});     // one transparent pixel
  bytes.resize(bytes.size() - cut);
  return bytes;
}

}  // namespace zem::test
