// The effect settings against the real registry (wine's): every value with
// its exact name, type and bits, the round trip, the first start, and the
// tester and DRC keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "effects/effect_settings.h"
#include "options/options.h"
#include "platform/text/utf16.h"
#include "tests/effects/effects_test_support.h"
#include "tests/options/options_test_support.h"

namespace qv::test {
namespace {

// Runs the effect settings against the real registry under HKEY_CURRENT_USER, in its 32-bit view.
// RegistryDword and SetRegistryDword read and write single DWORD values directly, without
// COptions, so the tests can seed keys and check what COptions wrote. The fixture deletes the
// player, tester, enhancement and DRC keys before and after each test, so every test starts with
// none of them. The tests cover saving and reloading every value, a first start, reading the
// tester and enhancement keys alongside the player key, and exporting and reloading the DRC curve.
std::optional<uint32_t> RegistryDword(const char16_t* subkey, const std::u16string& name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, AsWide(subkey), 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
    return std::nullopt;
  // size is the buffer capacity on input, so a longer value fails the query. A wrong type or size
  // gives nullopt, just as a missing key or value does.
  DWORD type = 0, size = 4;
  uint32_t bits = 0;
  LONG rc = RegQueryValueExW(key, AsWide(name.c_str()), nullptr, &type, reinterpret_cast<BYTE*>(&bits), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_DWORD || size != 4) return std::nullopt;
  return bits;
}

void SetRegistryDword(const char16_t* subkey, const char16_t* name, uint32_t bits) {
  HKEY key;
  // Creates the key when it is absent, in the same 32-bit view that RegistryDword reads.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(subkey), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, AsWide(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bits), 4);
  RegCloseKey(key);
}

// Each test starts without the player key and the sibling products' keys.
class RegistryEffects : public ::testing::Test {
 protected:
  void SetUp() override { DeleteKeys(); }
  void TearDown() override { DeleteKeys(); }
  static void DeleteKeys() {
    for (const char16_t* key : {kOptionsKey, kTesterKey, kEnhancedKey, kDrcKey})
      RegDeleteTreeW(HKEY_CURRENT_USER, AsWide(key));
  }

  void Load(EffectParams& fx, QbsParams& qbs) {
    COptions options;
    options.LoadSettings(engine.get());
    Engine_GetEffectParams(engine.get(), &fx);
    Engine_GetSurroundParams(engine.get(), &qbs);
  }

  ScopedEngine engine;
};

TEST_F(RegistryEffects, EveryValueIsAStoredDwordOfItsBitsAndComesBack) {
  EffectParams fx{};
  QbsParams qbs{};
  SetSamples(fx, qbs);
  Engine_SetEffectParams(engine.get(), &fx);
  Engine_SetSurroundParams(engine.get(), &qbs);
  {
    COptions options;
    ASSERT_EQ(options.SaveSettings(engine.get()), ERROR_SUCCESS);
  }
  for (const ExpectedValue& v : ExpectedPlayerValues())
    EXPECT_EQ(RegistryDword(kOptionsKey, v.name), v.sampleBits) << ToUtf8(v.name);
  // The sample for Compressor Thre L is -60.0, whose single-precision bits are 0xC2700000.
  EXPECT_EQ(RegistryDword(kOptionsKey, u"Compressor Thre L"), 0xC2700000u) << "-60.0";

  ScopedEngine fresh;
  COptions options;
  options.LoadSettings(fresh.get());
  EffectParams loaded{};
  QbsParams loadedQbs{};
  Engine_GetEffectParams(fresh.get(), &loaded);
  Engine_GetSurroundParams(fresh.get(), &loadedQbs);
  for (const ExpectedValue& v : ExpectedPlayerValues()) {
    if (v.name == u"MyEqEnable") continue;  // the tester key's
    EXPECT_EQ(GetBits(v, loaded, loadedQbs), v.sampleBits) << ToUtf8(v.name);
  }
  // MyEqEnable was written, but it loads from the tester key, which is absent here, so myEqOn
  // reads 0.
  EXPECT_EQ(loaded.myEqOn, 0);
}

TEST_F(RegistryEffects, NoPlayerKeyGivesTheFirstStartValues) {
  EffectParams fx;
  QbsParams qbs;
  Load(fx, qbs);
  EffectParams expected;
  QbsParams expectedQbs;
  ExpectedFirstStart(expected, expectedQbs);
  EXPECT_EQ(std::memcmp(&fx, &expected, sizeof fx), 0);
  EXPECT_EQ(std::memcmp(&qbs, &expectedQbs, sizeof qbs), 0);
}

TEST_F(RegistryEffects, TesterKeysAreReadWithThePlayerKey) {
  // This creates the player key, which must exist for the tester keys to be read. Its MyEqEnable
  // of 0 is overridden by the tester's 1.
  SetRegistryDword(kOptionsKey, u"MyEqEnable", 0);
  SetRegistryDword(kTesterKey, u"MyEqEnable", 1);
  SetRegistryDword(kTesterKey, u"Equalizer Band R7", Bits(15.0f));
  SetRegistryDword(kEnhancedKey, u"Equalizer Band L31", Bits(-2.5f));
  EffectParams fx;
  QbsParams qbs;
  Load(fx, qbs);
  EXPECT_EQ(fx.myEqOn, 1);
  // Tester band R7, stored as 15, clamps to 10. The enhancement gain loads while drcEqOn stays 0.
  EXPECT_EQ(fx.myEqGain[6][1], 10.0f);
  EXPECT_EQ(fx.drcEqGain[30][0], -2.5f);
  EXPECT_EQ(fx.drcEqOn, 0);
}

TEST_F(RegistryEffects, ExportedDrcCurveLoadsBackAndAddsTheEnhancement) {
  EffectParams fx{};
  for (int band = 0; band < kEqBands; ++band) {
    // The values are distinct per band and channel. Left runs up from -5.0 in steps of 0.25 and
    // right runs down from 5.0, so band 31 right is 5.0 - 7.5 = -2.5.
    fx.lastEqGain[band][0] = -5.0f + 0.25f * band;
    fx.lastEqGain[band][1] = 5.0f - 0.25f * band;
  }
  ExportDrcEq(SystemSettingsStore(), fx);
  EXPECT_EQ(RegistryDword(kDrcKey, u"DRC Equalizer Band L01"), Bits(-5.0f));
  EXPECT_EQ(RegistryDword(kDrcKey, u"DRC Equalizer Band R31"), Bits(-2.5f));
  // The export uses two-digit band numbers only, so the one-digit name is absent.
  EXPECT_EQ(RegistryDword(kDrcKey, u"DRC Equalizer Band L1"), std::nullopt);

  SetRegistryDword(kEnhancedKey, u"Equalizer Band L1", Bits(-7.0f));
  EffectParams drc{};
  LoadDrcEq(SystemSettingsStore(), drc);
  EffectParams sum{};
  LoadDrcEnhancedEq(SystemSettingsStore(), sum);
  for (int band = 0; band < kEqBands; ++band) {
    for (int ch = 0; ch < 2; ++ch) {
      EXPECT_EQ(drc.drcEqGain[band][ch], fx.lastEqGain[band][ch]) << band << "/" << ch;
      // LoadDrcEnhancedEq adds the enhancement key to the DRC curve. Band 1 left is -5.0 + -7.0 =
      // -12.0, which clamps to -10.0; every other band equals the export.
      EXPECT_EQ(sum.drcEqGain[band][ch], band == 0 && ch == 0 ? -10.0f : fx.lastEqGain[band][ch]) << band << "/" << ch;
    }
  }
}

}  // namespace
}  // namespace qv::test
