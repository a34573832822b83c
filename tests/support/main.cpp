// The entry of every test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A test that ends the process (the end of an application, a fatal report) would otherwise pass
  // unseen: only the process of its own that a test starts for it may end that way.
  std::atexit([] {
    if (testing::UnitTest::GetInstance()->current_test_info() && !testing::internal::InDeathTestChild()) {
      std::fputs("the process ended inside a test\n", stderr);
      std::_Exit(86);
    }
  });
  return RUN_ALL_TESTS();
}
