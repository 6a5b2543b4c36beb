// The main every tool shares: it hands the tool its arguments (without the
// program's name) as UTF-16, from wmain's wide arguments on Windows, so that
// any path can be named, and from UTF-8 elsewhere. A tool defines ToolMain
// and gets the main through qv_use_tool_main in its CMakeLists.txt.
#pragma once

#include <string>
#include <vector>

// Returns the program's exit status.
int ToolMain(const std::vector<std::u16string>& args);
