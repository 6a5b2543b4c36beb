/*
 * Decides each WM_COPYDATA request from the effect panels using only the code and the payload
 * size, and for small effects the leading int32 type. It returns an action and an answer, which
 * the dialog then carries out. Small helpers cover a change to the mode radios, the accepted
 * spectrum modes and stepping through the built-in presets.
 */
#include "effects/panel_requests.h"

#include <cstring>

namespace qv::effects {

namespace {

namespace cd = panel_code;

constexpr int32_t kSmallEffectTypes = 4;

// Every accepted request answers 1; a refused one answers 0 and does nothing.
PanelDecision Act(PanelAction action, int32_t type = 0) { return {action, 1, type}; }
PanelDecision Refuse() { return {PanelAction::Ignore, 0, 0}; }

bool HasExactly(const void* data, uint32_t size, uint32_t wanted) { return data && size == wanted; }

bool IsSmallEffectType(int32_t type) { return type >= 0 && type < kSmallEffectTypes; }

// memcpy reads the type without requiring the payload to be aligned for int32_t; callers check the
// size first.
int32_t LeadingType(const void* data) {
  int32_t type = 0;
  std::memcpy(&type, data, sizeof type);
  return type;
}

}  // namespace

PanelDecision DecidePanelRequest(uint32_t code, const void* data, uint32_t size) {
  switch (code) {
    case cd::kSetEffectParams:
      return HasExactly(data, size, sizeof(EffectParams)) ? Act(PanelAction::SetEffectParams) : Refuse();
    case cd::kEffectParams:
      return Act(PanelAction::SendEffectParams);
    case cd::kRefocus:
      return Act(PanelAction::Refocus);
    case cd::kSpectrum:
      return Act(PanelAction::SendSpectrum);
    case cd::kRereadModes:
      return Act(PanelAction::RereadModes);
    case cd::kSetSmallEffect: {
      if (!HasExactly(data, size, sizeof(TypedSmallEffectParams))) return Refuse();
      int32_t type = LeadingType(data);
      return IsSmallEffectType(type) ? Act(PanelAction::SetSmallEffect, type) : Refuse();
    }
    case cd::kSmallEffect: {
      // Only the type is read; a panel may send the whole typed record.
      if (!data || size < sizeof(int32_t)) return Refuse();
      int32_t type = LeadingType(data);
      return IsSmallEffectType(type) ? Act(PanelAction::SendSmallEffect, type) : Refuse();
    }
    case cd::kQbsParams:
      return Act(PanelAction::SendQbsParams);
    case cd::kSetQbsParams:
      return HasExactly(data, size, sizeof(QbsParams)) ? Act(PanelAction::SetQbsParams) : Refuse();
  }
  // Any other code inside 1528..1729, such as 1530, is still answered 1 and ignored; a code
  // outside that range gets NotHandled with answer 0.
  if (code >= cd::kFirst && code <= cd::kLast) return Act(PanelAction::Ignore);
  return {};
}

bool ModeFieldsChanged(const EffectParams& before, const EffectParams& after) {
  return before.lastEqOn != after.lastEqOn || before.crossoverOn != after.crossoverOn ||
         before.compressorOn != after.compressorOn || before.expanderOn != after.expanderOn ||
         before.drcFlag != after.drcFlag;
}

bool IsSpectrumMode(intptr_t mode) { return mode >= 1 && mode <= 3; }

int SteppedPreset(int current, intptr_t wParam) {
  int from = current >= 0 && current < kBuiltinPresetSlots ? current : 0;
  if (wParam != 1 && wParam != -1) return from;
  // Adding the slot count keeps the dividend non-negative, because C++ % keeps the sign: from 0
  // with -1 it is (0-1+8)%8 = 7, and from 7 with +1 it is (7+1+8)%8 = 0.
  return (from + static_cast<int>(wParam) + kBuiltinPresetSlots) % kBuiltinPresetSlots;
}

}  // namespace qv::effects
