// A WM_COMMAND the main window sends the effect host: the command and its
// lParam.
#pragma once

#include <cstdint>
#include <vector>

namespace qv::modes {

struct HostCommand {
  uint32_t command;
  intptr_t lParam;
};

inline bool operator==(const HostCommand& a, const HostCommand& b) {
  return a.command == b.command && a.lParam == b.lParam;
}

using HostCommands = std::vector<HostCommand>;

}  // namespace qv::modes
