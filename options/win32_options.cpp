/*
 * Adds the window alpha setting to the shared options. Loading and saving first run the base
 * class's pass. They then open the options key under the current user and read or write the alpha
 * value through an OptionValue built afresh for each call.
 */
#include "options/win32_options.h"

#include <memory>

#include "options/option_value.h"

namespace qv {

namespace {

constexpr int32_t kOpaque = 255;

// 0 would make the window invisible with no way back.
OptionValue AlphaValue(int32_t& alpha) {
  return DwordOption(u"Window Alpha", &alpha, kOpaque, OnMissing::FirstRun).FirstRunOutside(1, kOpaque);
}

}  // namespace

CWin32Options::CWin32Options(SettingsStore& store) : COptions(store) {}

CWin32Options::~CWin32Options() = default;

void CWin32Options::LoadSettings(EngineHandle engine) {
  COptions::LoadSettings(engine);
  std::unique_ptr<SettingsKey> key;
  // When the key cannot be opened, the alpha keeps its current value, though the base settings
  // have already been loaded.
  if (Store().Open(SettingsRoot::CurrentUser, kOptionsKey, KeyAccess::Read, key) != kSettingsOk) return;
  ReadOption(*key, AlphaValue(WindowAlpha));
}

long CWin32Options::SaveSettings(EngineHandle engine) {
  long rc = COptions::SaveSettings(engine);
  std::unique_ptr<SettingsKey> key;
  long opened = Store().Create(SettingsRoot::CurrentUser, kOptionsKey, key);
  // A base-class failure is reported ahead of this key's own result, so the first error wins.
  if (opened != kSettingsOk) return rc != kSettingsOk ? rc : opened;
  long written = WriteOption(*key, AlphaValue(WindowAlpha));
  return rc != kSettingsOk ? rc : written;
}

}  // namespace qv
