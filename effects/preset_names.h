// Where presets live and what a preset may be called: the folder "Preset" in
// the user's documents (or the program's) folder, one "<name>.qve" file per
// preset, every path within the 260 characters Windows paths allow.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

constexpr size_t kPresetPathChars = 260;

// "<folder>\Preset" for the documents (or program) folder given; empty when
// the folder is empty or too long (folder + 6 + 2 > 260).
std::u16string PresetFolderIn(std::u16string_view folder);

// Characters a name may have in a preset folder of this length, so that
// "<folder>\<name>.qve" stays a Windows path: 257 - length - 3, or 0 when
// there is no room (Save is then disabled).
int PresetNameLimit(size_t presetFolderLength);

// Refuses names with \ / : , ; * ? " < > | or control characters, empty or
// blank-only names, and the names Windows opens as devices (CON, PRN, AUX,
// NUL, COM0-9, LPT0-9, CONIN$, CONOUT$, any letter case, also followed by an
// extension or trailing blanks: "con.txt", "NUL ").
bool IsValidPresetName(std::u16string_view name);

// folder\name.qve
std::u16string PresetPath(std::u16string_view presetFolder, std::u16string_view name);

// The list text of a file name: without the text from the last "." on.
std::u16string PresetNameOfFile(std::u16string_view fileName);

}  // namespace qv
