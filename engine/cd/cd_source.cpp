#include "engine/cd/cd_source.h"

#include <cstring>

namespace qv {

namespace {

constexpr int kCdRate = 44100;

bool CdOpen(PlayerEngine& engine, const char16_t* path) {
  const std::u16string_view p(path);
  auto cd = std::make_unique<CdState>();
  cd->letter = CdDriveLetter(p);
  if (!cd->letter) return false;
  cd->device = engine.NewCdDevice();
  if (!cd->device || !cd->device->Open(cd->letter)) return false;
  uint8_t toc[kCdTocBytes] = {};
  if (!cd->device->ReadToc(toc) || !cd->device->FileExists(std::u16string(p))) {
    cd->device->Close();
    return false;
  }
  // The track's index is the file's position in the folder's listing.
  const size_t nameStart = p.find_last_of(u"\\/") == std::u16string_view::npos ? 2 : p.find_last_of(u"\\/") + 1;
  const std::u16string folder(p.substr(0, nameStart));
  const std::u16string_view name = p.substr(nameStart);
  const std::vector<std::u16string> listed = cd->device->ListCdaFiles(folder);
  size_t index = 0;
  while (index < listed.size() && listed[index] != name) ++index;
  if (index == listed.size() || !CdTrackFromToc(toc, index, &cd->track)) {
    cd->device->Close();
    return false;
  }
  cd->seconds = cd->track.lengthSectors / 75;
  cd->lengthBytes = uint64_t(cd->track.lengthSectors) * kCdRawSectorBytes;

  StreamFormat format;
  format.channels = 2;
  format.sampleRate = kCdRate;
  format.bitrateKbps = 1411;
  const uint64_t frames = uint64_t(cd->seconds) * kCdRate;
  engine.SetCurrentPath(p);
  engine.SetSource(format, frames, 16, std::move(cd));
  return true;
}

void ClearReadState(CdState& cd) {
  cd.requestOffset = 0;
  cd.chunkIndex = 0;
  cd.bufferBytes = 0;
}

// One 20-sector chunk a block. At the end of the track (the last partial
// chunk is not played) the read position goes back to the start.
FillResult CdFill(PlayerEngine& engine, uint8_t* space, uint32_t) {
  CdState& cd = *engine.State<CdState>();
  if (cd.chunkIndex >= cd.track.lengthSectors / kCdChunkSectors) {
    ClearReadState(cd);
    return {FillStatus::Ended, 0};
  }
  if (cd.bufferBytes == 0) {
    cd.requestOffset = (uint64_t(cd.track.startSector) + uint64_t(cd.chunkIndex) * kCdChunkSectors) *
                       kCdCookedSectorBytes;
    // The same chunk is read again after the retry wait.
    if (!cd.device->ReadRaw(cd.requestOffset, kCdChunkSectors, cd.buffer.data())) return {FillStatus::Retry, 0};
    ++cd.chunkIndex;
    cd.bufferBytes = kCdChunkBytes;
  }
  std::memcpy(space, cd.buffer.data(), cd.bufferBytes);
  const uint32_t copied = cd.bufferBytes;
  cd.bufferBytes = 0;
  return {FillStatus::Ready, copied};
}

bool CdLoopStarting(PlayerEngine& engine) { return engine.BlockCapacity() >= kCdChunkBytes; }

// Whatever ended the playback, the next one starts at the track's beginning.
void CdRewind(PlayerEngine& engine) { ClearReadState(*engine.State<CdState>()); }

bool CdReposition(PlayerEngine& engine, uint32_t ms) {
  CdState& cd = *engine.State<CdState>();
  cd.requestOffset = 0;
  cd.bufferBytes = 0;
  const uint64_t s = ms / 1000;
  cd.chunkIndex = static_cast<uint32_t>(s * 75 / kCdChunkSectors);
  engine.RepositionOutput(s * kCdRate);
  return true;
}

void CdClose(PlayerEngine& engine) {
  if (CdState* cd = engine.State<CdState>()) {
    if (cd->device) cd->device->Close();
    cd->letter = 0;
  }
}

}  // namespace

// The drive is read on to the end of the track even after the end-of-source
// silence; its blocks are given back empty.
constexpr SourceOps kCdSourceOps = [] {
  SourceOps ops;
  ops.kind = SourceKind::CdAudio;
  ops.open = CdOpen;
  ops.reposition = CdReposition;
  ops.fill = CdFill;
  ops.loopStarting = CdLoopStarting;
  ops.readsOnAfterEndSilence = true;
  ops.retryWaitMs = kCdRetryMs;
  ops.rewind = CdRewind;
  ops.close = CdClose;
  return ops;
}();

}  // namespace qv
