/*
 * Turns INI-style text into lines and looks keys up in them. Open reads a whole file of up to 16
 * MiB, and SetBytes or SetText cut text into lines the way a text-mode read would. ReadIniString
 * and ReadIniValue walk those lines through VisitIniSection in the exact dialect. ReadIniLine
 * picks the exact or the trimmed parser; both return views into the line they are given, so that
 * line must outlive the result.
 */
#include "platform/text/ini_text.h"

#include "platform/files/wide_file.h"
#include "platform/text/ansi_text.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {
// A line read into a 260-character buffer holds at most 259 characters, the
// line feed included; the rest of a longer line arrives as further lines.
constexpr size_t kLineChunk = 259;
// INI files are small; anything larger is not one.
constexpr size_t kMaxIniBytes = 16u << 20;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsSpace(char16_t c) { return IsBlank(c) || c == u'\r' || c == u'\n'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

IniLine ReadExact(std::u16string_view line) {
  IniLine out;
  if (line.empty()) return out;
  if (line[0] == u'[') {
    std::u16string_view rest = line.substr(1);
    size_t close = rest.find(u']');
    out.kind = IniLine::Kind::kHeader;
    if (close != std::u16string_view::npos) out.name = rest.substr(0, close);
    return out;
  }
  if (line[0] == u';') {
    out.kind = IniLine::Kind::kComment;
    return out;
  }
  size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos) return out;
  out.kind = IniLine::Kind::kEntry;
  out.key = line.substr(0, eq);
  out.value = line.substr(eq + 1);
  // A carriage return stays in the value, because SplitLines has already folded each CR LF pair
  // into LF.
  if (!out.value.empty() && out.value.back() == u'\n') out.value.remove_suffix(1);
  while (!out.value.empty() && IsBlank(out.value.back())) out.value.remove_suffix(1);
  return out;
}

IniLine ReadTrimmed(std::u16string_view line) {
  IniLine out;
  line = Trimmed(line);
  if (line.empty()) return out;
  if (line[0] == u';' || line[0] == u'#') {
    out.kind = IniLine::Kind::kComment;
    return out;
  }
  if (line[0] == u'[') {
    out.kind = IniLine::Kind::kHeader;
    size_t close = line.find(u']');
    // close is counted in the trimmed line, so close - 1 is the name's length after the bracket:
    // for "[ab]", close is 3 and the name is "ab".
    out.name = Trimmed(close == std::u16string_view::npos ? line.substr(1) : line.substr(1, close - 1));
    return out;
  }
  size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos) return out;
  out.kind = IniLine::Kind::kEntry;
  out.key = Trimmed(line.substr(0, eq));
  out.value = Trimmed(line.substr(eq + 1));
  return out;
}
}  // namespace

IniLine ReadIniLine(std::u16string_view line, IniDialect dialect) {
  return dialect == IniDialect::kExact ? ReadExact(line) : ReadTrimmed(line);
}

bool IniText::Open(std::u16string_view path) {
  lines_.clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, kMaxIniBytes, bytes)) return false;
  SetBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return true;
}

namespace {
// Cuts text into lines as a text-mode read gives them; decode turns each
// line into UTF-16.
template <typename Char, typename Decode>
void SplitLines(std::basic_string_view<Char> text, std::vector<std::u16string>& lines, Decode decode) {
  lines.clear();
  std::basic_string<Char> line;
  auto flush = [&] {
    lines.push_back(decode(line));
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    Char c = text[i];
    // Text mode turns CR LF into LF.
    if (c == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n')) continue;
    line += c;
    // A line reaching 259 characters is flushed even without a line feed: a 600-character line
    // with its line feed becomes pieces of 259, 259 and 83 characters.
    if (c == Char('\n') || line.size() == kLineChunk) flush();
  }
  // Text without a final line feed still yields its last line, and an empty text yields no lines
  // at all.
  if (!line.empty()) flush();
}
}  // namespace

void IniText::SetBytes(std::string_view bytes) {
  // The bytes are split before they are decoded, so the 259-unit chunks count bytes rather than
  // decoded characters.
  SplitLines(bytes, lines_, [](const std::string& line) { return AnsiToU16(line); });
}

void IniText::SetText(std::u16string_view text) {
  SplitLines(text, lines_, [](const std::u16string& line) { return line; });
}

bool ReadIniString(const IniText* file, std::u16string_view section, std::u16string_view key,
                   std::u16string& out) {
  out.clear();
  // A null file, or a section or key of kIniNameLimit characters or more, finds nothing and causes
  // no scan.
  if (!file || section.size() >= kIniNameLimit || key.size() >= kIniNameLimit) return false;
  bool found = false;
  VisitIniSection(file->Lines(), section, [&](std::u16string_view k, std::u16string_view value) {
    if (k != key) return true;
    out = value;
    found = true;
    // Returning false stops the visit at the first matching key, so a later duplicate of that key
    // is ignored.
    return false;
  });
  return found;
}

int ReadIniValue(const IniText* file, std::u16string_view section, std::u16string_view key, char16_t* out) {
  if (out) out[0] = 0;
  std::u16string value;
  if (!ReadIniString(file, section, key, value)) return 0;
  // With a null out, the call still reports whether the key exists.
  if (out) U16CopyTruncated(out, kIniValueCapacity, value);
  return 1;
}

}  // namespace qv
