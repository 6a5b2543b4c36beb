// Loading the effect values through the options object: the round trip,
// replacements of stored values out of range, missing keys and values, and
// the tester keys read with the player key.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/effect_settings.h"
#include "options/options.h"
#include "platform/text/utf16.h"
#include "tests/effects/effects_test_support.h"
#include "tests/options/options_test_support.h"

namespace qv::test {
namespace {

// Drives COptions::LoadSettings over an in-memory settings store and checks what ends up in the
// engine's effect and surround records. LoadIntoEngine seeds the engine with a 0x55 pattern before
// loading, so any field the load does not set shows up as 0x55555555. Results are checked through
// the ExpectedValue table against one of three things: the sample bits after a save, the missing
// bits for an empty key, or the replacement an out-of-range value gets. The tester and enhancement
// keys are read only when the player key exists.
struct Records {
  EffectParams fx;
  QbsParams qbs;
};

// Loads the store's settings into an engine that held other records, and
// returns what the engine then holds.
Records LoadIntoEngine(MemorySettingsStore& store) {
  ScopedEngine engine;
  Records before;
  std::memset(&before, 0x55, sizeof before);
  Engine_SetEffectParams(engine.get(), &before.fx);
  Engine_SetSurroundParams(engine.get(), &before.qbs);
  COptions options(store);
  options.LoadSettings(engine.get());
  // Zeroed so that a getter that writes nothing leaves a known value rather than indeterminate
  // bytes.
  Records r{};
  Engine_GetEffectParams(engine.get(), &r.fx);
  Engine_GetSurroundParams(engine.get(), &r.qbs);
  return r;
}

void ExpectSameRecords(const Records& got, const EffectParams& fx, const QbsParams& qbs) {
  // Compares in 4-byte steps, one per field, so a failure names the offset of the differing field
  // instead of giving a single memcmp result.
  for (size_t i = 0; i < sizeof fx; i += 4) {
    uint32_t a, b;
    std::memcpy(&a, reinterpret_cast<const uint8_t*>(&got.fx) + i, 4);
    std::memcpy(&b, reinterpret_cast<const uint8_t*>(&fx) + i, 4);
    EXPECT_EQ(a, b) << "EffectParams byte offset " << i;
  }
  EXPECT_EQ(std::memcmp(&got.qbs, &qbs, sizeof qbs), 0) << "QbsParams";
}

TEST(EffectValuesLoad, EveryValueSavedComesBack) {
  MemorySettingsStore store;
  {
    ScopedEngine engine;
    EffectParams fx{};
    QbsParams qbs{};
    SetSamples(fx, qbs);
    Engine_SetEffectParams(engine.get(), &fx);
    Engine_SetSurroundParams(engine.get(), &qbs);
    COptions options(store);
    ASSERT_EQ(options.SaveSettings(engine.get()), kSettingsOk);
  }
  const Records loaded = LoadIntoEngine(store);
  for (const ExpectedValue& v : ExpectedPlayerValues()) {
    // MyEqEnable is saved, but loading takes it from the tester key, which is absent here, so the
    // field stays 0.
    if (v.name == u"MyEqEnable") continue;  // written only
    EXPECT_EQ(GetBits(v, loaded.fx, loaded.qbs), v.sampleBits) << ToUtf8(v.name);
  }
  // The built-in equalizer is not among the saved values; loading still fills both of its channels
  // with the built-in curve.
  for (int band = 0; band < kEqBands; ++band) {
    EXPECT_EQ(loaded.fx.qvEqGain[band][0], kExpectedBuiltinCurve[band]) << band;
    EXPECT_EQ(loaded.fx.qvEqGain[band][1], kExpectedBuiltinCurve[band]) << band;
  }
  EXPECT_EQ(loaded.fx.myEqOn, 0) << "no tester key";
  EXPECT_EQ(loaded.fx.drcFlag, 0);
}

TEST(EffectValuesLoad, StoredValuesOutOfRangeLoadAsTheirReplacement) {
  struct Case {
    const char16_t* name;
    uint32_t stored;
    uint32_t loaded;
  };
  const uint32_t nan = 0x7FC00000u, inf = 0x7F800000u, negativeInf = 0xFF800000u;
  // Each case stores a single value in an otherwise empty player key. An equalizer band clamps to
  // plus or minus 10: 15 becomes 10, -inf becomes -10, -10 stays, and NaN becomes 0. Crossover,
  // compressor, expander and QBS values outside their range become the value used when missing:
  // crossover band L2 at 1200 becomes 320, and QBS WIDE Bass at 11 becomes 2. The pair 50 and 51
  // for crossover band R1 pins the lower edge.
  const Case cases[] = {
      {u"Xover Freq Band L2", 1200, 320},
      {u"Compressor Thre H", Bits(5.0f), Bits(-30.0f)},
      {u"Last Equalizer Band R7", Bits(15.0f), Bits(10.0f)},
      {u"QBS REVERB Preset", 4, 0},
      {u"Compressor Thre L", nan, Bits(-30.0f)},
      {u"Last Equalizer Band L3", inf, Bits(10.0f)},
      {u"Last Equalizer Band L4", negativeInf, Bits(-10.0f)},
      {u"Last Equalizer Band L5", nan, Bits(0.0f)},
      {u"Last Equalizer Band R31", Bits(-10.5f), Bits(-10.0f)},
      {u"Last Equalizer Band R1", Bits(-10.0f), Bits(-10.0f)},
      {u"Expander Att Time ML", inf, Bits(0.4f)},
      {u"Expander Thre H", Bits(-60.0f), Bits(-60.0f)},
      {u"Expander Norm Fact H", Bits(-0.5f), Bits(0.0f)},
      {u"Compressor Rel Time MH", Bits(500.5f), Bits(4.0f)},
      {u"Compressor AGC ML", Bits(31.0f), Bits(0.0f)},
      {u"Xover Freq Band R1", 50, 100},
      {u"Xover Freq Band R1", 51, 51},
      {u"Xover Freq Band L3", 8001, 4000},
      {u"QBS WIDE Surround", static_cast<uint32_t>(-1), 10},
      {u"QBS WIDE Enable", 2, 0},
      {u"QBS WIDE Bass", 11, 2},
      {u"QBS REVERB Feedback", 0x80000000u, 10},
      {u"Xover Vol L2", static_cast<uint32_t>(-7), static_cast<uint32_t>(-7)},  // no range
      {u"LastEqEnable", 7, 7},                                                   // no range
  };
  for (const Case& c : cases) {
    // A fresh store for each case, so every other value is missing and only c.name differs between
    // runs.
    MemorySettingsStore store;
    PutBits(store, kOptionsKey, c.name, c.stored);
    const Records loaded = LoadIntoEngine(store);
    EXPECT_EQ(GetBits(Expected(c.name), loaded.fx, loaded.qbs), c.loaded)
        << ToUtf8(c.name) << " stored 0x" << std::hex << c.stored;
  }
}

TEST(EffectValuesLoad, NoPlayerKeyGivesTheFirstStartValuesAndReadsNoTesterKey) {
  MemorySettingsStore store;
  PutBits(store, kTesterKey, u"MyEqEnable", 1);
  PutFloat(store, kTesterKey, u"Equalizer Band L1", 4.0f);
  PutFloat(store, kEnhancedKey, u"Equalizer Band R2", -3.0f);
  const Records loaded = LoadIntoEngine(store);
  EffectParams fx;
  QbsParams qbs;
  ExpectedFirstStart(fx, qbs);
  // The whole record must equal a first start, so neither the tester flag and gain nor the
  // enhancement gain were read.
  ExpectSameRecords(loaded, fx, qbs);
  EXPECT_FALSE(store.KeyExists(SettingsRoot::CurrentUser, kOptionsKey)) << "loading creates nothing";
}

TEST(EffectValuesLoad, EmptyPlayerKeyGivesTheMissingValues) {
  MemorySettingsStore store;
  MakeKey(store, kOptionsKey);
  const Records loaded = LoadIntoEngine(store);
  EffectParams fx;
  QbsParams qbs;
  ExpectedFirstStart(fx, qbs);
  // The key exists but holds no values, so every player value takes its missing bits. Fields
  // outside the table keep their first-start values.
  for (const ExpectedValue& v : ExpectedPlayerValues())
    if (v.name != u"MyEqEnable") SetBits(v, fx, qbs, v.missingBits);
  ExpectSameRecords(loaded, fx, qbs);
  EXPECT_EQ(loaded.fx.bandVolumeLeft[0], 50) << "unlike a first start's 100";
}

TEST(EffectValuesLoad, ValuesThatCannotBeReadCountAsMissing) {
  MemorySettingsStore store;
  const uint8_t eight[8] = {0, 0, 0xA0, 0x40, 0, 0, 0, 0};
  // Values of the wrong type and size are treated like absent ones and get the missing defaults,
  // -30 and 100.
  PutRaw(store, u"Compressor Thre L", kRegBinary, eight, 8);
  PutRaw(store, u"Xover Freq Band L1", kRegBinary, eight, 8);
  const Records loaded = LoadIntoEngine(store);
  EXPECT_EQ(loaded.fx.compressorThreshold[0], -30.0f);
  EXPECT_EQ(loaded.fx.crossoverHzLeft[0], 100);
}

// "MyEqEnable" is written into the player key, but the personal equalizer
// belongs to the tester, whose key alone gives it.
TEST(EffectValuesLoad, MyEqComesFromTheTesterKeyOnly) {
  struct Case {
    const char* what;
    bool testerKey;
    int32_t testerMyEq;  // -1: value missing
    int32_t loaded;
  };
  const Case cases[] = {
      {"no tester key", false, -1, 0},
      {"tester key without the flag", true, -1, 0},
      {"tester flag off", true, 0, 0},
      {"tester flag on", true, 1, 1},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    // The player key's flag is always the opposite of the expected result, so it would show up if
    // loading read it.
    PutBits(store, kOptionsKey, u"MyEqEnable", c.testerMyEq == 1 ? 0 : 1);
    if (c.testerKey) {
      MakeKey(store, kTesterKey);
      PutFloat(store, kTesterKey, u"Equalizer Band L1", 3.5f);
      PutFloat(store, kTesterKey, u"Equalizer Band R31", -12.0f);
    }
    if (c.testerMyEq >= 0) PutBits(store, kTesterKey, u"MyEqEnable", static_cast<uint32_t>(c.testerMyEq));
    const Records loaded = LoadIntoEngine(store);
    EXPECT_EQ(loaded.fx.myEqOn, c.loaded) << c.what;
    // Gains come from the tester key whenever that key exists, whether or not its flag is set;
    // without the key they are zero.
    EXPECT_EQ(loaded.fx.myEqGain[0][0], c.testerKey ? 3.5f : 0.0f) << c.what;
    // Band 31 right was stored as -12 and clamps to -10.
    EXPECT_EQ(loaded.fx.myEqGain[30][1], c.testerKey ? -10.0f : 0.0f) << c.what << ": clamped";
    EXPECT_EQ(loaded.fx.myEqGain[15][0], 0.0f) << c.what;
  }
}

// Reading the player key alone fills its own fields and leaves the rest,
// "MyEqEnable" included, to the tester keys.
TEST(EffectValuesLoad, ThePlayerKeyFillsOnlyItsOwnFields) {
  MemorySettingsStore store;
  for (const ExpectedValue& v : ExpectedPlayerValues()) PutBits(store, kOptionsKey, v.name, v.sampleBits);
  EffectParams fx, expected;
  QbsParams qbs, expectedQbs;
  std::memset(&fx, 0x5A, sizeof fx);
  std::memset(&qbs, 0x5A, sizeof qbs);
  expected = fx;
  expectedQbs = qbs;
  for (const ExpectedValue& v : ExpectedPlayerValues())
    if (v.name != u"MyEqEnable") SetBits(v, expected, expectedQbs, v.sampleBits);
  for (int band = 0; band < kEqBands; ++band)
    expected.qvEqGain[band][0] = expected.qvEqGain[band][1] = kExpectedBuiltinCurve[band];

  std::unique_ptr<SettingsKey> key;
  ASSERT_EQ(store.Open(SettingsRoot::CurrentUser, kOptionsKey, KeyAccess::Read, key), kSettingsOk);
  ReadPlayerEffectValues(*key, fx, qbs);
  EXPECT_EQ(fx.myEqOn, 0x5A5A5A5A);
  ExpectSameRecords({fx, qbs}, expected, expectedQbs);
}

TEST(EffectValuesLoad, EnhancementCurveLoadsButStartsSwitchedOff) {
  MemorySettingsStore store;
  MakeKey(store, kOptionsKey);
  PutFloat(store, kEnhancedKey, u"Equalizer Band L1", 4.0f);
  PutFloat(store, kEnhancedKey, u"Equalizer Band R2", 12.0f);
  const Records loaded = LoadIntoEngine(store);
  // The enhancement gains load even though the enhancement switch and the DRC flag stay off. Band
  // 2 right, stored as 12, clamps to 10, and the unset band 2 left reads 0.
  EXPECT_EQ(loaded.fx.drcEqOn, 0);
  EXPECT_EQ(loaded.fx.drcFlag, 0);
  EXPECT_EQ(loaded.fx.drcEqGain[0][0], 4.0f);
  EXPECT_EQ(loaded.fx.drcEqGain[1][1], 10.0f) << "clamped";
  EXPECT_EQ(loaded.fx.drcEqGain[1][0], 0.0f);
}

}  // namespace
}  // namespace qv::test
