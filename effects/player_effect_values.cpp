/*
 * Holds the player key's table of effect values, expanded once into the list that loading, saving,
 * first-start defaults and preset lookups all share. Loading walks the list, skips write-only
 * values, and then sets the fixed built-in curve. Saving writes every value, the write-only one
 * included, and reports the first error while still trying the rest. Range replacements come from
 * each row, so an out-of-range stored crossover frequency, for example 300 for L1 with range
 * 51..250, is read back as its missing value, 100.
 */
#include "effects/player_effect_values.h"

#include <iterator>

#include "effects/effect_settings.h"

namespace qv {

namespace {

// Every effect value of the player's key, in the order saving writes them.
// Loading reads them in the same order (QBS first, so that it can be applied
// at once) and skips "MyEqEnable", which the tester key owns. Volumes have no
// range: the effect panels store whatever percentage they allow.
const EffectRow kPlayerRows[] = {
    IntValue(u"QBS WIDE Enable", QV_QBS_FIELD(wideOn), 0).Replaced(0, 1),
    IntValue(u"QBS WIDE Mode", QV_QBS_FIELD(wideMode), 0).Replaced(0, 1),
    IntValue(u"QBS WIDE Surround", QV_QBS_FIELD(wideSurround), 10).Replaced(0, 10),
    IntValue(u"QBS WIDE Bass", QV_QBS_FIELD(wideBass), 2).Replaced(0, 10),
    IntValue(u"QBS REVERB Enable", QV_QBS_FIELD(reverbOn), 0).Replaced(0, 1),
    IntValue(u"QBS REVERB Preset", QV_QBS_FIELD(reverbPreset), 0).Replaced(0, 3),
    IntValue(u"QBS REVERB Feedback", QV_QBS_FIELD(reverbFeedback), 10).Replaced(0, 10),
    IntValue(u"QBS REVERB Short delay", QV_QBS_FIELD(reverbShortDelay), 0).Replaced(0, 10),
    IntValue(u"QBS REVERB Long delay", QV_QBS_FIELD(reverbLongDelay), 0).Replaced(0, 10),

    IntValue(u"MyEqEnable", QV_FX_FIELD(myEqOn), 0).WriteOnly(),
    IntValue(u"LastEqEnable", QV_FX_FIELD(lastEqOn), 0),
    IntValue(u"QvEqEnable", QV_FX_FIELD(qvEqOn), 0),
    FloatValue(u"Last Equalizer Band ", QV_FX_FIELD(lastEqGain), 0).Named(Naming::Bands).Clamped(-10, 10),

    IntValue(u"XoverEnable", QV_FX_FIELD(crossoverOn), 0),
    IntValue(u"Xover Freq Band L1", QV_FX_FIELD(crossoverHzLeft[0]), 100).Replaced(51, 250).AlsoOnSave(),
    IntValue(u"Xover Freq Band L2", QV_FX_FIELD(crossoverHzLeft[1]), 320).Replaced(250, 1000).AlsoOnSave(),
    IntValue(u"Xover Freq Band L3", QV_FX_FIELD(crossoverHzLeft[2]), 4000).Replaced(1000, 8000).AlsoOnSave(),
    IntValue(u"Xover Vol L", QV_FX_FIELD(bandVolumeLeft), 50).Named(Naming::Numbered, 4),
    IntValue(u"Xover Freq Band R1", QV_FX_FIELD(crossoverHzRight[0]), 100).Replaced(51, 250).AlsoOnSave(),
    IntValue(u"Xover Freq Band R2", QV_FX_FIELD(crossoverHzRight[1]), 320).Replaced(250, 1000).AlsoOnSave(),
    IntValue(u"Xover Freq Band R3", QV_FX_FIELD(crossoverHzRight[2]), 4000).Replaced(1000, 8000).AlsoOnSave(),
    IntValue(u"Xover Vol R", QV_FX_FIELD(bandVolumeRight), 50).Named(Naming::Numbered, 4),

    IntValue(u"CompressorEnable", QV_FX_FIELD(compressorOn), 0),
    FloatValue(u"Compressor Norm Fact ", QV_FX_FIELD(compressorNormalFactor), 0)
        .Named(Naming::Dynamics).Replaced(0, 100).AlsoOnSave(),
    FloatValue(u"Compressor Thre ", QV_FX_FIELD(compressorThreshold), -30)
        .Named(Naming::Dynamics).Replaced(-60, 0).AlsoOnSave(),
    FloatValue(u"Compressor AGC ", QV_FX_FIELD(compressorAgcRange), 0)
        .Named(Naming::Dynamics).Replaced(0, 30).AlsoOnSave(),
    FloatValue(u"Compressor Att Time ", QV_FX_FIELD(compressorAttack), 0.4f)
        .Named(Naming::Dynamics).Replaced(0, 50).AlsoOnSave(),
    FloatValue(u"Compressor Rel Time ", QV_FX_FIELD(compressorRelease), 4)
        .Named(Naming::Dynamics).Replaced(0, 500).AlsoOnSave(),

    IntValue(u"ExpanderEnable", QV_FX_FIELD(expanderOn), 0),
    FloatValue(u"Expander Norm Fact ", QV_FX_FIELD(expanderNormalFactor), 0)
        .Named(Naming::Dynamics).Replaced(0, 100).AlsoOnSave(),
    FloatValue(u"Expander Thre ", QV_FX_FIELD(expanderThreshold), -30)
        .Named(Naming::Dynamics).Replaced(-60, 0).AlsoOnSave(),
    FloatValue(u"Expander Att Time ", QV_FX_FIELD(expanderAttack), 0.4f)
        .Named(Naming::Dynamics).Replaced(0, 50).AlsoOnSave(),
    FloatValue(u"Expander Rel Time ", QV_FX_FIELD(expanderRelease), 4)
        .Named(Naming::Dynamics).Replaced(0, 500).AlsoOnSave(),
};

}  // namespace

// The static local is built once, on the first call. kPlayerRows has static storage, so the row
// pointers held in the values stay valid for the whole run.
const std::vector<EffectValue>& PlayerEffectValues() {
  static const std::vector<EffectValue> values = ExpandRows(kPlayerRows, std::size(kPlayerRows));
  return values;
}

// The writeOnly test skips MyEqEnable. myEqOn is set by LoadMyEq instead, so reading this key
// never overwrites it.
void ReadPlayerEffectValues(SettingsKey& playerKey, EffectParams& fx, QbsParams& qbs) {
  for (const EffectValue& v : PlayerEffectValues())
    if (!v.row->writeOnly) ReadEffectValue(playerKey, v, fx, qbs);
  // qvEqGain is in no row. The built-in curve is set after every read, whatever QvEqEnable holds.
  SetBuiltinQvEq(fx);
}

// No write stops the loop. If the third write fails with one error and the fifth with another, the
// third's error is returned.
long WritePlayerEffectValues(SettingsKey& playerKey, const EffectParams& fx, const QbsParams& qbs) {
  long first = kSettingsOk;
  for (const EffectValue& v : PlayerEffectValues()) {
    const long rc = WriteEffectValue(playerKey, v, fx, qbs);
    if (first == kSettingsOk) first = rc;
  }
  return first;
}

}  // namespace qv
