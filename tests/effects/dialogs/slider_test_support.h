// Helpers of the SmallSlider tests: a parent window that records the
// sliders' WM_VSCROLL notifications, slider creation, and what a window
// paints read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/ui/device_contexts.h"
#include "app/ui/gdi_objects.h"

namespace qv::test {

struct Scroll {
  WPARAM wParam;
  LPARAM lParam;
};

// Prepares the slider class for each case and gives it a visible parent.
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible child slider of the parent with a client of width x height.
  HWND MakeSlider(int width, int height);
  // Range, then position, through the slider's own messages.
  static void SetRange(HWND slider, int min, int max);
  static void SetPosition(HWND slider, int position);
  static int Position(HWND slider);

  HWND parent_ = nullptr;
  static std::vector<Scroll> scrolls_;  // every WM_VSCROLL the parent received

 private:
  static LRESULT CALLBACK ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// A 32-bit picture of width x height with its own memory DC.
class Picture {
 public:
  Picture(int width, int height);
  HDC Dc() const { return dc_.Get(); }
  COLORREF At(int x, int y) const { return GetPixel(dc_.Get(), x, y); }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  ui::Bitmap bitmap_;
  ui::MemoryDc dc_;  // after the bitmap: deleted first, so the bitmap is free to go
};

// What the window paints into its client area (WM_PRINTCLIENT).
Picture Painted(HWND hwnd);
// The thumb resource as the slider would draw it.
Picture ThumbPicture();
// Whether the 11 x 11 block of picture at (x, y) shows the thumb: its
// pixels where the thumb has colour, anything but magenta where it is
// see-through. Rows outside the picture are skipped.
bool ShowsThumbAt(const Picture& picture, const Picture& thumb, int x, int y);

}  // namespace qv::test
