// The seven built-in presets of the Presets menu, and "None": a curve for
// the user's equalizer, the crossover, compressor and stereo effects that
// suit a kind of music.
#pragma once

#include <cstdint>

#include "app/mode_logic/host_command.h"
#include "app/mode_logic/mode_flags.h"
#include "dsp/effect_records.h"

namespace qv::modes {

constexpr int kPresetCount = 7;  // 1 "&Acoustic" ... 7 "&Techno"; 0 is none

struct BuiltinPreset {
  int8_t eqGain[kEqBands];  // whole dB, both channels alike
  int32_t compressorOn;
  float normalFactor[4];
  float threshold[4];
  float agcRange[4];
  float attack[4];
  int32_t wideSurround;
  int32_t wideBass;
  int32_t reverbFeedback;
  int32_t reverbShortDelay;
  int32_t reverbLongDelay;
};

// Presets 1 to 7; null for any other number.
const BuiltinPreset* FindBuiltinPreset(int n);

// Preset n (0-7) into the records and the flags. 0 switches the equalizers,
// crossover, compressor and stereo effects off and keeps their values.
// Returns false for a number outside 0-7 (nothing changed).
bool ApplyBuiltinPreset(int n, ModeFlags& flags, EffectParams& fx, QbsParams& qbs);

// What the effect host is sent after preset n, in order.
HostCommands HostCommandsForPreset(int n);

}  // namespace qv::modes
