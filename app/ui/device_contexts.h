// Device contexts, each paired with its own release: a memory DC
// (CreateCompatibleDC / DeleteDC), a window's DC (GetDC / ReleaseDC) and the
// DC of WM_PAINT (BeginPaint / EndPaint).
#pragma once

#include <windows.h>

#include "app/ui/owned_handle.h"

namespace qv::ui {

struct MemoryDcTraits {
  using Handle = HDC;
  static bool IsSet(HDC dc) { return dc != nullptr; }
  static void Free(HDC dc) { DeleteDC(dc); }
};

// A memory DC compatible with another DC (null: with the screen).
class MemoryDc : public OwnedHandle<MemoryDcTraits> {
 public:
  MemoryDc() = default;
  explicit MemoryDc(HDC compatibleWith) : OwnedHandle(CreateCompatibleDC(compatibleWith)) {}
};

// The DC of a window's client area (null window: the screen) for a scope.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Painting in WM_PAINT: BeginPaint on construction, EndPaint at the end of
// the scope.
class PaintDc {
 public:
  explicit PaintDc(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
  ~PaintDc() { EndPaint(hwnd_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC Get() const { return dc_; }
  // The part of the client area to paint.
  const RECT& Update() const { return paint_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_ = {};
  HDC dc_;
};

}  // namespace qv::ui
