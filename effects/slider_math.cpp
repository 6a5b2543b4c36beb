/*
 * Converts between slider values, thumb rows and key moves. ThumbTop scales the value's offset
 * from the minimum by the thumb's travel, and MarkLineY builds on it. ValueAtY inverts that
 * mapping in floating point, and PositionAfterKey steps a position. Every result passes through
 * Clamp or Saturate, so it fits 32 bits even for the full int32 range.
 */
#include "effects/slider_math.h"

#include <cmath>
#include <limits>

namespace qv::slider {
namespace {

constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

// Widened before subtracting: the range INT32_MIN..INT32_MAX spans 2^32 - 1, which int32 cannot
// hold.
int64_t Span(Range range) {
  return int64_t{range.max} - range.min;
}

int32_t Saturate(int64_t value) {
  if (value < kLowest) return static_cast<int32_t>(kLowest);
  if (value > kHighest) return static_cast<int32_t>(kHighest);
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t Clamp(int64_t value, Range range) {
  if (value < range.min) value = range.min;
  if (value > range.max) value = range.max;
  return static_cast<int32_t>(value);
}

int32_t ThumbTop(int32_t height, Range range, int32_t value) {
  const int64_t span = Span(range);
  if (span == 0) return 0;
  // |height - 11| < 2^31 and |value - min| < 2^32: the product fits.
  const int64_t travel = int64_t{height < 0 ? 0 : height} - kThumbSide;
  // Example: height 111, range 0..20, value 10 gives a travel of 100 and 100 * 10 / 20 = 50. A
  // height under 11 makes the travel, and so the top, negative.
  return Saturate(travel * (int64_t{value} - range.min) / span);  // '/' truncates towards 0
}

int32_t MarkLineY(int32_t height, Range range, int32_t mark) {
  // Continuing the example, 50 + 11 / 2 = 55, since the integer half of the thumb is 5.
  return Saturate(int64_t{ThumbTop(height, range, mark)} + kThumbSide / 2);
}

int32_t ValueAtY(int32_t height, Range range, int32_t y) {
  const int64_t travel = int64_t{height} - kThumbSide;
  // A zero travel would divide by zero below.
  if (travel == 0) return Clamp(0, range);
  // The ratio is a fraction (20 values over 40 rows): it needs floating point.
  const double value = static_cast<double>(Span(range)) / static_cast<double>(travel) * y + range.min;
  // Compare before converting, so that a value beyond 32 bits is never cast.
  if (value <= static_cast<double>(kLowest)) return Clamp(kLowest, range);
  if (value >= static_cast<double>(kHighest)) return Clamp(kHighest, range);
  // Example: height 51, range 0..20, y 25 gives 20 / 40 * 25 + 0 = 12.5, truncated to 12.
  return Clamp(static_cast<int64_t>(std::trunc(value)), range);
}

int32_t PositionAfterKey(Key key, Range range, int32_t position) {
  // For range 0..20 a page is 4; a span under 5 gives a page of 0, so the Page keys then leave the
  // position where it is.
  const int64_t page = Span(range) / 5;
  switch (key) {
    case Key::PageUp:
      return Clamp(position - page, range);
    case Key::PageDown:
      return Clamp(position + page, range);
    case Key::Home:
      return Clamp(range.min, range);
    case Key::End:
      return Clamp(range.max, range);
    case Key::StepUp:
      return Clamp(int64_t{position} - 1, range);
    case Key::StepDown:
      return Clamp(int64_t{position} + 1, range);
  }
  // Reached only by a key outside the listed enumerators, which keeps the position but still
  // clamps it.
  return Clamp(position, range);
}

}  // namespace qv::slider
