// Mode kinds on the effect records: enable words from the flags, the
// stored curves the speaker and earphone kinds load, the recommended values
// of the QV kind, and what the effect host is told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/effecthost/effect_host_codes.h"
#include "app/mode_logic/mode_kinds.h"
#include "tests/app/mode_logic/flag_words.h"

namespace qv::modes::test {
namespace {

// Loaders that fill recognisable curves and log which ran.
class FakeLoaders : public EffectLoaders {
 public:
  // Each loader appends its word and a space, so one whole-string compare checks both which
  // loaders ran and in what order.
  std::string log;
  // A fixed recommended set: crossover, compressor and wide on, expander and reverb off; the QV
  // test checks that the flags are rewritten to match it.
  void ResetEffects(EffectParams* fx, QbsParams* qbs) override {
    log += "reset ";
    fx->crossoverOn = 1;
    fx->compressorOn = 1;
    fx->expanderOn = 0;
    qbs->wideOn = 1;
    qbs->reverbOn = 0;
  }
  void LoadMyEq(EffectParams* fx) override {
    log += "myeq ";
    fx->myEqOn = 1;
    Fill(fx->myEqGain, 1.0f);
  }
  void LoadEnhancedEq(EffectParams* fx) override { LoadDrcCurve(fx, "enhanced ", 2.0f); }
  void LoadDrcEq(EffectParams* fx) override { LoadDrcCurve(fx, "drc ", 3.0f); }
  void LoadDrcEnhancedEq(EffectParams* fx) override { LoadDrcCurve(fx, "drc+enhanced ", 4.0f); }

  // Band b gets base + 0.25*b on the left and its negation on the right, so every band and every
  // kind differ; with base 3, band 30 left is 10.5 and band 0 right is -3.
  static void Fill(float (&gains)[kEqBands][2], float base) {
    for (int b = 0; b < kEqBands; ++b) {
      gains[b][0] = base + b * 0.25f;
      gains[b][1] = -base - b * 0.25f;
    }
  }

 private:
  // The three speaker loaders share the DRC curve array and differ only in their log word and
  // base.
  void LoadDrcCurve(EffectParams* fx, const char* what, float base) {
    log += what;
    fx->drcEqOn = 1;
    Fill(fx->drcEqGain, base);
  }
};

// Both records start value-initialised, so every switch a test does not set reads 0.
struct Records {
  EffectParams fx{};
  QbsParams qbs{};
};

// Commands outside the mode set, 0 included, map to kind -1.
TEST(ModeKinds, CommandsCarryTheirKinds) {
  const std::pair<uint32_t, int> table[] = {
      {40080, 0}, {40081, 1}, {40082, 2}, {40083, 3}, {40085, 4}, {40086, 5}, {40087, 6}, {50070, 7},
      {40092, 13}, {40093, 14}, {40094, 15}, {40084, -1}, {40088, -1}, {50071, -1}, {0, -1}};
  for (auto [command, kind] : table) EXPECT_EQ(KindOfCommand(command), kind) << command;
}

// A kind without its own loader only turns flags into switches: no loader runs, the DRC curve
// switch drops from the 1 set here to 0, and wideMode keeps its 1.
TEST(ModeKinds, FlagsBecomeTheEnableWords) {
  Records r;
  r.fx.drcEqOn = 1;
  r.qbs.wideMode = 1;
  ModeFlags f = Flags("eq co cp ep drc ef ef2 spk");
  FakeLoaders loaders;
  ApplyModeToRecords(kKindWide, true, f, loaders, r.fx, r.qbs);
  EXPECT_EQ(r.fx.lastEqOn, 1);
  EXPECT_EQ(r.fx.crossoverOn, 1);
  EXPECT_EQ(r.fx.compressorOn, 1);
  EXPECT_EQ(r.fx.expanderOn, 1);
  EXPECT_EQ(r.fx.drcFlag, 1);
  EXPECT_EQ(r.fx.qvEqOn, 0);
  EXPECT_EQ(r.fx.myEqOn, 0);
  EXPECT_EQ(r.fx.drcEqOn, 0) << "only the speaker kinds switch the DRC curve on";
  EXPECT_EQ(r.qbs.wideOn, 1);
  EXPECT_EQ(r.qbs.reverbOn, 1);
  EXPECT_EQ(r.qbs.qbsFlag, 1);
  EXPECT_EQ(r.qbs.wideMode, 1) << "values other than the switches stay";
  EXPECT_EQ(loaders.log, "");

  // The second argument false is the mono case.
  ApplyModeToRecords(kKindWide, false, f, loaders, r.fx, r.qbs);
  EXPECT_EQ(r.qbs.qbsFlag, 0) << "a mono track leaves the stereo effects out";
}

// QV on runs only the reset loader and then clears the flags whose switches the recommended values
// turned off, here ep and ef2.
TEST(ModeKinds, QvOnLoadsTheRecommendedValuesAndTheFlagsFollowThem) {
  Records r;
  ModeFlags f = Flags("qv ef cp co ep ef2 spk");
  FakeLoaders loaders;
  ApplyModeToRecords(kKindQv, true, f, loaders, r.fx, r.qbs);
  EXPECT_EQ(loaders.log, "reset ");
  EXPECT_EQ(r.fx.expanderOn, 0);
  EXPECT_EQ(r.qbs.reverbOn, 0);
  EXPECT_EQ(Words(f), "co qv ef cp spk") << "expander and reverb went off with the recommended values";

  // The same loaders object is reused, so an unchanged log shows that QV off ran no loader; the ep
  // flag still turns the expander on.
  Records off;
  ModeFlags g = Flags("ep spk");
  ApplyModeToRecords(kKindQv, true, g, loaders, off.fx, off.qbs);
  EXPECT_EQ(loaders.log, "reset ") << "QV off loads nothing";
  EXPECT_EQ(Words(g), "ep spk");
  EXPECT_EQ(off.fx.expanderOn, 1);
}

// Each personal kind runs its own loader only; its on-switch follows the we flag, while lastEqGain
// is copied from the loaded curve either way.
TEST(ModeKinds, PersonalCurvesAreCopiedIntoTheUsersEqualizer) {
  struct Case {
    int kind;
    const char* loader;
    float base;  // of the curve FakeLoaders fills
    bool myEq;   // the earphone curve, else the speaker curve
    int drcFlag;
  };
  const Case cases[] = {{kKindMyEq, "myeq ", 1.0f, true, 0},
                        {kKindEnhancedEq, "enhanced ", 2.0f, false, 0},
                        {kKindDrcEq, "drc ", 3.0f, false, 1},
                        {kKindDrcEnhancedEq, "drc+enhanced ", 4.0f, false, 0}};
  for (const Case& c : cases) {
    for (bool we : {true, false}) {
      SCOPED_TRACE(std::string(c.loader) + (we ? "WE on" : "WE off"));
      Records r;
      ModeFlags f = Flags(we ? "eq we spk" : "eq spk");
      FakeLoaders loaders;
      ApplyModeToRecords(c.kind, true, f, loaders, r.fx, r.qbs);
      EXPECT_EQ(loaders.log, c.loader);
      EXPECT_EQ(r.fx.myEqOn, c.myEq ? int(we) : 0);
      EXPECT_EQ(r.fx.drcEqOn, c.myEq ? 0 : int(we));
      // None of these flag sets holds drc, so drcFlag 1 comes from the DRC kind itself.
      EXPECT_EQ(r.fx.drcFlag, c.drcFlag);
      // sizeof source is the size of the whole gain array, so memcmp covers every band of both
      // columns.
      const auto& source = c.myEq ? r.fx.myEqGain : r.fx.drcEqGain;
      EXPECT_EQ(std::memcmp(r.fx.lastEqGain, source, sizeof source), 0);
      // Band 30 of Fill is base + 30 * 0.25 = base + 7.5.
      EXPECT_FLOAT_EQ(r.fx.lastEqGain[30][0], c.base + 7.5f);
      EXPECT_FLOAT_EQ(r.fx.lastEqGain[0][1], -c.base);
    }
  }
}

// Kinds 8 and -1 send nothing; kinds 13 to 15 share the first value of their pair and differ in
// the second, and kind 2 sends four commands in a fixed order.
TEST(ModeKinds, TheHostHearsOfEachKind) {
  namespace c = effecthost::cmd;
  struct Case {
    int kind;
    HostCommands sent;
  };
  const Case cases[] = {
      {0, {{1530, 0}}},
      {1, {{1626, 0}}},
      {2, {{2024, 0}, {2025, 0}, {1540, 0}, {1626, 0}}},
      {3, {{1535, 0}}},
      {4, {{2024, 0}}},
      {5, {{2024, 0}}},
      {6, {{2025, 0}}},
      {7, {{2026, 0}}},
      {13, {{1535, 1536}}},
      {14, {{1535, 1537}}},
      {15, {{1535, 1538}}},
      {8, {}},
      {-1, {}},
  };
  for (const Case& k : cases) EXPECT_EQ(HostCommandsForKind(k.kind), k.sent) << "kind " << k.kind;
}

}  // namespace
}  // namespace qv::modes::test
