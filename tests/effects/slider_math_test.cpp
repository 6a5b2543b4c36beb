// The effect slider's geometry and keys: thumb and mark rows for a height,
// the value under the pointer, the key steps, and the clamps at the ends.
#include "effects/slider_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qv::slider {
namespace {

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// The expected top for a client height, range and value; the cases imply an 11-row thumb
// travelling over height - 11 rows.
struct ThumbCase {
  const char* what;
  int32_t height;
  Range range;
  int32_t value;
  int32_t top;
};

// Top is (height - 11) * (value - min) / (max - min), truncated toward zero: height 51, value 7
// gives 40*7/20 = 14, and -7 in -12..12 at height 111 gives 100*5/24 = 20. The full 32-bit cases
// need intermediates wider than 32 bits, and results beyond int32_t saturate.
TEST(SliderMath, ThumbTop) {
  const ThumbCase cases[] = {
      {"middle of 0..20 at height 51", 51, {0, 20}, 10, 20},
      {"minimum at the top", 51, {0, 20}, 0, 0},
      {"maximum at the bottom", 51, {0, 20}, 20, 40},
      {"truncates 40*7/20 = 14", 51, {0, 20}, 7, 14},
      {"truncates 100*1/3 = 33", 111, {0, 3}, 1, 33},
      {"negative range -12..12 at 0", 111, {-12, 12}, 0, 50},
      {"negative range, 100*5/24 = 20.8", 111, {-12, 12}, -7, 20},
      {"min == max", 51, {5, 5}, 5, 0},
      {"height equal to the thumb", 11, {0, 20}, 10, 0},
      {"height below the thumb: above the top, truncated towards 0", 5, {0, 20}, 15, -4},
      {"negative height counts as 0", -100, {0, 20}, 20, -11},
      {"full 32-bit range, top", 1011, {kMin32, kMax32}, kMin32, 0},
      {"full 32-bit range, bottom", 1011, {kMin32, kMax32}, kMax32, 1000},
      {"full 32-bit range, middle", 1011, {kMin32, kMax32}, 0, 500},
      {"large height and span", kMax32, {kMin32, kMax32}, kMax32, kMax32 - 11},
      {"value far beyond a tiny range saturates", kMax32, {0, 1}, kMax32, kMax32},
      {"value far below a tiny range saturates", kMax32, {0, 1}, kMin32, kMin32},
      {"inverted range puts max at the bottom", 51, {20, 0}, 0, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbTop(c.height, c.range, c.value), c.top) << c.what;
    // The mark line runs through the middle of where the thumb would sit.
    if (c.top <= kMax32 - 5) {
      EXPECT_EQ(MarkLineY(c.height, c.range, c.value), c.top + 5) << c.what;
    }
  }
}

TEST(SliderMath, MarkLineSaturatesAtTheBottomLimit) {
  // The thumb top is already kMax32 here, and the mark line stays at kMax32 instead of wrapping.
  EXPECT_EQ(MarkLineY(kMax32, {0, 1}, kMax32), kMax32);
}

struct PointerCase {
  const char* what;
  int32_t height;
  Range range;
  int32_t y;
  int32_t value;
};

// Inverse of ThumbTop: min + (max - min) * y / (height - 11), truncated toward zero, then clamped
// into the range; row 20 at height 51 gives 20*20/40 = 10. Zero travel gives 0 before the clamp,
// and the -0.5 middle-row case shows fractions are kept until truncation.
TEST(SliderMath, ValueAtY) {
  const PointerCase cases[] = {
      {"row 20 of 0..20 at height 51", 51, {0, 20}, 20, 10},
      {"fractional ratio truncates 0.5*7 = 3.5", 51, {0, 20}, 7, 3},
      {"top row", 51, {0, 20}, 0, 0},
      {"bottom of the travel", 51, {0, 20}, 40, 20},
      {"below the client clamps to max", 51, {0, 20}, 300, 20},
      {"above the client clamps to min", 51, {0, 20}, -30, 0},
      {"negative range, truncation towards 0: 24/40*9-12 = -6.6", 51, {-12, 12}, 9, -6},
      {"negative range middle", 51, {-12, 12}, 20, 0},
      {"height equal to the thumb gives 0", 11, {-12, 12}, 30, 0},
      {"height equal to the thumb, 0 clamped into 5..9", 11, {5, 9}, 30, 5},
      {"height below the thumb reverses: clamps to min", 5, {0, 20}, 3, 0},
      {"height below the thumb, above the top", 5, {0, 20}, -3, 10},
      {"min == max", 51, {7, 7}, 25, 7},
      {"full 32-bit range, middle row: -0.5 truncates to 0", 1011, {kMin32, kMax32}, 500, 0},
      {"full 32-bit range, far below", 1011, {kMin32, kMax32}, 30000, kMax32},
      {"full 32-bit range, far above", 1011, {kMin32, kMax32}, -30000, kMin32},
      {"huge ratio stays inside the range", 12, {kMin32, kMax32}, 32767, kMax32},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueAtY(c.height, c.range, c.y), c.value) << c.what;
}

struct KeyCase {
  const char* what;
  Key key;
  Range range;
  int32_t position;
  int32_t result;
};

// A page is (max - min) / 5 in integer division, 24/5 = 4 here, so ranges under 5 have no page
// step; a step is 1, and the Down keys move toward max. Every result is clamped, and for the full
// range a page is 4294967295 / 5 = 858993459.
TEST(SliderMath, PositionAfterKey) {
  const KeyCase cases[] = {
      {"Page Down moves a fifth (24/5 = 4)", Key::PageDown, {-12, 12}, 0, 4},
      {"Page Up moves a fifth back", Key::PageUp, {-12, 12}, 0, -4},
      {"Page Down stops at max", Key::PageDown, {-12, 12}, 10, 12},
      {"Page Up stops at min", Key::PageUp, {-12, 12}, -10, -12},
      {"Page on a range under 5 does not move", Key::PageDown, {0, 4}, 2, 2},
      {"Home", Key::Home, {-12, 12}, 3, -12},
      {"End", Key::End, {-12, 12}, 3, 12},
      {"step down (towards max)", Key::StepDown, {-12, 12}, 3, 4},
      {"step up (towards min)", Key::StepUp, {-12, 12}, 3, 2},
      {"step down at max", Key::StepDown, {-12, 12}, 12, 12},
      {"step up at min", Key::StepUp, {-12, 12}, -12, -12},
      {"step up at the 32-bit minimum does not wrap", Key::StepUp, {kMin32, kMax32}, kMin32, kMin32},
      {"step down at the 32-bit maximum does not wrap", Key::StepDown, {kMin32, kMax32}, kMax32, kMax32},
      {"page over the full 32-bit range", Key::PageDown, {kMin32, kMax32}, kMax32 - 10, kMax32},
      {"page up over the full 32-bit range", Key::PageUp, {kMin32, kMax32}, kMin32 + 10, kMin32},
      {"page of the full range is a fifth of 2^32-1", Key::PageDown, {kMin32, kMax32}, 0, 858993459},
      {"a key on a position outside the range clamps it", Key::StepUp, {0, 10}, 50, 10},
      {"min == max", Key::PageDown, {3, 3}, 3, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(PositionAfterKey(c.key, c.range, c.position), c.result) << c.what;
}

// Takes an int64_t, so values past the int32_t ends, as in the fourth and fifth cases, come back
// as the range ends.
TEST(SliderMath, Clamp) {
  const struct {
    int64_t value;
    Range range;
    int32_t result;
  } cases[] = {
      {5, {0, 10}, 5},
      {-1, {0, 10}, 0},
      {11, {0, 10}, 10},
      {int64_t{kMax32} + 5, {kMin32, kMax32}, kMax32},
      {int64_t{kMin32} - 5, {kMin32, kMax32}, kMin32},
      // An inverted range always gives its max.
      {0, {10, -5}, -5},
      {-8, {10, -5}, -5},
      {20, {10, -5}, -5},
  };
  for (const auto& c : cases) EXPECT_EQ(Clamp(c.value, c.range), c.result) << c.value;
}

}  // namespace
}  // namespace qv::slider
