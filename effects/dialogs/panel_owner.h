// What the effect panel dialog needs from the window that owns it (the main
// window): its parent, and the mode changes that the panels' requests cause.
#pragma once

#include <windows.h>

#include "dsp/effect_records.h"

namespace qv::effects {

class PanelOwner {
 public:
  // The dialog's parent window.
  virtual HWND PanelParent() = 0;
  // Message 1538: step the built-in preset by direction (-1 or +1) over 0-7
  // cyclically, or apply the current one again (0), and announce it.
  virtual void StepPreset(int direction) = 0;
  // A new EffectParams record: the mode flags and radios follow its switches.
  virtual void ModesFromRecord(const EffectParams& record) = 0;
  // A new QbsParams record: the stereo flags and their radio follow.
  virtual void StereoFlags(bool wide, bool reverb) = 0;
  // Request 1532: tell the effect host that the player has the focus again.
  virtual void Refocus() = 0;

 protected:
  ~PanelOwner() = default;
};

}  // namespace qv::effects
