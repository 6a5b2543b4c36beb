// Window: the base of a window written as a class. The window's procedure
// finds its object through the window itself (GWLP_USERDATA, set from the
// creation parameters on WM_NCCREATE), so any number of windows of a class
// each reach their own object and nothing is kept process-wide.
//
// Lifetime: the object is made and deleted by its owner and outlives its
// window. Deleting the object destroys a window still open (detached first,
// so the object's handlers no longer run). When the window goes first, its
// binding is cleared on WM_NCDESTROY and Handle() becomes null; a window
// that owns itself may delete itself in OnFinalMessage, and nowhere else.
//
// A derived class registers its window class with Window::Procedure,
// creates its window with CreateHandle, and overrides HandleMessage with a
// switch that calls its named handlers (OnPaint(), OnTimer(id), ...),
// passing the rest on to Window::HandleMessage.
#pragma once

#include <windows.h>

namespace qv::ui {

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }

  // The window procedure of every class whose windows are Window objects.
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The object bound to a window of such a class; null for none.
  static Window* FromHandle(HWND hwnd);

 protected:
  // CreateWindowExW with this object bound to the new window; every message
  // from WM_NCCREATE on reaches HandleMessage. Null when it failed or the
  // object already has a window.
  HWND CreateHandle(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HINSTANCE instance, HMENU menuOrId = nullptr);

  // The messages of the window; this one gives them to DefWindowProcW.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called once the window is gone and unbound (after WM_NCDESTROY).
  virtual void OnFinalMessage() {}

  HWND hwnd_ = nullptr;
};

}  // namespace qv::ui
