// One section of an INI-style text read in a single pass, for texts too long
// to rescan for every key (PLS playlists). Lookups find what ReadIniValue
// finds in the same lines (exact dialect, the first match wins), without its
// name-length limit; the lines are taken whole.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

class IniSectionIndex {
 public:
  IniSectionIndex(const std::vector<std::u16string_view>& lines, std::u16string_view section);
  // Null when the key is not in the section.
  const std::u16string* Find(std::u16string_view key) const;

 private:
  std::unordered_map<std::u16string, std::u16string> values_;
};

}  // namespace qv
