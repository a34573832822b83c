// Files in the tests' temporary folder that a test and the processes it starts share.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zem::test {

// The path of name in the temporary folder, the same in a test and in the processes it runs (a death
// test runs the test once more in a child, which inherits the environment), and different for test
// programs that run side by side.
inline std::string shared_temp_file(const std::string& name) {
  if (!std::getenv("ZEM_TEST_PROCESS")) setenv("ZEM_TEST_PROCESS", std::to_string(getpid()).c_str(), 0);
  return ::testing::TempDir() + "zem_" + std::getenv("ZEM_TEST_PROCESS") + "_" + name;
}

}  // namespace zem::test
