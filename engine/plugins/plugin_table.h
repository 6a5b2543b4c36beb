// How a built-in plug-in's table is filled. A plug-in writes its entries as
// static members, named as the table's fields, of one class derived from
// PluginDefaults; PluginTable<Entries>() fills every field from those names.
// An entry the class does not define is the shared default below; one that
// only a plug-in can give (capabilities, name, extensions, opening, seeking,
// starting, decoding, closing) fails to compile when it is missing.
#pragma once

#include "engine/plugins/config_box.h"
#include "engine/plugins/decoder_plugin.h"

namespace qv {

// The entries most plug-ins leave at doing nothing.
struct PluginDefaults {
  static void Init() {}
  static void Quit() {}
  static int SetEqualizer(const void*) { return 0; }
  static int ShowConfig(WindowHandle owner) { return ShowNoConfigurationBox(owner); }
  // Every file is offered to OpenFile.
  static int IsValidFile(const char16_t*) { return 1; }
  static void Stop(void*) {}
  static int GetTag(void*, TagInfo*) { return 0; }
  static int GetFileTag(const char16_t*, TagInfo*) { return 0; }
  static int OpenStreaming(void*, void*, void*) { return 0; }
  static int DecodeStreaming(void*, void*, void*, void*) { return -1; }
  static void CloseStreaming() {}
};

namespace plugin_table_detail {

template <class Entries>
void AssignDefaultable(DecoderPlugin& t) {
  t.Init = Entries::Init;
  t.Quit = Entries::Quit;
  t.SetEqualizer = Entries::SetEqualizer;
  t.ShowConfig = Entries::ShowConfig;
  t.IsValidFile = Entries::IsValidFile;
  t.Stop = Entries::Stop;
  t.GetTag = Entries::GetTag;
  t.GetFileTag = Entries::GetFileTag;
  t.OpenStreaming = Entries::OpenStreaming;
  t.DecodeStreaming = Entries::DecodeStreaming;
  t.CloseStreaming = Entries::CloseStreaming;
}

}  // namespace plugin_table_detail

// The version fields and the shared defaults; the entries only a plug-in can
// give stay empty, and the registry refuses a table that still lacks one.
DecoderPlugin DefaultPluginTable();

template <class Entries>
DecoderPlugin PluginTable() {
  DecoderPlugin t = DefaultPluginTable();
  plugin_table_detail::AssignDefaultable<Entries>(t);
  t.GetCapabilities = Entries::GetCapabilities;
  t.GetName = Entries::GetName;
  t.GetExtCount = Entries::GetExtCount;
  t.GetExt = Entries::GetExt;
  t.OpenFile = Entries::OpenFile;
  t.Seek = Entries::Seek;
  t.Start = Entries::Start;
  t.Decode = Entries::Decode;
  t.Close = Entries::Close;
  return t;
}

}  // namespace qv
