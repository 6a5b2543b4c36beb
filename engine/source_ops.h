// The per-kind hook table. Each source kind (WAV, CD audio, MPEG audio, Ogg
// Vorbis, decoder plug-ins, later network streams) fills one SourceOps; the
// engine reaches a kind only through these hooks. A kind without a table
// cannot be opened: Engine_OpenFile returns 0 for its extensions.
//
// The playback thread runs the block protocol itself (block_loop.cpp); a kind
// only fills the free part of the pending block, one step at a time, and says
// what the step did. Tables are filled by field name, starting from the
// defaults below (each kind builds its table in one constexpr lambda).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine_api.h"

namespace qv {

class PlayerEngine;

// Result of the block loop.
enum class LoopResult { SourceEnded = 0, Stopped = 1, Failed = 2 };

// What one fill step did with the free part of the pending block.
enum class FillStatus {
  Partial,  // room is left that the kind fills at its next step
  Ready,    // the block is ready: write it
  Ended,    // the source has no more; the finish step writes what the block holds
  Failed,   // a read or decode error
  Retry,    // nothing usable now (a drive not ready): the block goes back empty,
            // and the same step is tried again after the kind's retry wait
};

struct FillResult {
  FillStatus status = FillStatus::Partial;
  uint32_t bytes = 0;  // bytes written to the free part, whole frames
};

struct SourceOps {
  SourceKind kind = SourceKind::None;
  // Opens the path. On success the kind has called PlayerEngine::SetSource;
  // on failure it leaves nothing open.
  bool (*open)(PlayerEngine& engine, const char16_t* path) = nullptr;
  // Repositions to ms (0 <= ms < length), under ApiLock and DecodeLock; on
  // success sets the base position, raises the seek request and resets the
  // output (PlayerEngine::RepositionOutput).
  bool (*reposition)(PlayerEngine& engine, uint32_t ms) = nullptr;
  // One decode step, under DecodeLock, into `space` (the free part of the
  // pending block, `bytes` long).
  FillResult (*fill)(PlayerEngine& engine, uint8_t* space, uint32_t bytes) = nullptr;
  // Optional: each time the block loop starts (again after a seek that came
  // while the output drained); false fails the playback.
  bool (*loopStarting)(PlayerEngine& engine) = nullptr;
  // Optional: the kind's own reset after the loop met a seek request, under
  // DecodeLock (a fresh decoder, dropped input).
  void (*seekMet)(PlayerEngine& engine) = nullptr;
  // Optional: whether the headroom gain applies to the filled bytes, asked
  // once per loop start. Null: it does not.
  bool (*headroom)(PlayerEngine& engine) = nullptr;
  // The kind goes on reading after the end-of-source silence, its blocks
  // being given back empty, instead of ending there.
  bool readsOnAfterEndSilence = false;
  // The wait before a step that returned Retry is tried again.
  int retryWaitMs = 0;
  // Optional: at the start and the end of each playback (per-playback
  // decoder state).
  void (*playbackStarted)(PlayerEngine& engine) = nullptr;
  void (*playbackEnded)(PlayerEngine& engine) = nullptr;
  // Optional: at the end of playback, under DecodeLock, so that the next
  // Engine_Play starts again.
  void (*rewind)(PlayerEngine& engine) = nullptr;
  // Engine_CloseFile: frees the kind's state.
  void (*close)(PlayerEngine& engine) = nullptr;
  // Optional: tags of the open source (Engine_GetTags).
  bool (*tags)(PlayerEngine& engine, TagInfo* tags) = nullptr;
  // Optional: tags of any file (Engine_GetFileTags), without disturbing playback.
  bool (*fileTags)(PlayerEngine& engine, const char16_t* path, TagInfo* tags) = nullptr;
};

// The headroom hook of kinds whose every block takes the gain.
bool HeadroomAlways(PlayerEngine& engine);

// The kind Engine_OpenFile chooses for an extension (with its dot), matched
// exactly against the all-lower and the all-upper form: ".mp3" and ".MP3"
// choose MPEG audio, ".Mp3" nothing.
SourceKind KindForExtension(std::u16string_view extension);

// The extension of a path: from the last '.' of its last component, or empty.
std::u16string_view PathExtension(std::u16string_view path);

// The hook table of a kind, or null while the kind is not built in.
const SourceOps* SourceOpsFor(SourceKind kind);

// Kinds whose fileTags hook Engine_GetFileTags tries, in order.
extern const SourceKind kFileTagOrder[3];

}  // namespace qv
