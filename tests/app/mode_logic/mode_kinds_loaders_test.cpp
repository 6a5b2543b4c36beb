// The mode kinds with the options object's own loaders on a settings store:
// the stored curves reach the user's equalizer and the recommended values
// decide the flags.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/mode_logic/option_loaders.h"
#include "effects/effect_settings.h"
#include "options/memory_settings_store.h"
#include "tests/app/mode_logic/flag_words.h"

namespace qv::modes::test {
namespace {

// Stores the float's exact 32-bit pattern as a DWORD value under the given key of the current-user
// root; memcpy keeps the bits, where a numeric conversion would turn 4.5 into 4.
void PutFloat(MemorySettingsStore& store, const char16_t* key, const std::u16string& name, float value) {
  std::unique_ptr<SettingsKey> k;
  ASSERT_EQ(store.Create(SettingsRoot::CurrentUser, key, k), kSettingsOk);
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  ASSERT_EQ(k->Set(name, kRegDword, &bits, 4), kSettingsOk);
}

TEST(ModeKindsWithStoredCurves, DrcCurveBecomesTheEqualizerAndTheDrcFlagGoesOn) {
  MemorySettingsStore store;
  PutFloat(store, kDrcKey, u"DRC Equalizer Band L01", 4.5f);
  // Band names count from 1 and L/R pick the column, so R31 lands in lastEqGain[30][1]; the check
  // below expects the -12 written here to come back as -10.
  PutFloat(store, kDrcKey, u"DRC Equalizer Band R31", -12.0f);  // beyond the range
  PutFloat(store, kEnhancedKey, u"Equalizer Band L1", 3.0f);
  COptions options(store);
  OptionLoaders loaders(options);

  EffectParams fx{};
  QbsParams qbs{};
  ModeFlags f = Flags("eq we drc spk");
  // The DRC kind with the drc flag gives drcFlag 1, and the stored DRC curve is copied into
  // lastEqGain.
  ApplyModeToRecords(kKindDrcEq, true, f, loaders, fx, qbs);
  EXPECT_FLOAT_EQ(fx.lastEqGain[0][0], 4.5f);
  EXPECT_FLOAT_EQ(fx.lastEqGain[30][1], -10.0f);
  EXPECT_EQ(fx.drcEqOn, 1);
  EXPECT_EQ(fx.drcFlag, 1);

  // The combined kind adds the two stored curves band by band: band L1 is 4.5 + 3.0 = 7.5.
  ApplyModeToRecords(kKindDrcEnhancedEq, true, f, loaders, fx, qbs);
  EXPECT_FLOAT_EQ(fx.lastEqGain[0][0], 7.5f) << "the DRC curve plus the enhancement curve";

  // Earphones without the tester's key: a flat personal curve.
  ModeFlags ear = Flags("eq we ear");
  // Nothing is stored for the personal curve, so band 1 reads 0, and choosing this kind switches
  // the DRC curve off.
  ApplyModeToRecords(kKindMyEq, true, ear, loaders, fx, qbs);
  EXPECT_EQ(fx.myEqOn, 1);
  EXPECT_EQ(fx.drcEqOn, 0);
  EXPECT_FLOAT_EQ(fx.lastEqGain[0][0], 0.0f);
}

// The store is empty, so only the recommended values reach the records; expander and reverb start
// on so the test can see them switched off, and the flags ep and ef2 drop out with them.
TEST(ModeKindsWithStoredCurves, RecommendedValuesAgreeWithTheFlags) {
  MemorySettingsStore store;
  COptions options(store);
  OptionLoaders loaders(options);
  EffectParams fx{};
  QbsParams qbs{};
  fx.expanderOn = 1;
  qbs.reverbOn = 1;
  ModeFlags f = Flags("qv ef cp co ep ef2 spk");
  ApplyModeToRecords(kKindQv, true, f, loaders, fx, qbs);
  EXPECT_EQ(Words(f), "co qv ef cp spk");
  EXPECT_EQ(fx.expanderOn, 0);
  EXPECT_EQ(qbs.reverbOn, 0);
  EXPECT_EQ(qbs.wideOn, 1);
  EXPECT_FLOAT_EQ(fx.compressorThreshold[2], -20.7f);
  EXPECT_EQ(fx.qvEqOn, 1);
}

}  // namespace
}  // namespace qv::modes::test
