// The SmallSlider window against the real window manager: its messages,
// the keys and the mouse, the notifications to the parent, and the class's
// preparation and release.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "effects/dialogs/small_slider.h"
#include "tests/effects/dialogs/slider_test_support.h"

namespace qv::test {
namespace {

// The expected notification: SB_THUMBPOSITION in the low word and the position cut to 16 bits in
// the high word, so -4 becomes 0xFFFC.
WPARAM Notified(int position) {
  return MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position));
}

// A pointer at x = 5 and row y; y is cut to 16 bits, so -5 goes as 0xFFFB, and the drag test
// expects that to give the minimum.
LPARAM At(int y) {
  return MAKELPARAM(5, static_cast<WORD>(y));
}

TEST_F(SliderTest, StartsAtZeroAndWantsArrows) {
  HWND slider = MakeSlider(20, 51);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(SendMessageW(slider, kSliderGetPosition, 0, 0), 0);
  EXPECT_EQ(SendMessageW(slider, kSliderGetMin, 0, 0), 0);
  EXPECT_EQ(SendMessageW(slider, kSliderGetMax, 0, 0), 0);
  // The slider asks the dialog manager for the arrow keys, which the key test relies on.
  EXPECT_EQ(SendMessageW(slider, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(SliderTest, RangeTakesSignedHalvesAndClampsThePosition) {
  const struct {
    const char* what;
    int firstMax;  // range 0..firstMax with the position at firstMax, before the range under test
    LPARAM halves;
    int min, max, position;
  } cases[] = {
      {"-12..12 pulls 100 down", 100, MAKELPARAM(0xFFF4, 12), -12, 12, 12},
      {"the full 16-bit span", 0, MAKELPARAM(0x8000, 0x7FFF), -32768, 32767, 0},
      {"a range above the position pushes it up", 0, MAKELPARAM(5, 9), 5, 9, 5},
      {"an inverted range keeps its max", 3, MAKELPARAM(10, 0xFFFB), 10, -5, -5},
  };
  // Each case first sets 0..firstMax with the position at firstMax, so the range under test has to
  // clamp it. For example, 100 under -12..12 becomes 12, and 3 under the inverted 10..-5 ends at
  // the max, -5.
  for (const auto& c : cases) {
    HWND slider = MakeSlider(20, 51);
    SetRange(slider, 0, c.firstMax);
    SetPosition(slider, c.firstMax);
    EXPECT_EQ(SendMessageW(slider, kSliderSetRange, 0, c.halves), 0) << c.what;
    EXPECT_EQ(SendMessageW(slider, kSliderGetMin, 0, 0), c.min) << c.what;
    EXPECT_EQ(SendMessageW(slider, kSliderGetMax, 0, 0), c.max) << c.what;
    EXPECT_EQ(Position(slider), c.position) << c.what;
    DestroyWindow(slider);
  }
  // Range and position set through messages never notify the parent.
  EXPECT_TRUE(scrolls_.empty()) << "only the user's changes are reported";
}

TEST_F(SliderTest, SetPositionClampsAndRepaintsOnlyWhenAsked) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, -12, 12);
  const struct {
    LPARAM asked;
    int stored;
  } cases[] = {{7, 7}, {13, 12}, {-13, -12}, {0x7FFFFFFF, 12}, {-0x7FFFFFFF - 1, -12}, {0, 0}};
  for (const auto& c : cases) {
    // Clearing the update region first means GetUpdateRect sees only what this SetPosition
    // invalidated: nothing for wParam 0, something for wParam 1.
    ValidateRect(slider, nullptr);
    // The extreme lParams must clamp to the range ends rather than wrap; 0x7FFFFFFF is stored as
    // 12.
    EXPECT_EQ(SendMessageW(slider, kSliderSetPosition, 0, c.asked), 0);
    EXPECT_EQ(Position(slider), c.stored) << c.asked;
    EXPECT_FALSE(GetUpdateRect(slider, nullptr, FALSE)) << c.asked;
    EXPECT_EQ(SendMessageW(slider, kSliderSetPosition, 1, c.asked), 0);
    EXPECT_TRUE(GetUpdateRect(slider, nullptr, FALSE)) << c.asked;
  }
  EXPECT_TRUE(scrolls_.empty());
}

TEST_F(SliderTest, KeysMoveThePositionAndTellTheParent) {
  const struct {
    const char* what;
    int min, max, start;
    WPARAM key;
    int result;
  } cases[] = {
      {"Page Down by 24/5", -12, 12, 0, VK_NEXT, 4},
      {"Page Up by 24/5", -12, 12, 0, VK_PRIOR, -4},
      {"Page Down stops at max", -12, 12, 10, VK_NEXT, 12},
      {"Home", -12, 12, 5, VK_HOME, -12},
      {"End", -12, 12, 5, VK_END, 12},
      {"Down arrow towards max", 0, 20, 5, VK_DOWN, 6},
      {"Left arrow towards max", 0, 20, 5, VK_LEFT, 6},
      {"Up arrow towards min", 0, 20, 5, VK_UP, 4},
      {"Right arrow towards min", 0, 20, 5, VK_RIGHT, 4},
      {"Up arrow at min does nothing", 0, 20, 0, VK_UP, 0},
      {"End at max does nothing", 0, 20, 20, VK_END, 20},
      {"another key does nothing", 0, 20, 5, VK_SPACE, 5},
      {"negative positions travel in the high word", -12, 12, -3, VK_UP, -4},
  };
  HWND slider = MakeSlider(20, 51);
  // One slider serves every case, because SetRange and SetPosition reset it first. Page steps are
  // the span over 5, truncated, so 24 / 5 moves by 4; down and left move towards max.
  for (const auto& c : cases) {
    SetRange(slider, c.min, c.max);
    SetPosition(slider, c.start);
    scrolls_.clear();
    // lParam 1 is a repeat count of one.
    SendMessageW(slider, WM_KEYDOWN, c.key, 1);
    EXPECT_EQ(Position(slider), c.result) << c.what;
    // A key that leaves the position unchanged must send no notification.
    if (c.result == c.start) {
      EXPECT_TRUE(scrolls_.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(scrolls_.size(), 1u) << c.what;
    EXPECT_EQ(scrolls_[0].wParam, Notified(c.result)) << c.what;
    EXPECT_EQ(scrolls_[0].lParam, reinterpret_cast<LPARAM>(slider)) << c.what;
  }
}

TEST_F(SliderTest, NotificationCarriesPositionTimes65536PlusThumbPosition) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, -12, 12);
  SendMessageW(slider, WM_KEYDOWN, VK_HOME, 1);
  ASSERT_EQ(scrolls_.size(), 1u);
  // Home goes to -12, which travels as 0xFFF4 in the high word above SB_THUMBPOSITION in the low
  // word.
  EXPECT_EQ(static_cast<uint32_t>(scrolls_[0].wParam), (static_cast<uint32_t>(-12) << 16) + SB_THUMBPOSITION);
}

TEST_F(SliderTest, DragFollowsThePointerUntilTheButtonIsUp) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, 0, 20);
  // With height 51, the pointer row maps to (max - min) * y / 40 truncated and clamped, so row 20
  // gives 10, row 7 gives 3 (from 3.5), and rows -5 and 1000 give 0 and 20.
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(20));
  EXPECT_EQ(Position(slider), 10);
  // Pressing the button captures the mouse and takes the focus.
  EXPECT_EQ(GetCapture(), slider);
  EXPECT_EQ(GetFocus(), slider);
  const struct { int y, position; } moves[] = {{40, 20}, {7, 3}, {-5, 0}, {1000, 20}, {1001, 20}};
  for (const auto& m : moves) {
    SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, At(m.y));
    EXPECT_EQ(Position(slider), m.position) << m.y;
  }
  // Releasing at row 1000 leaves the position at 20, so no notification is sent, and the capture
  // is given back.
  SendMessageW(slider, WM_LBUTTONUP, 0, At(1000));
  EXPECT_EQ(GetCapture(), nullptr);
  // Without the capture, a move no longer drags, even from row 20.
  SendMessageW(slider, WM_MOUSEMOVE, 0, At(20));
  EXPECT_EQ(Position(slider), 20) << "no drag after the button is up";

  // One notification per change; the repeated 20 sent none.
  const int expected[] = {10, 20, 3, 0, 20};
  ASSERT_EQ(scrolls_.size(), std::size(expected));
  for (size_t i = 0; i < scrolls_.size(); ++i) EXPECT_EQ(scrolls_[i].wParam, Notified(expected[i])) << i;
}

TEST_F(SliderTest, LosingTheCaptureEndsTheDrag) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, 0, 20);
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(0));
  // The parent takes the capture away, so the next move, even with MK_LBUTTON set, must not drag;
  // ReleaseCapture afterwards keeps the parent's capture from leaking into later cases.
  SetCapture(parent_);
  SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, At(40));
  EXPECT_EQ(Position(slider), 0);
  ReleaseCapture();
}

TEST_F(SliderTest, TheParentMayDestroyTheSliderWhileTold) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, 0, 20);
  // The parent's answer to the first notification closes the slider.
  struct Closer {
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == WM_VSCROLL) DestroyWindow(reinterpret_cast<HWND>(lParam));
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
  };
  // The replaced procedure no longer records into scrolls_. Pressing at row 40 moves the position
  // to 20 and notifies, so the slider is destroyed inside its own notification, and the test
  // expects no capture to be left behind.
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Closer::Procedure));
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(40));
  EXPECT_FALSE(IsWindow(slider));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SliderTest, PreparationsAreCountedAndTheLastReleaseUnregisters) {
  // The case's own preparation plus one more: one release keeps the class.
  ASSERT_TRUE(RegisterSmallSlider(GetModuleHandleW(nullptr)));
  ReleaseSmallSlider();
  HWND kept = MakeSlider(20, 51);
  EXPECT_NE(kept, nullptr);
  DestroyWindow(kept);

  // This release brings the count to zero, which unregisters the class, so CreateWindowExW finds
  // no class and fails.
  ReleaseSmallSlider();
  EXPECT_EQ(MakeSlider(20, 51), nullptr) << "no slider without a preparation";

  // A module without the thumb picture cannot prepare the class.
  EXPECT_FALSE(RegisterSmallSlider(GetModuleHandleW(L"kernel32.dll")));
  EXPECT_EQ(MakeSlider(20, 51), nullptr);
  ReleaseSmallSlider();  // nothing counted: does nothing

  ASSERT_TRUE(RegisterSmallSlider(GetModuleHandleW(nullptr)));  // for TearDown
  EXPECT_NE(MakeSlider(20, 51), nullptr);
}

TEST_F(SliderTest, ASliderOpenAtTheLastReleaseKeepsItsPictures) {
  HWND open = MakeSlider(20, 51);
  ASSERT_NE(open, nullptr);
  SetRange(open, 0, 20);
  SetPosition(open, 10);
  ReleaseSmallSlider();
  // The class is gone, but the open slider still paints its thumb at row 20 for position 10.
  EXPECT_TRUE(ShowsThumbAt(Painted(open), ThumbPicture(), 5, 20));
  DestroyWindow(open);

  // Prepared again once it closed: new sliders are whole.
  ASSERT_TRUE(RegisterSmallSlider(GetModuleHandleW(nullptr)));
  HWND fresh = MakeSlider(20, 51);
  ASSERT_NE(fresh, nullptr);
  SetRange(fresh, 0, 20);
  SetPosition(fresh, 20);
  // Position 20 at height 51 puts the thumb at row 40, the lowest it can go.
  EXPECT_TRUE(ShowsThumbAt(Painted(fresh), ThumbPicture(), 5, 40));
}

}  // namespace
}  // namespace qv::test
