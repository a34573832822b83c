// What the measuring programs share: the benchmark's random numbers and a median of runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

// x = x * 1664525 + 1013904223 in 32 bits from 1; r(n) is (x >> 16) % n.
struct Random {
  uint32_t x = 1;
  int operator()(int n) {
    x = x * 1664525 + 1013904223;
    return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
  }
  // Three r(256), as 0xRRGGBB.
  uint32_t colour() {
    const int r = (*this)(256), g = (*this)(256), b = (*this)(256);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
  }
};

// A rectangle or oval of the workloads: its corner and its colour.
struct Rectangle {
  int x, y;
  uint32_t colour;
};

// The fill workload's 20,000 rectangles: at r(700), r(500), each in a new colour.
inline std::vector<Rectangle> fill_rectangles() {
  std::vector<Rectangle> rects;
  Random r;
  for (int i = 0; i < 20000; ++i) {
    const int x = r(700), y = r(500);
    rects.push_back({x, y, r.colour()});
  }
  return rects;
}

// The median of five runs, in seconds.
inline double measure(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[2];
}

}  // namespace bench
