// The APE plug-in: Monkey's Audio files through the decompressor; seekable,
// without tags or configuration. It does not look at the file's extension:
// whatever the decompressor accepts is played.
#include "engine/plugins/ape/ape_plugin.h"

#include <algorithm>
#include <limits>

#include "engine/plugins/ape/ape_decompressor.h"
#include "engine/plugins/config_box.h"
#include "engine/plugins/pcm_reduce.h"
#include "engine/plugins/plugin_table.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

constexpr uint32_t kApeCapabilities = kPluginPlaysFiles | kPluginSeeks;  // 9

ApeDecompressor* Decompressor(void* context) { return static_cast<ApeDecompressor*>(context); }

// Clamps into [0, INT32_MAX]: a negative value from the decompressor becomes 0, and a value above
// the 32-bit range becomes INT32_MAX.
int32_t ToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

struct ApeEntries : PluginDefaults {
  static uint32_t GetCapabilities() { return kApeCapabilities; }

  static int GetName(char16_t* name) {
    U16CopyTruncated(name, kPluginTextChars, u"APE Plug-in");
    return 1;
  }

  static int GetExtCount() { return 3; }

  static int GetExt(int index, char16_t* extension, char16_t* description) {
    switch (index) {
      case 0: return CopyExtension(u"ape", u"APE Files (*.ape)", extension, description);
      case 1: return CopyExtension(u"apl", u"APE Link Files (*.apl)", extension, description);
      case 2: return CopyExtension(u"mac", u"MAC Files (*.mac)", extension, description);
      default: return 0;
    }
  }

  // The decompressor is created from the path alone, whatever its extension. If it cannot be
  // created or cannot seek to 0, the unique_ptr frees it and context stays null.
  static int OpenFile(void** context, const char16_t* path, PluginFileInfo* info) {
    *context = nullptr;
    std::unique_ptr<ApeDecompressor> d = ApeDecompressor::Create(path);
    if (!d || !d->Seek(0)) return 0;
    info->Channels = ToInt32(d->GetInfo(ApeInfo::Channels));
    info->SampleRate = ToInt32(d->GetInfo(ApeInfo::SampleRate));
    // Reports the delivered width rather than the file's width, so a 24-bit file is announced at
    // the width Decode actually writes.
    info->BitsPerSample = DeliveredBits(static_cast<int>(d->GetInfo(ApeInfo::BitsPerSample)));
    info->BitrateKbps = ToInt32(d->GetInfo(ApeInfo::AverageBitrate));
    info->DurationMs = ToInt32(d->GetInfo(ApeInfo::LengthMs));
    *context = d.release();
    return 1;
  }

  static int32_t Seek(void* context, int32_t ms) {
    if (!context) return 0;
    ApeDecompressor* d = Decompressor(context);
    // Zero or negative times seek to the start and report 0 on success.
    if (ms <= 0) return d->Seek(0) ? 0 : kPluginSeekFailed;
    // Whole blocks per millisecond: 44100 Hz seeks in steps of 44 blocks.
    const int64_t perMs = d->GetInfo(ApeInfo::SampleRate) / 1000;
    // For example, at 44100 Hz, 1000 ms asks for block 44000. A rate below 1000 Hz gives perMs 0
    // and seeks to block 0.
    if (!d->Seek(perMs > 0 ? int64_t(ms) * perMs : 0)) return kPluginSeekFailed;
    // Reports the decompressor's own position after the seek, which is not necessarily the time
    // that was asked for.
    return ToInt32(d->GetInfo(ApeInfo::CurrentMs));
  }

  static int Start(void* context) { return context ? 1 : 0; }

  // Blocks are read at the file's width straight into the header and, for
  // 24-bit files, reduced to 16 bits in place.
  static int Decode(void* context, PluginWaveHeader* header) {
    header->bytesRecorded = 0;
    if (!context) return kPluginDecodeError;
    ApeDecompressor* d = Decompressor(context);
    const int bits = static_cast<int>(d->GetInfo(ApeInfo::BitsPerSample));
    const int64_t channels = d->GetInfo(ApeInfo::Channels);
    const int64_t blockAlign = d->GetInfo(ApeInfo::BlockAlign);
    // Only whole blocks are requested; a buffer smaller than one block is an error.
    const int64_t blocks = header->bufferLength / blockAlign;
    if (blocks == 0) return kPluginDecodeError;
    int64_t retrieved = 0;
    if (!d->GetData(header->data, blocks, &retrieved)) return kPluginDecodeError;
    ReducePacked(header->data, static_cast<size_t>(retrieved * channels), bits, header->data);
    // For a 24-bit stereo file delivered at 16 bits, 1000 blocks give 1000 * 2 * 2 = 4000 bytes.
    header->bytesRecorded = static_cast<uint32_t>(retrieved * channels * (DeliveredBits(bits) / 8));
    // A read that returns no blocks marks the end of the file.
    return retrieved == 0 ? kPluginDecodeLast : kPluginDecodeMore;
  }

  static void Close(void* context) { delete Decompressor(context); }
};

}  // namespace

DecoderPlugin* GetApePlugin() {
  static DecoderPlugin table = PluginTable<ApeEntries>();
  return &table;
}

}  // namespace qv
