/*
 * Implements the MpegAudio source kind and builds the table the engine calls it through. Open
 * measures the stream through a file window, records the first frame's header, the stream identity
 * and the span used for seeking, makes a decoder for that channel count and hands the format to
 * the engine. Each later hook casts the engine's state to MpegState, so it can only run after a
 * successful open. Reposition turns milliseconds into a frame index a few frames early, finds that
 * frame in the file and leaves the remaining sample count in seekSkip for the seek hook in the
 * decode step. Start and end of playback reset the decoder, and rewind returns the file to byte 0.
 */
#include "engine/mpeg/mpeg_source.h"

#include "engine/mpeg/id3v1.h"
#include "engine/mpeg/mpeg_file_test.h"
#include "engine/mpeg/mpeg_file_window.h"
#include "engine/mpeg/mpeg_measure.h"
#include "engine/mpeg/mpeg_seek.h"

namespace qv {

namespace {

bool ScanCompletely(PlayerEngine& engine) { return engine.Options().ScanCompletely != 0; }

bool MpegOpen(PlayerEngine& engine, const char16_t* path) {
  LockedFile& file = engine.File();
  if (!file.Open(path)) return false;
  MpegMeasure m;
  bool measured = false;
  {
    MpegFileWindow window(file);
    // A nonzero ScanCompletely option walks every frame; otherwise a quick measure is used. The
    // window's scope ends before the file is sought back.
    measured = ScanCompletely(engine) ? MeasureFullWalk(window, &m) : MeasureQuick(window, &m);
  }
  // Decoding starts from byte 0, so a failed measure, or a seek that does not land at 0, closes
  // the file and fails the open.
  if (!measured || file.Seek(0, LockedFile::Origin::Begin) != 0) {
    file.Close();
    return false;
  }
  auto state = std::make_unique<MpegState>();
  state->first = m.first;
  state->stream = StreamIdOf(m.first);
  state->spanBytes = m.spanBytes;
  state->spanFrames = m.spanFrames;
  state->decoder = std::make_unique<MpegDecoder>(m.first.channels);

  StreamFormat format;
  format.mpegVersion = m.first.version;
  format.mpegLayer = m.first.layer;
  format.channels = m.first.channels;
  format.sampleRate = m.first.sampleRate;
  format.bitrateKbps = m.bitrateKbps;
  format.frameBytes = m.frameBytes;
  format.samplesPerFrame = m.first.samplesPerFrame;
  engine.SetCurrentPath(path);
  // This kind always delivers 16-bit samples.
  engine.SetSource(format, m.totalFrames, 16, std::move(state));
  return true;
}

bool MpegReposition(PlayerEngine& engine, uint32_t ms) {
  MpegState* s = engine.State<MpegState>();
  const StreamFormat& format = engine.Format();
  LockedFile& file = engine.File();
  // 64-bit: 44100 Hz times 48.7 s in milliseconds already overflows 31 bits.
  const uint64_t target = uint64_t(static_cast<uint32_t>(format.sampleRate)) * ms / 1000;
  const uint64_t spf = static_cast<uint64_t>(format.samplesPerFrame);
  // Decoding resumes a few frames early for layer III; the samples before
  // the target are dropped, so the output starts at the target itself.
  const uint64_t wanted = target / spf;
  const uint64_t ahead = ReservoirFrames(s->first);
  // The index is clamped at 0, so a target inside the first few frames resumes at the first frame.
  const uint64_t index = wanted > ahead ? wanted - ahead : 0;
  // The current offset is kept so that a failed search can put playback back where it was.
  const int64_t resume = file.Seek(0, LockedFile::Origin::Current);
  int64_t landing = -1;
  {
    MpegFileWindow window(file);
    landing = ScanCompletely(engine) ? SeekByCounting(window, s->stream, index)
                                     : SeekByEstimate(window, s->stream, index, s->spanBytes, s->spanFrames);
  }
  if (landing < 0 || file.Seek(landing, LockedFile::Origin::Begin) != landing) {
    // Playback goes on from where it was.
    if (resume >= 0) file.Seek(resume, LockedFile::Origin::Begin);
    return false;
  }
  // For example, 10000 ms at 44100 Hz gives a target of 441000; with 1152 samples per frame,
  // wanted is 382, and an ahead of 2 would give index 380 and a seekSkip of 441000 - 437760 =
  // 3240.
  s->seekSkip = target - index * spf;
  engine.RepositionOutput(target);
  return true;
}

void MpegPlaybackStarted(PlayerEngine& engine) { engine.State<MpegState>()->decoder->Reset(); }

void MpegPlaybackEnded(PlayerEngine& engine) { engine.State<MpegState>()->decoder->Reset(); }

void MpegRewind(PlayerEngine& engine) { engine.File().Seek(0, LockedFile::Origin::Begin); }

// Tags are read again from the stored path, not through the open file.
bool MpegTags(PlayerEngine& engine, TagInfo* tags) { return ReadId3v1(engine.CurrentPath(), tags); }

// Works on any path without opening a source, and gives false for files that do not test as MPEG
// audio.
bool MpegFileTags(PlayerEngine&, const char16_t* path, TagInfo* tags) {
  return IsMpegAudioFile(path) && ReadId3v1(path, tags);
}

}  // namespace

constexpr SourceOps kMpegSourceOps = [] {
  SourceOps ops;
  ops.kind = SourceKind::MpegAudio;
  ops.open = MpegOpen;
  ops.reposition = MpegReposition;
  ops.fill = MpegFill;
  ops.loopStarting = MpegLoopStarting;
  ops.seekMet = MpegSeekMet;
  ops.playbackStarted = MpegPlaybackStarted;
  ops.playbackEnded = MpegPlaybackEnded;
  ops.rewind = MpegRewind;
  ops.tags = MpegTags;
  ops.fileTags = MpegFileTags;
  return ops;
}();

}  // namespace qv
