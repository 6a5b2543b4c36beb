// The shared reader of INI-style text files (skins, PLS playlists, preset
// files, the skin library's "skin.ini"): bracketed section lines,
// "key=value" lines and comments. The player's own files are read exactly as
// the system's profile reader reads them; the skin library reads its
// hand-written files leniently. Both go through ReadIniLine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Characters an output buffer of ReadIniValue must hold (terminator included).
constexpr size_t kIniValueCapacity = 260;
// Section names and keys this long or longer are never found by ReadIniValue.
constexpr size_t kIniNameLimit = 4096;

enum class IniDialect {
  // A line starting with "[" is a header naming what lies before the first
  // "]" (the empty name without one); ";" starts a comment; the key is all
  // before the first "=", blanks included; the value loses its line feed and
  // trailing blanks. Names compare exactly.
  kExact,
  // The line, the header's name, the key and the value are each trimmed of
  // blanks and line ends; "#" starts a comment too; a header without "]"
  // names the rest of its line.
  kTrimmed,
};

// What one line of an INI-style text is; the views point into the line.
struct IniLine {
  enum class Kind { kOther, kComment, kHeader, kEntry };
  Kind kind = Kind::kOther;
  std::u16string_view name;   // of a header
  std::u16string_view key;    // of an entry
  std::u16string_view value;  // of an entry
};

IniLine ReadIniLine(std::u16string_view line, IniDialect dialect);

// Calls visit(key, value) for the entries of the first section named
// `section` (exact dialect), in file order, until visit returns false.
// Returns false when no header names the section.
template <typename Lines, typename Visit>
bool VisitIniSection(const Lines& lines, std::u16string_view section, Visit&& visit) {
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    IniLine line = ReadIniLine(lines[i], IniDialect::kExact);
    if (line.kind == IniLine::Kind::kHeader && line.name == section) break;
  }
  if (i == lines.size()) return false;
  for (++i; i < lines.size(); ++i) {
    IniLine line = ReadIniLine(lines[i], IniDialect::kExact);
    if (line.kind == IniLine::Kind::kHeader) break;
    if (line.kind == IniLine::Kind::kEntry && !visit(line.key, line.value)) break;
  }
  return true;
}

// An INI-style file opened for reading: its lines as a text-mode read gives
// them (CR LF becomes LF, lines longer than 259 characters are read in
// pieces), decoded from the ANSI code page. Every lookup reads from the top.
class IniText {
 public:
  // False when the file cannot be opened or read; the object is then empty.
  bool Open(std::u16string_view path);
  void SetBytes(std::string_view bytes);
  // The same from text already decoded.
  void SetText(std::u16string_view text);

  const std::vector<std::u16string>& Lines() const { return lines_; }

 private:
  std::vector<std::u16string> lines_;
};

// Looks up key in section (exact dialect, the first match wins). The output
// is set to the empty text first, then receives the value, cut to
// kIniValueCapacity - 1 characters. Returns 1 when found, 0 otherwise (also
// when file is null).
int ReadIniValue(const IniText* file, std::u16string_view section, std::u16string_view key, char16_t* out);

// The same lookup into a string; false when not found.
bool ReadIniString(const IniText* file, std::u16string_view section, std::u16string_view key,
                   std::u16string& out);

}  // namespace qv
