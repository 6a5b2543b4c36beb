// The MPEG decode step: file bytes go into the input buffer, frames from it
// into the free part of the pending block.
#include <mad.h>

#include "engine/mpeg/mpeg_source.h"

namespace qv {

namespace {

// Moves the input to a frame start: the quick test at the current byte, or
// else the first byte from which a whole header of this stream parses.
// False when fewer than 4 bytes remain.
bool SyncInput(InputBuffer& input, const MpegStreamId& stream) {
  const uint8_t* data = input.Data();
  const size_t length = input.Length();
  if (length < 4) return false;
  if (QuickSync(data)) return true;
  for (size_t i = 1; i + 4 <= length; ++i) {
    MpegHeader h;
    if (ParseMpegHeaderAt(data + i, &h) && stream.Matches(h)) {
      input.Consume(i);
      return true;
    }
  }
  input.Consume(length - 3);
  return false;
}

}  // namespace

// Decodes into the space until it is full, the file has no more frames, or a
// read fails. Runs under the DecodeLock.
FillResult MpegFill(PlayerEngine& engine, uint8_t* space, uint32_t bytes) {
  MpegState& s = *engine.State<MpegState>();
  InputBuffer& input = s.input;
  MpegDecoder& decoder = *s.decoder;
  uint32_t filled = 0;
  while (filled < bytes) {
    bool needInput = false;
    if (!decoder.HasPending() && !SyncInput(input, s.stream)) needInput = true;
    if (!needInput) {
      const bool holding = decoder.HasPending();
      size_t used = 0, written = 0;
      const auto result = decoder.Decode(holding ? nullptr : input.Data(), holding ? 0 : input.Length(),
                                         space + filled, bytes - filled, s.dither, &used, &written);
      switch (result) {
        case MpegDecoder::kFrameDone:
        case MpegDecoder::kOutputFull:
          input.Consume(used);
          filled += static_cast<uint32_t>(written);
          break;
        case MpegDecoder::kRecoverable:
          input.Consume(1);
          break;
        case MpegDecoder::kFatal:
          decoder.Reset();
          input.Consume(1);
          break;
        case MpegDecoder::kNeedInput:
          needInput = true;
          break;
      }
    }
    if (!needInput) continue;
    if (input.Guarded() || input.Full()) {
      // Nothing more will arrive (the end of the file), or a frame longer
      // than the whole buffer: drop a byte and look for the next frame,
      // until too little is left for a header.
      if (input.Length() < 4) return {FillStatus::Ended, filled};
      input.Consume(1);
      continue;
    }
    if (input.Refill(engine.File()) == InputBuffer::Fill::Failed) return {FillStatus::Failed, filled};
  }
  return {FillStatus::Ready, filled};
}

bool MpegLoopStarting(PlayerEngine& engine) {
  InputBuffer& input = engine.State<MpegState>()->input;
  if (!input.Allocate()) return false;
  input.Clear();
  return true;
}

void MpegSeekMet(PlayerEngine& engine) {
  MpegState& s = *engine.State<MpegState>();
  s.decoder->Reset();
  s.decoder->SkipSamples(s.seekSkip, static_cast<unsigned>(s.first.samplesPerFrame));
  s.input.Clear();
}

}  // namespace qv
