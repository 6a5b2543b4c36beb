// What the decoder fuzz targets share: the input as a file with the
// extension the engine routes by, and one run of the engine over it (open,
// track information, tags, file tags, a seek, playback to the end on the
// virtual device, close).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_api.h"
#include "engine/engine_services.h"

namespace qv::fuzz {

// Larger inputs are fuzzed by their first 64 KiB, which keeps runs fast.
constexpr size_t kMaxInputBytes = 65536;

// Writes the input (at most kMaxInputBytes of it) to a per-process file
// ending in `extension`; empty on failure.
std::u16string WriteInput(const uint8_t* data, size_t size, const char* extension);

// The engine a run of inputs shares, playing on the virtual device; null
// `compression` is the system's manager.
EngineHandle FuzzEngine(AudioCompressionManager* compression = nullptr);

// Plays the open file and returns once playback has stopped (at once when
// it does not start).
void PlayToEnd(EngineHandle engine);

// Drives the engine over the file; the seek target comes from `seekByte`.
void RunEngine(const std::u16string& path, uint8_t seekByte, AudioCompressionManager* compression = nullptr);

// A decoder target's whole run: the input written to a file, the target's
// own `drive` (may be null) over it, then the engine. `control` is the
// input's last byte (0 when empty), from which the targets take their seek
// targets and buffer sizes. Returns what LLVMFuzzerTestOneInput returns.
using DriveFile = void (*)(const std::u16string& path, uint8_t control);
int FuzzDecoderFile(const uint8_t* data, size_t size, const char* extension, DriveFile drive,
                    AudioCompressionManager* compression = nullptr);

}  // namespace qv::fuzz
