// Shared pieces of the effect settings tests: every effect value of the
// player key as the tests expect it (name, element of the records, missing
// value, a sample inside its range), and raw access to stored values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dsp/effect_records.h"
#include "options/memory_settings_store.h"

namespace qv::test {

uint32_t Bits(float f);
float FloatOf(uint32_t bits);

struct ExpectedValue {
  std::u16string name;
  // The element's offset in its record.
  bool inQbs;
  size_t offset;
  bool isFloat;
  uint32_t missingBits;  // what an empty key gives
  uint32_t sampleBits;   // inside the range, unlike the missing value
};

// The player key's effect values in the order they are saved, "MyEqEnable"
// included (written only).
const std::vector<ExpectedValue>& ExpectedPlayerValues();
const ExpectedValue& Expected(std::u16string_view name);

uint32_t GetBits(const ExpectedValue& v, const EffectParams& fx, const QbsParams& qbs);
void SetBits(const ExpectedValue& v, EffectParams& fx, QbsParams& qbs, uint32_t bits);

// The records a first start gets, written out from the documented list:
// everything else zero.
void ExpectedFirstStart(EffectParams& fx, QbsParams& qbs);
// The built-in curve's 31 gains, band 1 first.
extern const float kExpectedBuiltinCurve[31];

// Records holding every sample.
void SetSamples(EffectParams& fx, QbsParams& qbs);

void PutBits(MemorySettingsStore& store, std::u16string_view subkey, std::u16string_view name, uint32_t bits);
void PutFloat(MemorySettingsStore& store, std::u16string_view subkey, std::u16string_view name, float value);
void MakeKey(MemorySettingsStore& store, std::u16string_view subkey);
// The stored DWORD, or nothing when the value is missing or not 4 bytes of REG_DWORD.
std::optional<uint32_t> StoredBits(const MemorySettingsStore& store, std::u16string_view subkey,
                                   std::u16string_view name);

// "L1".."L31","R1".."R31" (or with two digits), the names of a curve.
std::vector<std::u16string> BandNames(std::u16string_view stem, bool twoDigits);

}  // namespace qv::test
