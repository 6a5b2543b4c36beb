// 8-bit text in the system's ANSI code page, as old file formats store it
// (ID3 version 1 tags, INI-style files, playlists without a byte-order mark).
// Windows converts with the active code page. The native build has no such
// page: it reads UTF-8 wherever the bytes form a valid sequence and takes
// every other byte as Windows-1252, the usual western page. Each byte's
// reading depends only on the bytes from it to the next line feed, so a text
// decodes the same whole or line by line.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::u16string AnsiToU16(std::string_view text);

}  // namespace qv
