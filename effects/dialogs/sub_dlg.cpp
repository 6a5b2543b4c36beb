/*
 * Runs the effect panel dialog, which sits beside the main window. Create makes the modeless
 * dialog once and has its skin library control build the effect host; later calls only record the
 * engine. WM_COPYDATA requests from the panels go to DecidePanelRequest, and Carry performs the
 * chosen action: it reads or writes engine records, replies to named top-level windows by
 * WM_COPYDATA, or asks the PanelOwner to update its modes. Messages 1538 and 1539 step the preset
 * and set the spectrum mode. Closing the dialog or pressing Escape only hides it.
 */
#include "effects/dialogs/sub_dlg.h"

#include <cstring>

#include "app/effecthost/effect_host_link.h"
#include "app/skinlib/skinlib.h"
#include "app/window/resource_ids.h"
#include "app/window_logic/placement.h"

namespace qv::effects {

namespace {

using effecthost::FindTopLevel;

// The panel dialog's own messages from the effect host.
constexpr UINT kStepPresetMessage = 1538;    // wParam -1 / +1, else the same preset
constexpr UINT kSpectrumModeMessage = 1539;  // wParam 1-3
// Sent to "Equalizer" when it asks for levels that the player does not feed.
constexpr UINT kSpectrumOffMessage = 1925;

// The host and the three panels that each get a copy of the EffectParams record on request, in
// this order.
constexpr const char16_t* kEffectParamsReceivers[] = {effecthost::kHostClass, effecthost::kEqualizerClass,
                                                      effecthost::kCrossoverClass,
                                                      effecthost::kCompressorClass};

int StepDirection(WPARAM wParam) {
  auto step = static_cast<intptr_t>(wParam);
  // Any value other than exactly 1 or -1 (for example 2) gives 0, which the owner treats as
  // applying the current preset again.
  return step == 1 || step == -1 ? static_cast<int>(step) : 0;
}

IntRect ToIntRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

HWND CSubDlg::Create(PanelOwner& owner, EngineHandle engine) {
  // The engine is stored even when the window already exists, so a later call can change the
  // engine without remaking the dialog.
  engine_ = engine;
  // An existing window is returned as it is; AttachEffectHost runs only for a window made here.
  if (hwnd_) return hwnd_;
  if (!MakeWindow(owner)) return nullptr;
  AttachEffectHost();
  return hwnd_;
}

HWND CSubDlg::CreateHidden(PanelOwner& owner) {
  if (hwnd_) {
    ShowWindow(hwnd_, SW_HIDE);
    SetForegroundWindow(hwnd_);
    return hwnd_;
  }
  return MakeWindow(owner);
}

HWND CSubDlg::MakeWindow(PanelOwner& owner) {
  owner_ = &owner;
  // The template lives in the program's resources.
  HWND dialog = CreateModeless(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kEffectPanelDialog), owner.PanelParent());
  if (!dialog) return nullptr;
  // Lets files be dropped on the panel. The style is added to the existing extended style, so the
  // template's other bits stay.
  SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
  // Beside the main window rather than over it.
  RECT parent = {};
  // The dialog's left edge goes to the main window's right edge at the same top; its size, z-order
  // and activation are unchanged.
  if (GetWindowRect(owner.PanelParent(), &parent))
    SetWindowPos(dialog, nullptr, parent.right, parent.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return dialog;
}

void CSubDlg::AttachEffectHost() {
  // The library makes the host owned by this dialog, so it comes and goes
  // with the panel rather than with the main window.
  auto setParent = reinterpret_cast<SKINLIB_SetParentHwndProc>(
      reinterpret_cast<void*>(library_.Export("SKINLIB_SetParentHwnd")));
  if (setParent)
    setParent(hwnd_);
  // This is sent only after the parent is set, so the host is created with this dialog as its
  // owner.
  SendDlgItemMessageW(hwnd_, kEffectControlId, SKINLIB_WM_CREATE_HOST, 0, 0);
}

INT_PTR CSubDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
    case kStepPresetMessage:
      if (owner_) owner_->StepPreset(StepDirection(wParam));
      return TRUE;
    case kSpectrumModeMessage:
      // A value that IsSpectrumMode rejects is dropped, but the message is still answered TRUE.
      if (IsSpectrumMode(static_cast<intptr_t>(wParam))) Engine_SetSpectrumMode(engine_, static_cast<int>(wParam));
      return TRUE;
    case WM_CLOSE:
      // Closing only hides the dialog; the window is kept for the next show and is ended by
      // Destroy.
      ShowWindow(hwnd_, SW_HIDE);
      return TRUE;
    case WM_MOVE:
      SnapToWorkArea();
      return TRUE;
  }
  return Dialog::HandleMessage(message, wParam, lParam);
}

void CSubDlg::OnCommand(int id, int, HWND) {
  // The panel lives as long as its owner: Escape hides it, and Enter (there
  // is no OK button) must not end it.
  if (id == IDCANCEL) ShowWindow(hwnd_, SW_HIDE);
}

bool CSubDlg::OnCopyData(const COPYDATASTRUCT* copy) {
  if (!copy) return false;
  PanelDecision decision = DecidePanelRequest(static_cast<uint32_t>(copy->dwData), copy->lpData, copy->cbData);
  // Unknown codes return false, so the dialog procedure reports the message as unhandled.
  if (decision.action == PanelAction::NotHandled) return false;
  Carry(decision, copy->lpData);
  // A dialog procedure's reply to WM_COPYDATA is read from DWLP_MSGRESULT, so the answer is stored
  // there before TRUE is returned.
  SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, decision.answer);
  return true;
}

void CSubDlg::Carry(const PanelDecision& decision, const void* data) {
  switch (decision.action) {
    case PanelAction::NotHandled:
    case PanelAction::Ignore:
      return;
    case PanelAction::SetEffectParams: {
      EffectParams before = {};
      EffectParams after = {};
      // The record before the change is kept for comparison, so the owner is told only when a mode
      // field differs.
      Engine_GetEffectParams(engine_, &before);
      std::memcpy(&after, data, sizeof after);
      Engine_SetEffectParams(engine_, &after);
      if (ModeFieldsChanged(before, after) && owner_) owner_->ModesFromRecord(after);
      return;
    }
    case PanelAction::SendEffectParams: {
      EffectParams record = {};
      Engine_GetEffectParams(engine_, &record);
      for (const char16_t* name : kEffectParamsReceivers)
        SendTo(name, panel_code::kEffectParams, &record, sizeof record);
      return;
    }
    case PanelAction::Refocus:
      if (owner_) owner_->Refocus();
      return;
    case PanelAction::SendSpectrum:
      SendSpectrum();
      return;
    case PanelAction::RereadModes: {
      EffectParams record = {};
      Engine_GetEffectParams(engine_, &record);
      if (owner_) owner_->ModesFromRecord(record);
      return;
    }
    case PanelAction::SetSmallEffect: {
      TypedSmallEffectParams typed = {};
      std::memcpy(&typed, data, sizeof typed);
      // Only the params part of the copied record goes to the engine; the type comes from the
      // decision, not from the sender's data.
      Engine_SetEffectByType(engine_, decision.type, &typed.params);
      return;
    }
    case PanelAction::SendSmallEffect: {
      TypedSmallEffectParams typed = {};
      // The type is filled in so that the receiver knows which small effect the params belong to.
      typed.type = decision.type;
      Engine_GetEffectByType(engine_, decision.type, &typed.params);
      SendTo(effecthost::kEffectorClass, panel_code::kSmallEffect, &typed, sizeof typed);
      return;
    }
    case PanelAction::SendQbsParams: {
      QbsParams qbs = {};
      Engine_GetSurroundParams(engine_, &qbs);
      SendTo(effecthost::kEffectorClass, panel_code::kQbsParams, &qbs, sizeof qbs);
      return;
    }
    case PanelAction::SetQbsParams: {
      QbsParams qbs = {};
      std::memcpy(&qbs, data, sizeof qbs);
      Engine_SetSurroundParams(engine_, &qbs);
      // Any non-zero wideOn or reverbOn counts as on.
      if (owner_) owner_->StereoFlags(qbs.wideOn != 0, qbs.reverbOn != 0);
      return;
    }
  }
}

void CSubDlg::SendSpectrum() {
  SpectrumBands bands = {};
  // When the spectrum cannot be read, the equalizer is told the levels are off instead of being
  // sent bands.
  if (!Engine_GetSpectrum(engine_, &bands)) {
    if (HWND equalizer = FindTopLevel(effecthost::kEqualizerClass))
      SendMessageW(equalizer, kSpectrumOffMessage, 0, 0);
    return;
  }
  // The analyser may still hold the last levels of a track that stopped.
  if (Engine_GetStatus(engine_) != static_cast<int>(PlayerStatus::Playing)) bands = {};
  // Zeroed bands are still sent while not playing, so the equalizer drops to silence rather than
  // holding the old levels.
  SendTo(effecthost::kEqualizerClass, panel_code::kSpectrum, &bands, sizeof bands);
}

void CSubDlg::SendTo(const char16_t* className, uint32_t code, const void* data, uint32_t size) {
  effecthost::SendCopyData(FindTopLevel(className), hwnd_, code, data, size);
}

void CSubDlg::SnapToWorkArea() {
  RECT window = {};
  RECT work = {};
  if (!GetWindowRect(hwnd_, &window) || !SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return;
  IntPoint to = qv::SnapToWorkArea(ToIntRect(window), ToIntRect(work));
  // When the window is already in place nothing moves. This also ends the repeat, because the
  // WM_MOVE that this SetWindowPos causes finds the window in place.
  if (to.x == window.left && to.y == window.top) return;
  SetWindowPos(hwnd_, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace qv::effects
