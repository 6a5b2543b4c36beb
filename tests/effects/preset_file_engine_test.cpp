// Preset files with the engine: saved from and loaded into the engine's
// records by wide paths, the DRC export after a load, and the failures that
// leave everything as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "effects/preset_file.h"
#include "engine/engine_api.h"
#include "options/memory_settings_store.h"
#include "platform/files/wide_file.h"
#include "tests/effects/effects_test_support.h"
#include "tests/effects/preset_fixtures.h"

namespace qv::test {
namespace {

// This is the DRC subkey; the export that a load performs is read back from it.
const char16_t kDrc[] = u"Software\\HALVORN\\Ambiora\\DRC";

// Engine_Destroy runs when the unique_ptr goes out of scope.
struct EngineDeleter {
  void operator()(PlayerEngine* e) const { Engine_Destroy(e); }
};
using Engine = std::unique_ptr<PlayerEngine, EngineDeleter>;

// EXPECT is used rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void. A failure is recorded and the engine is still returned.
Engine EngineWith(const EffectParams& fx, const QbsParams& qbs) {
  Engine engine(Engine_Create());
  EXPECT_NE(engine, nullptr);
  EXPECT_EQ(Engine_SetEffectParams(engine.get(), &fx), 1);
  EXPECT_EQ(Engine_SetSurroundParams(engine.get(), &qbs), 1);
  return engine;
}

// The record is zeroed first, so any field the engine does not fill stays 0.
EffectParams EffectsOf(const Engine& engine) {
  EffectParams fx{};
  Engine_GetEffectParams(engine.get(), &fx);
  return fx;
}

QbsParams QbsOf(const Engine& engine) {
  QbsParams qbs{};
  Engine_GetSurroundParams(engine.get(), &qbs);
  return qbs;
}

// A fresh folder whose name needs more than any ANSI code page: Greek and Korean.
class PresetFolder {
 public:
  // Leftovers from an earlier run are removed first, ignoring errors. create_directories throws if
  // the folder cannot be made.
  explicit PresetFolder(const char16_t* tag) {
    path_ = std::filesystem::temp_directory_path() / (std::u16string(u"qv_\u03A0\u03C1\u03CC\u03B2_\uD504\uB9AC_") + tag);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  // Errors are ignored here because the destructor must not throw.
  ~PresetFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::u16string File(const char16_t* name) const { return (path_ / name).u16string(); }

 private:
  std::filesystem::path path_;
};

// Reads at most 1 MiB; a failed read is recorded and returns whatever was read.
std::string FileBytes(const std::u16string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(path, 1 << 20, bytes));
  return std::string(bytes.begin(), bytes.end());
}

// CreateAlways truncates an existing file. The assertion requires every byte to be written.
void WriteBytes(const std::u16string& path, const std::string& text) {
  WideFile file;
  ASSERT_TRUE(file.Open(path, FileMode::CreateAlways));
  ASSERT_EQ(file.Write(text.data(), text.size()), static_cast<int64_t>(text.size()));
}

// Other records than the sample's in every preset field and flag.
void OtherRecords(EffectParams& fx, QbsParams& qbs) {
  // Starting from the sample, each preset field and flag is then changed, so a load has something
  // to overwrite.
  SamplePresetRecords(fx, qbs);
  for (int band = 0; band < kEqBands; ++band) {
    fx.lastEqGain[band][0] = -0.5f * static_cast<float>(band % 9);
    fx.lastEqGain[band][1] = 0.25f * static_cast<float>(band % 7);
  }
  fx.lastEqOn = 0;
  fx.crossoverHzLeft[0] = 200;
  fx.compressorOn = 0;
  for (float& t : fx.compressorThreshold) t = -7.0f;
  for (float& r : fx.compressorRelease) r = 77.0f;
  fx.myEqOn = 1;
  fx.drcEqOn = 1;
  fx.drcFlag = 0;
  qbs = QbsParams{0, 1, 5, 5, 0, 2, 3, 3, 3, 0};
}

// For each name, the saved file must be exactly the text the writer makes from the engine's
// records. Loading it into an engine that holds other records must bring back the sample and
// export it to the DRC key.
TEST(PresetFileEngine, SavesAndLoadsByGreekAndKoreanNames) {
  PresetFolder folder(u"names");
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  Engine source = EngineWith(fx, qbs);
  for (const char16_t* name : {u"\u0389\u03C7\u03BF\u03C2.qve", u"\uC18C\uB9AC \uC124\uC815.qve"}) {
    const std::u16string path = folder.File(name);
    // Empty sections mean all four sections are saved.
    ASSERT_TRUE(SavePresetFile(path, source.get(), {}));
    EXPECT_EQ(FileBytes(path), WritePresetText(EffectsOf(source), QbsOf(source), {}));

    EffectParams otherFx;
    QbsParams otherQbs;
    OtherRecords(otherFx, otherQbs);
    Engine target = EngineWith(otherFx, otherQbs);
    MemorySettingsStore store;
    ASSERT_TRUE(LoadPresetFile(path, target.get(), store));
    const EffectParams loaded = EffectsOf(target);
    const QbsParams loadedQbs = QbsOf(target);
    EXPECT_EQ(loaded.lastEqGain[1][0], -1.5f);
    // The value written with one decimal reads back as 7.3.
    EXPECT_EQ(loaded.lastEqGain[15][1], 7.3f);
    EXPECT_EQ(loaded.crossoverHzRight[2], 8000);
    EXPECT_EQ(loaded.compressorRelease[2], 500.0f);
    EXPECT_EQ(loadedQbs.reverbLongDelay, 9);
    EXPECT_EQ(loadedQbs.reverbPreset, 3);
    EXPECT_EQ(loadedQbs.qbsFlag, 1);
    // A load sets drcFlag whether or not the file holds it.
    EXPECT_EQ(loaded.drcFlag, 1);
    // The export writes the loaded curve: band 2 left is -1.5.
    EXPECT_EQ(StoredBits(store, kDrc, u"DRC Equalizer Band L02"), Bits(-1.5f));
  }
}

// A file holding only the compressor section changes only the compressor fields and the load
// flags. The export still writes the equalizer, which here is the unchanged one.
TEST(PresetFileEngine, CompressorOnlyPresetChangesTheCompressorAndExportsTheUnchangedEqualizer) {
  PresetFolder folder(u"compressor");
  const std::u16string path = folder.File(u"comp.qve");
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  Engine engine = EngineWith(fx, qbs);
  // The sections run in the order equalizer, crossover, compressor, stereo effects.
  ASSERT_TRUE(SavePresetFile(path, engine.get(), {false, false, true, false}));
  EXPECT_EQ(FileBytes(path), CrLf(std::string(kPresetHeader) + kSampleCompressorSection));

  EffectParams other;
  QbsParams otherQbs;
  OtherRecords(other, otherQbs);
  // The engine is overwritten after saving, so the load must bring back the compressor fields from
  // the file.
  ASSERT_EQ(Engine_SetEffectParams(engine.get(), &other), 1);
  ASSERT_EQ(Engine_SetSurroundParams(engine.get(), &otherQbs), 1);
  const EffectParams before = EffectsOf(engine);
  const QbsParams beforeQbs = QbsOf(engine);

  MemorySettingsStore store;
  ASSERT_TRUE(LoadPresetFile(path, engine.get(), store));
  const EffectParams after = EffectsOf(engine);
  const QbsParams afterQbs = QbsOf(engine);

  // Compressor fields from the file, the flags as a load sets them, every
  // other field as it was.
  EffectParams expected = before;
  expected.compressorOn = fx.compressorOn;
  std::memcpy(expected.compressorAgcRange, fx.compressorAgcRange, sizeof fx.compressorAgcRange);
  std::memcpy(expected.compressorAttack, fx.compressorAttack, sizeof fx.compressorAttack);
  std::memcpy(expected.compressorNormalFactor, fx.compressorNormalFactor, sizeof fx.compressorNormalFactor);
  std::memcpy(expected.compressorRelease, fx.compressorRelease, sizeof fx.compressorRelease);
  std::memcpy(expected.compressorThreshold, fx.compressorThreshold, sizeof fx.compressorThreshold);
  // A load always clears myEqOn and drcEqOn and sets drcFlag.
  expected.myEqOn = 0;
  expected.drcEqOn = 0;
  expected.drcFlag = 1;
  EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0);
  QbsParams expectedQbs = beforeQbs;
  // A load always sets qbsFlag.
  expectedQbs.qbsFlag = 1;
  EXPECT_EQ(std::memcmp(&afterQbs, &expectedQbs, sizeof afterQbs), 0);

  // The DRC key holds the unchanged user equalizer, band by band.
  const std::vector<std::u16string> names = BandNames(u"DRC Equalizer Band ", true);
  ASSERT_EQ(names.size(), 62u);
  for (int channel = 0; channel < 2; ++channel) {
    for (int band = 0; band < kEqBands; ++band) {
      // The names list all left bands before the right ones, so a name's index is channel * 31 +
      // band.
      EXPECT_EQ(StoredBits(store, kDrc, names[channel * kEqBands + band]), Bits(before.lastEqGain[band][channel]))
          << band << "/" << channel;
    }
  }
}

// The load still succeeds. Out-of-range stereo values take their defaults: surround 10, bass 2,
// feedback 10, and 0 for a NaN delay. Gains clamp to ±10, including 1e999 and -inf.
TEST(PresetFileEngine, OutOfRangeFileValuesNeverReachTheEngine) {
  PresetFolder folder(u"range");
  const std::u16string path = folder.File(u"wild.qve");
  WriteBytes(path, CrLf(std::string(kPresetHeader) +
                        "\n[QuoviraPlayer QBSEffect]\nWIDE Enable=1\nWIDE Surround=99\nWIDE Bass=-4\n"
                        "REVERB Feedback=11\nREVERB Short Delay=nan\n"
                        "\n[QuoviraPlayer QVEqualizer]\nLeft1=1e999\nRight2=-inf\n"));
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  Engine engine = EngineWith(fx, qbs);
  MemorySettingsStore store;
  ASSERT_TRUE(LoadPresetFile(path, engine.get(), store));
  const QbsParams loaded = QbsOf(engine);
  EXPECT_EQ(loaded.wideOn, 1);
  EXPECT_EQ(loaded.wideSurround, 10);
  EXPECT_EQ(loaded.wideBass, 2);
  EXPECT_EQ(loaded.reverbFeedback, 10);
  EXPECT_EQ(loaded.reverbShortDelay, 0);
  EXPECT_EQ(EffectsOf(engine).lastEqGain[0][0], 10.0f);
  EXPECT_EQ(EffectsOf(engine).lastEqGain[1][1], -10.0f);
}

TEST(PresetFileEngine, FailuresChangeAndExportNothing) {
  PresetFolder folder(u"failures");
  const std::u16string noHeader = folder.File(u"no header.qve");
  WriteBytes(noHeader, "[QuoviraPlayer QBSEffect]\r\nWIDE Bass=5\r\n");
  const std::u16string good = folder.File(u"good.qve");
  WriteBytes(good, CrLf(std::string(kPresetHeader) + kSampleQbsSection));
  const std::u16string tooLarge = folder.File(u"large.qve");
  // The body is about 2 MiB of comment lines, so only its size makes the load fail.
  WriteBytes(tooLarge, CrLf(std::string(kPresetHeader) + std::string(2u << 20, ';')));

  EffectParams fx;
  QbsParams qbs;
  OtherRecords(fx, qbs);
  Engine engine = EngineWith(fx, qbs);
  const EffectParams before = EffectsOf(engine);
  const QbsParams beforeQbs = QbsOf(engine);

  struct LoadCase {
    const char* name;
    std::u16string path;
    PlayerEngine* engine;
  };
  const LoadCase loads[] = {
      {"missing file", folder.File(u"missing.qve"), engine.get()},
      {"no header", noHeader, engine.get()},
      {"a folder", folder.File(u""), engine.get()},
      {"larger than any preset", tooLarge, engine.get()},
      {"no engine", good, nullptr},
  };
  for (const LoadCase& c : loads) {
    MemorySettingsStore store;
    // Each failure returns false, makes no DRC key, and leaves both engine records byte for byte
    // as they were.
    EXPECT_FALSE(LoadPresetFile(c.path, c.engine, store)) << c.name;
    EXPECT_FALSE(store.KeyExists(SettingsRoot::CurrentUser, kDrc)) << c.name;
    const EffectParams after = EffectsOf(engine);
    const QbsParams afterQbs = QbsOf(engine);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << c.name;
    EXPECT_EQ(std::memcmp(&afterQbs, &beforeQbs, sizeof afterQbs), 0) << c.name;
  }

  // A save into a missing subfolder, or with no engine, fails and leaves no file behind.
  EXPECT_FALSE(SavePresetFile(folder.File(u"no such folder/x.qve"), engine.get(), {}));
  EXPECT_FALSE(WideFileExists(folder.File(u"no such folder/x.qve")));
  EXPECT_FALSE(SavePresetFile(folder.File(u"none.qve"), nullptr, {}));
  EXPECT_FALSE(WideFileExists(folder.File(u"none.qve")));
}

}  // namespace
}  // namespace qv::test
