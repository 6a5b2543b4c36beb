#include "engine/plugins/plugin_table.h"

#include "engine/plugins/config_box.h"

namespace qv {

namespace {

void Nothing() {}
void NothingFor(void*) {}
int SetEqualizer(const void*) { return 0; }
int AnyFileIsValid(const char16_t*) { return 1; }
int NoTag(void*, TagInfo*) { return 0; }
int NoFileTag(const char16_t*, TagInfo*) { return 0; }
int OpenStreaming(void*, void*, void*) { return 0; }
int DecodeStreaming(void*, void*, void*, void*) { return -1; }

}  // namespace

DecoderPlugin DefaultPluginTable() {
  DecoderPlugin t{};
  t.Version = kPluginVersion;
  t.CharWidth = kPluginCharWidth;
  t.Init = Nothing;
  t.Quit = Nothing;
  t.SetEqualizer = SetEqualizer;
  t.ShowConfig = ShowNoConfigurationBox;
  t.IsValidFile = AnyFileIsValid;
  t.Stop = NothingFor;
  t.GetTag = NoTag;
  t.GetFileTag = NoFileTag;
  t.OpenStreaming = OpenStreaming;
  t.DecodeStreaming = DecodeStreaming;
  t.CloseStreaming = Nothing;
  return t;
}

}  // namespace qv
