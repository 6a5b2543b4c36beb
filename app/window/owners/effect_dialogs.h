// The effect settings sheet (CEffectDlg, the preset manager) and the effect
// panel dialog host (CSubDlg). The panel is not built yet: none is shown.
#pragma once

#include <windows.h>

#include "effects/dialogs/effect_dlg.h"
#include "engine/engine_api.h"

namespace qv {

class CEffectDialogs {
 public:
  void RunSettingsSheet(HWND owner, EngineHandle engine) {
    CEffectDlg sheet;
    sheet.Run(owner, engine);
  }
  void OpenPanel(HWND /*owner*/, EngineHandle /*engine*/) {}
  void ClosePanel() {}
};

}  // namespace qv
