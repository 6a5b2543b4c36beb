// One SmallSlider window's state and behaviour: its range, position and
// mark, the background picture built for its size, painting, keys and
// dragging. Made at WM_NCCREATE and deleted at WM_NCDESTROY by the class's
// procedure (small_slider.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/ui/gdi_objects.h"
#include "effects/slider_math.h"

namespace qv {

// The pictures every slider shares; their owner keeps them while any slider
// is open.
struct SliderPictures {
  HBITMAP thumb = nullptr;  // 11 x 11
  HBRUSH face = nullptr;    // button face
};

class SmallSliderWindow {
 public:
  SmallSliderWindow(HWND hwnd, SliderPictures pictures) : hwnd_(hwnd), pictures_(pictures) {}
  SmallSliderWindow(const SmallSliderWindow&) = delete;
  SmallSliderWindow& operator=(const SmallSliderWindow&) = delete;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  SIZE ClientSize() const;
  RECT ThumbRect(SIZE client) const;
  void Paint(HDC dc);
  void BuildBackground(SIZE client);
  void InvalidateBackground();
  // A value chosen by the user: repaints, stores and tells the parent. The
  // parent may destroy the slider while told, so nothing may follow it.
  void UserSets(int32_t value);
  bool OnKey(WPARAM key);
  void OnButtonDown(int y);
  void OnButtonUp();
  void OnSetRange(LPARAM halves);

  HWND hwnd_;
  SliderPictures pictures_;
  slider::Range range_;
  int32_t position_ = 0;
  int32_t mark_ = 0;
  bool dragging_ = false;
  ui::Bitmap background_;
  SIZE backgroundSize_ = {};  // the client size background_ was built for
};

}  // namespace qv
