/*
 * Splits the player's command line into file names and recognises the agent's restart marker.
 * HasCommandLineNames combines the two to decide whether there is anything to open.
 */
#include "app/window_logic/command_line.h"

namespace qv {

std::vector<std::u16string> SplitCommandLine(std::u16string_view text) {
  std::vector<std::u16string> names;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    std::u16string_view name;
    if (text[i] == u'"') {
      size_t start = i + 1;
      size_t end = text.find(u'"', start);
      // A quote with no partner takes the rest of the text, so a quote followed by a b gives the
      // name "a b".
      if (end == std::u16string_view::npos) end = n;
      name = text.substr(start, end - start);
      i = end;
      if (i < n && text[i] == u'"') ++i;  // the closing quote
      if (i < n && text[i] == u'"') ++i;  // one further quote
      if (i < n && text[i] == u' ') ++i;
    } else {
      size_t end = text.find(u' ', i);
      if (end == std::u16string_view::npos) end = n;
      name = text.substr(i, end - i);
      i = end;
      if (i < n && text[i] == u' ') ++i;
      if (i < n && text[i] == u' ') ++i;
    }
    // A leading blank already stops the split: for " x" the bare branch finds a blank at 0, so the
    // list stays empty.
    if (name.empty()) break;
    names.emplace_back(name);
  }
  return names;
}

bool IsAgentRestart(std::u16string_view text) { return text == u"R"; }

bool HasCommandLineNames(std::u16string_view text) {
  // "R" is checked first because it would otherwise split into one name, "R", and count as a file.
  return !IsAgentRestart(text) && !SplitCommandLine(text).empty();
}

}  // namespace qv
