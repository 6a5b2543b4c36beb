// The PLS playlist format: an INI-style text whose section "playlist" holds
// "File1", "Title1", "File2"... Lookups follow ReadIniValue's rules (section
// and keys exact and case-sensitive, ";" comments, value cut at the first
// "=" and stripped of trailing blanks, the first match wins), but the text is
// gone through once (IniSectionIndex) and its lines are read whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ini_section_index.h"
#include "playlist/playlist_item.h"

namespace qv {

// The items File1/Title1, File2/Title2... up to the first missing File key,
// at most maxItems. A file value that does not fit a path field is refused
// (skipped); a longer title is cut to fit a title field.
std::vector<PlaylistItem> ParsePls(std::u16string_view text, size_t maxItems = kMaxPlaylistLocations);

}  // namespace qv
