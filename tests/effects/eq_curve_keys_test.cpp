// The curve loaders of the effect commands and the export of the user's
// equalizer as the DRC curve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "effects/effect_settings.h"
#include "options/options.h"
#include "platform/text/utf16.h"
#include "tests/effects/effects_test_support.h"
#include "tests/options/options_test_support.h"

namespace qv::test {
namespace {

using Loader = std::function<void(SettingsStore&, EffectParams&)>;
using Curve = float (*)[2];

// A record whose curves and flags hold something other than what loading
// gives.
EffectParams Filled() {
  EffectParams fx;
  std::memset(&fx, 0, sizeof fx);
  for (int band = 0; band < kEqBands; ++band)
    for (int ch = 0; ch < 2; ++ch) fx.myEqGain[band][ch] = fx.drcEqGain[band][ch] = fx.lastEqGain[band][ch] = 7.0f;
  fx.myEqOn = fx.drcEqOn = fx.lastEqOn = 1;
  return fx;
}

struct LoaderCase {
  const char* what;
  Loader load;
  const char16_t* subkey;
  const char16_t* stem;
  bool twoDigits;
  Curve (*curve)(EffectParams&);
  bool readsMyEqFlag;
};

const LoaderCase kLoaders[] = {
    {"LoadMyEq", [](SettingsStore& s, EffectParams& fx) { LoadMyEq(s, fx); }, kTesterKey, u"Equalizer Band ", false,
     [](EffectParams& fx) -> Curve { return fx.myEqGain; }, true},
    {"LoadEnhancedEq", [](SettingsStore& s, EffectParams& fx) { LoadEnhancedEq(s, fx); }, kEnhancedKey,
     u"Equalizer Band ", false, [](EffectParams& fx) -> Curve { return fx.drcEqGain; }, false},
    {"LoadDrcEq", [](SettingsStore& s, EffectParams& fx) { LoadDrcEq(s, fx); }, kDrcKey, u"DRC Equalizer Band ",
     true, [](EffectParams& fx) -> Curve { return fx.drcEqGain; }, false},
};

std::u16string Band(const char16_t* stem, char16_t channel, int band, bool twoDigits) {
  std::u16string name = std::u16string(stem) + channel;
  if (twoDigits || band >= 10) name += static_cast<char16_t>(u'0' + band / 10);
  return name + static_cast<char16_t>(u'0' + band % 10);
}

// Each loader clamps a present value to the range -10..10, loads NaN as 0 and gives 0 for every
// band it finds no value for. It also overwrites the 7.0 that Filled left in every band of its
// curve.
TEST(CurveLoaders, ReadTheirKeyClampedWithMissingValuesZero) {
  for (const LoaderCase& c : kLoaders) {
    MemorySettingsStore store;
    // Band 1 left sits at index [0][0] and is inside the range, so it loads unchanged.
    PutFloat(store, c.subkey, Band(c.stem, u'L', 1, c.twoDigits), 3.5f);
    // -12 is below the range, so it loads as -10 at index [9][0].
    PutFloat(store, c.subkey, Band(c.stem, u'L', 10, c.twoDigits), -12.0f);
    // +inf clamps to 10 at index [30][1], the last band of the right channel.
    PutBits(store, c.subkey, Band(c.stem, u'R', 31, c.twoDigits), 0x7F800000u);  // +inf
    // A NaN does not clamp; it loads as 0.
    PutBits(store, c.subkey, Band(c.stem, u'R', 5, c.twoDigits), 0x7FC00000u);   // NaN
    // The same band under the other numbering is another value.
    PutFloat(store, c.subkey, Band(c.stem, u'L', 2, !c.twoDigits), 5.0f);
    // The flag is written under every loader's key, but only LoadMyEq reads it. So myEqOn drops to
    // 0 only in that row.
    PutBits(store, c.subkey, u"MyEqEnable", 0);
    EffectParams fx = Filled();
    c.load(store, fx);
    // The keys are (zero-based band, channel). Any band not listed, including L2 written under the
    // other numbering, must come back 0.
    const std::map<std::pair<int, int>, float> set = {
        {{0, 0}, 3.5f}, {{9, 0}, -10.0f}, {{30, 1}, 10.0f}, {{4, 1}, 0.0f}};
    Curve curve = c.curve(fx);
    for (int band = 0; band < kEqBands; ++band) {
      for (int ch = 0; ch < 2; ++ch) {
        auto it = set.find({band, ch});
        EXPECT_EQ(curve[band][ch], it == set.end() ? 0.0f : it->second) << c.what << " band " << band + 1 << " ch " << ch;
      }
    }
    // myEqOn started at 1 from Filled.
    EXPECT_EQ(fx.myEqOn, c.readsMyEqFlag ? 0 : 1) << c.what;
    EXPECT_EQ(fx.drcEqOn, 1) << c.what << ": a key that opens leaves the DRC flag to the caller";
    // No curve loader touches the last-equalizer curve.
    EXPECT_EQ(fx.lastEqGain[0][0], 7.0f) << c.what;
  }
}

// If the loader's own key is missing, it zeroes its curve and clears its flag. A band stored under
// another loader's key is not consulted. Every other byte must stay as Filled left it.
TEST(CurveLoaders, WithoutTheirKeyTheCurveIsZeroAndOff) {
  // LoadDrcEnhancedEq has no row in kLoaders, so it is wrapped here.
  const Loader drcEnhanced = [](SettingsStore& s, EffectParams& fx) { LoadDrcEnhancedEq(s, fx); };
  struct Case {
    const char* what;
    Loader load;
    bool my;  // clears MyEq, else DrcEq
    const char16_t* otherKey;  // present, but not the loader's
  };
  const Case cases[] = {
      {"LoadMyEq", kLoaders[0].load, true, kEnhancedKey},
      {"LoadEnhancedEq", kLoaders[1].load, false, kTesterKey},
      {"LoadDrcEq", kLoaders[2].load, false, kEnhancedKey},
      {"LoadDrcEnhancedEq", drcEnhanced, false, kEnhancedKey},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    // This creates only the other key. The loader's key stays absent.
    PutFloat(store, c.otherKey, u"Equalizer Band L1", 2.0f);
    EffectParams fx = Filled();
    EffectParams expected = Filled();
    if (c.my) {
      expected.myEqOn = 0;
      std::memset(expected.myEqGain, 0, sizeof expected.myEqGain);
    } else {
      expected.drcEqOn = 0;
      std::memset(expected.drcEqGain, 0, sizeof expected.drcEqGain);
    }
    c.load(store, fx);
    // Comparing the whole record shows that nothing outside the one curve and flag changed.
    EXPECT_EQ(std::memcmp(&fx, &expected, sizeof fx), 0) << c.what;
  }
}

// Each band is the DRC value (two-digit name under kDrcKey) plus the enhanced value (one-digit
// name under kEnhancedKey), clamped after adding. For L1, 6 + 7 = 13 gives 10. For R4, 15 - 8 = 7,
// even though 15 alone would clamp. A missing or NaN side counts as 0.
TEST(CurveLoaders, DrcEnhancedIsTheClampedSumOfBothCurves) {
  struct Case {
    char16_t channel;
    int band;
    std::optional<uint32_t> drc, enhanced;
    float loaded;
  };
  const Case cases[] = {
      {u'L', 1, Bits(6.0f), Bits(7.0f), 10.0f},
      {u'L', 2, Bits(-3.0f), std::nullopt, -3.0f},
      {u'L', 3, std::nullopt, Bits(2.5f), 2.5f},
      {u'R', 1, Bits(-8.0f), Bits(-4.0f), -10.0f},
      {u'R', 2, 0x7FC00000u, Bits(1.5f), 1.5f},       // a NaN adds nothing
      {u'R', 3, Bits(1.0f), Bits(15.0f), 10.0f},
      {u'R', 4, Bits(15.0f), Bits(-8.0f), 7.0f},      // the sum is clamped, not each curve
      {u'R', 5, 0x7F800000u, 0xFF800000u, 0.0f},      // inf - inf
      {u'R', 31, Bits(-2.0f), Bits(-2.0f), -4.0f},
  };
  // With the enhanced key absent, each band is the DRC value alone, handled as a single curve
  // loader would handle it.
  for (bool withEnhancement : {true, false}) {
    MemorySettingsStore store;
    // The DRC key is made up front so it exists whatever the cases write. A missing key would take
    // the zero-and-off path tested above instead.
    MakeKey(store, kDrcKey);
    for (const Case& c : cases) {
      if (c.drc) PutBits(store, kDrcKey, Band(u"DRC Equalizer Band ", c.channel, c.band, true), *c.drc);
      if (c.enhanced && withEnhancement)
        PutBits(store, kEnhancedKey, Band(u"Equalizer Band ", c.channel, c.band, false), *c.enhanced);
    }
    EffectParams fx = Filled();
    LoadDrcEnhancedEq(store, fx);
    for (const Case& c : cases) {
      // This is the DRC-only expectation: clamped to ±10, with 0 for a missing or NaN value. For
      // R5, +inf alone gives 10, while inf plus -inf with the enhancement is NaN and loads as 0.
      float alone = 0.0f;
      if (c.drc && !std::isnan(FloatOf(*c.drc))) alone = std::fmax(-10.0f, std::fmin(10.0f, FloatOf(*c.drc)));
      EXPECT_EQ(fx.drcEqGain[c.band - 1][c.channel == u'L' ? 0 : 1], withEnhancement ? c.loaded : alone)
          << static_cast<char>(c.channel) << c.band << (withEnhancement ? " with" : " without") << " the enhancement";
    }
    // No case writes band 16 left, so the 7.0 from Filled must be replaced by 0.
    EXPECT_EQ(fx.drcEqGain[15][0], 0.0f);
    EXPECT_EQ(fx.drcEqOn, 1) << "left to the caller";
  }
}

// The options object's members are the same loaders on its own store.
TEST(CurveLoaders, OptionsMembersLoadFromTheObjectsStore) {
  // Each row pairs a COptions member with the free function it must match.
  struct Case {
    const char* what;
    std::function<void(COptions&, EffectParams&, QbsParams&)> member;
    std::function<void(SettingsStore&, EffectParams&, QbsParams&)> plain;
  };
  const Case cases[] = {
      {"LoadMyEq", [](COptions& o, EffectParams& fx, QbsParams&) { o.LoadMyEq(&fx); },
       [](SettingsStore& s, EffectParams& fx, QbsParams&) { LoadMyEq(s, fx); }},
      {"LoadEnhancedEq", [](COptions& o, EffectParams& fx, QbsParams&) { o.LoadEnhancedEq(&fx); },
       [](SettingsStore& s, EffectParams& fx, QbsParams&) { LoadEnhancedEq(s, fx); }},
      {"LoadDrcEq", [](COptions& o, EffectParams& fx, QbsParams&) { o.LoadDrcEq(&fx); },
       [](SettingsStore& s, EffectParams& fx, QbsParams&) { LoadDrcEq(s, fx); }},
      {"LoadDrcEnhancedEq", [](COptions& o, EffectParams& fx, QbsParams&) { o.LoadDrcEnhancedEq(&fx); },
       [](SettingsStore& s, EffectParams& fx, QbsParams&) { LoadDrcEnhancedEq(s, fx); }},
      {"ResetEffects", [](COptions& o, EffectParams& fx, QbsParams& q) { o.ResetEffects(&fx, &q); },
       [](SettingsStore&, EffectParams& fx, QbsParams& q) { ResetEffects(fx, q); }},
  };
  MemorySettingsStore store;
  PutBits(store, kTesterKey, u"MyEqEnable", 1);
  PutFloat(store, kTesterKey, u"Equalizer Band L4", -2.0f);
  PutFloat(store, kEnhancedKey, u"Equalizer Band R4", 3.0f);
  PutFloat(store, kDrcKey, u"DRC Equalizer Band R04", 1.5f);
  for (const Case& c : cases) {
    // A fresh options object is built on the same store for each row, so every member reads the
    // values written above.
    COptions options(store);
    EffectParams viaMember = Filled(), plain = Filled();
    // Value-initialised, so the two records compare equal when a function leaves them alone.
    QbsParams qbsMember{}, qbsPlain{};
    c.member(options, viaMember, qbsMember);
    c.plain(store, plain, qbsPlain);
    EXPECT_EQ(std::memcmp(&viaMember, &plain, sizeof plain), 0) << c.what;
    EXPECT_EQ(std::memcmp(&qbsMember, &qbsPlain, sizeof qbsPlain), 0) << c.what;
    const EffectParams untouched = Filled();
    // The store holds a value under each key, so every row must change the record. This keeps the
    // equality check from passing trivially.
    EXPECT_NE(std::memcmp(&viaMember, &untouched, sizeof untouched), 0) << c.what << " changed the record";
  }
}

// ExportDrcEq writes lastEqGain as raw float bits, unclamped, as 62 REG_DWORDs: L01..L31, then
// R01..R31. SaveSettings then writes the same bits under the one-digit "Last Equalizer Band" names
// in the options key.
TEST(ExportDrcEq, WritesTheUsersEqualizerUnderTwoDigitNamesAsTheSaveWould) {
  ScopedEngine engine;
  MemorySettingsStore store;
  EffectParams fx{};
  QbsParams qbs{};
  SetSamples(fx, qbs);
  fx.lastEqGain[0][0] = 15.0f;  // out of the clamp range: written as it is by both
  const uint32_t nan = 0x7FC00000u;
  // memcpy puts this exact NaN bit pattern in place, so the byte comparison can check it.
  std::memcpy(&fx.lastEqGain[6][1], &nan, 4);
  ExportDrcEq(store, fx);

  // Checking the value at each index also checks the order in which the values were written.
  const auto values = store.Values(SettingsRoot::CurrentUser, kDrcKey);
  const auto names = BandNames(u"DRC Equalizer Band ", true);
  ASSERT_EQ(values.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(values[i].name, names[i]) << i;
    EXPECT_EQ(values[i].type, kRegDword) << i;
    ASSERT_EQ(values[i].bytes.size(), 4u) << i;
    // i % 31 is the band and i / 31 the channel. For example, i = 31 is band 0 of the right
    // channel, R01.
    EXPECT_EQ(std::memcmp(values[i].bytes.data(), &fx.lastEqGain[i % 31][i / 31], 4), 0) << ToUtf8(names[i]);
  }
  EXPECT_EQ(values[0].name, u"DRC Equalizer Band L01");
  EXPECT_EQ(values[61].name, u"DRC Equalizer Band R31");

  // The engine gets the same records, so the save writes the same gains that the export wrote.
  Engine_SetEffectParams(engine.get(), &fx);
  Engine_SetSurroundParams(engine.get(), &qbs);
  COptions options(store);
  ASSERT_EQ(options.SaveSettings(engine.get()), kSettingsOk);
  const auto playerNames = BandNames(u"Last Equalizer Band ", false);
  for (size_t i = 0; i < names.size(); ++i) {
    const auto saved = StoredBits(store, kOptionsKey, playerNames[i]);
    ASSERT_TRUE(saved.has_value()) << ToUtf8(playerNames[i]);
    // The optionals compare bit patterns, so the 15.0 and the NaN must also match exactly.
    EXPECT_EQ(StoredBits(store, kDrcKey, names[i]), saved) << ToUtf8(names[i]);
  }
}

// Every open fails with access denied. The export must return without creating the key.
TEST(ExportDrcEq, AKeyThatCannotBeCreatedIsIgnored) {
  MemorySettingsStore store;
  store.FailOpens(kSettingsAccessDenied);
  EffectParams fx{};
  ExportDrcEq(store, fx);
  // The failure is switched off so that the KeyExists check can itself open the store.
  store.FailOpens(0);
  EXPECT_FALSE(store.KeyExists(SettingsRoot::CurrentUser, kDrcKey));
}

}  // namespace
}  // namespace qv::test
