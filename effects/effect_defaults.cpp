// The effect values that come from no key: the built-in curve, a first
// start's values and the recommended values.
#include <algorithm>

#include "effects/effect_settings.h"
#include "effects/player_effect_values.h"

namespace qv {

namespace {

// dB, band 1 (20 Hz) to band 31 (20 kHz).
constexpr float kBuiltinQvEq[kEqBands] = {
    0.0f, 0.0f,  0.0f,  0.0f,  0.0f,  0.0f, 1.65f, 3.3f,  4.95f, 6.6f,  8.25f, 9.9f, 7.1f, 4.7f,  2.9f, 1.5f,
    0.7f, 0.9f,  2.0f,  0.2f,  -2.8f, -5.7f, -7.5f, -6.9f, -3.0f, 4.5f, 11.1f, 12.0f, 10.8f, 8.1f, 5.4f,
};

void SetDynamics(float (&normalFactor)[4], float (&threshold)[4], float (&attack)[4], float (&release)[4]) {
  static constexpr float kNormalFactor[4] = {12.6f, 12.6f, 26.1f, 26.1f};
  static constexpr float kThreshold[4] = {-13.1f, -13.1f, -20.7f, -20.7f};
  std::copy(std::begin(kNormalFactor), std::end(kNormalFactor), normalFactor);
  std::copy(std::begin(kThreshold), std::end(kThreshold), threshold);
  std::fill(std::begin(attack), std::end(attack), 0.4f);
  std::fill(std::begin(release), std::end(release), 40.0f);
}

}  // namespace

void SetBuiltinQvEq(EffectParams& fx) {
  for (int band = 0; band < kEqBands; ++band) {
    fx.qvEqGain[band][0] = kBuiltinQvEq[band];
    fx.qvEqGain[band][1] = kBuiltinQvEq[band];
  }
}

// A first start is an empty player key, except for the crossover volumes,
// which start at 100 % rather than the 50 % a missing value gives; nothing
// is left over from whatever the records held.
void SetFirstStartEffects(EffectParams& fx, QbsParams& qbs) {
  fx = EffectParams{};
  qbs = QbsParams{};
  for (const EffectValue& v : PlayerEffectValues()) SetFieldBits(v, fx, qbs, MissingBits(*v.row));
  std::fill(std::begin(fx.bandVolumeLeft), std::end(fx.bandVolumeLeft), 100);
  std::fill(std::begin(fx.bandVolumeRight), std::end(fx.bandVolumeRight), 100);
  SetBuiltinQvEq(fx);
}

void ResetEffects(EffectParams& fx, QbsParams& qbs) {
  static constexpr int32_t kCrossoverHz[3] = {100, 320, 4000};
  fx.crossoverOn = 1;
  std::copy(std::begin(kCrossoverHz), std::end(kCrossoverHz), fx.crossoverHzLeft);
  std::copy(std::begin(kCrossoverHz), std::end(kCrossoverHz), fx.crossoverHzRight);
  std::fill(std::begin(fx.bandVolumeLeft), std::end(fx.bandVolumeLeft), 50);
  std::fill(std::begin(fx.bandVolumeRight), std::end(fx.bandVolumeRight), 50);

  fx.compressorOn = 1;
  SetDynamics(fx.compressorNormalFactor, fx.compressorThreshold, fx.compressorAttack, fx.compressorRelease);
  std::fill(std::begin(fx.compressorAgcRange), std::end(fx.compressorAgcRange), 0.0f);

  fx.expanderOn = 0;
  SetDynamics(fx.expanderNormalFactor, fx.expanderThreshold, fx.expanderAttack, fx.expanderRelease);

  qbs.wideOn = 1;
  qbs.wideMode = 0;
  qbs.wideSurround = 1;
  qbs.wideBass = 1;
  qbs.reverbOn = 0;
}

}  // namespace qv
