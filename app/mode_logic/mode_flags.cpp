/*
 * Maps each radio to the flag it shows, and fills the equalizer, dynamics and stereo flags either
 * from plain values or from the enable words of the effect and QBS records. FlagsFromRecords goes
 * through SetModeFlags and SetStereoFlags, so the DRC rule holds on that path too.
 */
#include "app/mode_logic/mode_flags.h"

namespace qv::modes {

bool RadioFlag(const ModeFlags& f, Radio radio) {
  switch (radio) {
    case kRadioEq: return f.eq;
    case kRadioCo: return f.co;
    case kRadioQv: return f.qv;
    case kRadioEf: return f.ef;
    case kRadioCp: return f.cp;
    case kRadioEp: return f.ep;
    case kRadioDrc: return f.drc;
    case kRadioSpk: return f.spk;
    case kRadioEar: return f.ear;
    case kRadioArrow: return f.arrow;
  }
  return false;
}

void SetModeFlags(ModeFlags& f, bool eq, bool co, bool qv, bool we, bool cp, bool ep, bool drc) {
  f.eq = eq;
  f.co = co;
  f.qv = qv;
  f.we = we;
  f.cp = cp;
  f.ep = ep;
  // DRC follows the given value only while EQ is on: drc true with eq false leaves drc false.
  f.drc = drc && eq;
}

void SetStereoFlags(ModeFlags& f, bool ef, bool ef2) {
  f.ef = ef;
  f.ef2 = ef2;
}

void FlagsFromRecords(ModeFlags& f, const EffectParams& fx, const QbsParams& qbs, bool drc) {
  SetModeFlags(f, fx.lastEqOn != 0, fx.crossoverOn != 0, fx.qvEqOn != 0, fx.myEqOn != 0, fx.compressorOn != 0,
               fx.expanderOn != 0, drc);
  SetStereoFlags(f, qbs.wideOn != 0, qbs.reverbOn != 0);
}

}  // namespace qv::modes
