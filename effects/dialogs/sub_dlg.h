// CSubDlg: the player's end of the effect panels. A modeless dialog that
// holds the skin library's "QUOVIRA" control (which makes the effect host
// window) and answers the panels' WM_COPYDATA requests from the engine's
// effect records. Created once, then shown and hidden; closing it hides it.
#pragma once

#include <windows.h>

#include "app/ui/dialog.h"
#include "effects/dialogs/load_custom_control.h"
#include "effects/dialogs/panel_owner.h"
#include "effects/panel_requests.h"
#include "engine/engine_api.h"

namespace qv::effects {

class CSubDlg : public ui::Dialog {
 public:
  ~CSubDlg() override = default;

  // Makes the dialog (hidden) under the owner's window and has its control
  // create the effect host. The existing window when there is one already.
  virtual HWND Create(PanelOwner& owner, EngineHandle engine);
  // Hides the dialog, making it first (without the effect host) if needed.
  virtual HWND CreateHidden(PanelOwner& owner);
  // The dialog's keyboard handling, for the message loop.
  virtual bool PreTranslate(MSG* message) { return TakesMessage(message); }
  virtual void Destroy() { End(0); }

 protected:
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int id, int code, HWND control) override;

 private:
  HWND MakeWindow(PanelOwner& owner);
  void AttachEffectHost();
  // WM_COPYDATA: true when the code is the panels' (the answer is set).
  bool OnCopyData(const COPYDATASTRUCT* copy);
  void Carry(const PanelDecision& decision, const void* data);
  void SendSpectrum();
  void SnapToWorkArea();
  void SendTo(const char16_t* className, uint32_t code, const void* data, uint32_t size);

  CLoadCustomControl library_;
  PanelOwner* owner_ = nullptr;
  EngineHandle engine_ = nullptr;
};

}  // namespace qv::effects
