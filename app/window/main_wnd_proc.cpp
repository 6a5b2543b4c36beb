// Which handler each message of the main window reaches.
#include <windowsx.h>

#include "app/effecthost/effect_host_codes.h"
#include "app/window_logic/window_ids.h"
#include "app/window/main_wnd.h"

namespace qv {

LRESULT CMainWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_PAINT:
      OnPaint();
      return 0;
    // Returning 0 skips erasing; OnPaint clears and draws the invalid area itself.
    case WM_ERASEBKGND:
      return 0;
    case WM_NCHITTEST:
      return HitTest(wParam, lParam);
    case WM_ACTIVATEAPP:
    // Returning 0 to WM_NCPAINT draws no frame, and the activation change is ignored.
    case WM_NCPAINT:
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    // Before the ready check: a close during start-up must neither destroy a
    // half-built window (and lose the list being loaded) nor be forgotten.
    case WM_CLOSE:
      RequestClose();
      return 0;
    case WM_QUERYENDSESSION:
      // TRUE lets the session end; WM_ENDSESSION then calls OnEndSession only when wParam says it
      // really ends.
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) OnEndSession();
      return 0;
  }
  // Until the window is set up (a message box of WM_CREATE may be pumping),
  // the rest waits or goes to the default handling.
  if (!ready_) {
    // Copy-data requests are answered even before the window is ready; every other message gets
    // the default handling.
    if (message == WM_COPYDATA) return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? 1 : 0;
    return Window::HandleMessage(message, wParam, lParam);
  }
  switch (message) {
    case WM_MOVE:
      // Each move snaps the window to the work area edges and tells the host.
      SnapToEdges();
      host_.MainWindowMoved();
      return 0;
    case WM_SIZE:
      OnSize(wParam);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_MOUSEACTIVATE:
      host_.MainWindowMoved();
      activatedByMouse_ = false;
      // 0 is MA_ACTIVATE, so the click still activates; clearing the flag keeps the next
      // WM_SETFOCUS from telling the host.
      return 0;
    case WM_KEYDOWN:
      // GetKeyState is negative while the key is down, so this is Ctrl+A.
      if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
        view_.SelectAll();
      } else if (wParam == 'V' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0) {
        MessageBoxW(hwnd_, L"Date: 2000/01/01", L"QuoviraPlayer", MB_OK);
      }
      return 0;
    case WM_COMMAND:
      // The low word is the command id, as sent by menus, accelerators and the repeat and shuffle
      // clicks.
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      view_.OnDoubleClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_RBUTTONUP:
      ShowPopupMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL: {
      int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      // Only one exact notch scrolls: -120 moves one row down, +120 one row up; finer or combined
      // deltas scroll nothing, yet the view is still repainted.
      if (delta == -WHEEL_DELTA)
        view_.ScrollRows(1);
      else if (delta == WHEEL_DELTA)
        view_.ScrollRows(-1);
      view_.Repaint();
      return 0;
    }
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? 1 : 0;
    case msg::kPendingNames:
      OpenPendingNames();
      return 0;
    case msg::kReportState:
      ReportState(reinterpret_cast<HWND>(lParam));
      return 0;
    case msg::kReportRecords:
      ReportRecords(reinterpret_cast<HWND>(lParam));
      return 0;
    case msg::kSkinButtonClick:
      OnSkinButton(reinterpret_cast<const wchar_t*>(lParam));
      return 0;
    case msg::kHostSetEq:
      modes_.SetEqFromHost(lParam);
      return 0;
    case msg::kHostSetCrossover:
      modes_.SetCrossoverFromHost(lParam);
      return 0;
    case msg::kTrayCallback:
      OnTrayCallback(lParam);
      return 0;
    case msg::kHostPresent:
      // The host announcing itself counts as a focus change, so with activatedByMouse_ set the
      // host is told the window is restored.
      hostAnnounced_ = true;
      OnSetFocus();
      return 0;
    case msg::kEngineStatus:
      OnEngineStatus(wParam, lParam);
      return 0;
    case msg::kStreamInfoRepaint:
      RepaintTextLine();
      return 0;
  }
  // Messages not handled above get the default handling.
  return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace qv
