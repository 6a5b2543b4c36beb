// Mode kinds: what a mode command does to the effect records. A kind sets
// every enable word from the flags, then some kinds load stored curves or
// the recommended values through the options object's loaders.
#pragma once

#include <cstdint>

#include "app/mode_logic/host_command.h"
#include "app/mode_logic/mode_flags.h"
#include "dsp/effect_records.h"

namespace qv::modes {

// Mode commands, posted by the buttons and carried out by ApplyMode.
namespace modecmd {
constexpr uint16_t kEq = 40080;             // kind 0
constexpr uint16_t kCrossover = 40081;      // kind 1
constexpr uint16_t kQv = 40082;             // kind 2
constexpr uint16_t kMyEq = 40083;           // kind 3, earphones
constexpr uint16_t kWide = 40085;           // kind 4
constexpr uint16_t kReverb = 40086;         // kind 5
constexpr uint16_t kCompressor = 40087;     // kind 6
constexpr uint16_t kEnhancedEq = 40092;     // kind 13, speakers
constexpr uint16_t kDrcEq = 40093;          // kind 14
constexpr uint16_t kDrcEnhancedEq = 40094;  // kind 15, speakers with DRC
constexpr uint16_t kExpander = 50070;       // kind 7
}  // namespace modecmd

constexpr int kKindEq = 0, kKindCrossover = 1, kKindQv = 2, kKindMyEq = 3, kKindWide = 4, kKindReverb = 5,
              kKindCompressor = 6, kKindExpander = 7, kKindEnhancedEq = 13, kKindDrcEq = 14,
              kKindDrcEnhancedEq = 15;
// The kind re-applied when a track starts playing.
constexpr int kKindTrackStarted = kKindWide;

// The kind a mode command carries; -1 for other commands.
int KindOfCommand(uint32_t command);

// The stored curves and values some kinds load: the options object's.
class EffectLoaders {
 public:
  virtual ~EffectLoaders() = default;
  virtual void ResetEffects(EffectParams* fx, QbsParams* qbs) = 0;
  virtual void LoadMyEq(EffectParams* fx) = 0;
  virtual void LoadEnhancedEq(EffectParams* fx) = 0;
  virtual void LoadDrcEq(EffectParams* fx) = 0;
  virtual void LoadDrcEnhancedEq(EffectParams* fx) = 0;
};

// Writes the flags into the records, then does what the kind loads.
// twoChannels: the current track is stereo (the QBS effects run only then).
// After the recommended values were loaded the records decide the dynamics
// and stereo flags, so that flags and records agree; `flags` is updated and
// the caller shows them.
void ApplyModeToRecords(int kind, bool twoChannels, ModeFlags& flags, EffectLoaders& loaders, EffectParams& fx,
                        QbsParams& qbs);

// What the effect host is sent once the kind was applied, in order.
HostCommands HostCommandsForKind(int kind);

}  // namespace qv::modes
