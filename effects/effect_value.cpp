/*
 * Moves effect values between registry DWORDs and fields of EffectParams and QbsParams by record
 * and byte offset, each value 4 bytes wide. ExpandRows turns a table of rows into one EffectValue
 * per stored value, with its full name and element field. A read runs ReadRawBits (seeded with the
 * missing value), then InRangeBits, then SetFieldBits. A write runs FieldBits, then InRangeBits
 * only for rows checked on save, then SetDwordValue. Float fields travel as their IEEE bits, so a
 * stored float is never converted to an integer on the way.
 */
#include "effects/effect_value.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "options/registry_helpers.h"

namespace qv {

// memcpy copies the bit pattern unchanged, so a NaN or a negative zero comes back as stored.
float BitsToFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

uint32_t FloatToBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

namespace {

// An Int goes through int32_t first, so a negative value keeps its two's complement bits: -1
// becomes 0xFFFFFFFF.
uint32_t ValueBits(EffectKind kind, double value) {
  return kind == EffectKind::Float ? FloatToBits(static_cast<float>(value))
                                   : static_cast<uint32_t>(static_cast<int32_t>(value));
}

// Gives at most two digits, which covers band and value numbers up to 99: 7 gives "7", or "07"
// with twoDigits; 31 gives "31" either way.
std::u16string Number(int n, bool twoDigits) {
  std::u16string s;
  if (n >= 10 || twoDigits) s += static_cast<char16_t>(u'0' + n / 10);
  s += static_cast<char16_t>(u'0' + n % 10);
  return s;
}

// The field's first byte, const when the records are.
template <class Fx, class Qbs>
auto FieldAddress(const EffectField& f, Fx& fx, Qbs& qbs) {
  using Byte = std::conditional_t<std::is_const_v<Fx>, const uint8_t, uint8_t>;
  // The offset counts bytes from the start of the chosen record; a const record yields a const
  // pointer, so FieldBits can read const records.
  return f.record == EffectRecord::Effects ? reinterpret_cast<Byte*>(&fx) + f.offset
                                           : reinterpret_cast<Byte*>(&qbs) + f.offset;
}

// Elements are taken as 4 bytes apart: index 5 lies 20 bytes past the row's field.
EffectField Element(EffectField f, size_t index) { return {f.record, f.offset + index * 4}; }

}  // namespace

EffectRow IntValue(const char16_t* name, EffectField field, int32_t missing) {
  EffectRow r;
  r.name = name;
  r.field = field;
  r.kind = EffectKind::Int;
  r.missing = missing;
  return r;
}

EffectRow FloatValue(const char16_t* name, EffectField field, float missing) {
  EffectRow r = IntValue(name, field, 0);
  r.kind = EffectKind::Float;
  r.missing = missing;
  return r;
}

// Bands rows run all of the left channel, then the right, into a [band][channel] array, so the
// element index is band*2+channel. "Last Equalizer Band L2" goes to index 2 and "R1" to index 1.
// BandsTwoDigit gives names such as "DRC Equalizer Band L01".
std::vector<EffectValue> ExpandRows(const EffectRow* rows, size_t count) {
  static const char16_t* const kDynamicsBands[4] = {u"L", u"ML", u"MH", u"H"};
  std::vector<EffectValue> values;
  for (size_t i = 0; i < count; ++i) {
    const EffectRow& row = rows[i];
    const std::u16string name = row.name;
    switch (row.naming) {
      case Naming::Single:
        values.push_back({name, &row, row.field});
        break;
      case Naming::Numbered:
        for (int n = 0; n < row.count; ++n) values.push_back({name + Number(n + 1, false), &row, Element(row.field, n)});
        break;
      case Naming::Dynamics:
        for (int n = 0; n < 4; ++n) values.push_back({name + kDynamicsBands[n], &row, Element(row.field, n)});
        break;
      case Naming::Bands:
      case Naming::BandsTwoDigit:
        for (int channel = 0; channel < 2; ++channel) {
          for (int band = 0; band < kEqBands; ++band) {
            values.push_back({name + (channel == 0 ? u"L" : u"R") +
                                  Number(band + 1, row.naming == Naming::BandsTwoDigit),
                              &row, Element(row.field, static_cast<size_t>(band) * 2 + channel)});
          }
        }
        break;
    }
  }
  return values;
}

uint32_t FieldBits(const EffectValue& v, const EffectParams& fx, const QbsParams& qbs) {
  uint32_t bits;
  std::memcpy(&bits, FieldAddress(v.field, fx, qbs), 4);
  return bits;
}

void SetFieldBits(const EffectValue& v, EffectParams& fx, QbsParams& qbs, uint32_t bits) {
  std::memcpy(FieldAddress(v.field, fx, qbs), &bits, 4);
}

uint32_t MissingBits(const EffectRow& row) { return ValueBits(row.kind, row.missing); }

// Int bits are read as signed, so 0xFFFFFFFF is -1 and falls below a minimum of 0. For example,
// WIDE Surround 12 in 0..10 with Missing gives 10, and a gain of 12.5 clamped to -10..10 gives 10.
uint32_t InRangeBits(const EffectRow& row, uint32_t bits) {
  if (row.outOfRange == OutOfRange::Accept) return bits;
  double value;
  if (row.kind == EffectKind::Float) {
    const float f = BitsToFloat(bits);
    // A NaN fails both comparisons, so it never counts as inside; it has no
    // nearest end either.
    if (std::isnan(f)) return MissingBits(row);
    value = f;
  } else {
    value = static_cast<int32_t>(bits);
  }
  if (value >= row.min && value <= row.max) return bits;
  if (row.outOfRange == OutOfRange::Clamp) return ValueBits(row.kind, value < row.min ? row.min : row.max);
  return MissingBits(row);
}

uint32_t ReadRawBits(SettingsKey& key, const EffectValue& v) {
  // The field starts as the missing value, so a value that is absent or cannot be read leaves
  // exactly that.
  int32_t field = static_cast<int32_t>(MissingBits(*v.row));
  // A shorter value of another type replaces only its own bytes, as the
  // options read theirs.
  QueryDwordField(key, v.name, field);
  return static_cast<uint32_t>(field);
}

void ReadEffectValue(SettingsKey& key, const EffectValue& v, EffectParams& fx, QbsParams& qbs) {
  SetFieldBits(v, fx, qbs, InRangeBits(*v.row, ReadRawBits(key, v)));
}

long WriteEffectValue(SettingsKey& key, const EffectValue& v, const EffectParams& fx, const QbsParams& qbs) {
  uint32_t bits = FieldBits(v, fx, qbs);
  // Only the written bits are replaced, not the record: a crossover of 40 Hz in the record is
  // written as 100 but stays 40 in memory.
  if (v.row->checkedOnSave) bits = InRangeBits(*v.row, bits);
  return SetDwordValue(key, v.name, bits);
}

}  // namespace qv
