// Every mode button in the states that matter: the flags it leaves, the
// radios it shows, the command it posts and what it does to the speaker,
// earphone and DRC controls.
#include <gtest/gtest.h>

#include "app/mode_logic/mode_buttons.h"
#include "app/mode_logic/mode_kinds.h"
#include "platform/text/utf16.h"
#include "tests/app/mode_logic/flag_words.h"

namespace qv::modes::test {
namespace {

struct Case {
  const char16_t* button;
  const char* before;
  bool entryChecked;
  const char* after;
  RadioSet radios;
  uint16_t post;
  int checkEntry = 0;
  int checkValue = 0;
  DrcRadio drcRadio = DrcRadio::Unchanged;
  Panel panel = Panel::Unchanged;
};

constexpr RadioSet kEqQvDrc = kRadioEq | kRadioQv | kRadioDrc;

const Case kCases[] = {
    // EQ flips and takes the other curves off.
    {u"EQBUTTON", "spk", false, "eq spk", kEqQvDrc, modecmd::kEq},
    {u"EQBUTTON", "eq qv we drc spk", false, "spk", kEqQvDrc, modecmd::kEq},
    {u"COBUTTON", "spk", false, "co spk", kRadioCo, modecmd::kCrossover},
    {u"COBUTTON", "co spk", false, "spk", kRadioCo, modecmd::kCrossover},
    // QV on brings WIDE, compressor and crossover; off takes them away.
    {u"QVBUTTON", "eq we drc spk", false, "qv ef cp co spk", kEqQvDrc | kRadioEf | kRadioCp | kRadioCo,
     modecmd::kQv},
    {u"QVBUTTON", "qv ef cp co ep spk", false, "ep spk", kEqQvDrc | kRadioEf | kRadioCp | kRadioCo, modecmd::kQv},
    {u"QVBUTTON", "ef spk", false, "qv ef cp co spk", kEqQvDrc | kRadioEf | kRadioCp | kRadioCo, modecmd::kQv},
    // WE: the personal curve of the output in use; none without an output.
    {u"WEBUTTON", "qv spk", false, "eq we spk", kRadioEq | kRadioQv, modecmd::kEnhancedEq},
    {u"WEBUTTON", "eq drc spk", false, "eq we drc spk", kRadioEq | kRadioQv, modecmd::kDrcEnhancedEq},
    {u"WEBUTTON", "ear", false, "eq we ear", kRadioEq | kRadioQv, modecmd::kMyEq},
    {u"WEBUTTON", "qv", false, "eq we", kRadioEq | kRadioQv, 0},
    {u"EFBUTTON", "spk", false, "ef spk", kRadioEf, modecmd::kWide},
    {u"EFBUTTON2", "ef2 spk", false, "spk", 0, modecmd::kReverb},
    {u"CPBUTTON", "spk", false, "cp spk", kRadioCp, modecmd::kCompressor},
    {u"EPBUTTON", "ep spk", false, "spk", kRadioEp, modecmd::kExpander},
    // DRC: only for speakers; on brings EQ, off posts the plain EQ mode.
    {u"DRCBUTTON", "qv ear", false, "qv ear", 0, 0},
    {u"DRCBUTTON", "qv spk", false, "eq drc spk", kEqQvDrc, modecmd::kDrcEq},
    {u"DRCBUTTON", "eq drc spk", false, "eq spk", kEqQvDrc, modecmd::kEq},
    {u"DRCBUTTON", "", false, "eq drc", kEqQvDrc, modecmd::kDrcEq},
    // Speaker and earphone: a click on the selected one only selects it again.
    {u"SPKBUTTON", "eq spk", false, "eq spk", 0, 0, kSpeakerEntry, 1},
    {u"SPKBUTTON", "ear", true, "spk", kRadioSpk | kRadioEar, 0, kEarphoneEntry, 0, DrcRadio::Enable},
    {u"EARBUTTON", "ear", false, "ear", 0, 0, kEarphoneEntry, 1},
    {u"EARBUTTON", "eq drc spk", true, "eq ear", kRadioEar | kRadioSpk | kRadioDrc, 0, kSpeakerEntry, 0,
     DrcRadio::Disable},
    // The arrow opens and closes the effect panel.
    {u"ARROWBUTTON", "spk", false, "spk arrow", kRadioArrow, 0, 0, 0, DrcRadio::Unchanged, Panel::Open},
    {u"ARROWBUTTON", "spk arrow", false, "spk", kRadioArrow, 0, 0, 0, DrcRadio::Unchanged, Panel::Close},
};

TEST(ModeButtons, EachButtonInItsStates) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(ToUtf8(c.button) + std::string(" from \"") + c.before + "\"");
    ButtonOutcome out = PressModeButton(c.button, Flags(c.before), c.entryChecked);
    EXPECT_TRUE(out.known);
    EXPECT_EQ(Words(out.flags), Words(Flags(c.after)));
    EXPECT_EQ(out.radios, c.radios);
    EXPECT_EQ(out.post, c.post);
    EXPECT_EQ(out.checkEntry, c.checkEntry);
    if (c.checkEntry) {
      EXPECT_EQ(out.checkValue, c.checkValue);
    }
    EXPECT_EQ(out.drcRadio, c.drcRadio);
    EXPECT_EQ(out.panel, c.panel);
  }
}

TEST(ModeButtons, OtherNamesAreNotModeButtons) {
  for (const char16_t* name : {u"PLAYBUTTON", u"eqbutton", u"EQBUTTON ", u"", u"CLOSEBUTTON"}) {
    ButtonOutcome out = PressModeButton(name, Flags("eq spk"), true);
    EXPECT_FALSE(out.known) << ToUtf8(name);
    EXPECT_EQ(Words(out.flags), "eq spk");
    EXPECT_EQ(out.post, 0);
    EXPECT_EQ(out.radios, 0);
  }
}

TEST(ModeButtons, DrcNeedsEq) {
  ModeFlags f;
  SetModeFlags(f, false, true, false, false, true, false, true);
  EXPECT_FALSE(f.drc) << "DRC without EQ stays off";
  SetModeFlags(f, true, false, false, false, false, false, true);
  EXPECT_TRUE(f.drc);
}

}  // namespace
}  // namespace qv::modes::test
