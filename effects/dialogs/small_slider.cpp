#include "effects/dialogs/small_slider.h"

#include <new>

#include "app/ui/gdi_objects.h"
#include "effects/dialogs/small_slider_window.h"

namespace qv {
namespace {

// What the sliders share, counted both by the owners that prepared the class
// and by the sliders open, so that a slider never outlives its pictures.
struct SharedSlider {
  HINSTANCE instance = nullptr;
  ui::Bitmap thumb;
  ui::Brush face;
  int users = 0;
  int windows = 0;
};

SharedSlider& Shared() {
  static SharedSlider shared;
  return shared;
}

void FreePicturesIfUnused() {
  SharedSlider& shared = Shared();
  if (shared.users > 0 || shared.windows > 0) return;
  shared.thumb.Reset();
  shared.face.Reset();
}

SmallSliderWindow* SliderOf(HWND hwnd) {
  return reinterpret_cast<SmallSliderWindow*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK SliderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SharedSlider& shared = Shared();
    // A class left registered after its last release has no pictures.
    if (shared.users == 0) return FALSE;
    auto* slider = new (std::nothrow) SmallSliderWindow(hwnd, {shared.thumb.Get(), shared.face.Get()});
    if (!slider) return FALSE;
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(slider));
    ++shared.windows;
  }
  SmallSliderWindow* slider = SliderOf(hwnd);
  if (!slider) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = slider->HandleMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete slider;
    --Shared().windows;
    FreePicturesIfUnused();
  }
  return result;
}

}  // namespace

bool RegisterSmallSlider(HINSTANCE instance) {
  SharedSlider& shared = Shared();
  if (shared.users > 0) {
    ++shared.users;
    return true;
  }
  // Sliders still open from an earlier preparation keep their pictures.
  if (!shared.thumb) {
    shared.thumb.Reset(static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(kSmallSliderThumbBitmap),
                                                       IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  }
  if (!shared.face) shared.face.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
  if (!shared.thumb || !shared.face) {
    FreePicturesIfUnused();
    return false;
  }
  // A registration that outlived its release (sliders were open) names a
  // brush since freed: register afresh when no slider uses it.
  if (shared.windows == 0 && shared.instance) UnregisterClassW(kSmallSliderClass, shared.instance);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &SliderProcedure;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hInstance = instance;
  wc.hbrBackground = shared.face.Get();
  wc.lpszClassName = kSmallSliderClass;
  if (RegisterClassExW(&wc)) {
    shared.instance = instance;
  } else if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    FreePicturesIfUnused();
    return false;
  } else if (!shared.instance) {
    shared.instance = instance;
  }
  shared.users = 1;
  return true;
}

void ReleaseSmallSlider() {
  SharedSlider& shared = Shared();
  if (shared.users == 0) return;
  if (--shared.users > 0) return;
  // Fails while sliders are open; the next preparation registers again.
  UnregisterClassW(kSmallSliderClass, shared.instance);
  FreePicturesIfUnused();
}

}  // namespace qv
