// The equalizer curves of the sibling products: the tester's personal
// equalizer and enhancement curve (read), the DRC product's correction curve
// (read, and written from the user's equalizer when a preset is loaded).
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "effects/effect_settings.h"
#include "effects/effect_value.h"

namespace qv {

const char16_t kTesterKey[] = u"Software\\HALVORN\\QuoviraTester\\MP3";
const char16_t kEnhancedKey[] = u"Software\\HALVORN\\QuoviraTester\\ENHANCED";
const char16_t kDrcKey[] = u"Software\\HALVORN\\Ambiora\\DRC";

namespace {

const EffectRow kTesterRows[] = {
    IntValue(u"MyEqEnable", QV_FX_FIELD(myEqOn), 0),
    FloatValue(u"Equalizer Band ", QV_FX_FIELD(myEqGain), 0).Named(Naming::Bands).Clamped(-10, 10),
};
const EffectRow kEnhancedRows[] = {
    FloatValue(u"Equalizer Band ", QV_FX_FIELD(drcEqGain), 0).Named(Naming::Bands).Clamped(-10, 10),
};
const EffectRow kDrcRows[] = {
    FloatValue(u"DRC Equalizer Band ", QV_FX_FIELD(drcEqGain), 0).Named(Naming::BandsTwoDigit).Clamped(-10, 10),
};
// The user's equalizer as the DRC product stores its curve; written as is.
const EffectRow kDrcExportRows[] = {
    FloatValue(u"DRC Equalizer Band ", QV_FX_FIELD(lastEqGain), 0).Named(Naming::BandsTwoDigit),
};

const std::vector<EffectValue>& TesterValues() {
  static const std::vector<EffectValue> values = ExpandRows(kTesterRows, std::size(kTesterRows));
  return values;
}
const std::vector<EffectValue>& EnhancedValues() {
  static const std::vector<EffectValue> values = ExpandRows(kEnhancedRows, std::size(kEnhancedRows));
  return values;
}
const std::vector<EffectValue>& DrcValues() {
  static const std::vector<EffectValue> values = ExpandRows(kDrcRows, std::size(kDrcRows));
  return values;
}
const std::vector<EffectValue>& DrcExportValues() {
  static const std::vector<EffectValue> values = ExpandRows(kDrcExportRows, std::size(kDrcExportRows));
  return values;
}

std::unique_ptr<SettingsKey> OpenForReading(SettingsStore& store, const char16_t* subkey) {
  std::unique_ptr<SettingsKey> key;
  if (store.Open(SettingsRoot::CurrentUser, subkey, KeyAccess::Read, key) != kSettingsOk) key.reset();
  return key;
}

void ClearDrcEq(EffectParams& fx) {
  fx.drcEqOn = 0;
  std::memset(fx.drcEqGain, 0, sizeof fx.drcEqGain);
}

// Reads a curve key's values into fx; false when the key cannot be opened.
bool ReadCurveKey(SettingsStore& store, const char16_t* subkey, const std::vector<EffectValue>& values,
                  EffectParams& fx) {
  std::unique_ptr<SettingsKey> key = OpenForReading(store, subkey);
  if (!key) return false;
  QbsParams unused{};
  for (const EffectValue& v : values) ReadEffectValue(*key, v, fx, unused);
  return true;
}

// A stored gain as a summand: a NaN adds nothing, as a missing value would.
float Summand(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return std::isnan(f) ? 0.0f : f;
}

}  // namespace

void LoadMyEq(SettingsStore& store, EffectParams& fx) {
  if (ReadCurveKey(store, kTesterKey, TesterValues(), fx)) return;
  fx.myEqOn = 0;
  std::memset(fx.myEqGain, 0, sizeof fx.myEqGain);
}

void LoadEnhancedEq(SettingsStore& store, EffectParams& fx) {
  if (!ReadCurveKey(store, kEnhancedKey, EnhancedValues(), fx)) ClearDrcEq(fx);
}

void LoadDrcEq(SettingsStore& store, EffectParams& fx) {
  if (!ReadCurveKey(store, kDrcKey, DrcValues(), fx)) ClearDrcEq(fx);
}

void LoadDrcEnhancedEq(SettingsStore& store, EffectParams& fx) {
  std::unique_ptr<SettingsKey> drc = OpenForReading(store, kDrcKey);
  if (!drc) {
    ClearDrcEq(fx);
    return;
  }
  std::unique_ptr<SettingsKey> enhanced = OpenForReading(store, kEnhancedKey);
  const std::vector<EffectValue>& drcValues = DrcValues();
  const std::vector<EffectValue>& enhancedValues = EnhancedValues();
  QbsParams unused{};
  // Both tables name the same elements of drcEqGain in the same order; the
  // sum is clamped as a stored gain would be.
  for (size_t i = 0; i < drcValues.size(); ++i) {
    float sum = Summand(ReadRawBits(*drc, drcValues[i]));
    if (enhanced) sum += Summand(ReadRawBits(*enhanced, enhancedValues[i]));
    uint32_t bits;
    std::memcpy(&bits, &sum, 4);
    SetFieldBits(drcValues[i], fx, unused, InRangeBits(*drcValues[i].row, bits));
  }
}

void ExportDrcEq(SettingsStore& store, const EffectParams& fx) {
  std::unique_ptr<SettingsKey> key;
  if (store.Create(SettingsRoot::CurrentUser, kDrcKey, key) != kSettingsOk) return;
  const QbsParams unused{};
  for (const EffectValue& v : DrcExportValues()) WriteEffectValue(*key, v, fx, unused);
}

}  // namespace qv
