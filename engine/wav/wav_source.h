// The Wave source kind: RIFF WAVE files, PCM played directly, anything else
// converted to PCM by the audio compression manager.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/player_engine.h"
#include "engine/source_ops.h"
#include "platform/acm/compression.h"

namespace qv {

struct WavState : SourceState {
  WaveFormatBytes source;  // the "fmt " chunk as read
  PcmFormat dest;          // what the decode loop produces
  bool pcm = false;        // format tag 1: read straight into the blocks
  std::unique_ptr<AudioConversionStream> stream;  // other formats
  uint64_t dataOffset = 0;
  uint64_t dataLength = 0;
  uint64_t consumed = 0;   // bytes of sample data read so far
  // Other formats: source bytes waiting for the converter, the first
  // `carried` of them left over from the last conversion.
  std::vector<uint8_t> input;
  uint32_t carried = 0;
};

// The most source bytes one conversion takes.
constexpr uint32_t kWavInputBytes = 4096;

extern const SourceOps kWavSourceOps;

// The decode step and its hooks (wav_decode.cpp).
FillResult WavFill(PlayerEngine& engine, uint8_t* space, uint32_t bytes);
bool WavLoopStarting(PlayerEngine& engine);
void WavSeekMet(PlayerEngine& engine);

}  // namespace qv
