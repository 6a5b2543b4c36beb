// The preset text: the writer byte for byte against hand-written texts, the
// same bytes under a comma-decimal locale, and the reader's lookups, range
// checks and header rule.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "effects/preset_file.h"
#include "tests/effects/preset_fixtures.h"

namespace qv::test {
namespace {

// Each byte becomes one code unit, which is a true widening only for ASCII text.
std::u16string Widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The expected text is written with LF line ends; CrLf turns them into CR LF before comparing.
struct WriterCase {
  const char* name;
  PresetSections sections;
  std::string expected;  // LF form
};

// Sections are listed as equalizer, crossover, compressor, stereo effects. Empty sections mean all
// four, and "none" writes the header alone. The written order stays fixed whichever sections are
// chosen.
TEST(PresetWriter, WritesTheChosenSectionsByteForByte) {
  const std::string header = kPresetHeader;
  const WriterCase cases[] = {
      {"equalizer only", {true, false, false, false}, header + kSampleEqSection},
      {"crossover only", {false, true, false, false}, header + kSampleCrossoverSection},
      {"compressor only", {false, false, true, false}, header + kSampleCompressorSection},
      {"stereo effects only", {false, false, false, true}, header + kSampleQbsSection},
      {"none", {false, false, false, false}, header},
      {"all four",
       {},
       header + kSampleEqSection + kSampleCrossoverSection + kSampleCompressorSection + kSampleQbsSection},
      {"equalizer and stereo effects", {true, false, false, true}, header + kSampleEqSection + kSampleQbsSection},
  };
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  for (const WriterCase& c : cases) EXPECT_EQ(WritePresetText(fx, qbs, c.sections), CrLf(c.expected)) << c.name;
}

// Locales whose decimal point is a comma, by the names the C libraries know.
bool UseCommaLocale() {
  // setlocale returns null for a name that is not installed. The decimal point is checked as well,
  // since a locale may load without using a comma.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German_Germany.1252", "German",
                           "de-DE"}) {
    if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) return true;
  }
  // If no candidate works, the locale goes back to "C" so later tests are unaffected.
  std::setlocale(LC_ALL, "C");
  return false;
}

TEST(PresetWriter, CommaDecimalLocaleChangesNothing) {
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  // The text is written before any locale switch, to serve as the reference.
  const std::string inC = WritePresetText(fx, qbs, {});
  if (!UseCommaLocale()) GTEST_SKIP() << "no comma-decimal locale installed";
  char probe[16];
  // The probe shows that printf now formats with a comma.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string localized = probe;
  const std::string inComma = WritePresetText(fx, qbs, {});
  EffectParams back = fx;
  QbsParams backQbs = qbs;
  // Two fields are zeroed so the read must restore them from the text written under the comma
  // locale.
  back.lastEqGain[1][0] = 0;
  back.compressorThreshold[1] = 0;
  const bool read = ReadPresetText(Widened(inComma), back, backQbs);
  // The locale is restored before any assertion, so a failing ASSERT cannot leave other tests in
  // the comma locale.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(localized, "1,5");  // the locale is in force
  EXPECT_EQ(inComma, inC);
  ASSERT_TRUE(read);
  EXPECT_EQ(back.lastEqGain[1][0], -1.5f);
  EXPECT_EQ(back.compressorThreshold[1], -13.1f);
}

// Gains are written with one decimal by correctly rounding the stored binary value. -1.25 is exact
// and a tie, so it goes to the even digit, -1.2. The float nearest -1.35 lies just beyond it, so
// it gives -1.4.
TEST(PresetWriter, HalfwayGainComesBackAsItsWrittenDecimal) {
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  fx.lastEqGain[0][0] = -1.25f;  // exactly halfway between -1.2 and -1.3
  fx.lastEqGain[0][1] = -1.35f;  // just beyond halfway in binary
  const std::string text = WritePresetText(fx, qbs, {true, false, false, false});
  // Correct rounding of the exact binary value: ties go to the even digit.
  EXPECT_NE(text.find("\r\nLeft1=-1.2\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nRight1=-1.4\r\n"), std::string::npos);
  EffectParams back = fx;
  ASSERT_TRUE(ReadPresetText(Widened(text), back, qbs));
  EXPECT_EQ(back.lastEqGain[0][0], -1.2f);
  EXPECT_EQ(back.lastEqGain[0][1], -1.4f);
}

// The text is read onto records with every preset field changed, so each field must come from the
// text. Only what a read always changes may differ from the original.
TEST(PresetReader, RoundTripRestoresEveryPresetFieldAndNothingElse) {
  EffectParams fx;
  QbsParams qbs;
  SamplePresetRecords(fx, qbs);
  const std::string text = WritePresetText(fx, qbs, {});

  // The same records with every preset field changed.
  EffectParams back = fx;
  // Every stereo-effect field differs from the sample's.
  QbsParams backQbs{0, 1, 3, 3, 0, 1, 2, 2, 2, 0};
  back.lastEqOn = 0;
  back.qvEqOn = 1;
  for (auto& band : back.lastEqGain) band[0] = band[1] = 5.0f;
  back.crossoverOn = 0;
  for (int i = 0; i < 3; ++i) back.crossoverHzLeft[i] = back.crossoverHzRight[i] = 200;
  for (int i = 0; i < 4; ++i) {
    back.bandVolumeLeft[i] = back.bandVolumeRight[i] = 33;
    back.compressorAgcRange[i] = back.compressorAttack[i] = back.compressorNormalFactor[i] = 3.0f;
    back.compressorRelease[i] = 3.0f;
    back.compressorThreshold[i] = -3.0f;
  }
  back.compressorOn = 0;

  ASSERT_TRUE(ReadPresetText(Widened(text), back, backQbs));

  EffectParams expected = fx;
  // memcmp compares bits, so this value must read back as negative zero, not +0.0.
  expected.lastEqGain[2][1] = -0.0f;
  // The stored band is replaced by the float that its written one-decimal text reads as.
  expected.lastEqGain[15][1] = 7.3f;
  expected.drcFlag = 1;
  expected.myEqOn = 0;
  expected.drcEqOn = 0;
  QbsParams expectedQbs = qbs;
  expectedQbs.qbsFlag = 1;
  EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);
  EXPECT_EQ(std::memcmp(&backQbs, &expectedQbs, sizeof backQbs), 0);
}

// The records a reader case starts from: values the file may keep or replace.
void Baseline(EffectParams& fx, QbsParams& qbs) {
  SamplePresetRecords(fx, qbs);
  qbs.wideBass = 6;
  qbs.wideMode = 0;
  fx.compressorThreshold[0] = -20.0f;
}

using Field = std::function<double(const EffectParams&, const QbsParams&)>;

struct ReaderCase {
  const char* name;
  std::string body;  // after the header
  Field field;
  double expected;
};

const std::string kQbs = "[QuoviraPlayer QBSEffect]\n";
const std::string kEq = "[QuoviraPlayer QVEqualizer]\n";
const std::string kXover = "[QuoviraPlayer CrossOver]\n";
const std::string kComp = "[QuoviraPlayer Compressor]\n";

// Accessors return double so one table can hold both integer and float fields.
double WideBass(const EffectParams&, const QbsParams& q) { return q.wideBass; }
double WideMode(const EffectParams&, const QbsParams& q) { return q.wideMode; }

// A key must match the text before the first '=' exactly: case-sensitive, with no trimming, in its
// own section, and not after ';'. Trailing blanks and CR after a value are ignored.
TEST(PresetReader, LooksUpChecksAndReplacesLikeTheRegistryLoad) {
  // An out-of-range value takes a default for its field: surround 10, bass 2, mid frequency 320,
  // low 100, threshold -30, attack 0.4, release 4, normal factor 0. Gains clamp to ±10 and NaN
  // gives 0. Text that is not a number reads as 0, and parsing stops at a comma, so "-1,5" gives
  // -1.
  const ReaderCase cases[] = {
      {"blank before equals is not the key", kQbs + "WIDE Bass =5\n", WideBass, 6},
      {"key is case-sensitive", kQbs + "wide bass=5\n", WideBass, 6},
      {"comment line skipped", kQbs + ";WIDE Bass=5\nWIDE Mode=1\n", WideBass, 6},
      {"line after a comment read", kQbs + ";WIDE Bass=5\nWIDE Mode=1\n", WideMode, 1},
      {"key of another section not taken", kXover + "WIDE Bass=5\n", WideBass, 6},
      {"missing section leaves fields alone", kEq + "EQ Enable=0\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorThreshold[0]; }, -20},
      {"in-range value taken", kQbs + "WIDE Bass=5\n", WideBass, 5},
      {"CR LF and trailing blanks", kQbs + "WIDE Bass=9  \r\n", WideBass, 9},
      {"surround 99 gives its default", kQbs + "WIDE Surround=99\n",
       [](const EffectParams&, const QbsParams& q) { return q.wideSurround; }, 10},
      {"bass -1 gives its default", kQbs + "WIDE Bass=-1\n", WideBass, 2},
      {"reverb preset 4 gives 0", kQbs + "REVERB PRESET=4\n",
       [](const EffectParams&, const QbsParams& q) { return q.reverbPreset; }, 0},
      {"long delay 11 gives 0", kQbs + "REVERB Long Delay=11\n",
       [](const EffectParams&, const QbsParams& q) { return q.reverbLongDelay; }, 0},
      {"feedback beyond int range gives its default", kQbs + "REVERB Feedback=99999999999\n",
       [](const EffectParams&, const QbsParams& q) { return q.reverbFeedback; }, 10},
      {"gain 15 clamped", kEq + "Left7=15\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[6][0]; }, 10},
      {"gain -15.5 clamped", kEq + "Right7=-15.5\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[6][1]; }, -10},
      {"gain inf clamped", kEq + "Left3=inf\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[2][0]; }, 10},
      {"gain -inf clamped", kEq + "Left4=-inf\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[3][0]; }, -10},
      {"gain nan gives 0", kEq + "Left5=nan\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[4][0]; }, 0},
      {"gain beyond float range clamped", kEq + "Left6=1e300\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[5][0]; }, 10},
      {"gain read with the point whatever the locale", kEq + "Left8=-1,5\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqGain[7][0]; }, -1},
      {"frequency out of range gives its default", kXover + "Left Frequency Mid=1200\n",
       [](const EffectParams& f, const QbsParams&) { return f.crossoverHzLeft[1]; }, 320},
      {"frequency not a number reads 0, then its default", kXover + "Right Frequency Low=x\n",
       [](const EffectParams& f, const QbsParams&) { return f.crossoverHzRight[0]; }, 100},
      {"volume has no range", kXover + "Left Volume Mid High=999\n",
       [](const EffectParams& f, const QbsParams&) { return f.bandVolumeLeft[2]; }, 999},
      {"threshold 5 gives -30", kComp + "Threshold1=5\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorThreshold[0]; }, -30},
      {"threshold not a number reads 0, inside its range", kComp + "Threshold2=abc\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorThreshold[1]; }, 0},
      {"threshold with a unit after it", kComp + "Threshold3=-12.5dB\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorThreshold[2]; }, -12.5},
      {"attack nan gives its default", kComp + "AttackTime2=nan\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorAttack[1]; }, 0.4f},
      {"release inf gives its default", kComp + "ReleaseTime3=inf\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorRelease[2]; }, 4},
      {"normal factor overflow gives its default", kComp + "NormalFactor1=1e999\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorNormalFactor[0]; }, 0},
      {"enable as text reads 0", kComp + "Enable=yes\n",
       [](const EffectParams& f, const QbsParams&) { return f.compressorOn; }, 0},
      {"enable has no range", kEq + "EQ Enable=7\n",
       [](const EffectParams& f, const QbsParams&) { return f.lastEqOn; }, 7},
      {"first equals sign splits", kQbs + "WIDE Bass=3=4\n", WideBass, 3},
      {"header only still sets drcFlag", "",
       [](const EffectParams& f, const QbsParams&) { return f.drcFlag; }, 1},
      {"header only still clears myEqOn", "",
       [](const EffectParams& f, const QbsParams&) { return f.myEqOn; }, 0},
      {"header only still clears drcEqOn", "",
       [](const EffectParams& f, const QbsParams&) { return f.drcEqOn; }, 0},
      {"header only still sets qbsFlag", "",
       [](const EffectParams&, const QbsParams& q) { return q.qbsFlag; }, 1},
      {"header only keeps the expander", "",
       [](const EffectParams& f, const QbsParams&) { return f.expanderThreshold[2]; }, -44},
  };
  // Each case starts from fresh baseline records, with the header followed by a blank line and
  // then the body.
  for (const ReaderCase& c : cases) {
    EffectParams fx;
    QbsParams qbs;
    Baseline(fx, qbs);
    // With a valid header the read succeeds, even when the body is empty.
    ASSERT_TRUE(ReadPresetText(Widened(std::string(kPresetHeader) + "\n" + c.body), fx, qbs)) << c.name;
    EXPECT_EQ(c.field(fx, qbs), c.expected) << c.name;
  }
}

// Without a "Version" key in the "[QuoviraPlayer]" section, the read fails. The section name and
// key must match exactly: same case, no blank before '=', not commented out.
TEST(PresetReader, WithoutTheHeaderKeyNothingChanges) {
  const char* const texts[] = {
      "",
      "[QuoviraPlayer QBSEffect]\nWIDE Bass=5\n",
      "[quoviraplayer]\nVersion=1.000\n[QuoviraPlayer QBSEffect]\nWIDE Bass=5\n",
      "[QuoviraPlayer]\nversion=1.000\n[QuoviraPlayer QBSEffect]\nWIDE Bass=5\n",
      "[QuoviraPlayer]\n;Version=1.000\n[QuoviraPlayer QBSEffect]\nWIDE Bass=5\n",
      "[QuoviraPlayer QBSEffect]\nVersion=1.000\nWIDE Bass=5\n",
      "[QuoviraPlayer]\nVersion =1.000\n",
      "\xff\xfe[\0Q\0",  // not a preset at all
  };
  for (const char* text : texts) {
    EffectParams fx, before;
    QbsParams qbs, beforeQbs;
    Baseline(fx, qbs);
    before = fx;
    beforeQbs = qbs;
    // Even when a valid stereo section follows, nothing in either record may change.
    EXPECT_FALSE(ReadPresetText(Widened(text), fx, qbs)) << text;
    EXPECT_EQ(std::memcmp(&fx, &before, sizeof fx), 0) << text;
    EXPECT_EQ(std::memcmp(&qbs, &beforeQbs, sizeof qbs), 0) << text;
  }
  // Any version number counts; only the key matters.
  EffectParams fx;
  QbsParams qbs;
  Baseline(fx, qbs);
  // An empty version value still counts as a header.
  EXPECT_TRUE(ReadPresetText(u"[QuoviraPlayer]\r\nVersion=\r\n", fx, qbs));
}

}  // namespace
}  // namespace qv::test
