// The arithmetic of the small vertical effect slider: where the thumb and the
// mark line sit for a client height, which value a pointer position means,
// and where the keys move the position. Values run downwards: the minimum is
// at the top. Intermediates are 64-bit so that a full 32-bit range never
// overflows.
#pragma once

#include <cstdint>

namespace qv::slider {

// The thumb picture is a square of this side.
inline constexpr int32_t kThumbSide = 11;

// The range of a slider. min may exceed max (a range set that way is kept);
// Clamp then always gives max.
struct Range {
  int32_t min = 0;
  int32_t max = 0;
};

// value moved into the range: up to min first, then down to max.
int32_t Clamp(int64_t value, Range range);

// Top of the thumb for value in a client of the given height:
// trunc((height - 11) * (value - min) / (max - min)), 0 when min == max.
// Negative heights count as 0; the result saturates at the 32-bit limits.
int32_t ThumbTop(int32_t height, Range range, int32_t value);

// Row of the mark line: the thumb's top for the mark, plus half the thumb.
int32_t MarkLineY(int32_t height, Range range, int32_t mark);

// The value a pointer at row y means: trunc((max - min) / (height - 11) * y
// + min), or 0 when the height equals the thumb; clamped to the range.
int32_t ValueAtY(int32_t height, Range range, int32_t y);

enum class Key {
  PageUp,    // one fifth of the range towards the minimum
  PageDown,  // one fifth of the range towards the maximum
  Home,      // the minimum
  End,       // the maximum
  StepUp,    // 1 towards the minimum (Up and Right arrows)
  StepDown,  // 1 towards the maximum (Down and Left arrows)
};

// The position after key, clamped to the range.
int32_t PositionAfterKey(Key key, Range range, int32_t position);

}  // namespace qv::slider
