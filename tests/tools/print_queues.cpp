// Prints the names of the print queues that this process sees, separated by commas. A test runs it, and
// a copy of it far from the CUPS module, to see which queues exist with and without the module.
#include <cstdio>
#include <cstring>

#include "pm/spl.h"

int main() {
  char buffer[4096];
  ULONG returned = 0;
  if (SplEnumQueue(nullptr, 0, buffer, sizeof buffer, &returned, nullptr, nullptr) != NO_ERROR) return 2;
  const char* at = buffer;
  for (ULONG i = 0; i < returned; ++i, at += std::strlen(at) + 1) std::printf("%s%s", i ? "," : "", at);
  std::printf("\n");
  return 0;
}
