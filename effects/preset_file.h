// Preset files: a named snapshot of the user's equalizer, the crossover, the
// compressor and the stereo effects as INI-style text ("<name>.qve" in the
// preset folder, see preset_names.h). A file holds the header section and the
// sections chosen when it was saved.
#pragma once

#include <string>
#include <string_view>

#include "dsp/effect_records.h"
#include "engine/engine_api.h"
#include "options/settings_store.h"

namespace qv {

// The content sections a save writes.
struct PresetSections {
  bool eq = true, crossover = true, compressor = true, qbs = true;
};

// The file's text: ASCII, CR LF, the header then the chosen sections in a
// fixed order, numbers formatted without the locale ("." always).
std::string WritePresetText(const EffectParams& fx, const QbsParams& qbs, PresetSections sections);

// Reads a preset's text into the records as a load does. False (records
// untouched) when the header's "Version" is missing. Otherwise every key
// found replaces its field after the range checks of the registry load, and
// drcFlag = 1, myEqOn = 0, drcEqOn = 0, qbsFlag = 1; a missing key leaves its
// field alone. Text that is not a number reads as 0, then is checked.
bool ReadPresetText(std::u16string_view text, EffectParams& fx, QbsParams& qbs);

// Writes the engine's current records to the file (created or truncated);
// false when the records cannot be read or the file cannot be written.
bool SavePresetFile(const std::u16string& path, EngineHandle engine, PresetSections sections);

// Reads the file into the engine's current records, exports the user's
// equalizer to the DRC product's key and applies both records. False, with
// nothing changed or exported, when the file cannot be read or has no header.
bool LoadPresetFile(const std::u16string& path, EngineHandle engine, SettingsStore& store);

}  // namespace qv
