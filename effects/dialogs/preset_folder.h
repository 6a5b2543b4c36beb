// Where this user's presets live: "Preset" in the documents folder (or the
// program's folder where the shell cannot tell), made when missing.
#pragma once

#include <string>
#include <vector>

namespace qv {

// The preset folder, created if needed; empty when there is none.
std::u16string OpenPresetFolder();

// The names of the folder's presets, as the file system lists them.
std::vector<std::u16string> ListPresets(const std::u16string& presetFolder);

}  // namespace qv
