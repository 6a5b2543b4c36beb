/*
 * Builds and checks the paths of preset files. PresetFolderIn and PresetNameLimit both measure
 * against kPresetPathChars, so any name within the limit, joined by PresetPath, still fits a
 * Windows path. IsValidPresetName screens a name before it is joined. PresetNameOfFile strips the
 * extension that PresetPath added.
 */
#include "effects/preset_names.h"

#include "platform/text/utf16.h"

namespace qv {

namespace {

constexpr std::u16string_view kPresetFolderName = u"Preset";
constexpr std::u16string_view kPresetExtension = u".qve";

bool IsForbidden(char16_t c) {
  return c < 0x20 || std::u16string_view(u"\\/:,;*?\"<>|").find(c) != std::u16string_view::npos;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Windows opens these as devices whatever follows the first ".", and after
// dropping trailing blanks; COM and LPT also take the superscript digits.
bool IsDeviceName(std::u16string_view name) {
  // With no "." the whole name is the base; "con.txt" gives "con", and "NUL .x" gives "NUL " and
  // then "NUL".
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && IsBlank(base.back())) base.remove_suffix(1);
  for (std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
    if (U16EqualsAsciiNoCase(base, device)) return true;
  // Only a four-character base can be a numbered port, so "COM10" is not a device and stays
  // allowed.
  if (base.size() != 4) return false;
  const std::u16string_view stem = base.substr(0, 3);
  if (!U16EqualsAsciiNoCase(stem, u"COM") && !U16EqualsAsciiNoCase(stem, u"LPT")) return false;
  const char16_t digit = base[3];
  return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

}  // namespace

std::u16string PresetFolderIn(std::u16string_view folder) {
  // The 2 counts the separator and the terminator: a 252-character folder gives 252 + 6 + 2 = 260
  // and is still accepted.
  if (folder.empty() || folder.size() + kPresetFolderName.size() + 2 > kPresetPathChars) return {};
  std::u16string out(folder);
  out += u'\\';
  out += kPresetFolderName;
  return out;
}

int PresetNameLimit(size_t presetFolderLength) {
  // The folder, "\", the name, ".qve" and the terminator.
  constexpr size_t kFixed = kPresetPathChars - 1 - 4 - 1;
  // kFixed is 260 - 1 - 4 - 1 = 254, so a 200-character folder leaves 54 characters, and a folder
  // of 254 or more leaves none.
  return presetFolderLength >= kFixed ? 0 : static_cast<int>(kFixed - presetFolderLength);
}

bool IsValidPresetName(std::u16string_view name) {
  bool onlyBlanks = true;
  for (char16_t c : name) {
    if (IsForbidden(c)) return false;
    if (!IsBlank(c)) onlyBlanks = false;
  }
  // An empty name never clears onlyBlanks, so it is refused like a blank-only one.
  return !onlyBlanks && !IsDeviceName(name);
}

std::u16string PresetPath(std::u16string_view presetFolder, std::u16string_view name) {
  std::u16string out(presetFolder);
  out += u'\\';
  out += name;
  out += kPresetExtension;
  return out;
}

std::u16string PresetNameOfFile(std::u16string_view fileName) {
  // Without a "." rfind gives npos and the whole name is kept; "a.b.qve" gives "a.b".
  return std::u16string(fileName.substr(0, fileName.rfind(u'.')));
}

}  // namespace qv
