/*
 * Fills a pair of effect records with known values and keeps, as text constants, the preset
 * sections those values must give, so tests can compare written text byte for byte.
 * SamplePresetRecords zeroes both records, then sets the fields a preset covers and separate
 * marker fields outside presets. The constant sections mirror those values in the same order and
 * number forms: one decimal for EQ gains, six for compressor floats, and plain integers for
 * crossover and QBS. CrLf turns the LF-only constants into CRLF text for comparing against files
 * with Windows line ends.
 */
#include "tests/effects/preset_fixtures.h"

#include <cstring>

namespace qv::test {

void SamplePresetRecords(EffectParams& fx, QbsParams& qbs) {
  // Zeroing first gives every gain not set below the value 0, which is why nearly every Left/Right
  // line in kSampleEqSection reads 0.0; memset here relies on both records being plain data.
  std::memset(&fx, 0, sizeof fx);
  std::memset(&qbs, 0, sizeof qbs);
  fx.lastEqOn = 1;
  fx.qvEqOn = 0;
  // The first index is the zero-based band and the second the channel (0 left, 1 right), so [1][0]
  // is Left2=-1.5, [9][0] is Left10=6.6 and [30][0] is Left31=10.0.
  fx.lastEqGain[1][0] = -1.5f;
  fx.lastEqGain[9][0] = 6.6f;
  fx.lastEqGain[30][0] = 10.0f;
  fx.lastEqGain[2][1] = -0.04f;  // rounds to "-0.0"
  fx.lastEqGain[15][1] = 7.34f;  // rounds to "7.3"
  // Index 30 on both channels sets the last band, so the final line of each channel is checked
  // too.
  fx.lastEqGain[30][1] = -10.0f;

  fx.crossoverOn = 1;
  // The right side holds 0, a negative and a value over 100, and the expected text repeats them
  // unchanged (Right Volume Mid High=-5, Right Volume High=150).
  const int32_t hzLeft[3] = {100, 320, 4000}, volLeft[4] = {50, 60, 70, 80};
  const int32_t hzRight[3] = {90, 1000, 8000}, volRight[4] = {100, 0, -5, 150};
  // Each memcpy copies exactly the local array's size, so the record's arrays must hold at least 3
  // frequencies and 4 volumes.
  std::memcpy(fx.crossoverHzLeft, hzLeft, sizeof hzLeft);
  std::memcpy(fx.bandVolumeLeft, volLeft, sizeof volLeft);
  std::memcpy(fx.crossoverHzRight, hzRight, sizeof hzRight);
  std::memcpy(fx.bandVolumeRight, volRight, sizeof volRight);

  fx.compressorOn = 1;
  // Four entries per compressor array, written as AGCRange1..4 and so on; 12.6 and -13.1 are not
  // exact in binary yet must still print as 12.600000 and -13.100000.
  const float agc[4] = {0.0f, 1.5f, 30.0f, 2.0f}, attack[4] = {0.4f, 50.0f, 1.0f, 0.1f};
  const float normal[4] = {12.6f, 12.6f, 26.1f, 100.0f}, release[4] = {4.0f, 40.0f, 500.0f, 0.0f};
  const float threshold[4] = {-30.0f, -13.1f, -60.0f, 0.0f};
  std::memcpy(fx.compressorAgcRange, agc, sizeof agc);
  std::memcpy(fx.compressorAttack, attack, sizeof attack);
  std::memcpy(fx.compressorNormalFactor, normal, sizeof normal);
  std::memcpy(fx.compressorRelease, release, sizeof release);
  std::memcpy(fx.compressorThreshold, threshold, sizeof threshold);

  // Aggregate initialisation fills QbsParams in member declaration order, which is not the order
  // the section writes: the 10 is WIDE Surround and the 2 is WIDE Bass.
  qbs = QbsParams{1, 0, 10, 2, 1, 3, 7, 4, 9, 0};  // wideOn, wideMode, wideSurround, wideBass, reverb...

  // Markers outside presets.
  fx.qvEqGain[6][0] = 1.65f;
  // Each marker is a nonzero value where the memset left 0, so any change to it stands out against
  // the zeroed record.
  fx.myEqOn = 1;
  fx.myEqGain[4][1] = 3.0f;
  fx.drcEqOn = 1;
  fx.drcEqGain[7][0] = -2.0f;
  fx.expanderOn = 1;
  fx.expanderThreshold[2] = -44.0f;
  fx.expanderRelease[0] = 123.0f;
  fx.drcFlag = 0;
}

// Every expected preset begins with this header; each section below begins with its own blank
// line, so sections append straight after it.
const char kPresetHeader[] =
    "[QuoviraPlayer]\n"
    "Version=1.000\n";

// Thirty-one left bands, then thirty-one right bands, each gain with one decimal.
const char kSampleEqSection[] =
    "\n"
    "[QuoviraPlayer QVEqualizer]\n"
    "EQ Enable=1\n"
    "QV Enable=0\n"
    "Left1=0.0\n"
    "Left2=-1.5\n"
    "Left3=0.0\n"
    "Left4=0.0\n"
    "Left5=0.0\n"
    "Left6=0.0\n"
    "Left7=0.0\n"
    "Left8=0.0\n"
    "Left9=0.0\n"
    "Left10=6.6\n"
    "Left11=0.0\n"
    "Left12=0.0\n"
    "Left13=0.0\n"
    "Left14=0.0\n"
    "Left15=0.0\n"
    "Left16=0.0\n"
    "Left17=0.0\n"
    "Left18=0.0\n"
    "Left19=0.0\n"
    "Left20=0.0\n"
    "Left21=0.0\n"
    "Left22=0.0\n"
    "Left23=0.0\n"
    "Left24=0.0\n"
    "Left25=0.0\n"
    "Left26=0.0\n"
    "Left27=0.0\n"
    "Left28=0.0\n"
    "Left29=0.0\n"
    "Left30=0.0\n"
    "Left31=10.0\n"
    "Right1=0.0\n"
    "Right2=0.0\n"
    "Right3=-0.0\n"
    "Right4=0.0\n"
    "Right5=0.0\n"
    "Right6=0.0\n"
    "Right7=0.0\n"
    "Right8=0.0\n"
    "Right9=0.0\n"
    "Right10=0.0\n"
    "Right11=0.0\n"
    "Right12=0.0\n"
    "Right13=0.0\n"
    "Right14=0.0\n"
    "Right15=0.0\n"
    "Right16=7.3\n"
    "Right17=0.0\n"
    "Right18=0.0\n"
    "Right19=0.0\n"
    "Right20=0.0\n"
    "Right21=0.0\n"
    "Right22=0.0\n"
    "Right23=0.0\n"
    "Right24=0.0\n"
    "Right25=0.0\n"
    "Right26=0.0\n"
    "Right27=0.0\n"
    "Right28=0.0\n"
    "Right29=0.0\n"
    "Right30=0.0\n"
    "Right31=-10.0\n";

// Crossover values are integers, written without decimals; the four volumes are Low, Mid Low, Mid
// High and High.
const char kSampleCrossoverSection[] =
    "\n"
    "[QuoviraPlayer CrossOver]\n"
    "Enable=1\n"
    "Left Frequency Low=100\n"
    "Left Frequency Mid=320\n"
    "Left Frequency High=4000\n"
    "Left Volume Low=50\n"
    "Left Volume Mid Low=60\n"
    "Left Volume Mid High=70\n"
    "Left Volume High=80\n"
    "Right Frequency Low=90\n"
    "Right Frequency Mid=1000\n"
    "Right Frequency High=8000\n"
    "Right Volume Low=100\n"
    "Right Volume Mid Low=0\n"
    "Right Volume Mid High=-5\n"
    "Right Volume High=150\n";

// Compressor floats carry six decimals, the same digits the C-locale %f gives.
const char kSampleCompressorSection[] =
    "\n"
    "[QuoviraPlayer Compressor]\n"
    "Enable=1\n"
    "AGCRange1=0.000000\n"
    "AGCRange2=1.500000\n"
    "AGCRange3=30.000000\n"
    "AGCRange4=2.000000\n"
    "AttackTime1=0.400000\n"
    "AttackTime2=50.000000\n"
    "AttackTime3=1.000000\n"
    "AttackTime4=0.100000\n"
    "NormalFactor1=12.600000\n"
    "NormalFactor2=12.600000\n"
    "NormalFactor3=26.100000\n"
    "NormalFactor4=100.000000\n"
    "ReleaseTime1=4.000000\n"
    "ReleaseTime2=40.000000\n"
    "ReleaseTime3=500.000000\n"
    "ReleaseTime4=0.000000\n"
    "Threshold1=-30.000000\n"
    "Threshold2=-13.100000\n"
    "Threshold3=-60.000000\n"
    "Threshold4=0.000000\n";

// WIDE Bass is listed before WIDE Surround here, unlike the record's member order.
const char kSampleQbsSection[] =
    "\n"
    "[QuoviraPlayer QBSEffect]\n"
    "WIDE Enable=1\n"
    "WIDE Mode=0\n"
    "WIDE Bass=2\n"
    "WIDE Surround=10\n"
    "REVERB Enable=1\n"
    "REVERB PRESET=3\n"
    "REVERB Feedback=7\n"
    "REVERB Short Delay=4\n"
    "REVERB Long Delay=9\n";

// Inserts a CR before each LF, so "a\nb\n" becomes "a\r\nb\r\n"; text that already holds "\r\n"
// would gain a second CR, so pass LF-only text.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace qv::test
