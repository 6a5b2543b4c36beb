// What the player does with a request from the effect panels: the
// WM_COPYDATA codes that the panel dialog receives, decided from the code
// and the payload alone so that a malformed payload is refused before any
// of it is read.
#pragma once

#include <cstdint>

#include "dsp/effect_records.h"

namespace qv::effects {

// The WM_COPYDATA codes (dwData) that the panels send the player; the
// player's answers carry the same codes.
namespace panel_code {
constexpr uint32_t kSetEffectParams = 1528;  // EffectParams, 1240 bytes
constexpr uint32_t kEffectParams = 1529;
constexpr uint32_t kRefocus = 1532;
constexpr uint32_t kSpectrum = 1533;         // answer: SpectrumBands, 80 bytes
constexpr uint32_t kRereadModes = 1536;
constexpr uint32_t kSetSmallEffect = 1726;   // TypedSmallEffectParams, 16 bytes
constexpr uint32_t kSmallEffect = 1727;      // the type first; answer: TypedSmallEffectParams
constexpr uint32_t kQbsParams = 1728;        // answer: QbsParams, 40 bytes
constexpr uint32_t kSetQbsParams = 1729;     // QbsParams, 40 bytes
constexpr uint32_t kFirst = 1528;
constexpr uint32_t kLast = 1729;
}  // namespace panel_code

enum class PanelAction {
  NotHandled,        // outside the panels' range: left to the default handling
  Ignore,            // answered with `answer`, nothing else happens
  SetEffectParams,   // 1528: the payload is an EffectParams
  SendEffectParams,  // 1529: the record to the host and the three panels
  Refocus,           // 1532: the main window sends the host cmd 1534
  SendSpectrum,      // 1533: the levels to "Equalizer", or 1925 when the feed is off
  RereadModes,       // 1536: the mode flags from the engine's record
  SetSmallEffect,    // 1726: the payload is a TypedSmallEffectParams
  SendSmallEffect,   // 1727: the record of `type` to "Effector"
  SendQbsParams,     // 1728: the QbsParams to "Effector"
  SetQbsParams,      // 1729: the payload is a QbsParams
};

struct PanelDecision {
  PanelAction action = PanelAction::NotHandled;
  // What the dialog answers the sender.
  intptr_t answer = 0;
  // The small effect's type for 1726 and 1727 (0-3).
  int32_t type = 0;
};

// The decision for a WM_COPYDATA with this code and payload. data may be
// null only with size 0. A payload whose size is not the one the code
// carries, or a small-effect type outside 0-3, is answered 0 and ignored.
PanelDecision DecidePanelRequest(uint32_t code, const void* data, uint32_t size);

// Whether a new record changes a field that the main window's mode radios
// follow (lastEqOn, crossoverOn, compressorOn, expanderOn, drcFlag).
bool ModeFieldsChanged(const EffectParams& before, const EffectParams& after);

// The spectrum modes the panel may ask for (message 1539).
bool IsSpectrumMode(intptr_t mode);

constexpr int kBuiltinPresetSlots = 8;  // 0 (none) and the presets 1-7

// The built-in preset that message 1538 asks for: wParam -1 or +1 steps
// from current cyclically over 0-7; any other wParam keeps current. A
// current number outside 0-7 counts as 0.
int SteppedPreset(int current, intptr_t wParam);

}  // namespace qv::effects
