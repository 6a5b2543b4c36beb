// qvrender: runs the engine on one file the way the main window calls it
// and prints one JSON object describing what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/tool_main.h"
#include "tools/qvrender/render_args.h"
#include "tools/qvrender/render_run.h"

int ToolMain(const std::vector<std::u16string>& args) {
  qvrender::RenderArgs parsed;
  std::string error;
  if (!qvrender::ParseArgs(args, &parsed, &error)) {
    std::fprintf(stderr, "qvrender: %s\n%s", error.c_str(), qvrender::kUsage);
    return qvrender::kExitUsage;
  }
  return qvrender::Render(parsed);
}
