// What a SmallSlider paints: the thumb at the row its position gives, the
// mark line, the track, the focus outline, and pictures rebuilt when the
// range, the mark or the size changes.
#include <gtest/gtest.h>

#include "effects/dialogs/small_slider.h"
#include "tests/effects/dialogs/slider_test_support.h"

namespace qv::test {
namespace {

// The face and ink follow the system colours, read once when the tests start, while the track is a
// fixed grey.
const COLORREF kFace = GetSysColor(COLOR_BTNFACE);
const COLORREF kInk = GetSysColor(COLOR_BTNTEXT);
constexpr COLORREF kTrack = RGB(128, 128, 128);

// The thumb's top row is (height - 11) * (position - min) / (max - min), truncated. Examples: -7
// in -12..12 at height 111 gives 100 * 5 / 24 = 20; 0 gives 50; min == max gives 0; height 5 at
// max gives -6, so only the thumb's lower five rows fall inside the window.
TEST_F(SliderTest, ThumbSitsAtTheRowOfItsPosition) {
  const struct {
    const char* what;
    int width, height, min, max, position;
    int top;
  } cases[] = {
      {"0..20 at height 51, middle", 20, 51, 0, 20, 10, 20},
      {"0..20 at height 51, min", 20, 51, 0, 20, 0, 0},
      {"0..20 at height 51, max", 20, 51, 0, 20, 20, 40},
      {"-12..12 at height 111, 0", 21, 111, -12, 12, 0, 50},
      {"-12..12 at height 111, -7 truncates", 21, 111, -12, 12, -7, 20},
      {"min == max", 20, 51, 4, 4, 4, 0},
      {"height under the thumb: only its lower rows show", 20, 5, 0, 20, 20, -6},
  };
  const Picture thumb = ThumbPicture();
  // This guards against a missing or flat resource making every comparison pass.
  ASSERT_NE(thumb.At(5, 5), thumb.At(0, 0)) << "the thumb resource is a picture, not one colour";
  for (const auto& c : cases) {
    HWND slider = MakeSlider(c.width, c.height);
    ASSERT_NE(slider, nullptr) << c.what;
    SetRange(slider, c.min, c.max);
    SetPosition(slider, c.position);
    const Picture painted = Painted(slider);
    // The thumb is centred on the axis at width / 2, so widths 20 and 21 both start it at x = 5.
    const int left = c.width / 2 - 5;
    EXPECT_TRUE(ShowsThumbAt(painted, thumb, left, c.top)) << c.what;
    // The one-row shift checks only make sense when the slider is taller than the thumb.
    if (c.height > 11) {
      // A row off either way is not the thumb (it is round).
      EXPECT_FALSE(ShowsThumbAt(painted, thumb, left, c.top + 1)) << c.what;
      EXPECT_FALSE(ShowsThumbAt(painted, thumb, left, c.top - 1)) << c.what;
    }
    DestroyWindow(slider);
  }
}

TEST_F(SliderTest, TheThumbsRoundEdgeLetsFaceAndTrackShow) {
  const Picture thumb = ThumbPicture();
  ASSERT_EQ(thumb.At(0, 0), RGB(255, 0, 255)) << "corner is see-through in the artwork";
  ASSERT_EQ(thumb.At(1, 0), RGB(255, 0, 255));
  HWND slider = MakeSlider(20, 51);  // thumb at x = 5..15
  SetRange(slider, 0, 20);
  SetPosition(slider, 10);  // rows 20..30
  const Picture painted = Painted(slider);
  // Thumb pixel (0, 0) lands at (5, 20), outside the track, which spans c - 4 to c + 4 = 6..14,
  // while (1, 0) lands at (6, 20), on the track's left edge.
  EXPECT_EQ(painted.At(5, 20), kFace) << "the corner over the face";
  EXPECT_EQ(painted.At(6, 20), kTrack) << "the corner over the track";
  EXPECT_EQ(painted.At(10, 25), thumb.At(5, 5)) << "the middle is the thumb's";
}

TEST_F(SliderTest, BackgroundHasTheMarkLineAndTheTrack) {
  HWND slider = MakeSlider(20, 51);  // axis at x = 10
  SetRange(slider, 0, 20);
  SetPosition(slider, 20);  // thumb on rows 40..50, clear of the rows read
  // Mark 5 in 0..20 at height 51 is drawn on row 40 * 5 / 20 + 5 = 15, from x = 3 to x = 17.
  SendMessageW(slider, kSliderSetMark, 0, 5);
  const Picture p = Painted(slider);
  const struct {
    const char* what;
    int x, y;
    COLORREF colour;
  } pixels[] = {
      {"mark line starts at c - 7", 3, 15, kInk}, {"face left of the line", 2, 15, kFace},
      {"mark line ends at c + 7", 17, 15, kInk},  {"face right of the line", 18, 15, kFace},
      {"face above the line", 3, 14, kFace},      {"face below the line", 3, 16, kFace},
      {"track over the line", 6, 15, kTrack},     {"track left edge c - 4", 6, 0, kTrack},
      {"track right edge c + 4", 14, 30, kTrack}, {"face left of the track", 5, 30, kFace},
      {"face right of the track", 15, 30, kFace},
  };
  for (const auto& px : pixels) EXPECT_EQ(p.At(px.x, px.y), px.colour) << px.what;
}

// The background is drawn once and has to be redrawn whenever the mark, the size or the range
// changes, or the old line would stay.
TEST_F(SliderTest, MarkRangeAndSizeRebuildTheBackground) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, 0, 20);
  SetPosition(slider, 20);
  EXPECT_EQ(Painted(slider).At(3, 5), kInk) << "mark 0 at 0 + 5";

  SendMessageW(slider, kSliderSetMark, 0, 10);
  EXPECT_EQ(Painted(slider).At(3, 5), kFace);
  EXPECT_EQ(Painted(slider).At(3, 25), kInk) << "mark 10: 40 * 10 / 20 + 5";

  SetWindowPos(slider, nullptr, 0, 0, 20, 111, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Painted(slider).At(3, 25), kFace);
  EXPECT_EQ(Painted(slider).At(3, 55), kInk) << "height 111: 100 * 10 / 20 + 5";

  SetRange(slider, 0, 40);
  EXPECT_EQ(Painted(slider).At(3, 30), kInk) << "range 0..40: 100 * 10 / 40 + 5";

  // With min == max there is no span to divide, and the test expects no mark line on any row.
  SetRange(slider, 7, 7);
  const Picture flat = Painted(slider);
  for (int y = 0; y < 111; ++y) ASSERT_EQ(flat.At(3, y), kFace) << "no mark line without a range, row " << y;
}

// The focus outline is hollow: columns c - 4 and c + 3, that is 6 and 13, plus a top edge on row
// 0; the track shows inside and just outside it.
TEST_F(SliderTest, FocusDrawsAnOutlineOverTheTrack) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, 0, 20);
  SetPosition(slider, 20);
  EXPECT_EQ(Painted(slider).At(6, 20), kTrack);
  SetFocus(slider);
  ASSERT_EQ(GetFocus(), slider);
  const Picture focused = Painted(slider);
  EXPECT_EQ(focused.At(6, 20), kInk) << "left side at c - 4";
  EXPECT_EQ(focused.At(13, 20), kInk) << "right side at c + 4 - 1";
  EXPECT_EQ(focused.At(14, 20), kTrack);
  EXPECT_EQ(focused.At(9, 0), kInk) << "top";
  EXPECT_EQ(focused.At(9, 20), kTrack) << "hollow";
  SetFocus(parent_);
  // Giving the focus back to the parent removes the outline from the next painting.
  EXPECT_EQ(Painted(slider).At(6, 20), kTrack);
}

TEST_F(SliderTest, PaintingThroughWmPaintLeavesNothingToPaint) {
  HWND slider = MakeSlider(20, 51);
  SetRange(slider, 0, 20);
  SendMessageW(slider, kSliderSetPosition, 1, 10);
  ASSERT_TRUE(GetUpdateRect(slider, nullptr, FALSE));
  // Painting through WM_PAINT has to validate the client area, or the window would keep asking to
  // be painted.
  UpdateWindow(slider);
  EXPECT_FALSE(GetUpdateRect(slider, nullptr, FALSE));
}

TEST_F(SliderTest, EmptyAndTinySlidersPaintWithoutFault) {
  // For the first four sizes, height - 11 is -11, -10, -6 and 0, and the range, mark and position
  // are at their extremes. The test asks only that painting, a click and reading back the position
  // leave it within 16 bits.
  const SIZE sizes[] = {{0, 0}, {1, 1}, {3, 5}, {20, 11}, {20, 12}};
  for (const SIZE& size : sizes) {
    HWND slider = MakeSlider(size.cx, size.cy);
    ASSERT_NE(slider, nullptr);
    SetRange(slider, -32768, 32767);
    SendMessageW(slider, kSliderSetMark, 0, 0x7FFFFFFF);
    SendMessageW(slider, kSliderSetPosition, 1, 32767);
    Painted(slider);
    UpdateWindow(slider);
    SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 3));
    SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(0, 3));
    const LRESULT position = SendMessageW(slider, kSliderGetPosition, 0, 0);
    EXPECT_TRUE(position >= -32768 && position <= 32767) << size.cx << "x" << size.cy;
    DestroyWindow(slider);
  }
}

}  // namespace
}  // namespace qv::test
