// What the window system does over and over costs no memory once it runs: drawing calls in a paint and
// moves of the mouse allocate nothing. Every allocation of the process through operator new is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/display/memory/memory_display.h"
#include "platform/windows_support.h"
#include "pm/gpi.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using SteadyState = zem_test::WindowTest;

void draw_a_little(HPS hps, int i) {
  RECTL rect = {i % 50, i % 40, i % 50 + 30, i % 40 + 20};
  WinFillRect(hps, &rect, 0x102030 + i);
  POINTL at = {i % 60, i % 30};
  GpiMove(hps, &at);
  POINTL to = {at.x + 40, at.y + 25};
  GpiLine(hps, &to);
  GpiBox(hps, DRO_OUTLINEFILL, &to, 0, 0);
  POINTL text_at = {5, 5};
  GpiCharStringAt(hps, &text_at, 5, "Hello");
}

TEST_F(SteadyState, DrawingCallsAndMouseMovesAllocateNothing) {
  const HWND top = make(HWND_DESKTOP, 100, 100, 200, 150);
  pump();
  const HPS hps = WinGetPS(top);
  for (int i = 0; i < 20; ++i) draw_a_little(hps, i);  // glyphs and caches made once
  long before = g_allocations.load();
  for (int i = 0; i < 200; ++i) draw_a_little(hps, i);
  EXPECT_EQ(g_allocations.load() - before, 0) << "allocations in 200 rounds of drawing";
  WinReleasePS(hps);
  pump();

  pm::MemoryDisplay& memory = *pm::memory_display();
  for (int i = 0; i < 20; ++i) memory.move_pointer(120 + i, 800 - i), pump();
  seen.reserve(seen.size() + 10000);  // the fixture's own record of messages
  before = g_allocations.load();
  for (int i = 0; i < 200; ++i) {
    memory.move_pointer(120 + i % 100, 800 - i % 80);
    pump();
  }
  EXPECT_EQ(g_allocations.load() - before, 0) << "allocations in 200 moves of the mouse";
}

}  // namespace
