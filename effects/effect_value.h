// One row of an effect-value table: the stored value (or the run of values a
// row names, such as the 62 bands of a curve), the record field it fills,
// its kind, what a missing value gives and what replaces a value out of
// range. Loading and saving walk such tables; no value has code of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/effect_records.h"
#include "options/settings_store.h"

namespace qv {

// A float field as the DWORD that stores it, and back: the IEEE bits.
uint32_t FloatToBits(float f);
float BitsToFloat(uint32_t bits);

enum class EffectRecord : uint8_t { Effects, Qbs };
enum class EffectKind : uint8_t { Int, Float };

// What replaces a value outside [min, max]. Float ranges also reject NaN.
enum class OutOfRange : uint8_t {
  Accept,   // any value
  Missing,  // the missing value
  Clamp,    // the nearest end (a NaN: the missing value)
};

// How a row names its values.
enum class Naming : uint8_t {
  Single,         // the name as it stands
  Numbered,       // name + 1..count, into consecutive elements
  Dynamics,       // name + L, ML, MH, H: the four dynamics bands
  Bands,          // name + L1..L31 then R1..R31, into a [band][channel] curve
  BandsTwoDigit,  // the same with L01..L31, R01..R31
};

// Where a field lives: which record and its byte offset there.
struct EffectField {
  EffectRecord record;
  size_t offset;
};
#define QV_FX_FIELD(member) ::qv::EffectField{::qv::EffectRecord::Effects, offsetof(::qv::EffectParams, member)}
#define QV_QBS_FIELD(member) ::qv::EffectField{::qv::EffectRecord::Qbs, offsetof(::qv::QbsParams, member)}

struct EffectRow {
  const char16_t* name = nullptr;
  EffectField field{};
  EffectKind kind = EffectKind::Int;
  double missing = 0;  // an int32 or a float, exact in a double
  Naming naming = Naming::Single;
  int count = 1;  // values of a Numbered row
  OutOfRange outOfRange = OutOfRange::Accept;
  double min = 0, max = 0;
  bool checkedOnSave = false;  // the replacement also applies to what is written
  bool writeOnly = false;      // written here, read from elsewhere

  EffectRow Replaced(double lo, double hi) const { return Ranged(OutOfRange::Missing, lo, hi); }
  EffectRow Clamped(double lo, double hi) const { return Ranged(OutOfRange::Clamp, lo, hi); }
  EffectRow AlsoOnSave() const { EffectRow r = *this; r.checkedOnSave = true; return r; }
  EffectRow WriteOnly() const { EffectRow r = *this; r.writeOnly = true; return r; }
  EffectRow Named(Naming how, int values = 1) const {
    EffectRow r = *this;
    r.naming = how;
    r.count = values;
    return r;
  }

 private:
  EffectRow Ranged(OutOfRange how, double lo, double hi) const {
    EffectRow r = *this;
    r.outOfRange = how;
    r.min = lo;
    r.max = hi;
    return r;
  }
};

EffectRow IntValue(const char16_t* name, EffectField field, int32_t missing);
EffectRow FloatValue(const char16_t* name, EffectField field, float missing);

// One stored value of a row, with its full name and its element's field.
struct EffectValue {
  std::u16string name;
  const EffectRow* row;
  EffectField field;
};

// Every value of the rows, in row order. The rows must outlive the result.
std::vector<EffectValue> ExpandRows(const EffectRow* rows, size_t count);

// The field's 4 bytes as stored (an int32 or the IEEE single's bits).
uint32_t FieldBits(const EffectValue& v, const EffectParams& fx, const QbsParams& qbs);
void SetFieldBits(const EffectValue& v, EffectParams& fx, QbsParams& qbs, uint32_t bits);
uint32_t MissingBits(const EffectRow& row);
// bits with the row's range replacement applied.
uint32_t InRangeBits(const EffectRow& row, uint32_t bits);

// The stored value, or the missing value when it cannot be read; then the
// range replacement.
void ReadEffectValue(SettingsKey& key, const EffectValue& v, EffectParams& fx, QbsParams& qbs);
// The stored bits before any range replacement, or the missing value.
uint32_t ReadRawBits(SettingsKey& key, const EffectValue& v);
// kSettingsOk or the store's error.
long WriteEffectValue(SettingsKey& key, const EffectValue& v, const EffectParams& fx, const QbsParams& qbs);

}  // namespace qv
