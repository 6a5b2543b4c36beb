// One stored option: its value name, the field it fills, its first-run value
// and what loading does with a value that is missing or out of range. The
// options objects read and write their values from tables of these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "options/settings_store.h"

namespace qv {

// What loading leaves in the field when the value cannot be read.
enum class OnMissing {
  Keep,      // what the field held (the engine's or the object's own value)
  FirstRun,  // the first-run value
};

// What loading does with a value outside [min, max].
enum class OnOutOfRange {
  Accept,
  Clamp,     // the nearest end of the range
  FirstRun,  // the first-run value
};

struct OptionValue {
  const char16_t* name = nullptr;
  int32_t* dword = nullptr;  // a DWORD value, or
  char16_t* text = nullptr;  // a text of textChars characters (first run: empty)
  size_t textChars = 0;
  int32_t firstRun = 0;
  OnMissing missing = OnMissing::FirstRun;
  OnOutOfRange outOfRange = OnOutOfRange::Accept;
  int32_t min = 0, max = 0;

  OptionValue Clamped(int32_t lo, int32_t hi) const { return Ranged(OnOutOfRange::Clamp, lo, hi); }
  OptionValue FirstRunOutside(int32_t lo, int32_t hi) const { return Ranged(OnOutOfRange::FirstRun, lo, hi); }

 private:
  OptionValue Ranged(OnOutOfRange how, int32_t lo, int32_t hi) const {
    OptionValue v = *this;
    v.outOfRange = how;
    v.min = lo;
    v.max = hi;
    return v;
  }
};

OptionValue DwordOption(const char16_t* name, int32_t* field, int32_t firstRun, OnMissing missing);
OptionValue TextOption(const char16_t* name, char16_t* field, size_t chars);

void SetFirstRun(const OptionValue& v);
void ReadOption(SettingsKey& key, const OptionValue& v);
// kSettingsOk or the store's error.
long WriteOption(SettingsKey& key, const OptionValue& v);

}  // namespace qv
