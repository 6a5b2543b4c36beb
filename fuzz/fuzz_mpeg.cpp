// Fuzzes MPEG audio: the decoder over libmad on an exactly sized copy of the
// input (so that any read past the guard bytes is caught), the header and
// tag parsers, and the engine's MPEG source: opening with both length
// measurements, tags, seeks in both modes and playing to the end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/mpeg/id3v1.h"
#include "engine/mpeg/mpeg_decoder.h"
#include "engine/mpeg/mpeg_file_test.h"
#include "fuzz/decoder_fuzz_support.h"

namespace {

constexpr size_t kGuardBytes = 8;  // what the decode loop appends at the end of a file

// The decoder the way the decode loop drives it, over the input and its
// guard bytes, into an output of a size the input chooses.
void DecodeDirectly(const uint8_t* data, size_t size) {
  const int channels = size > 0 && (data[0] & 1) ? 1 : 2;
  const size_t outBytes = size > 1 ? (size_t(data[1]) % 48 + 1) * 4 * 24 : 4096;
  std::unique_ptr<uint8_t[]> input(new uint8_t[size + kGuardBytes]);
  if (size > 0) std::memcpy(input.get(), data, size);
  std::memset(input.get() + size, 0, kGuardBytes);
  std::unique_ptr<uint8_t[]> out(new uint8_t[outBytes]);
  qv::MpegDecoder decoder(channels);
  decoder.SkipSamples(size > 2 ? data[2] * 37u : 0, 1152);
  qv::DitherChannel dither[2];
  const size_t total = size + kGuardBytes;
  size_t at = 0;
  while (at < total) {
    size_t used = 0, written = 0;
    const bool holding = decoder.HasPending();
    const auto r = decoder.Decode(holding ? nullptr : input.get() + at, holding ? 0 : total - at, out.get(), outBytes,
                                  dither, &used, &written);
    switch (r) {
      case qv::MpegDecoder::kFrameDone:
      case qv::MpegDecoder::kOutputFull:
        at += used;
        break;
      case qv::MpegDecoder::kFatal:
        decoder.Reset();
        ++at;
        break;
      case qv::MpegDecoder::kRecoverable:
      case qv::MpegDecoder::kNeedInput:
        ++at;
        break;
    }
  }
}

void ThroughTheEngine(const uint8_t* data, size_t size) {
  const std::u16string path = qv::fuzz::WriteInput(data, size, ".mp3");
  if (path.empty()) return;
  const qv::EngineHandle engine = qv::fuzz::FuzzEngine();
  const int playIn = size > 3 ? data[3] & 1 : 0;
  for (int scan = 0; scan < 2; ++scan) {
    qv::EngineOptions options;
    qv::Engine_GetOptions(engine, &options);
    options.ScanCompletely = scan;
    qv::Engine_SetOptions(engine, &options);
    if (qv::Engine_OpenFile(engine, path.c_str())) {
      qv::TrackInfo info{};
      qv::Engine_GetTrackInfo(engine, &info);
      qv::TagInfo tags{};
      qv::Engine_GetTags(engine, &tags);
      const int32_t length = qv::Engine_GetLength(engine);
      if (size > 4 && length > 0)
        qv::Engine_Seek(engine, static_cast<int32_t>(data[size - 1] * int64_t(length) / 256));
      if (scan == playIn) qv::fuzz::PlayToEnd(engine);
    }
    qv::Engine_CloseFile(engine);
  }
  qv::TagInfo fileTags{};
  qv::Engine_GetFileTags(engine, path.c_str(), &fileTags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Larger seeds are fuzzed by their first 16 KiB (a second or so of
  // audio), which keeps runs fast.
  size = std::min<size_t>(size, 16384);
  DecodeDirectly(data, size);
  {
    std::unique_ptr<uint8_t[]> head(new uint8_t[std::min(size, qv::kMpegTestBytes) + 1]);
    std::memcpy(head.get(), data, std::min(size, qv::kMpegTestBytes));
    qv::LooksLikeMpegAudio(head.get(), std::min(size, qv::kMpegTestBytes));
  }
  if (size >= qv::kId3v1Bytes) {
    qv::TagInfo tags{};
    qv::ParseId3v1(data + size - qv::kId3v1Bytes, &tags);
  }
  ThroughTheEngine(data, size);
  return 0;
}
