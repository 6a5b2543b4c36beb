/*
 * Holds the tables that describe every saved option and the helpers that put raw values into a
 * MemorySettingsStore. DwordOptions pairs each DWORD value name with a lambda that returns a
 * reference to its field in CWin32Options, so a test can both set and read it. Each entry also
 * carries three expected numbers: when missing, on first run, and a sample. TextOptions does the
 * same for the three text fields, each with its array's capacity. Each table is a function-local
 * static, built on the first call and shared by later ones, and SaveOrder lists the same 29 names
 * in the order they are written.
 */
#include "tests/options/options_test_support.h"

namespace qv::test {

const std::vector<DwordOption>& DwordOptions() {
  // Columns after the accessor are whenMissing, firstRun and sample; ResumeTrack is -1 when
  // missing, and StreamingPreBuffer is 100 when missing but 16 on first run.
  static const std::vector<DwordOption> options = {
      {u"Window Top Most", [](CWin32Options& o) -> int32_t& { return o.TopMost; }, 0, 0, 1},
      {u"Repeat", [](CWin32Options& o) -> int32_t& { return o.Repeat; }, 0, 0, 2},
      {u"Speaker", [](CWin32Options& o) -> int32_t& { return o.Speaker; }, 1, 1, 0},
      {u"Shuffle", [](CWin32Options& o) -> int32_t& { return o.Shuffle; }, 0, 0, 1},
      {u"TimeReverse", [](CWin32Options& o) -> int32_t& { return o.TimeReverse; }, 0, 1, 1},
      {u"SaveDefPlayList", [](CWin32Options& o) -> int32_t& { return o.SaveDefPlayList; }, 1, 1, 0},
      {u"AddExisting", [](CWin32Options& o) -> int32_t& { return o.AddExisting; }, 0, 0, 1},
      {u"Resume", [](CWin32Options& o) -> int32_t& { return o.Resume; }, 0, 0, 1},
      {u"ResumeTrack", [](CWin32Options& o) -> int32_t& { return o.ResumeTrack; }, -1, 0, 17},
      {u"ResumeTime", [](CWin32Options& o) -> int32_t& { return o.ResumeTime; }, 0, 0, 123456},
      {u"PlayOnStart", [](CWin32Options& o) -> int32_t& { return o.PlayOnStart; }, 0, 0, 1},
      {u"TrayIcon", [](CWin32Options& o) -> int32_t& { return o.TrayIcon; }, 0, 0, 1},
      {u"SearchSubFolders", [](CWin32Options& o) -> int32_t& { return o.SearchSubFolders; }, 0, 0, 1},
      {u"ScrollTitle", [](CWin32Options& o) -> int32_t& { return o.ScrollTitle; }, 1, 1, 0},
      {u"SleepMinutes", [](CWin32Options& o) -> int32_t& { return o.SleepMinutes; }, 30, 30, 45},
      {u"SavedPreset", [](CWin32Options& o) -> int32_t& { return o.SavedPreset; }, 0, 0, 6},
      {u"OutputBufferLen", [](CWin32Options& o) -> int32_t& { return o.EngineOptions.OutputBufferLen; }, 500, 500,
       1500},
      {u"OutputPrebuffer", [](CWin32Options& o) -> int32_t& { return o.EngineOptions.OutputPrebuffer; }, 10, 10,
       40},
      {u"OutputFade", [](CWin32Options& o) -> int32_t& { return o.EngineOptions.OutputFade; }, 0, 0, 1},
      {u"ScanCompletely", [](CWin32Options& o) -> int32_t& { return o.EngineOptions.ScanCompletely; }, 0, 0, 1},
      {u"SuppressZeroSamples", [](CWin32Options& o) -> int32_t& { return o.EngineOptions.SuppressZeroSamples; },
       0, 0, 1},
      {u"AlwaysOpenDev", [](CWin32Options& o) -> int32_t& { return o.EngineOptions.AlwaysOpenDev; }, 0, 0, 1},
      {u"StreamingBuffer", [](CWin32Options& o) -> int32_t& { return o.StreamingOptions.StreamingBuffer; }, 32, 32,
       64},
      {u"StreamingPreBuffer", [](CWin32Options& o) -> int32_t& { return o.StreamingOptions.StreamingPreBuffer; },
       100, 16, 24},
      {u"StreamingUseProxy", [](CWin32Options& o) -> int32_t& { return o.StreamingOptions.StreamingUseProxy; }, 0,
       0, 1},
      {u"Window Alpha", [](CWin32Options& o) -> int32_t& { return o.WindowAlpha; }, 255, 255, 128},
  };
  return options;
}

const std::vector<TextOption>& TextOptions() {
  // Each accessor returns the start of a fixed array, and capacity counts char16_t units:
  // kPathChars for the proxy and kOptionTextChars for the others.
  static const std::vector<TextOption> options = {
      {u"LastDir", [](CWin32Options& o) { return o.LastDir; }, kOptionTextChars},
      {u"SkinFile", [](CWin32Options& o) { return o.SkinFile; }, kOptionTextChars},
      {u"StreamingProxy", [](CWin32Options& o) { return o.StreamingOptions.StreamingProxy; }, kPathChars},
  };
  return options;
}

const std::vector<std::u16string>& SaveOrder() {
  // This order differs from the tables: Speaker follows SleepMinutes, LastDir and SkinFile sit
  // between ScrollTitle and SleepMinutes, and Window Alpha comes last, which the COptions test
  // relies on.
  static const std::vector<std::u16string> order = {
      u"Window Top Most", u"Repeat",          u"Shuffle",          u"TimeReverse",     u"SaveDefPlayList",
      u"AddExisting",     u"Resume",          u"ResumeTrack",      u"ResumeTime",      u"PlayOnStart",
      u"TrayIcon",        u"SearchSubFolders", u"ScrollTitle",     u"LastDir",         u"SkinFile",
      u"SleepMinutes",    u"Speaker",         u"SavedPreset",      u"OutputBufferLen", u"OutputPrebuffer",
      u"OutputFade",      u"ScanCompletely",  u"SuppressZeroSamples", u"AlwaysOpenDev", u"StreamingBuffer",
      u"StreamingPreBuffer", u"StreamingUseProxy", u"StreamingProxy", u"Window Alpha",
  };
  return order;
}

void PutRaw(MemorySettingsStore& store, std::u16string_view name, uint32_t type, const void* data, uint32_t size) {
  std::unique_ptr<SettingsKey> key;
  // The key is created first, so values can be put into a store that has no options key yet.
  store.Create(SettingsRoot::CurrentUser, kOptionsKey, key);
  key->Set(name, type, data, size);
}

void PutDword(MemorySettingsStore& store, std::u16string_view name, uint32_t value) {
  // The 4 bytes of value are stored with the DWORD type in native byte order.
  PutRaw(store, name, kRegDword, &value, 4);
}

void MakeOptionsKey(MemorySettingsStore& store) {
  std::unique_ptr<SettingsKey> key;
  // Leaves an options key with no values, for tests that need the key to exist.
  store.Create(SettingsRoot::CurrentUser, kOptionsKey, key);
}

std::vector<MemorySettingsStore::Value> OptionValuesWritten(const MemorySettingsStore& store) {
  std::vector<MemorySettingsStore::Value> values = store.Values(SettingsRoot::CurrentUser, kOptionsKey);
  for (size_t i = 0; i < values.size(); ++i) {
    // Finding the marker drops it and everything before it: from e1, e2, Expander Rel Time H,
    // Window Top Most, the result starts at Window Top Most.
    if (values[i].name == u"Expander Rel Time H") {
      values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      break;
    }
  }
  // Without the marker, nothing is removed.
  return values;
}

}  // namespace qv::test
