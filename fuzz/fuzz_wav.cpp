// Fuzzes WAV opening and decoding through the real engine: the input is
// written to a file, opened by Engine_OpenFile (the whole chunk walk), asked
// for its tags, then played to its end on the virtual device (the PCM or
// compressed loop, with the G.711 manager) after a seek derived from the
// input.
#include <cstdint>

#include "fuzz/decoder_fuzz_support.h"
#include "platform/acm/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto compression = qv::CreateG711CompressionManager();
  return qv::fuzz::FuzzDecoderFile(data, size, ".wav", nullptr, compression.get());
}
