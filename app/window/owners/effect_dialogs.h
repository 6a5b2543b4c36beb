// The effect settings sheet (CEffectDlg, the preset manager) and the effect
// panel dialog (CSubDlg). The panel is made the first time it opens and
// afterwards only shown and hidden.
#pragma once

#include <windows.h>

#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/panel_owner.h"
#include "effects/dialogs/sub_dlg.h"
#include "engine/engine_api.h"

namespace qv {

class CEffectDialogs {
 public:
  void RunSettingsSheet(HWND owner, EngineHandle engine) {
    CEffectDlg sheet;
    sheet.Run(owner, engine);
  }

  // Shows the panel without taking the focus from the main window; its
  // control has made the effect host by the time this returns.
  void OpenPanel(effects::PanelOwner& owner, EngineHandle engine) {
    if (HWND panel = panel_.Create(owner, engine)) ShowWindow(panel, SW_SHOWNA);
  }
  void ClosePanel() {
    if (HWND panel = panel_.Handle()) ShowWindow(panel, SW_HIDE);
  }
  HWND Panel() const { return panel_.Handle(); }
  // For the message loop: the panel's keyboard handling.
  bool PanelTakes(MSG* message) { return panel_.PreTranslate(message); }

 private:
  effects::CSubDlg panel_;
};

}  // namespace qv
