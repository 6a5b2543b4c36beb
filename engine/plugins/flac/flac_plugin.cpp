// The FLAC plug-in: files ending in ".flac", decoded by libFLAC; seekable,
// without tags or configuration.
#include "engine/plugins/flac/flac_plugin.h"

#include <memory>
#include <new>
#include <string_view>

#include "engine/plugins/config_box.h"
#include "engine/plugins/flac/flac_file_decoder.h"
#include "engine/plugins/plugin_table.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

constexpr uint32_t kFlacCapabilities = kPluginPlaysFiles | kPluginSeeks;  // 9

FileDecoder* Decoder(void* context) { return static_cast<FileDecoder*>(context); }

// Compares the last five characters with ".flac", ignoring case: "a.FLAC" matches, while a path
// shorter than five characters never does.
bool HasFlacEnding(const char16_t* path) {
  const std::u16string_view p(path);
  return p.size() >= 5 && U16EqualsAsciiNoCase(p.substr(p.size() - 5), u".flac");
}

struct FlacEntries : PluginDefaults {
  static uint32_t GetCapabilities() { return kFlacCapabilities; }

  static int GetName(char16_t* name) {
    U16CopyTruncated(name, kPluginTextChars, u"FLAC Plug-in");
    return 1;
  }

  static int GetExtCount() { return 1; }

  static int GetExt(int index, char16_t* extension, char16_t* description) {
    if (index != 0) return 0;
    return CopyExtension(u"flac", u"FLAC Files (*.flac)", extension, description);
  }

  static int OpenFile(void** context, const char16_t* path, PluginFileInfo* info) {
    *context = nullptr;
    // Unlike the APE plug-in, the file is refused by its name alone before any decoder is made.
    if (!path || !HasFlacEnding(path)) return 0;
    std::unique_ptr<FileDecoder> decoder(new (std::nothrow) FileDecoder);
    // A failed allocation, an invalid decoder or a failed open returns 0. The unique_ptr frees any
    // decoder that was made, and context stays null.
    if (!decoder || !decoder->is_valid() || !decoder->Open(path)) return 0;
    *info = decoder->Info();
    *context = decoder.release();
    return 1;
  }

  // Without a context this reports a failed seek; otherwise the decoder's result is passed on.
  static int32_t Seek(void* context, int32_t ms) { return context ? Decoder(context)->Seek(ms) : kPluginSeekFailed; }
  static int Start(void* context) { return context ? 1 : 0; }

  static int Decode(void* context, PluginWaveHeader* header) {
    return context ? Decoder(context)->Decode(header) : kPluginDecodeError;
  }

  // Stop rewinds the decoder, so the next Start plays from the beginning without reopening the
  // file.
  static void Stop(void* context) {
    if (context) Decoder(context)->Rewind();
  }

  static void Close(void* context) { delete Decoder(context); }
};

}  // namespace

// The table is built once on the first call, and every call returns the same pointer.
DecoderPlugin* GetFlacPlugin() {
  static DecoderPlugin table = PluginTable<FlacEntries>();
  return &table;
}

}  // namespace qv
