// The close sequence and what the window keeps when it is destroyed.
#include "app/window_logic/window_ids.h"
#include "app/window_logic/window_settings.h"
#include "app/window/exit_deadline.h"
#include "app/window/main_wnd.h"

namespace qv {

namespace {
// How long closing the sources and the device may take once everything is
// saved; a device that never returns must not keep the player half-closed.
constexpr DWORD kCloseDeadlineMs = 10000;
}  // namespace

void CMainWnd::RequestClose() {
  // Mid start-up the list may be half loaded: saving it now would lose the
  // rest. Create closes as soon as the start-up items are open.
  if (!started_) {
    closeRequested_ = true;
    return;
  }
  OnClose();
}

void CMainWnd::OnEndSession() {
  // The process ends when this returns. Before start-up is over nothing is
  // saved: the files of the last run stay as they were.
  if (started_) OnClose();
}

void CMainWnd::OnClose() {
  if (closing_) return;
  closing_ = true;
  playlist_->StoreResumePoint();
  // Saved before the device is closed: a device that stalls its closing
  // still leaves the list and the options complete.
  playlistDialog_.Destroy();
  playlist_->SaveDefaultPlaylist();
  RemoveTrayIcon();
  // Out of the minimized or hidden state, so that the placement kept next
  // is the normal one; shrunk first so that nothing shows meanwhile.
  ShowWindow(hwnd_, SW_HIDE);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_RESTORE);
  options_->Speaker = modes_.Flags().spk ? 1 : 0;
  options_->SaveSettings(engine_);
  ArmExitDeadline(kCloseDeadlineMs);
  playlist_->CloseForExit();
  display_.Release();
  KillTimer(hwnd_, timer::kRefresh);
  for (UINT_PTR id = timer::kTitleScroll; id <= timer::kBlink; ++id) KillTimer(hwnd_, id);
  blinkPhase_ = 0;
  DestroyWindow(hwnd_);
}

void CMainWnd::OnDestroy() {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  if (GetWindowPlacement(hwnd_, &placement)) {
    // The size kept is the window's own: the close sequence shrank it.
    StoredPlacement stored = PlacementToStore(placement.rcNormalPosition.left, placement.rcNormalPosition.top,
                                              placement.showCmd);
    WriteWindowSettings(SystemSettingsStore(), stored, volume_);
  }
  PostQuitMessage(0);
}

}  // namespace qv
