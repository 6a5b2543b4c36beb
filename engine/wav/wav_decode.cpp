// The two WAV decode steps: PCM read straight into the block, other formats
// converted through the audio compression manager.
#include <algorithm>
#include <cstring>

#include "engine/wav/wav_source.h"

namespace qv {

namespace {

uint64_t Remaining(const WavState& wav) { return wav.consumed < wav.dataLength ? wav.dataLength - wav.consumed : 0; }

// PCM: each block is one read of whole frames.
FillResult WavPcmFill(PlayerEngine& engine, WavState& wav, uint8_t* space, uint32_t bytes) {
  const uint32_t frameBytes = uint32_t(wav.dest.channels) * (wav.dest.bitsPerSample / 8);
  uint64_t want = std::min<uint64_t>(Remaining(wav), bytes);
  want -= want % frameBytes;
  size_t read = 0;
  if (want > 0 && !engine.File().Read(space, static_cast<size_t>(want), &read)) return {FillStatus::Failed, 0};
  // A file cut short inside a frame: the partial frame is not played.
  const uint32_t got = static_cast<uint32_t>(read - read % frameBytes);
  if (got == 0) return {FillStatus::Ended, 0};
  wav.consumed += read;
  return {Remaining(wav) == 0 ? FillStatus::Ended : FillStatus::Ready, got};
}

// Other formats: each block carries the output of one conversion of at most
// kWavInputBytes source bytes. Source bytes the converter leaves unused are
// fed again at the front of the next conversion.
FillResult WavCompressedFill(PlayerEngine& engine, WavState& wav, uint8_t* space, uint32_t bytes) {
  uint8_t* input = wav.input.data();
  uint32_t want = wav.stream->SourceBytesFor(bytes);
  want = static_cast<uint32_t>(std::min<uint64_t>(want, Remaining(wav)));
  want = std::min(want, kWavInputBytes - wav.carried);
  size_t read = 0;
  if (want > 0 && !engine.File().Read(input + wav.carried, want, &read)) return {FillStatus::Failed, 0};
  wav.consumed += read;
  if (want > 0 && read == 0) wav.consumed = wav.dataLength;  // the file ended early
  const uint32_t available = wav.carried + static_cast<uint32_t>(read);
  if (available == 0) {
    // Nothing left to convert, or a block too small for one unit of this
    // format while data remains.
    return {Remaining(wav) == 0 ? FillStatus::Ended : FillStatus::Failed, 0};
  }
  uint32_t used = 0, produced = 0;
  if (!wav.stream->Convert(input, available, space, bytes, &used, &produced)) return {FillStatus::Failed, 0};
  used = std::min(used, available);
  produced = std::min(produced, bytes);
  wav.carried = available - used;
  if (wav.carried > 0) std::memmove(input, input + used, wav.carried);
  if (used == 0 && read == 0) {
    // No input moved: what is left cannot be converted. At the end of the
    // data that is the end; otherwise the format cannot be played in blocks
    // of this size.
    return {Remaining(wav) == 0 ? FillStatus::Ended : FillStatus::Failed, produced};
  }
  if (used == 0 && produced == 0 && wav.carried == kWavInputBytes) return {FillStatus::Failed, 0};
  const bool ended = Remaining(wav) == 0 && wav.carried == 0;
  return {ended ? FillStatus::Ended : FillStatus::Ready, produced};
}

}  // namespace

FillResult WavFill(PlayerEngine& engine, uint8_t* space, uint32_t bytes) {
  WavState& wav = *engine.State<WavState>();
  return wav.pcm ? WavPcmFill(engine, wav, space, bytes) : WavCompressedFill(engine, wav, space, bytes);
}

bool WavLoopStarting(PlayerEngine& engine) {
  WavState& wav = *engine.State<WavState>();
  wav.carried = 0;
  if (!wav.pcm) wav.input.resize(kWavInputBytes);
  return true;
}

void WavSeekMet(PlayerEngine& engine) {
  WavState& wav = *engine.State<WavState>();
  if (wav.pcm) return;
  wav.stream->Reset();
  wav.carried = 0;
}

}  // namespace qv
