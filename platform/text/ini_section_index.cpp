#include "platform/text/ini_section_index.h"

#include "platform/text/ini_text.h"

namespace qv {

IniSectionIndex::IniSectionIndex(const std::vector<std::u16string_view>& lines, std::u16string_view section) {
  VisitIniSection(lines, section, [this](std::u16string_view key, std::u16string_view value) {
    // emplace keeps the first value of a key that appears twice.
    values_.emplace(std::u16string(key), std::u16string(value));
    return true;
  });
}

const std::u16string* IniSectionIndex::Find(std::u16string_view key) const {
  auto it = values_.find(std::u16string(key));
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace qv
