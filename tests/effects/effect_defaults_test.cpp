// The values that come from no key: the built-in curve, a first start and
// the recommended values.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/effect_settings.h"
#include "tests/effects/effects_test_support.h"

namespace qv::test {
namespace {

// Checks the three functions that set effect values without reading any key. Each test fills the
// records with a byte pattern, lets one function write into them, and compares the result byte for
// byte with an expected copy built on the same pattern. Any field the function leaves alone keeps
// 0x5A5A5A5A, so the comparisons show both what is written and what is not.
struct Patterned {
  Patterned() {
    std::memset(&fx, 0x5A, sizeof fx);
    std::memset(&qbs, 0x5A, sizeof qbs);
  }
  EffectParams fx;
  QbsParams qbs;
};

// ResetEffects must write only the crossover, compressor, expander and wide fields set below.
// Everything else keeps the pattern, including the reverb preset and the equalizer switches.
TEST(EffectDefaults, ResetEffectsChangesOnlyItsFields) {
  Patterned got, expected;
  const int32_t hz[3] = {100, 320, 4000};
  const float normal[4] = {12.6f, 12.6f, 26.1f, 26.1f};
  const float threshold[4] = {-13.1f, -13.1f, -20.7f, -20.7f};
  EffectParams& e = expected.fx;
  e.crossoverOn = 1;
  e.compressorOn = 1;
  e.expanderOn = 0;
  for (int i = 0; i < 3; ++i) e.crossoverHzLeft[i] = e.crossoverHzRight[i] = hz[i];
  for (int i = 0; i < 4; ++i) {
    e.bandVolumeLeft[i] = e.bandVolumeRight[i] = 50;
    e.compressorNormalFactor[i] = e.expanderNormalFactor[i] = normal[i];
    e.compressorThreshold[i] = e.expanderThreshold[i] = threshold[i];
    e.compressorAgcRange[i] = 0.0f;
    e.compressorAttack[i] = e.expanderAttack[i] = 0.4f;
    e.compressorRelease[i] = e.expanderRelease[i] = 40.0f;
  }
  expected.qbs.wideOn = 1;
  expected.qbs.wideMode = 0;
  expected.qbs.wideSurround = 1;
  expected.qbs.wideBass = 1;
  expected.qbs.reverbOn = 0;

  ResetEffects(got.fx, got.qbs);
  EXPECT_EQ(std::memcmp(&got.fx, &expected.fx, sizeof got.fx), 0);
  EXPECT_EQ(std::memcmp(&got.qbs, &expected.qbs, sizeof got.qbs), 0);
  EXPECT_EQ(got.qbs.reverbPreset, 0x5A5A5A5A) << "the reverb's settings stay";
  EXPECT_EQ(got.fx.lastEqOn, 0x5A5A5A5A) << "the equalizers stay";
}

TEST(EffectDefaults, BuiltinCurveFillsBothChannelsOnly) {
  Patterned got, expected;
  for (int band = 0; band < kEqBands; ++band)
    expected.fx.qvEqGain[band][0] = expected.fx.qvEqGain[band][1] = kExpectedBuiltinCurve[band];
  // Only qvEqGain changes, and both channels of each band get the same curve value.
  SetBuiltinQvEq(got.fx);
  EXPECT_EQ(std::memcmp(&got.fx, &expected.fx, sizeof got.fx), 0);
  // These spot checks use literal values, so a wrong entry in kExpectedBuiltinCurve itself is also
  // caught: band 26 left is 11.1 and band 22 right is -7.5.
  EXPECT_EQ(got.fx.qvEqGain[26][0], 11.1f);
  EXPECT_EQ(got.fx.qvEqGain[22][1], -7.5f);
}

TEST(EffectDefaults, FirstStartLeavesNothingFromBefore) {
  Patterned got;
  EffectParams fx;
  QbsParams qbs;
  ExpectedFirstStart(fx, qbs);
  // Unlike the other two functions, a first start must overwrite every byte, so no pattern byte
  // may survive in either record.
  SetFirstStartEffects(got.fx, got.qbs);
  EXPECT_EQ(std::memcmp(&got.fx, &fx, sizeof fx), 0);
  EXPECT_EQ(std::memcmp(&got.qbs, &qbs, sizeof qbs), 0);
}

}  // namespace
}  // namespace qv::test
