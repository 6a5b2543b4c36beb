/*
 * Tracks a seek drag's settle delay and the fade-in that follows it. The three calls share
 * settlePending_ and done_, and OnTick restarts the fade from 0 whenever it finds done_ set.
 */
#include "app/display_logic/seek_fade.h"

namespace qv::display {

namespace {
constexpr int32_t kFadeSteps = 10;
}

bool SeekFade::OnDragMove() {
  bool silence = settlePending_;
  if (silence) done_ = true;
  settlePending_ = true;
  return silence;
}

SeekFade::Step SeekFade::OnTick(int32_t volume, bool muted) {
  if (muted) {
    done_ = true;
    return {0, true};
  }
  if (done_) {
    stepsLeft_ = kFadeSteps;
    fadeVolume_ = 0;
    done_ = false;
  }
  if (fadeVolume_ < volume && stepsLeft_ > 0) {
    // Volume 200 steps through 20, 22, 25, 28, 33, 40, 50, 66, 100, then 200. Volume 0 fails the
    // test above and ends at once.
    fadeVolume_ = volume / stepsLeft_;
    --stepsLeft_;
  } else {
    stepsLeft_ = 0;  // reached (or above) the set volume: end here
  }
  if (stepsLeft_ == 0) {
    fadeVolume_ = volume;
    done_ = true;
  }
  return {fadeVolume_, done_};
}

}  // namespace qv::display
