/*
 * Skips argv[0], converts each remaining argument in order to one UTF-16 string, and returns
 * whatever ToolMain returns as the exit status.
 */
#include "tools/common/tool_main.h"

#include "platform/text/utf16.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(qv::AsU16(argv[i]));
  return ToolMain(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(qv::FromUtf8(argv[i]));
  return ToolMain(args);
}
#endif
