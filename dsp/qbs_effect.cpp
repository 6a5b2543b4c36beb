/*
 * Applies the widening and reverb stages to stereo audio under one lock, so that parameter
 * changes, format changes and processing never interleave. SetParams and Format store their input
 * and re-initialise both stages once a nonzero rate and channel count are known and OnLocked
 * holds. Process converts 8- or 16-bit PCM to floats in chunks, runs the stages and converts back.
 * ProcessFrames runs the stages on floats in place.
 */
#include "dsp/qbs_effect.h"

#include <algorithm>
#include <cstring>

#include "dsp/flush_to_zero.h"
#include "dsp/sample_convert.h"

namespace qv {

void QbsEffect::SetParams(const QbsParams& params) {
  CountedLockGuard guard(lock_);
  QbsParams next = params;
  // qbsFlag is cleared before the compare and the store, so a record that differs only in that
  // field counts as unchanged.
  next.qbsFlag = 0;
  // The same record again (the player re-applies its modes whenever a track
  // starts) keeps the tails and memories: clearing them mid-stream is heard
  // as a click and a reverberation that drops out.
  const bool changed = std::memcmp(&next, &params_, sizeof next) != 0;
  params_ = next;
  settings_.mode = params.wideMode;
  settings_.surround = params.wideSurround;
  settings_.bass = params.wideBass;
  settings_.preset = params.reverbPreset;
  settings_.feedback = params.reverbFeedback;
  settings_.shortDelay = params.reverbShortDelay;
  settings_.longDelay = params.reverbLongDelay;
  // Re-initialising needs both a rate and a channel count; until Format has supplied them, only
  // the settings are kept.
  if (changed && channels_ != 0 && rate_ != 0 && OnLocked()) InitLocked();
}

QbsParams QbsEffect::Params() const {
  CountedLockGuard guard(lock_);
  return params_;
}

void QbsEffect::Format(int bits, int rate, int channels) {
  CountedLockGuard guard(lock_);
  bits_ = bits;
  // A rate or channel count that is not positive becomes 0, and then Process and ProcessFrames do
  // nothing.
  rate_ = rate > 0 ? rate : 0;
  channels_ = channels > 0 ? channels : 0;
  if (channels_ != 0 && rate_ != 0 && OnLocked()) InitLocked();
}

void QbsEffect::InitLocked() {
  wide_.Init(rate_);
  reverb_.Init(rate_);
}

void QbsEffect::RunLocked(float* frames, size_t count) {
  // Widening runs before reverb, so the reverb hears the widened signal; the surround and bass
  // steps pass through ClampQbsStep on every chunk.
  if (params_.wideOn) {
    const WideSettings wide{settings_.mode, ClampQbsStep(settings_.surround), ClampQbsStep(settings_.bass)};
    wide_.Process(frames, count, wide);
  }
  if (params_.reverbOn) {
    const ReverbSteps steps =
        ReverbPresetSteps(settings_.preset, settings_.feedback, settings_.shortDelay, settings_.longDelay);
    reverb_.Process(frames, count, steps);
  }
}

void QbsEffect::Process(uint8_t* data, size_t bytes) {
  CountedLockGuard guard(lock_);
  if (rate_ == 0 || !OnLocked()) return;
  if (bits_ != 8 && bits_ != 16) return;
  if (channels_ != 2 || data == nullptr) return;

  const size_t sampleBytes = static_cast<size_t>(bits_ / 8);
  // Bytes that do not fill a whole stereo frame are left untouched: 10 bytes of 16-bit data give 2
  // frames, and the last 2 bytes stay as they are.
  const size_t frames = bytes / sampleBytes / 2;
  ScopedFlushToZero ftz;
  for (size_t done = 0; done < frames;) {
    // No chunk is longer than kQbsChunkFrames, so each conversion puts at most 2 * kQbsChunkFrames
    // floats into buffer_.
    const size_t n = std::min<size_t>(kQbsChunkFrames, frames - done);
    uint8_t* pcm = data + done * 2 * sampleBytes;
    PcmToFloats(pcm, bits_, buffer_, 2 * n);
    RunLocked(buffer_, n);
    FloatsToPcm(buffer_, bits_, pcm, 2 * n);
    done += n;
  }
}

void QbsEffect::ProcessFrames(float* frames, size_t count) {
  CountedLockGuard guard(lock_);
  if (rate_ == 0 || !OnLocked() || channels_ != 2 || frames == nullptr) return;
  ScopedFlushToZero ftz;
  RunLocked(frames, count);
}

}  // namespace qv
