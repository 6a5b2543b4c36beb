// The built-in presets on the records: the table's values, what stays, what
// "None" switches off, and the announcements.
#include <gtest/gtest.h>

#include <cstring>

#include "app/mode_logic/builtin_presets.h"
#include "tests/app/mode_logic/flag_words.h"

namespace qv::modes::test {
namespace {

// The two records a preset writes, kept together so one Busy call fills both.
struct Records {
  EffectParams fx{};
  QbsParams qbs{};
};

// Records with every field non-zero, to see what a preset leaves alone.
Records Busy() {
  Records r;
  // Zeroing first also clears padding bytes, which the memcmp checks below compare.
  std::memset(&r.fx, 0, sizeof r.fx);
  r.fx.qvEqOn = r.fx.myEqOn = r.fx.drcEqOn = r.fx.expanderOn = r.fx.drcFlag = 1;
  r.fx.lastEqOn = r.fx.crossoverOn = r.fx.compressorOn = 1;
  for (int b = 0; b < kEqBands; ++b) r.fx.lastEqGain[b][0] = r.fx.lastEqGain[b][1] = 7.0f;
  for (int i = 0; i < 3; ++i) r.fx.crossoverHzLeft[i] = r.fx.crossoverHzRight[i] = 200 + i;
  for (int i = 0; i < 4; ++i) {
    r.fx.bandVolumeLeft[i] = r.fx.bandVolumeRight[i] = 80;
    r.fx.compressorThreshold[i] = -40.0f;
    r.fx.compressorRelease[i] = 300.0f;
    r.fx.expanderThreshold[i] = -45.0f;
  }
  r.qbs = {1, 0, 6, 6, 1, 1, 9, 9, 9, 1};
  return r;
}

TEST(BuiltinPresets, HeavyMetalAsTheTableGivesIt) {
  Records r = Busy();
  ModeFlags f = Flags("qv we drc ep spk");
  // Preset 3 turns EQ, crossover and both effects on, sets the compressor from its table entry,
  // clears QV, WE, DRC and EP, and leaves the output flag.
  ASSERT_TRUE(ApplyBuiltinPreset(3, f, r.fx, r.qbs));
  EXPECT_EQ(Words(f), "eq co ef ef2 spk") << "compressor off in this preset; QV, WE, DRC and EP off";
  EXPECT_EQ(r.fx.lastEqOn, 1);
  EXPECT_EQ(r.fx.qvEqOn + r.fx.myEqOn + r.fx.drcEqOn + r.fx.expanderOn, 0);
  // Bands count from 1 in the comments and from 0 in the arrays.
  EXPECT_FLOAT_EQ(r.fx.lastEqGain[4][0], 2.0f);   // band 5
  EXPECT_FLOAT_EQ(r.fx.lastEqGain[25][1], 5.0f);  // band 26
  EXPECT_FLOAT_EQ(r.fx.lastEqGain[15][0], -3.0f);
  EXPECT_EQ(r.fx.crossoverOn, 1);
  EXPECT_EQ(r.fx.crossoverHzLeft[1], 320);
  EXPECT_EQ(r.fx.crossoverHzRight[2], 4000);
  EXPECT_EQ(r.fx.bandVolumeRight[3], 50);
  EXPECT_EQ(r.fx.compressorOn, 0);
  EXPECT_FLOAT_EQ(r.fx.compressorNormalFactor[0], 44.4f) << "written although the compressor is off";
  EXPECT_FLOAT_EQ(r.fx.compressorThreshold[3], -13.4f);
  EXPECT_FLOAT_EQ(r.fx.compressorAttack[1], 0.0f);
  EXPECT_FLOAT_EQ(r.fx.compressorRelease[2], 40.0f);
  EXPECT_FLOAT_EQ(r.fx.expanderThreshold[0], -45.0f) << "the expander's values stay";
  EXPECT_EQ(r.fx.drcFlag, 1) << "the record's DRC word is the modes' business";
  QbsParams want = {1, 1, 0, 2, 1, 3, 3, 2, 2, 1};
  EXPECT_EQ(std::memcmp(&r.qbs, &want, sizeof want), 0) << "qbsFlag untouched";
}

TEST(BuiltinPresets, EveryPresetKeepsTheTablesShape) {
  // For every preset from 1 to kPresetCount, normal factors and thresholds come in equal pairs
  // (bands 0 and 1, bands 2 and 3), and EQ gains lie in -3..5.
  for (int n = 1; n <= kPresetCount; ++n) {
    const BuiltinPreset* p = FindBuiltinPreset(n);
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(p->normalFactor[0], p->normalFactor[1]) << n;
    EXPECT_EQ(p->normalFactor[2], p->normalFactor[3]) << n;
    EXPECT_EQ(p->threshold[0], p->threshold[1]) << n;
    EXPECT_EQ(p->threshold[2], p->threshold[3]) << n;
    for (int8_t g : p->eqGain) EXPECT_TRUE(g >= -3 && g <= 5) << n;
    Records r = Busy();
    ModeFlags f = Flags("spk");
    ASSERT_TRUE(ApplyBuiltinPreset(n, f, r.fx, r.qbs));
    // Applying the preset copies its compressorOn into the cp flag and always turns on eq, co, ef
    // and ef2.
    EXPECT_EQ(f.cp, p->compressorOn != 0) << n;
    EXPECT_TRUE(f.eq && f.co && f.ef && f.ef2) << n;
  }
  // 0 is None, which ApplyBuiltinPreset accepts without a table entry, and 8 is past the menu.
  EXPECT_EQ(FindBuiltinPreset(0), nullptr);
  EXPECT_EQ(FindBuiltinPreset(8), nullptr);
  // Spot checks across the table against the menu's order.
  EXPECT_EQ(FindBuiltinPreset(1)->eqGain[8], 2);    // Acoustic band 9
  EXPECT_EQ(FindBuiltinPreset(6)->wideSurround, 8);  // Rock
  EXPECT_EQ(FindBuiltinPreset(7)->eqGain[4], 5);    // Techno band 5
  EXPECT_FLOAT_EQ(FindBuiltinPreset(5)->agcRange[3], 4.0f);  // Jazz
}

TEST(BuiltinPresets, NoneSwitchesOffAndKeepsTheValues) {
  Records r = Busy();
  ModeFlags f = Flags("eq co qv we ef ef2 cp ep drc ear arrow");
  // None clears every effect flag and zeroes the EQ gains, but ear and arrow survive, and the
  // crossover, band volume and compressor values stay.
  ASSERT_TRUE(ApplyBuiltinPreset(0, f, r.fx, r.qbs));
  EXPECT_EQ(Words(f), "ear arrow");
  EXPECT_EQ(r.fx.lastEqOn + r.fx.qvEqOn + r.fx.myEqOn + r.fx.drcEqOn, 0);
  EXPECT_EQ(r.fx.crossoverOn + r.fx.compressorOn + r.fx.expanderOn, 0);
  for (int b = 0; b < kEqBands; ++b) EXPECT_EQ(r.fx.lastEqGain[b][0] + r.fx.lastEqGain[b][1], 0.0f);
  EXPECT_EQ(r.fx.crossoverHzLeft[0], 200);
  EXPECT_EQ(r.fx.bandVolumeLeft[0], 80);
  EXPECT_FLOAT_EQ(r.fx.compressorThreshold[0], -40.0f);
  // Compared with Busy's QBS record, the first and fifth fields drop from 1 to 0 and the others
  // keep their values.
  QbsParams want = {0, 0, 6, 6, 0, 1, 9, 9, 9, 1};
  EXPECT_EQ(std::memcmp(&r.qbs, &want, sizeof want), 0);
}

TEST(BuiltinPresets, NumbersOutsideTheMenuChangeNothing) {
  // -1, 8 and 50015 return false and leave the effect record and the flags as they were.
  for (int n : {-1, 8, 50015}) {
    Records r = Busy(), before = Busy();
    ModeFlags f = Flags("eq spk");
    EXPECT_FALSE(ApplyBuiltinPreset(n, f, r.fx, r.qbs));
    EXPECT_EQ(std::memcmp(&r.fx, &before.fx, sizeof r.fx), 0);
    EXPECT_EQ(Words(f), "eq spk");
  }
}

TEST(BuiltinPresets, TheHostHearsTheModesThenThePreset) {
  // Four mode commands with argument 0 come first, then the preset command carrying the number 3.
  HostCommands want = {{1626, 0}, {2024, 0}, {2025, 0}, {1535, 0}, {1538, 3}};
  EXPECT_EQ(HostCommandsForPreset(3), want);
}

}  // namespace
}  // namespace qv::modes::test
