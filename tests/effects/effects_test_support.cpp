/*
 * Builds the table that describes every effect value of the player key: its name, whether it lives
 * in EffectParams or QbsParams, its byte offset, whether it is a float, and the 4-byte bits it
 * takes when missing and in the sample set. The table is built once on first use, in the order the
 * values are saved. Tests reach fields through it with GetBits and SetBits, which copy 4 bytes at
 * the recorded offset. Also provides the expected first-start records, the built-in curve, and
 * helpers that put and read DWORDs in a MemorySettingsStore.
 */
#include "tests/effects/effects_test_support.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/text/utf16.h"

namespace qv::test {

// Copies the float's 4 bytes unchanged, so NaN payloads and signed zero survive; FloatOf is the
// inverse.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

float FloatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

namespace {

// Writes n in one or two decimal digits, for n from 0 to 99: Digits(3, true) is "03", Digits(3,
// false) is "3", and Digits(31, false) is "31".
std::u16string Digits(int n, bool two) {
  std::u16string s;
  if (two || n >= 10) s += static_cast<char16_t>(u'0' + n / 10);
  s += static_cast<char16_t>(u'0' + n % 10);
  return s;
}

struct Builder {
  std::vector<ExpectedValue> values;

  void Int(const char16_t* name, bool qbs, size_t offset, int32_t missing, int32_t sample) {
    // Negative values are stored as their two's-complement bits, so -1 becomes 0xFFFFFFFF.
    values.push_back({name, qbs, offset, false, static_cast<uint32_t>(missing), static_cast<uint32_t>(sample)});
  }
  void Float(std::u16string name, size_t offset, float missing, float sample) {
    values.push_back({std::move(name), false, offset, true, Bits(missing), Bits(sample)});
  }
  // Four consecutive elements: "L", "ML", "MH", "H" or "1".."4".
  void Four(const char16_t* stem, bool numbered, size_t offset, bool isFloat, double missing, double firstSample,
            double step) {
    static const char16_t* const kDynamics[4] = {u"L", u"ML", u"MH", u"H"};
    for (int i = 0; i < 4; ++i) {
      std::u16string name = std::u16string(stem) + (numbered ? Digits(i + 1, false) : kDynamics[i]);
      // Elements sit 4 bytes apart starting at offset, and each sample grows by step, computed in
      // double before the cast. For example, "Compressor Thre " with a first sample of -60 and a
      // step of 13.1 gives L -60, ML -46.9, MH -33.8 and H -20.7.
      const double sample = firstSample + step * i;
      if (isFloat) {
        Float(name, offset + 4 * i, static_cast<float>(missing), static_cast<float>(sample));
      } else {
        values.push_back({name, false, offset + 4 * i, false, static_cast<uint32_t>(static_cast<int32_t>(missing)),
                          static_cast<uint32_t>(static_cast<int32_t>(sample))});
      }
    }
  }
};

#define FX(m) offsetof(EffectParams, m)
#define QBS(m) offsetof(QbsParams, m)

std::vector<ExpectedValue> Build() {
  Builder b;
  // The order here is the order SaveSettings writes the values, which the save test checks
  // position by position.
  b.Int(u"QBS WIDE Enable", true, QBS(wideOn), 0, 1);
  b.Int(u"QBS WIDE Mode", true, QBS(wideMode), 0, 1);
  b.Int(u"QBS WIDE Surround", true, QBS(wideSurround), 10, 3);
  b.Int(u"QBS WIDE Bass", true, QBS(wideBass), 2, 7);
  b.Int(u"QBS REVERB Enable", true, QBS(reverbOn), 0, 1);
  b.Int(u"QBS REVERB Preset", true, QBS(reverbPreset), 0, 3);
  b.Int(u"QBS REVERB Feedback", true, QBS(reverbFeedback), 10, 4);
  b.Int(u"QBS REVERB Short delay", true, QBS(reverbShortDelay), 0, 5);
  b.Int(u"QBS REVERB Long delay", true, QBS(reverbLongDelay), 0, 10);
  b.Int(u"MyEqEnable", false, FX(myEqOn), 0, 1);
  b.Int(u"LastEqEnable", false, FX(lastEqOn), 0, 1);
  b.Int(u"QvEqEnable", false, FX(qvEqOn), 0, 1);
  const std::vector<std::u16string> bands = BandNames(u"Last Equalizer Band ", false);
  // BandNames lists L1 to L31 and then R1 to R31, while lastEqGain is indexed [band][channel]. For
  // example, i = 37 gives channel 1 and band 6: the name "Last Equalizer Band R7", offset
  // lastEqGain + 52, and sample -9.6 + 9.25 = -0.35.
  for (int i = 0; i < 62; ++i) {
    const int channel = i / 31, band = i % 31;
    b.Float(bands[i], FX(lastEqGain) + (band * 2 + channel) * 4, 0, -9.6f + 0.25f * i);
  }
  b.Int(u"XoverEnable", false, FX(crossoverOn), 0, 1);
  b.Int(u"Xover Freq Band L1", false, FX(crossoverHzLeft), 100, 51);
  b.Int(u"Xover Freq Band L2", false, FX(crossoverHzLeft) + 4, 320, 1000);
  b.Int(u"Xover Freq Band L3", false, FX(crossoverHzLeft) + 8, 4000, 6000);
  b.Four(u"Xover Vol L", true, FX(bandVolumeLeft), false, 50, 10, 10);
  b.Int(u"Xover Freq Band R1", false, FX(crossoverHzRight), 100, 250);
  b.Int(u"Xover Freq Band R2", false, FX(crossoverHzRight) + 4, 320, 250);
  b.Int(u"Xover Freq Band R3", false, FX(crossoverHzRight) + 8, 4000, 8000);
  b.Four(u"Xover Vol R", true, FX(bandVolumeRight), false, 50, 60, 30);  // 150 %: no range
  b.Int(u"CompressorEnable", false, FX(compressorOn), 0, 1);
  b.Four(u"Compressor Norm Fact ", false, FX(compressorNormalFactor), true, 0, 12.6, 27.5);
  b.Four(u"Compressor Thre ", false, FX(compressorThreshold), true, -30, -60, 13.1);
  b.Four(u"Compressor AGC ", false, FX(compressorAgcRange), true, 0, 30, -7.25);
  b.Four(u"Compressor Att Time ", false, FX(compressorAttack), true, 0.4, 50, -12.3);
  b.Four(u"Compressor Rel Time ", false, FX(compressorRelease), true, 4, 500, -99.9);
  b.Int(u"ExpanderEnable", false, FX(expanderOn), 0, 1);
  b.Four(u"Expander Norm Fact ", false, FX(expanderNormalFactor), true, 0, 100, -21.5);
  b.Four(u"Expander Thre ", false, FX(expanderThreshold), true, -30, 0, -19.75);
  b.Four(u"Expander Att Time ", false, FX(expanderAttack), true, 0.4, 0, 1.5);
  b.Four(u"Expander Rel Time ", false, FX(expanderRelease), true, 4, 40, 66.6);
  return b.values;
}

#undef FX
#undef QBS

uint8_t* Address(const ExpectedValue& v, EffectParams& fx, QbsParams& qbs) {
  // Picks the record by inQbs and adds the byte offset; callers then copy exactly 4 bytes at that
  // address.
  return (v.inQbs ? reinterpret_cast<uint8_t*>(&qbs) : reinterpret_cast<uint8_t*>(&fx)) + v.offset;
}

}  // namespace

const std::vector<ExpectedValue>& ExpectedPlayerValues() {
  // A function-local static, so the table is built on the first call and shared by every later
  // call.
  static const std::vector<ExpectedValue> values = Build();
  return values;
}

const ExpectedValue& Expected(std::u16string_view name) {
  for (const ExpectedValue& v : ExpectedPlayerValues())
    if (v.name == name) return v;
  // An unknown name throws, so a misspelt name in a test fails instead of matching nothing.
  throw std::invalid_argument("no effect value " + ToUtf8(name));
}

uint32_t GetBits(const ExpectedValue& v, const EffectParams& fx, const QbsParams& qbs) {
  uint32_t bits;
  // The const_cast only satisfies the signature of Address; the bytes are read here, never
  // written.
  std::memcpy(&bits, Address(v, const_cast<EffectParams&>(fx), const_cast<QbsParams&>(qbs)), 4);
  return bits;
}

void SetBits(const ExpectedValue& v, EffectParams& fx, QbsParams& qbs, uint32_t bits) {
  std::memcpy(Address(v, fx, qbs), &bits, 4);
}

// One gain per band, applied identically to both channels of qvEqGain.
const float kExpectedBuiltinCurve[31] = {0,    0,    0,    0,    0,    0,    1.65f, 3.3f, 4.95f, 6.6f, 8.25f,
                                         9.9f, 7.1f, 4.7f, 2.9f, 1.5f, 0.7f, 0.9f,  2.0f, 0.2f,  -2.8f, -5.7f,
                                         -7.5f, -6.9f, -3.0f, 4.5f, 11.1f, 12.0f, 10.8f, 8.1f, 5.4f};

void ExpectedFirstStart(EffectParams& fx, QbsParams& qbs) {
  fx = EffectParams{};
  // A positional initializer that follows the member order of QbsParams. The remaining fields of
  // fx stay zero from the value-initialization above.
  qbs = QbsParams{0, 0, 10, 2, 0, 0, 10, 0, 0, 0};
  for (int band = 0; band < 31; ++band) fx.qvEqGain[band][0] = fx.qvEqGain[band][1] = kExpectedBuiltinCurve[band];
  const int32_t hz[3] = {100, 320, 4000};
  for (int i = 0; i < 3; ++i) fx.crossoverHzLeft[i] = fx.crossoverHzRight[i] = hz[i];
  for (int i = 0; i < 4; ++i) {
    // A first start uses a band volume of 100, whereas a missing value loads as 50. Compressor
    // normal factors and AGC ranges stay 0.
    fx.bandVolumeLeft[i] = fx.bandVolumeRight[i] = 100;
    fx.compressorThreshold[i] = fx.expanderThreshold[i] = -30.0f;
    fx.compressorAttack[i] = fx.expanderAttack[i] = 0.4f;
    fx.compressorRelease[i] = fx.expanderRelease[i] = 4.0f;
  }
}

void SetSamples(EffectParams& fx, QbsParams& qbs) {
  // Writes every sample, MyEqEnable included, so the save tests see it written.
  for (const ExpectedValue& v : ExpectedPlayerValues()) SetBits(v, fx, qbs, v.sampleBits);
}

void PutBits(MemorySettingsStore& store, std::u16string_view subkey, std::u16string_view name, uint32_t bits) {
  std::unique_ptr<SettingsKey> key;
  // Create opens the key or makes it, and the value is then written as a 4-byte DWORD.
  store.Create(SettingsRoot::CurrentUser, subkey, key);
  key->Set(name, kRegDword, &bits, 4);
}

void PutFloat(MemorySettingsStore& store, std::u16string_view subkey, std::u16string_view name, float value) {
  PutBits(store, subkey, name, Bits(value));
}

void MakeKey(MemorySettingsStore& store, std::u16string_view subkey) {
  std::unique_ptr<SettingsKey> key;
  // The key is created and then released at the end of scope, leaving it empty.
  store.Create(SettingsRoot::CurrentUser, subkey, key);
}

std::optional<uint32_t> StoredBits(const MemorySettingsStore& store, std::u16string_view subkey,
                                   std::u16string_view name) {
  for (const MemorySettingsStore::Value& v : store.Values(SettingsRoot::CurrentUser, subkey)) {
    if (v.name != name) continue;
    // Only the first value with the name counts. A value of another type or size is reported as
    // absent, just like a missing one.
    if (v.type != kRegDword || v.bytes.size() != 4) return std::nullopt;
    uint32_t bits;
    std::memcpy(&bits, v.bytes.data(), 4);
    return bits;
  }
  return std::nullopt;
}

std::vector<std::u16string> BandNames(std::u16string_view stem, bool twoDigits) {
  std::vector<std::u16string> names;
  for (char16_t channel : {u'L', u'R'})
    for (int band = 1; band <= 31; ++band) names.push_back(std::u16string(stem) + channel + Digits(band, twoDigits));
  return names;
}

}  // namespace qv::test
