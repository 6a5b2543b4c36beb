// The effect records (EffectParams, QbsParams) as they are kept in the
// registry: the player's own key, read and written with the options, and the
// equalizer curves of the sibling tester and DRC products.
#pragma once

#include "dsp/effect_records.h"
#include "options/settings_store.h"

namespace qv {

// HKEY_CURRENT_USER keys of the tester's personal equalizer, the tester's
// enhancement curve and the DRC product's correction curve.
extern const char16_t kTesterKey[], kEnhancedKey[], kDrcKey[];

// Fixed built-in curve (both channels, bands 1..31), set on every settings load.
void SetBuiltinQvEq(EffectParams& fx);
// The values a start gets when the player's key cannot be opened (every other field zero).
void SetFirstStartEffects(EffectParams& fx, QbsParams& qbs);
// Reads the player key's effect values (QBS, LastEq, QvEq flag + built-in
// curve, crossover, compressor, expander) with their defaults and range
// replacements. Other fields are left as they are.
void ReadPlayerEffectValues(SettingsKey& playerKey, EffectParams& fx, QbsParams& qbs);
// Writes them (QBS unchecked; crossover/compressor/expander replacements only
// in what is written). kSettingsOk or the first error; every value is tried.
long WritePlayerEffectValues(SettingsKey& playerKey, const EffectParams& fx, const QbsParams& qbs);

// Loaders of the curves into the record the caller then applies; none of
// them sets an enable flag except as stated.
// myEqOn and myEqGain from the tester key (both 0 without the key).
void LoadMyEq(SettingsStore& store, EffectParams& fx);
// drcEqGain from the enhancement key (without it: drcEqOn = 0, gains 0).
void LoadEnhancedEq(SettingsStore& store, EffectParams& fx);
// drcEqGain from the DRC key (without it: drcEqOn = 0, gains 0).
void LoadDrcEq(SettingsStore& store, EffectParams& fx);
// drcEqGain = DRC curve + enhancement curve, clamped (without the DRC key:
// drcEqOn = 0, gains 0; a missing enhancement counts 0).
void LoadDrcEnhancedEq(SettingsStore& store, EffectParams& fx);

// Recommended values; changes only the crossover, compressor and expander
// fields and the WIDE fields and reverbOn.
void ResetEffects(EffectParams& fx, QbsParams& qbs);

// Writes the left and right lastEqGain as the DRC key's curve; failures are
// ignored (the DRC product keeps its curve).
void ExportDrcEq(SettingsStore& store, const EffectParams& fx);

}  // namespace qv
