/*
 * Converts between playback or volume values and pixel offsets on the seek bar and volume slider.
 * Every result is clamped, so a drawn thumb or a requested value stays in range.
 */
#include "app/display_logic/pointer_controls.h"

#include <algorithm>

namespace qv::display {

SeekThumb SeekThumbAt(int32_t positionMs, int32_t lengthMs) {
  if (positionMs <= 0) return {true, 0};
  int64_t length = lengthMs > 0 ? lengthMs : 1;
  // Example: 60000 of 240000 ms gives 121 * 60000 / 240000 = 30.
  int64_t x = static_cast<int64_t>(kSeekSpan) * positionMs / length;
  return {false, static_cast<int32_t>(std::clamp<int64_t>(x, 0, kSeekSpan))};
}

int32_t SeekPositionFromX(int32_t x, int32_t lengthMs) {
  if (lengthMs <= 0) return 0;
  // Maps over 125 pixels from x 11: x 73 on a 250000 ms track asks for 62 / 125 * 250000 = 124000
  // ms.
  double position = static_cast<double>(x - kSeekX) / (kSeekWidth - 9) * lengthMs;
  return static_cast<int32_t>(std::clamp(position, 0.0, static_cast<double>(lengthMs - 1)));
}

int32_t VolumeFromX(int32_t x, const Slider& slider) {
  int32_t travel = slider.width - slider.thumbWidth + 1;
  if (travel <= 0) return 0;
  // The thumb's centre marks the value. With the default slider (travel 74), x 169 is volume 0 and
  // x 243 is volume 256.
  double v = static_cast<double>(x - slider.x - slider.thumbWidth / 2) * kMaxVolume / travel;
  return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(kMaxVolume)));
}

int32_t VolumeLevelPixels(int32_t volume, const Slider& slider) {
  double perStep = static_cast<double>(slider.width - slider.thumbWidth) / kMaxVolume;
  return static_cast<int32_t>(perStep * std::clamp(volume, 0, kMaxVolume));
}

int32_t SteppedVolume(int32_t volume, int32_t delta) {
  return std::clamp(volume + delta, 0, kMaxVolume);
}

}  // namespace qv::display
