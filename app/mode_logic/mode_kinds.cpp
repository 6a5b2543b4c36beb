/*
 * Turns mode commands into kinds, writes the window's flags into the effect and QBS records for a
 * kind, and lists the effect-host commands to send afterwards. The command is mapped with
 * KindOfCommand, ApplyModeToRecords updates records and flags, and HostCommandsForKind gives what
 * follows, in order.
 */
#include "app/mode_logic/mode_kinds.h"

#include <cstring>

#include "app/effecthost/effect_host_codes.h"

namespace qv::modes {

namespace {

// Copies every band's two gains; the size comes from the destination, and the array reference type
// makes the source the same shape.
void CopyIntoLastEq(EffectParams& fx, const float (&gains)[kEqBands][2]) {
  std::memcpy(fx.lastEqGain, gains, sizeof fx.lastEqGain);
}

}  // namespace

int KindOfCommand(uint32_t command) {
  switch (command) {
    case modecmd::kEq: return kKindEq;
    case modecmd::kCrossover: return kKindCrossover;
    case modecmd::kQv: return kKindQv;
    case modecmd::kMyEq: return kKindMyEq;
    case modecmd::kWide: return kKindWide;
    case modecmd::kReverb: return kKindReverb;
    case modecmd::kCompressor: return kKindCompressor;
    case modecmd::kExpander: return kKindExpander;
    case modecmd::kEnhancedEq: return kKindEnhancedEq;
    case modecmd::kDrcEq: return kKindDrcEq;
    case modecmd::kDrcEnhancedEq: return kKindDrcEnhancedEq;
    default: return -1;
  }
}

void ApplyModeToRecords(int kind, bool twoChannels, ModeFlags& flags, EffectLoaders& loaders, EffectParams& fx,
                        QbsParams& qbs) {
  // Every kind first writes all enable words from the flags, so kinds without a case below change
  // only these; drcEqOn starts cleared and only the speaker and DRC kinds set it again.
  fx.qvEqOn = flags.qv;
  fx.lastEqOn = flags.eq;
  fx.crossoverOn = flags.co;
  fx.compressorOn = flags.cp;
  fx.myEqOn = flags.we;
  fx.drcEqOn = 0;
  fx.expanderOn = flags.ep;
  fx.drcFlag = flags.drc;
  qbs.wideOn = flags.ef;
  qbs.reverbOn = flags.ef2;
  // QBS stays off for a track that is not stereo.
  qbs.qbsFlag = twoChannels ? 1 : 0;

  switch (kind) {
    case kKindQv:
      // Switching QV off loads nothing; switching it on loads the recommended values, then reads
      // crossover, compressor, expander and stereo back from the records, while EQ, QV, WE and DRC
      // keep the window's values.
      if (!flags.qv) break;
      loaders.ResetEffects(&fx, &qbs);
      flags.co = fx.crossoverOn != 0;
      flags.cp = fx.compressorOn != 0;
      flags.ep = fx.expanderOn != 0;
      SetStereoFlags(flags, qbs.wideOn != 0, qbs.reverbOn != 0);
      break;
    case kKindMyEq:
      loaders.LoadMyEq(&fx);
      // Set again after the load, since the stored values may carry their own enable words; the
      // stored curve then becomes the active EQ curve.
      fx.myEqOn = flags.we;
      fx.drcEqOn = 0;
      CopyIntoLastEq(fx, fx.myEqGain);
      break;
    case kKindEnhancedEq:
    case kKindDrcEq:
    case kKindDrcEnhancedEq:
      if (kind == kKindEnhancedEq) loaders.LoadEnhancedEq(&fx);
      if (kind == kKindDrcEq) loaders.LoadDrcEq(&fx);
      if (kind == kKindDrcEnhancedEq) loaders.LoadDrcEnhancedEq(&fx);
      // After the kind's curve is loaded, its enable follows WE, the personal curve is off and the
      // DRC gains become the active curve; only kind 14 forces drcFlag on.
      fx.drcEqOn = flags.we;
      fx.myEqOn = 0;
      CopyIntoLastEq(fx, fx.drcEqGain);
      if (kind == kKindDrcEq) fx.drcFlag = 1;
      break;
    default:
      break;
  }
}

// An unknown kind, such as -1, gives an empty list.
HostCommands HostCommandsForKind(int kind) {
  namespace c = effecthost::cmd;
  switch (kind) {
    case kKindEq: return {{c::kModeKind0, 0}};
    case kKindCrossover: return {{c::kModeKind1, 0}};
    case kKindQv: return {{c::kModeKind4To5, 0}, {c::kModeKind6, 0}, {c::kQvReset, 0}, {c::kModeKind1, 0}};
    case kKindMyEq: return {{c::kQbs, 0}};
    case kKindWide:
    case kKindReverb: return {{c::kModeKind4To5, 0}};
    case kKindCompressor: return {{c::kModeKind6, 0}};
    case kKindExpander: return {{c::kModeKind7, 0}};
    case kKindEnhancedEq: return {{c::kQbs, effecthost::kQbsKind13}};
    case kKindDrcEq: return {{c::kQbs, effecthost::kQbsKind14}};
    case kKindDrcEnhancedEq: return {{c::kQbs, effecthost::kQbsKind15}};
    default: return {};
  }
}

}  // namespace qv::modes
