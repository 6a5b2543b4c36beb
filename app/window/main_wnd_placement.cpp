// Placement, edge snapping, the dragging strip, minimizing and focus.
#include "app/display_logic/mouse_regions.h"
#include "app/window_logic/placement.h"
#include "app/window_logic/window_ids.h"
#include "app/window/main_wnd.h"

namespace qv {

namespace {

IntRect ToIntRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void CMainWnd::RestorePlacement() {
  RECT window = {}, client = {};
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  // The size to restore is the window rectangle's size corrected with the client size by
  // FrameCorrectedSize.
  IntSize size = FrameCorrectedSize({window.right - window.left, window.bottom - window.top},
                                    {client.right - client.left, client.bottom - client.top});
  // The virtual screen covers all monitors, so PlacementToRestore fits the stored placement
  // against the whole desktop rather than one monitor.
  RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  RestoredPlacement restored = PlacementToRestore(storedPlacement_, size, ToIntRect(screen));
  WINDOWPLACEMENT placement = {};
  // SetWindowPlacement needs length set to the structure size.
  placement.length = sizeof(placement);
  placement.showCmd = restored.showCmd;
  placement.rcNormalPosition = {restored.rect.left, restored.rect.top, restored.rect.right, restored.rect.bottom};
  SetWindowPlacement(hwnd_, &placement);
}

void CMainWnd::SnapToEdges() {
  // A minimized window is left where it is.
  if (IsIconic(hwnd_)) return;
  RECT window = {}, work = {};
  GetWindowRect(hwnd_, &window);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  IntPoint p = SnapToWorkArea(ToIntRect(window), ToIntRect(work));
  // Moving sends WM_MOVE, which calls here again; moving only when the snapped point differs ends
  // that chain once the window sits on the snapped place.
  if (p.x != window.left || p.y != window.top)
    SetWindowPos(hwnd_, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CMainWnd::HitTest(WPARAM wParam, LPARAM lParam) {
  LRESULT hit = DefWindowProcW(hwnd_, WM_NCHITTEST, wParam, lParam);
  // lParam holds screen coordinates as signed 16-bit values; the casts keep negative ones from
  // monitors left of or above the primary one.
  POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ScreenToClient(hwnd_, &p);
  // Inside the caption strip HTCAPTION lets a drag there move the window; elsewhere the default
  // result stands.
  return display::InCaptionStrip(p.x, p.y) ? HTCAPTION : hit;
}

void CMainWnd::OnSize(WPARAM kind) {
  if (kind == SIZE_MINIMIZED) {
    // With the tray option the window hides behind a tray icon; the host is told of the minimize
    // either way.
    if (options_->TrayIcon) {
      AddTrayIcon();
      ShowWindow(hwnd_, SW_HIDE);
    }
    host_.Minimized();
  } else if (kind == SIZE_RESTORED) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    host_.Restored();
  }
}

void CMainWnd::OnSetFocus() {
  // WM_MOUSEACTIVATE clears activatedByMouse_, so the focus following a click only sets the flag
  // again; other focus changes tell the host once it has announced itself.
  if (activatedByMouse_ && hostAnnounced_)
    host_.Restored();
  else
    activatedByMouse_ = true;
}

}  // namespace qv
