#include "engine/vorbis/vorbis_source.h"

namespace qv {

namespace {

// The output can carry this much: the same limits as for WAV files.
constexpr int kMaxChannels = 32;
constexpr long kMaxRate = 768000;

OggFile* OpenOgg(PlayerEngine& engine) {
  VorbisState* state = engine.State<VorbisState>();
  return state ? state->ogg.get() : nullptr;
}

bool VorbisOpen(PlayerEngine& engine, const char16_t* path) {
  std::unique_ptr<OggFile> ogg = OggFile::Open(path);
  if (!ogg) return false;
  const uint64_t frames = ogg->TotalFrames();
  if (frames == 0) return false;
  if (ogg->Channels() <= 0 || ogg->Channels() > kMaxChannels || ogg->SampleRate() <= 0 || ogg->SampleRate() > kMaxRate)
    return false;
  StreamFormat format;
  format.channels = ogg->Channels();
  format.sampleRate = ogg->SampleRate();
  const long nominal = ogg->NominalBitrate();
  format.bitrateKbps = nominal > 0 ? static_cast<int32_t>(nominal / 1000) : 0;
  auto state = std::make_unique<VorbisState>();
  state->ogg = std::move(ogg);
  engine.SetCurrentPath(path);
  engine.SetSource(format, frames, 16, std::move(state));
  return true;
}

bool VorbisReposition(PlayerEngine& engine, uint32_t ms) {
  OggFile* ogg = OpenOgg(engine);
  if (!ogg) return false;
  const uint64_t frame = static_cast<uint64_t>(engine.Format().sampleRate) * ms / 1000;
  if (!ogg->SeekFrame(frame)) return false;
  // The library may land next to the frame asked for.
  engine.RepositionOutput(ogg->CurrentFrame());
  return true;
}

// Each step is one read; the block is written once less than a read's worth
// of room is left.
FillResult VorbisFill(PlayerEngine& engine, uint8_t* space, uint32_t bytes) {
  OggFile* ogg = OpenOgg(engine);
  if (!ogg) return {FillStatus::Failed, 0};
  size_t read = 0;
  switch (ogg->Read(space, bytes, &read)) {
    case OggFile::ReadResult::Data:
      break;
    case OggFile::ReadResult::End:
      return {FillStatus::Ended, 0};
    // A fresh block too small for one read cannot be filled: an error rather
    // than a loop that never decodes.
    case OggFile::ReadResult::SpaceTooSmall:
    case OggFile::ReadResult::Failure:
      return {FillStatus::Failed, 0};
  }
  const uint32_t left = bytes - static_cast<uint32_t>(read);
  const bool ready = left < OggFile::kMinReadBytes && left < engine.BlockCapacity();
  return {ready ? FillStatus::Ready : FillStatus::Partial, static_cast<uint32_t>(read)};
}

bool VorbisLoopStarting(PlayerEngine& engine) { return OpenOgg(engine) != nullptr; }

void VorbisRewind(PlayerEngine& engine) {
  if (OpenOgg(engine)) VorbisReposition(engine, 0);
}

void VorbisClose(PlayerEngine& engine) {
  if (VorbisState* state = engine.State<VorbisState>()) state->ogg.reset();
}

bool VorbisTags(PlayerEngine& engine, TagInfo* tags) {
  OggFile* ogg = OpenOgg(engine);
  if (!ogg) return false;
  CommentSlots slots;
  {
    // The playback thread may be moving to the next logical stream.
    CountedLockGuard decode(engine.DecodeLock());
    slots = ogg->Comments();
  }
  CommentSlotsToTags(slots, tags);
  return true;
}

bool VorbisFileTags(PlayerEngine&, const char16_t* path, TagInfo* tags) {
  if (!OggFile::IsOggVorbis(path)) return false;
  std::unique_ptr<OggFile> ogg = OggFile::Open(path);
  if (!ogg) return false;
  CommentSlotsToTags(ogg->Comments(), tags);
  return true;
}

}  // namespace

constexpr SourceOps kVorbisSourceOps = [] {
  SourceOps ops;
  ops.kind = SourceKind::OggVorbis;
  ops.open = VorbisOpen;
  ops.reposition = VorbisReposition;
  ops.fill = VorbisFill;
  ops.loopStarting = VorbisLoopStarting;
  ops.headroom = HeadroomAlways;
  ops.rewind = VorbisRewind;
  ops.close = VorbisClose;
  ops.tags = VorbisTags;
  ops.fileTags = VorbisFileTags;
  return ops;
}();

}  // namespace qv
