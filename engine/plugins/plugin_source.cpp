/*
 * Adapts the registered decoder plug-ins to the engine's source hooks, gathered in
 * kPluginSourceOps. Opening walks the registry and keeps the first plug-in that both opens the
 * file and reports a format the engine can carry; that entry and its index become the engine's
 * PluginSourceState. Every later hook finds that state through OpenPlugin and calls the entry's
 * table with its Context. After PluginClose clears the entry, those hooks fail or do nothing. Tags
 * from plug-ins pass through CopyPluginTags, which bounds every text field.
 */
#include "engine/plugins/plugin_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/utf16.h"

namespace qv {

namespace {

PluginSourceState* OpenPlugin(PlayerEngine& engine) {
  PluginSourceState* source = engine.State<PluginSourceState>();
  // No plug-in state, or state whose entry PluginClose has cleared, counts as nothing open.
  return source && source->entry ? source : nullptr;
}

// The engine's gain, volume, fade and silence cuts know 8 and 16 bits only.
// The output ring grows with the byte rate: a damaged header claiming a rate
// of millions of samples a second is refused, with the limits WAV files have.
constexpr int32_t kMaxChannels = 32;
constexpr int32_t kMaxSampleRate = 768000;

bool Playable(const PluginFileInfo& info) {
  return info.Channels > 0 && info.Channels <= kMaxChannels && info.SampleRate > 0 &&
         info.SampleRate <= kMaxSampleRate && (info.BitsPerSample == 8 || info.BitsPerSample == 16);
}

// The length runs to the first NUL within capacity, or is capacity itself when a plug-in left the
// field unterminated.
std::u16string_view Bounded(const char16_t* text, size_t capacity) {
  const char16_t* end = std::find(text, text + capacity, u'\0');
  return {text, static_cast<size_t>(end - text)};
}

bool PluginOpen(PlayerEngine& engine, const char16_t* path) {
  PluginRegistry& registry = engine.Plugins();
  // The first plug-in that accepts the file wins, so registry order decides between plug-ins that
  // could all open it.
  for (int i = 0; i < registry.Count(); ++i) {
    PluginEntry* entry = registry.Entry(i);
    if (!(entry->capabilities & kPluginPlaysFiles)) continue;
    DecoderPlugin& p = entry->table;
    PluginFileInfo info{};
    if (!p.OpenFile(&p.Context, path, &info)) {
      // The context is cleared so that no later call is handed what a refused open left behind.
      p.Context = nullptr;
      continue;
    }
    if (!Playable(info)) {
      // A format the engine cannot carry counts as a refusal.
      p.Close(p.Context);
      p.Context = nullptr;
      continue;
    }
    StreamFormat format;
    format.channels = info.Channels;
    format.sampleRate = info.SampleRate;
    format.bitrateKbps = info.BitrateKbps;
    // A negative duration counts as zero; for example, 90000 ms at 44100 Hz gives 90000 * 44100 /
    // 1000 = 3969000 frames.
    const double frames = std::max(0, info.DurationMs) * static_cast<double>(info.SampleRate) / 1000.0;
    auto state = std::make_unique<PluginSourceState>();
    state->entry = entry;
    state->index = i;
    engine.SetSource(format, static_cast<uint64_t>(frames), info.BitsPerSample, std::move(state));
    return true;
  }
  return false;
}

bool PluginReposition(PlayerEngine& engine, uint32_t ms) {
  PluginSourceState* source = OpenPlugin(engine);
  if (!source || !(source->entry->capabilities & kPluginSeeks)) return false;
  DecoderPlugin& p = source->entry->table;
  // The plug-in takes a signed value, so larger requests are clamped to INT32_MAX; a negative
  // reply means the seek failed.
  const int32_t reached = p.Seek(p.Context, static_cast<int32_t>(std::min<uint32_t>(ms, INT32_MAX)));
  if (reached < 0) return false;
  // The output restarts at the position the plug-in reached, not the one asked for: 1500 ms
  // reached at 48000 Hz gives frame 72000.
  engine.RepositionOutput(static_cast<uint64_t>(engine.Format().sampleRate) * static_cast<uint64_t>(reached) / 1000);
  return true;
}

bool PluginLoopStarting(PlayerEngine& engine) {
  PluginSourceState* source = OpenPlugin(engine);
  if (!source) return false;
  DecoderPlugin& p = source->entry->table;
  // A zero from Start fails the playback.
  return p.Start(p.Context) != 0;
}

bool PluginHeadroom(PlayerEngine& engine) {
  PluginSourceState* source = OpenPlugin(engine);
  // Plug-ins declaring kPluginNoHeadroom skip the headroom gain; all others take it.
  return source && !(source->entry->capabilities & kPluginNoHeadroom);
}

// One Decode call a block.
FillResult PluginFill(PlayerEngine& engine, uint8_t* space, uint32_t bytes) {
  PluginSourceState* source = OpenPlugin(engine);
  if (!source) return {FillStatus::Failed, 0};
  DecoderPlugin& p = source->entry->table;
  PluginWaveHeader header{space, bytes, 0};
  const int result = p.Decode(p.Context, &header);
  // A plug-in reporting more bytes than it was given is treated as a decode error.
  if (result < 0 || header.bytesRecorded > bytes) return {FillStatus::Failed, 0};
  // Whole frames only: the effect chain and the output work in frames.
  const uint32_t frameBytes = static_cast<uint32_t>(engine.Format().channels) * (engine.BitsPerSample() / 8);
  // For stereo 16-bit, frameBytes is 4, so 1023 recorded bytes become 1020 and the trailing 3 are
  // dropped.
  const uint32_t recorded = header.bytesRecorded - header.bytesRecorded % frameBytes;
  // Any non-negative result other than kPluginDecodeMore ends the source.
  return {result == kPluginDecodeMore ? FillStatus::Ready : FillStatus::Ended, recorded};
}

// At the end of each playback.
void PluginRewind(PlayerEngine& engine) {
  if (PluginSourceState* source = OpenPlugin(engine)) source->entry->table.Stop(source->entry->table.Context);
}

void PluginClose(PlayerEngine& engine) {
  PluginSourceState* source = OpenPlugin(engine);
  if (!source) return;
  DecoderPlugin& p = source->entry->table;
  p.Close(p.Context);
  p.Context = nullptr;
  // With entry cleared, OpenPlugin returns null, so every later hook fails until the next open.
  source->entry = nullptr;
  source->index = -1;
}

bool PluginTags(PlayerEngine& engine, TagInfo* tags) {
  PluginSourceState* source = OpenPlugin(engine);
  if (!source || !(source->entry->capabilities & kPluginTags)) return false;
  DecoderPlugin& p = source->entry->table;
  TagInfo read{};
  if (!p.GetTag(p.Context, &read)) return false;
  CopyPluginTags(read, tags);
  return true;
}

bool PluginFileTags(PlayerEngine& engine, const char16_t* path, TagInfo* tags) {
  PluginRegistry& registry = engine.Plugins();
  for (int i = 0; i < registry.Count(); ++i) {
    PluginEntry* entry = registry.Entry(i);
    if (!(entry->capabilities & kPluginTags)) continue;
    TagInfo read{};
    // GetFileTag takes no context, so it reads a file's tags without touching the plug-in that is
    // playing.
    if (!entry->table.GetFileTag(path, &read)) continue;
    CopyPluginTags(read, tags);
    return true;
  }
  return false;
}

}  // namespace

void CopyPluginTags(const TagInfo& from, TagInfo* to) {
  to->Year = from.Year;
  to->Track = from.Track;
  U16CopyTruncated(to->Title, kTagChars, Bounded(from.Title, kTagChars));
  U16CopyTruncated(to->Artist, kTagChars, Bounded(from.Artist, kTagChars));
  U16CopyTruncated(to->Album, kTagChars, Bounded(from.Album, kTagChars));
  U16CopyTruncated(to->Comment, kTagChars, Bounded(from.Comment, kTagChars));
  U16CopyTruncated(to->Genre, kTagChars, Bounded(from.Genre, kTagChars));
}

// Start is called when the block loop starts.
constexpr SourceOps kPluginSourceOps = [] {
  SourceOps ops;
  ops.kind = SourceKind::Plugin;
  ops.open = PluginOpen;
  ops.reposition = PluginReposition;
  ops.fill = PluginFill;
  ops.loopStarting = PluginLoopStarting;
  ops.headroom = PluginHeadroom;
  ops.rewind = PluginRewind;
  ops.close = PluginClose;
  ops.tags = PluginTags;
  ops.fileTags = PluginFileTags;
  return ops;
}();

}  // namespace qv
