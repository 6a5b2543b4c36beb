// Saving the effect values of the player key: names, order, types and bits,
// and the replacements that change only what is written.
#include <gtest/gtest.h>

#include <cstring>

#include "options/options.h"
#include "platform/text/utf16.h"
#include "tests/effects/effects_test_support.h"
#include "tests/options/options_test_support.h"

namespace qv::test {
namespace {

// Saves effect records through COptions::SaveSettings into an in-memory store and inspects the
// values written to the player key. The fixture owns one engine and one store per test. Save
// pushes both records into the engine first, because saving reads them from there. The checks
// cover the order, type and size of each value, the exact IEEE bits of floats, out-of-range values
// being replaced in the written copy only, and a save with no engine.
class EffectValuesSave : public ::testing::Test {
 protected:
  // Puts the records into the engine and saves through the options object.
  void Save(const EffectParams& fx, const QbsParams& qbs) {
    Engine_SetEffectParams(engine.get(), &fx);
    Engine_SetSurroundParams(engine.get(), &qbs);
    COptions options(store);
    ASSERT_EQ(options.SaveSettings(engine.get()), kSettingsOk);
  }

  ScopedEngine engine;
  MemorySettingsStore store;
};

TEST_F(EffectValuesSave, WritesEveryValueFirstInOrderAsDwordsOfItsBits) {
  EffectParams fx{};
  QbsParams qbs{};
  SetSamples(fx, qbs);
  Save(fx, qbs);
  const auto values = store.Values(SettingsRoot::CurrentUser, kOptionsKey);
  const auto& expected = ExpectedPlayerValues();
  // Effect values come first and are followed by the base options, so this count is tied to both
  // ExpectedPlayerValues and SaveOrder.
  ASSERT_EQ(values.size(), expected.size() + SaveOrder().size() - 1) << "effect values and the base options";
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string name = ToUtf8(expected[i].name);
    EXPECT_EQ(values[i].name, expected[i].name) << i;
    // Every effect value, floats included, is stored as a 4-byte DWORD holding the field's raw
    // bits.
    EXPECT_EQ(values[i].type, kRegDword) << name;
    ASSERT_EQ(values[i].bytes.size(), 4u) << name;
    uint32_t bits;
    std::memcpy(&bits, values[i].bytes.data(), 4);
    EXPECT_EQ(bits, expected[i].sampleBits) << name;
  }
}

TEST_F(EffectValuesSave, FloatsAreStoredAsTheirIeeeSingleBits) {
  struct Case {
    const char16_t* name;
    float value;
    uint32_t stored;
  };
  // Single-precision bit patterns: -30.0 is 0xC1F00000, and 0.4 rounds to 0x3ECCCCCD.
  const Case cases[] = {
      {u"Compressor Thre L", -30.0f, 0xC1F00000u},
      {u"Expander Att Time H", 0.4f, 0x3ECCCCCDu},
      {u"Last Equalizer Band R31", 1.0f, 0x3F800000u},
      {u"Compressor Rel Time ML", 500.0f, 0x43FA0000u},
  };
  EffectParams fx{};
  QbsParams qbs{};
  SetSamples(fx, qbs);
  // Overwrites only the listed fields; all others keep their sample bits.
  for (const Case& c : cases) SetBits(Expected(c.name), fx, qbs, Bits(c.value));
  Save(fx, qbs);
  for (const Case& c : cases) EXPECT_EQ(StoredBits(store, kOptionsKey, c.name), c.stored) << ToUtf8(c.name);
}

// Crossover, compressor and expander values out of range are written as
// their defaults; the equalizer and QBS are written as they are. The
// engine's records keep what they held.
TEST_F(EffectValuesSave, OutOfRangeValuesAreReplacedOnlyInWhatIsWritten) {
  struct Case {
    const char16_t* name;
    uint32_t held;
    uint32_t written;
  };
  const uint32_t nan = 0x7FC00000u, negativeNan = 0xFFC00000u, inf = 0x7F800000u, negativeInf = 0xFF800000u;
  // The written replacements are the values used when missing. Crossover band L2 at 1200 and band
  // R2 at -320 both become 320. A compressor threshold of 5 or NaN becomes -30, and an attack time
  // of negative NaN becomes 0.4.
  const Case cases[] = {
      {u"Xover Freq Band L2", 1200, 320},
      {u"Xover Freq Band L1", 50, 100},
      {u"Xover Freq Band R3", 8001, 4000},
      {u"Xover Freq Band R2", static_cast<uint32_t>(-320), 320},
      {u"Compressor Thre H", Bits(5.0f), Bits(-30.0f)},
      {u"Compressor Thre L", nan, Bits(-30.0f)},
      {u"Compressor AGC MH", negativeInf, Bits(0.0f)},
      {u"Compressor Att Time H", negativeNan, Bits(0.4f)},
      {u"Compressor Norm Fact ML", Bits(100.5f), Bits(0.0f)},
      {u"Expander Rel Time ML", inf, Bits(4.0f)},
      {u"Expander Thre MH", Bits(-60.5f), Bits(-30.0f)},
      {u"Expander Att Time L", Bits(-0.1f), Bits(0.4f)},
      // Unchecked on save.
      {u"Last Equalizer Band R7", Bits(15.0f), Bits(15.0f)},
      {u"Last Equalizer Band L2", nan, nan},
      {u"QBS REVERB Preset", 4, 4},
      {u"QBS WIDE Surround", static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)},
      {u"Xover Vol L1", static_cast<uint32_t>(-5), static_cast<uint32_t>(-5)},
      {u"Xover Vol R4", 1000, 1000},
  };
  EffectParams fx{};
  QbsParams qbs{};
  SetSamples(fx, qbs);
  for (const Case& c : cases) SetBits(Expected(c.name), fx, qbs, c.held);
  Save(fx, qbs);

  EffectParams after{};
  QbsParams qbsAfter{};
  // Read back after saving to prove that the replacement touched only the stored copy, not the
  // engine's records.
  ASSERT_TRUE(Engine_GetEffectParams(engine.get(), &after));
  ASSERT_TRUE(Engine_GetSurroundParams(engine.get(), &qbsAfter));
  for (const Case& c : cases) {
    EXPECT_EQ(StoredBits(store, kOptionsKey, c.name), c.written) << ToUtf8(c.name);
    EXPECT_EQ(GetBits(Expected(c.name), after, qbsAfter), c.held) << ToUtf8(c.name) << " in the engine";
  }
}

TEST_F(EffectValuesSave, WithoutAnEngineTheStoredEffectValuesStay) {
  PutBits(store, kOptionsKey, u"Compressor Thre L", Bits(-12.0f));
  COptions options(store);
  // With a null engine, saving still succeeds but writes no effect values: the old threshold stays
  // and no QBS value appears.
  ASSERT_EQ(options.SaveSettings(nullptr), kSettingsOk);
  EXPECT_EQ(StoredBits(store, kOptionsKey, u"Compressor Thre L"), Bits(-12.0f));
  EXPECT_EQ(StoredBits(store, kOptionsKey, u"QBS WIDE Enable"), std::nullopt);
}

}  // namespace
}  // namespace qv::test
