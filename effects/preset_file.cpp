/*
 * Saves and loads preset files as INI text: a header section with a version, then up to four
 * chosen sections. The PresetTable, built once, lists each key with its section, its decimals and
 * the player registry value for the same field. That row supplies the kind and the range
 * replacement, so a loaded preset is checked exactly as the registry is. Saving formats the
 * engine's current records. Loading starts from those records, overwrites the keys the file holds,
 * sets the ownership flags, exports the equalizer to the DRC key and hands both records to the
 * engine.
 */
#include "effects/preset_file.h"

#include <cmath>
#include <limits>
#include <vector>

#include "effects/effect_settings.h"
#include "effects/player_effect_values.h"
#include "effects/preset_number.h"
#include "platform/files/wide_file.h"
#include "platform/text/ini_text.h"

namespace qv {

namespace {

// ReadPresetText requires only that Version can be read from this section; the "1.000" it writes
// is not compared.
constexpr char16_t kHeaderSection[] = u"QuoviraPlayer";
constexpr char16_t kVersionKey[] = u"Version";
constexpr char kHeaderText[] = "[QuoviraPlayer]\r\nVersion=1.000\r\n";
// A preset is a few kilobytes; a larger file is not one.
constexpr size_t kMaxPresetBytes = 1u << 20;

// The enum order is the order sections are written in, and it indexes kSectionNames.
enum Section { kEq, kCrossover, kCompressor, kQbs, kSectionCount };
constexpr const char16_t* kSectionNames[kSectionCount] = {
    u"QuoviraPlayer QVEqualizer",
    u"QuoviraPlayer CrossOver",
    u"QuoviraPlayer Compressor",
    u"QuoviraPlayer QBSEffect",
};

// One key of a preset. The field's registry value supplies its kind and the
// range check a load applies, so the file and the registry agree on both.
struct PresetValue {
  Section section;
  std::u16string key;
  EffectValue value;
  // Used only for Float fields when writing; Int fields are written as plain integers.
  int decimals;  // of a float
};

// The registry value that fills the same field; every preset field has one.
const EffectValue* RegistryValueOf(EffectField field) {
  // Matching is by record and offset; the first value that is not write-only wins.
  for (const EffectValue& v : PlayerEffectValues())
    if (v.field.record == field.record && v.field.offset == field.offset && !v.row->writeOnly) return &v;
  return nullptr;
}

class PresetTable {
 public:
  // The order of these calls fixes the order of keys within each section of a written file.
  PresetTable() {
    Eq();
    Crossover();
    Compressor();
    Qbs();
  }
  const std::vector<PresetValue>& Values() const { return values_; }

 private:
  void Add(Section section, std::u16string key, EffectField field, int decimals = 0) {
    const EffectValue* registry = RegistryValueOf(field);
    if (!registry) return;  // a table fault; the writer's tests would show the missing line
    values_.push_back({section, std::move(key), EffectValue{registry->name, registry->row, field}, decimals});
  }
  // stem1 .. stemN over elements `stride` bytes apart.
  void AddNumbered(Section section, const std::u16string& stem, EffectField first, int count, size_t stride,
                   int decimals) {
    for (int n = 0; n < count; ++n) {
      const EffectField field{first.record, first.offset + static_cast<size_t>(n) * stride};
      // The 1-based number is appended to the stem, so stem "Left" gives "Left1" for element 0.
      Add(section, stem + Number(n + 1), field, decimals);
    }
  }
  // No leading zero: presets use "Left1".."Left31", unlike the two-digit names of the DRC key.
  static std::u16string Number(int n) {
    std::u16string s;
    if (n >= 10) s += static_cast<char16_t>(u'0' + n / 10);
    s += static_cast<char16_t>(u'0' + n % 10);
    return s;
  }

  void Eq() {
    Add(kEq, u"EQ Enable", QV_FX_FIELD(lastEqOn));
    Add(kEq, u"QV Enable", QV_FX_FIELD(qvEqOn));
    // lastEqGain is [band][channel]: one band's pair is 8 bytes.
    AddNumbered(kEq, u"Left", QV_FX_FIELD(lastEqGain[0][0]), kEqBands, 8, 1);
    // Starting at [0][1] with the same 8-byte stride makes RightN channel 1 of band N.
    AddNumbered(kEq, u"Right", QV_FX_FIELD(lastEqGain[0][1]), kEqBands, 8, 1);
  }
  void Crossover() {
    Add(kCrossover, u"Enable", QV_FX_FIELD(crossoverOn));
    Channel(u"Left ", QV_FX_FIELD(crossoverHzLeft), QV_FX_FIELD(bandVolumeLeft));
    Channel(u"Right ", QV_FX_FIELD(crossoverHzRight), QV_FX_FIELD(bandVolumeRight));
  }
  void Channel(const std::u16string& side, EffectField hz, EffectField volume) {
    static const char16_t* const kFrequencies[3] = {u"Low", u"Mid", u"High"};
    static const char16_t* const kVolumes[4] = {u"Low", u"Mid Low", u"Mid High", u"High"};
    // Frequencies fill crossoverHz elements 0..2 and volumes bandVolume elements 0..3, for example
    // "Left Volume Mid Low" for bandVolumeLeft[1].
    for (int i = 0; i < 3; ++i)
      Add(kCrossover, side + u"Frequency " + kFrequencies[i], {hz.record, hz.offset + i * 4u});
    for (int i = 0; i < 4; ++i)
      Add(kCrossover, side + u"Volume " + kVolumes[i], {volume.record, volume.offset + i * 4u});
  }
  void Compressor() {
    Add(kCompressor, u"Enable", QV_FX_FIELD(compressorOn));
    // Each dynamics array has four floats 4 bytes apart, written with six decimals, as
    // "AGCRange1".."AGCRange4".
    AddNumbered(kCompressor, u"AGCRange", QV_FX_FIELD(compressorAgcRange), 4, 4, 6);
    AddNumbered(kCompressor, u"AttackTime", QV_FX_FIELD(compressorAttack), 4, 4, 6);
    AddNumbered(kCompressor, u"NormalFactor", QV_FX_FIELD(compressorNormalFactor), 4, 4, 6);
    AddNumbered(kCompressor, u"ReleaseTime", QV_FX_FIELD(compressorRelease), 4, 4, 6);
    AddNumbered(kCompressor, u"Threshold", QV_FX_FIELD(compressorThreshold), 4, 4, 6);
  }
  void Qbs() {
    Add(kQbs, u"WIDE Enable", QV_QBS_FIELD(wideOn));
    Add(kQbs, u"WIDE Mode", QV_QBS_FIELD(wideMode));
    Add(kQbs, u"WIDE Bass", QV_QBS_FIELD(wideBass));
    Add(kQbs, u"WIDE Surround", QV_QBS_FIELD(wideSurround));
    Add(kQbs, u"REVERB Enable", QV_QBS_FIELD(reverbOn));
    Add(kQbs, u"REVERB PRESET", QV_QBS_FIELD(reverbPreset));
    Add(kQbs, u"REVERB Feedback", QV_QBS_FIELD(reverbFeedback));
    Add(kQbs, u"REVERB Short Delay", QV_QBS_FIELD(reverbShortDelay));
    Add(kQbs, u"REVERB Long Delay", QV_QBS_FIELD(reverbLongDelay));
  }

  std::vector<PresetValue> values_;
};

const std::vector<PresetValue>& PresetValues() {
  static const PresetTable table;
  return table.Values();
}

std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c);  // the table's names are ASCII
  return out;
}

// A double as the nearest float; beyond the float range its infinity, which
// the range checks then replace.
float ToFloat(double d) {
  // Converting a finite double outside the float range is undefined in C++, so the case is mapped
  // by hand. A gain of 1e40 becomes +infinity and is clamped to 10; a compressor threshold of 1e40
  // is replaced by its missing value, -30.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::string ValueText(const PresetValue& p, const EffectParams& fx, const QbsParams& qbs) {
  const uint32_t bits = FieldBits(p.value, fx, qbs);
  return p.value.row->kind == EffectKind::Float ? FormatFixed(BitsToFloat(bits), p.decimals)
                                                : FormatInteger(static_cast<int32_t>(bits));
}

uint32_t ParsedBits(const PresetValue& p, std::u16string_view text) {
  return p.value.row->kind == EffectKind::Float ? FloatToBits(ToFloat(ParseDecimal(text)))
                                                : static_cast<uint32_t>(ParseInteger(text));
}

// The default branch answers for kQbs.
bool Chosen(Section section, PresetSections sections) {
  switch (section) {
    case kEq: return sections.eq;
    case kCrossover: return sections.crossover;
    case kCompressor: return sections.compressor;
    default: return sections.qbs;
  }
}

}  // namespace

std::string WritePresetText(const EffectParams& fx, const QbsParams& qbs, PresetSections sections) {
  // Each chosen section follows a blank line, with CRLF line ends throughout; unchosen sections
  // are left out entirely.
  std::string text = kHeaderText;
  for (int s = 0; s < kSectionCount; ++s) {
    const Section section = static_cast<Section>(s);
    if (!Chosen(section, sections)) continue;
    text += "\r\n[" + Ascii(kSectionNames[s]) + "]\r\n";
    for (const PresetValue& p : PresetValues())
      if (p.section == section) text += Ascii(p.key) + "=" + ValueText(p, fx, qbs) + "\r\n";
  }
  return text;
}

// Returns false only when the header's Version cannot be read. Keys that are absent leave their
// fields as the caller passed them.
bool ReadPresetText(std::u16string_view text, EffectParams& fx, QbsParams& qbs) {
  IniText ini;
  ini.SetText(text);
  std::u16string value;
  if (!ReadIniString(&ini, kHeaderSection, kVersionKey, value)) return false;
  for (const PresetValue& p : PresetValues()) {
    if (!ReadIniString(&ini, kSectionNames[p.section], p.key, value)) continue;
    // A crossover frequency of 40 in the file is below 51, so Left Frequency Low becomes its
    // missing value, 100.
    SetFieldBits(p.value, fx, qbs, InRangeBits(*p.value.row, ParsedBits(p, value)));
  }
  // A preset replaces the user's equalizer choice and marks both records as
  // set by the player.
  fx.drcFlag = 1;
  fx.myEqOn = 0;
  fx.drcEqOn = 0;
  qbs.qbsFlag = 1;
  return true;
}

// Fails when the engine does not hand over either record, when the file cannot be created, or when
// fewer bytes are written than the text holds.
bool SavePresetFile(const std::u16string& path, EngineHandle engine, PresetSections sections) {
  EffectParams fx{};
  QbsParams qbs{};
  if (!Engine_GetEffectParams(engine, &fx) || !Engine_GetSurroundParams(engine, &qbs)) return false;
  const std::string text = WritePresetText(fx, qbs, sections);
  WideFile file;
  if (!file.Open(path, FileMode::CreateAlways)) return false;
  return file.Write(text.data(), text.size()) == static_cast<int64_t>(text.size());
}

bool LoadPresetFile(const std::u16string& path, EngineHandle engine, SettingsStore& store) {
  std::vector<uint8_t> bytes;
  // kMaxPresetBytes is passed as the size limit for the read.
  if (!ReadWholeFile(path, kMaxPresetBytes, bytes)) return false;
  // Every key and value a preset holds is ASCII; other bytes only ever
  // appear in comments or damage, so widening them is enough.
  std::u16string text(bytes.begin(), bytes.end());
  EffectParams fx{};
  QbsParams qbs{};
  // Starting from the engine's current records means that a section missing from the file keeps
  // the current settings.
  if (!Engine_GetEffectParams(engine, &fx) || !Engine_GetSurroundParams(engine, &qbs)) return false;
  if (!ReadPresetText(text, fx, qbs)) return false;
  // The DRC key gets the loaded user equalizer before the engine does; a failure there does not
  // stop the load.
  ExportDrcEq(store, fx);
  Engine_SetEffectParams(engine, &fx);
  Engine_SetSurroundParams(engine, &qbs);
  return true;
}

}  // namespace qv
