#include "app/window_logic/test_harness.h"

#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

bool ReadHarnessVariable() {
  const char* value = std::getenv(kTestHarnessVariable);
  return value && std::strcmp(value, "1") == 0;
}

// Read once at start-up: nothing the process does later can switch it on.
const bool kStartedByHarness = ReadHarnessVariable();

}  // namespace

bool StartedByTestHarness() { return kStartedByHarness; }

}  // namespace qv
