/*
 * Holds the seven built-in preset records and writes a chosen one into the effect records. A
 * preset sets the last equalizer's curve, a fixed crossover and band volumes, the compressor
 * values, and the wide and reverb settings. Preset 0 switches those effects off instead. The mode
 * flags are then rebuilt from the records, and HostCommandsForPreset lists the commands the host
 * gets afterwards, always in the same order.
 */
#include "app/mode_logic/builtin_presets.h"

#include "app/effecthost/effect_host_codes.h"

namespace qv::modes {

namespace {

constexpr float kNoAttack[4] = {0, 0, 0, 0};
constexpr float kQuickAttack[4] = {0.4f, 0.4f, 0.4f, 0.4f};
constexpr float kPresetRelease = 40.0f;
constexpr int32_t kPresetCrossoverHz[3] = {100, 320, 4000};
constexpr int32_t kPresetBandVolume = 50;
constexpr int32_t kReverbCustom = 3;

// Spells out a four-element array as a brace list, so that a named constant can initialise the
// attack member inside the constexpr table.
#define QV_FOUR(a) {a[0], a[1], a[2], a[3]}

// Indexed by preset number minus 1. The field order follows BuiltinPreset: the band gains,
// compressorOn, the four compressor arrays, then surround, bass, feedback, short delay and long
// delay.
constexpr BuiltinPreset kPresets[kPresetCount] = {
    // 1 "&Acoustic"
    {{0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 1, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, -1, -1, -2, -2, -1, -1},
     1, {35.7f, 35.7f, 7.9f, 7.9f}, {-13.1f, -13.1f, -12.4f, -12.4f}, {0, 0, 0, 0}, QV_FOUR(kQuickAttack),
     0, 2, 4, 6, 3},
    // 2 "&Ballad"
    {{0, 0, 0, 0, 1, 1, 2, 3, 2, 1, 1, 0, 0, -1, -2, -3, -3, -2, -1, 0, 1, 1, 1, 1, 2, 3, 3, 2, 1, 0, 0},
     1, {35.7f, 35.7f, 7.9f, 7.9f}, {-13.1f, -13.1f, -12.4f, -12.4f}, {3, 3, 0, 0}, QV_FOUR(kQuickAttack),
     0, 1, 4, 1, 5},
    // 3 "Heavy &Metal"
    {{0, 0, 0, 0, 2, 4, 3, 2, 1, 1, 0, 0, -1, -1, -2, -3, -3, -2, -1, 0, 1, 2, 3, 4, 4, 5, 4, 4, 3, 2, 2},
     0, {44.4f, 44.4f, 23.0f, 23.0f}, {-12.1f, -12.1f, -13.4f, -13.4f}, {0, 0, 0, 0}, QV_FOUR(kNoAttack),
     0, 2, 3, 2, 2},
    // 4 "&HipHop"
    {{0, 0, 0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 4, 3, 1, -1, -2, -2, 0, 2, 3, 4, 5, 4, 3, 2, 1, 0, 0, 0, 0},
     1, {29.3f, 29.3f, 13.4f, 13.4f}, {-15.6f, -15.6f, -13.4f, -13.4f}, {0, 0, 0, 0}, QV_FOUR(kNoAttack),
     0, 3, 2, 2, 3},
    // 5 "&Jazz"
    {{0, 0, 0, -1, -2, -2, -3, -3, -3, -3, -3, -2, -1, 1, 2, 3, 3, 2, 0, -1, -2, -3, -3, -3, -2, 0, 1, 2, 1, 0, 0},
     1, {35.7f, 35.7f, 12.6f, 12.6f}, {-13.1f, -13.1f, -12.4f, -12.4f}, {0, 0, 4, 4}, QV_FOUR(kQuickAttack),
     0, 2, 4, 1, 5},
    // 6 "&Rock"
    {{0, 0, 0, 1, 2, 3, 3, 3, 2, 1, 0, -1, -2, -3, -3, -2, -2, -1, 0, 1, 2, 2, 3, 3, 4, 4, 4, 4, 3, 3, 2},
     1, {33.3f, 33.3f, 0, 0}, {-10.5f, -10.5f, -22.0f, -22.0f}, {0, 0, 0, 0}, QV_FOUR(kQuickAttack),
     8, 2, 3, 4, 1},
    // 7 "&Techno"
    {{0, 0, 2, 3, 5, 4, 3, 2, 1, 1, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 1, 2, 2, 2, 3, 4, 5, 5, 3, 2, 0},
     0, {29.3f, 29.3f, 13.4f, 13.4f}, {-15.6f, -15.6f, -13.4f, -13.4f}, {0, 0, 0, 0}, QV_FOUR(kNoAttack),
     0, 5, 3, 2, 2},
};

#undef QV_FOUR

void ApplyPresetValues(const BuiltinPreset& p, EffectParams& fx, QbsParams& qbs) {
  fx.lastEqOn = 1;
  // Each band's whole-dB gain goes to both channels.
  for (int b = 0; b < kEqBands; ++b) fx.lastEqGain[b][0] = fx.lastEqGain[b][1] = p.eqGain[b];
  // The other equalizers go off, so lastEqOn is the only equalizer flag left set.
  fx.qvEqOn = fx.myEqOn = fx.drcEqOn = 0;
  fx.crossoverOn = 1;
  for (int i = 0; i < 3; ++i) fx.crossoverHzLeft[i] = fx.crossoverHzRight[i] = kPresetCrossoverHz[i];
  // The crossover points and band volumes are the same for every preset.
  for (int i = 0; i < 4; ++i) fx.bandVolumeLeft[i] = fx.bandVolumeRight[i] = kPresetBandVolume;
  // The compressor values are written even where the preset leaves it off,
  // ready for when the user switches it on.
  fx.compressorOn = p.compressorOn;
  // Each of the four compressor entries gets the preset's factor, threshold, AGC range and attack.
  // The release is shared by all entries and all presets.
  for (int i = 0; i < 4; ++i) {
    fx.compressorNormalFactor[i] = p.normalFactor[i];
    fx.compressorThreshold[i] = p.threshold[i];
    fx.compressorAgcRange[i] = p.agcRange[i];
    fx.compressorAttack[i] = p.attack[i];
    fx.compressorRelease[i] = kPresetRelease;
  }
  qbs.wideOn = 1;
  qbs.wideMode = 1;
  qbs.wideSurround = p.wideSurround;
  qbs.wideBass = p.wideBass;
  qbs.reverbOn = 1;
  // The reverb takes kReverbCustom together with the preset's own feedback and delays.
  qbs.reverbPreset = kReverbCustom;
  qbs.reverbFeedback = p.reverbFeedback;
  qbs.reverbShortDelay = p.reverbShortDelay;
  qbs.reverbLongDelay = p.reverbLongDelay;
}

void SwitchPresetEffectsOff(EffectParams& fx, QbsParams& qbs) {
  fx.lastEqOn = fx.qvEqOn = fx.myEqOn = fx.drcEqOn = 0;
  // The last equalizer's curve is zeroed here. The crossover, compressor and stereo values keep
  // what they held.
  for (auto& band : fx.lastEqGain) band[0] = band[1] = 0;
  fx.crossoverOn = fx.compressorOn = 0;
  qbs.wideOn = qbs.reverbOn = 0;
}

}  // namespace

// Preset n sits at index n - 1; 0 and out-of-range numbers give null.
const BuiltinPreset* FindBuiltinPreset(int n) { return n >= 1 && n <= kPresetCount ? &kPresets[n - 1] : nullptr; }

bool ApplyBuiltinPreset(int n, ModeFlags& flags, EffectParams& fx, QbsParams& qbs) {
  // 0 passes this check, but FindBuiltinPreset returns null for it, which selects the switch-off
  // branch.
  if (n < 0 || n > kPresetCount) return false;
  if (const BuiltinPreset* p = FindBuiltinPreset(n))
    ApplyPresetValues(*p, fx, qbs);
  else
    SwitchPresetEffectsOff(fx, qbs);
  // Every preset, 0 included, turns the expander off.
  fx.expanderOn = 0;
  // The flags follow the records; DRC goes off with any preset.
  FlagsFromRecords(flags, fx, qbs, false);
  return true;
}

HostCommands HostCommandsForPreset(int n) {
  namespace c = effecthost::cmd;
  // Example: preset 3 gives kModeKind1, kModeKind4To5, kModeKind6 and kQbs, each with lParam 0,
  // then kPresetApplied with lParam 3.
  return {{c::kModeKind1, 0}, {c::kModeKind4To5, 0}, {c::kModeKind6, 0}, {c::kQbs, 0}, {c::kPresetApplied, n}};
}

}  // namespace qv::modes
