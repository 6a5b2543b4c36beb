/*
 * Builds playlist items from PLS text: the playlist section is indexed once, then File1, File2...
 * are looked up in order, each paired with its TitleN if present.
 */
#include "playlist/pls_format.h"

#include "playlist/path_text.h"
#include "playlist/playlist_text.h"

namespace qv {

namespace {

std::u16string Decimal(size_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::vector<PlaylistItem> ParsePls(std::u16string_view text, size_t maxItems) {
  std::vector<PlaylistItem> items;
  IniSectionIndex section(SplitLines(text), u"playlist");
  for (size_t n = 1; n <= maxItems; ++n) {
    const std::u16string* file = section.Find(u"File" + Decimal(n));
    // The first missing FileN ends the list even if higher numbers follow; a skipped file still
    // uses up its number.
    if (!file) break;
    if (!FitsPathField(*file)) continue;
    const std::u16string* title = section.Find(u"Title" + Decimal(n));
    PlaylistItem item{*file, {}};
    if (title) item.title = title->substr(0, kPathChars - 1);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace qv
