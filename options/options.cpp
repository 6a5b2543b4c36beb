/*
 * Loads and saves the player's options through one table that StoredValues builds. Each table
 * entry binds a value name to a field of this object. Reading, writing and resetting to first-run
 * values each walk that table in its order. LoadSettings first copies the engine's current options
 * into the object, so entries marked Keep retain the engine's values when the key lacks them. It
 * then reads the key's effect records and values, or falls back to first-run values, and hands
 * effects and options back to the engine. SaveSettings creates the key, writes the effect records
 * when the engine supplies them, then writes every value.
 */
#include "options/options.h"

#include <array>
#include <memory>

#include "effects/effect_settings.h"
#include "options/option_value.h"

namespace qv {

const char16_t kOptionsKey[] = u"Software\\HALVORN\\QuoviraPlayer\\MP3";

namespace {

// Must equal the number of entries StoredValues lists; listing more than this fails to compile.
constexpr size_t kStoredValues = 28;

// Every stored option, in the order saving writes them. Loading: values the
// dialogs could never have stored are brought back, since the engine would
// refuse the buffer options for good and the sleep timer would never or
// always fire.
std::array<OptionValue, kStoredValues> StoredValues(COptions& o) {
  // The table holds pointers into `o`, so it is rebuilt on each call and must not outlive `o`.
  constexpr OnMissing kKeep = OnMissing::Keep, kFirstRun = OnMissing::FirstRun;
  ::qv::EngineOptions& e = o.EngineOptions;
  ::qv::StreamingOptions& s = o.StreamingOptions;
  // This order is also the order WriteValues writes in, and so it decides which failure
  // WriteValues reports.
  return {{
      DwordOption(u"Window Top Most", &o.TopMost, 0, kKeep),
      DwordOption(u"Repeat", &o.Repeat, 0, kFirstRun),
      DwordOption(u"Shuffle", &o.Shuffle, 0, kKeep),
      DwordOption(u"TimeReverse", &o.TimeReverse, 1, kKeep),
      DwordOption(u"SaveDefPlayList", &o.SaveDefPlayList, 1, kKeep),
      DwordOption(u"AddExisting", &o.AddExisting, 0, kKeep),
      DwordOption(u"Resume", &o.Resume, 0, kKeep),
      DwordOption(u"ResumeTrack", &o.ResumeTrack, 0, kKeep),
      DwordOption(u"ResumeTime", &o.ResumeTime, 0, kKeep),
      DwordOption(u"PlayOnStart", &o.PlayOnStart, 0, kKeep),
      DwordOption(u"TrayIcon", &o.TrayIcon, 0, kKeep),
      DwordOption(u"SearchSubFolders", &o.SearchSubFolders, 0, kKeep),
      DwordOption(u"ScrollTitle", &o.ScrollTitle, 1, kKeep),
      TextOption(u"LastDir", o.LastDir, kOptionTextChars),
      TextOption(u"SkinFile", o.SkinFile, kOptionTextChars),
      DwordOption(u"SleepMinutes", &o.SleepMinutes, 30, kKeep).FirstRunOutside(kMinSleepMinutes, kMaxSleepMinutes),
      DwordOption(u"Speaker", &o.Speaker, 1, kKeep),
      DwordOption(u"SavedPreset", &o.SavedPreset, 0, kKeep),
      DwordOption(u"OutputBufferLen", &e.OutputBufferLen, 500, kKeep).Clamped(kMinOutputBufferLen,
                                                                              kMaxOutputBufferLen),
      DwordOption(u"OutputPrebuffer", &e.OutputPrebuffer, 10, kKeep).Clamped(0, 100),
      DwordOption(u"OutputFade", &e.OutputFade, 0, kKeep),
      DwordOption(u"ScanCompletely", &e.ScanCompletely, 0, kKeep),
      DwordOption(u"SuppressZeroSamples", &e.SuppressZeroSamples, 0, kKeep),
      DwordOption(u"AlwaysOpenDev", &e.AlwaysOpenDev, 0, kKeep),
      // The engine gives no starting values for the buffer and the proxy
      // switch; a key without them gets what a first run would.
      DwordOption(u"StreamingBuffer", &s.StreamingBuffer, 32, kFirstRun),
      DwordOption(u"StreamingPreBuffer", &s.StreamingPreBuffer, 16, kKeep),
      DwordOption(u"StreamingUseProxy", &s.StreamingUseProxy, 0, kFirstRun),
      TextOption(u"StreamingProxy", s.StreamingProxy, kPathChars),
  }};
}

}  // namespace

// Only a reference to the store is kept, so the store must outlive this object.
COptions::COptions(SettingsStore& store) : store_(store) {}

COptions::~COptions() = default;

void COptions::SetFirstRunValues() {
  for (const OptionValue& v : StoredValues(*this)) SetFirstRun(v);
}

void COptions::ReadValues(SettingsKey& key) {
  for (const OptionValue& v : StoredValues(*this)) ReadOption(key, v);
}

void COptions::LoadSettings(EngineHandle engine) {
  // The engine's values are read first so that Keep entries fall back to them.
  Engine_GetOptions(engine, &EngineOptions);
  Engine_GetStreamingOptions(engine, &StreamingOptions);

  EffectParams fx{};
  QbsParams qbs{};
  std::unique_ptr<SettingsKey> key;
  // If the key cannot be opened, every entry gets its first-run value, including the Keep ones.
  if (store_.Open(SettingsRoot::CurrentUser, kOptionsKey, KeyAccess::Read, key) != kSettingsOk) {
    SetFirstRunValues();
    SetFirstStartEffects(fx, qbs);
    Engine_SetSurroundParams(engine, &qbs);
  } else {
    // Effect records are read before the option values, and the surround parameters go to the
    // engine in both branches.
    ReadPlayerEffectValues(*key, fx, qbs);
    Engine_SetSurroundParams(engine, &qbs);
    ReadValues(*key);
    // The key is closed before the equaliser loaders, which open their own keys through store_.
    key.reset();
    ::qv::LoadMyEq(store_, fx);
    // The enhancement curve is loaded but starts switched off.
    ::qv::LoadEnhancedEq(store_, fx);
    fx.drcEqOn = 0;
  }
  // Cleared on both paths, so loading always leaves this flag at 0.
  fx.drcFlag = 0;
  Engine_SetEffectParams(engine, &fx);
  Engine_SetOptions(engine, &EngineOptions);
  Engine_SetStreamingOptions(engine, &StreamingOptions);
}

void COptions::LoadMyEq(EffectParams* fx) { ::qv::LoadMyEq(store_, *fx); }
void COptions::LoadEnhancedEq(EffectParams* fx) { ::qv::LoadEnhancedEq(store_, *fx); }
void COptions::LoadDrcEq(EffectParams* fx) { ::qv::LoadDrcEq(store_, *fx); }
void COptions::LoadDrcEnhancedEq(EffectParams* fx) { ::qv::LoadDrcEnhancedEq(store_, *fx); }
void COptions::ResetEffects(EffectParams* fx, QbsParams* qbs) { ::qv::ResetEffects(*fx, *qbs); }

// Keeps writing after a failure and returns the first error: if entry 5 fails with code E, later
// failures are still attempted but E is returned.
long COptions::WriteValues(SettingsKey& key) {
  long first = kSettingsOk;
  for (const OptionValue& v : StoredValues(*this)) {
    long rc = WriteOption(key, v);
    // Once `first` holds an error it is never overwritten.
    if (first == kSettingsOk) first = rc;
  }
  return first;
}

long COptions::SaveSettings(EngineHandle engine) {
  std::unique_ptr<SettingsKey> key;
  long rc = store_.Create(SettingsRoot::CurrentUser, kOptionsKey, key);
  if (rc != kSettingsOk) return rc;
  // Without an engine there are no records to save; the stored ones stay.
  long effects = kSettingsOk;
  EffectParams fx{};
  QbsParams qbs{};
  // Both getters must succeed; otherwise `effects` stays kSettingsOk and the stored records are
  // left unchanged.
  if (Engine_GetSurroundParams(engine, &qbs) && Engine_GetEffectParams(engine, &fx))
    effects = WritePlayerEffectValues(*key, fx, qbs);
  long values = WriteValues(*key);
  // An effect-record error takes precedence over a value error.
  return effects != kSettingsOk ? effects : values;
}

}  // namespace qv
