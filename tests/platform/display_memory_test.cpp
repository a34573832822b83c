#include <gtest/gtest.h>
#include "platform/display/memory/memory_display.h"
TEST(MemoryDisplay, Opens) {
  pm::MemoryDisplay d;
  EXPECT_EQ(d.dpi(), 96);
}
