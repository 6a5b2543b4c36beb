// The enhancement-mode flags of the main window and the radios that show
// them. Each flag mirrors an enable word of the effect records; the radios
// are named by the flag they show.
#pragma once

#include <cstdint>

#include "dsp/effect_records.h"

namespace qv::modes {

struct ModeFlags {
  bool eq = false;     // the user's equalizer (lastEqOn)
  bool co = false;     // crossover
  bool qv = false;     // the built-in QV curve
  bool we = false;     // personal equalizer (myEqOn, or drcEqOn for speakers)
  bool ef = false;     // WIDE
  bool ef2 = false;    // REVERB (no radio state kept)
  bool cp = false;     // compressor
  bool ep = false;     // expander
  bool drc = false;    // DRC equalizer
  bool spk = true;     // speaker output; exclusive with ear
  bool ear = false;    // earphone output
  bool arrow = false;  // effect panel expanded
};

inline bool operator==(const ModeFlags& a, const ModeFlags& b) {
  return a.eq == b.eq && a.co == b.co && a.qv == b.qv && a.we == b.we && a.ef == b.ef && a.ef2 == b.ef2 &&
         a.cp == b.cp && a.ep == b.ep && a.drc == b.drc && a.spk == b.spk && a.ear == b.ear && a.arrow == b.arrow;
}

// Radios as a set of bits; "setting" a radio shows its flag on it.
enum Radio : uint16_t {
  kRadioEq = 1 << 0,
  kRadioCo = 1 << 1,
  kRadioQv = 1 << 2,
  kRadioEf = 1 << 3,
  kRadioCp = 1 << 4,
  kRadioEp = 1 << 5,
  kRadioDrc = 1 << 6,
  kRadioSpk = 1 << 7,
  kRadioEar = 1 << 8,
  kRadioArrow = 1 << 9,
};
using RadioSet = uint16_t;
constexpr RadioSet kModeRadios = kRadioEq | kRadioCo | kRadioQv | kRadioCp | kRadioEp | kRadioDrc;
constexpr RadioSet kAllRadios = kModeRadios | kRadioEf | kRadioSpk | kRadioEar | kRadioArrow;

// The flag a radio shows.
bool RadioFlag(const ModeFlags& flags, Radio radio);

// Sets the seven equalizer and dynamics flags; DRC is only on together
// with EQ. The caller sets kModeRadios.
void SetModeFlags(ModeFlags& flags, bool eq, bool co, bool qv, bool we, bool cp, bool ep, bool drc);
void SetStereoFlags(ModeFlags& flags, bool ef, bool ef2);

// The flags the records switch on: the mode flags with the given DRC, and
// the stereo flags. SPK, EAR and ARROW are kept.
void FlagsFromRecords(ModeFlags& flags, const EffectParams& fx, const QbsParams& qbs, bool drc);

}  // namespace qv::modes
