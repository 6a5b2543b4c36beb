// Whether the test harness started this process. Only then does the window
// answer the driver's state-report requests; a normal start answers no one.
#pragma once

namespace qv {

// The harness sets QUOVIRA_TEST_HARNESS=1 in the player's environment.
constexpr const char kTestHarnessVariable[] = "QUOVIRA_TEST_HARNESS";

bool StartedByTestHarness();

}  // namespace qv
