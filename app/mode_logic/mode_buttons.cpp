/*
 * Maps a skin button name to what a press changes. PressModeButton copies the current flags into a
 * ButtonOutcome and lets the button's handler edit that copy. The outcome then reports which
 * radios to refresh, which mode command to post, which output menu entry to check or uncheck, and
 * whether the effect panel opens or closes. Several handlers clear related flags along with the
 * one they change, and mark those flags' radios for refresh as well.
 */
#include "app/mode_logic/mode_buttons.h"

#include "app/mode_logic/mode_kinds.h"

namespace qv::modes {

namespace {

// A toggle button: flips one flag, shows it, posts its mode command.
ButtonOutcome Toggle(ButtonOutcome out, bool ModeFlags::*flag, RadioSet radio, uint16_t command) {
  // Only the copy in out changes; the caller's flags are read but not written.
  out.flags.*flag = !(out.flags.*flag);
  out.radios |= radio;
  out.post = command;
  return out;
}

ButtonOutcome PressQv(ButtonOutcome out) {
  ModeFlags& f = out.flags;
  f.qv = !f.qv;
  // EQ, enhanced EQ and DRC go off whichever way QV flips.
  f.eq = f.we = f.drc = false;
  out.radios |= kRadioEq | kRadioQv | kRadioDrc;
  // The QV curve comes with the stereo effect, the compressor and the
  // crossover it was tuned with.
  f.ef = f.cp = f.co = f.qv;
  out.radios |= kRadioEf | kRadioCp | kRadioCo;
  out.post = modecmd::kQv;
  return out;
}

ButtonOutcome PressWe(ButtonOutcome out) {
  ModeFlags& f = out.flags;
  f.we = f.eq = true;
  f.qv = false;
  out.radios |= kRadioEq | kRadioQv;
  // Speaker output posts an enhanced-EQ command, with DRC if it is on. Earphone output posts
  // kMyEq. With neither output, no command is assigned here.
  if (f.spk)
    out.post = f.drc ? modecmd::kDrcEnhancedEq : modecmd::kEnhancedEq;
  else if (f.ear)
    out.post = modecmd::kMyEq;
  return out;
}

ButtonOutcome PressDrc(ButtonOutcome out) {
  ModeFlags& f = out.flags;
  if (f.ear) return out;  // room correction is for speakers only
  f.qv = false;
  f.drc = !f.drc;
  // Turning DRC on also turns the EQ flag on; turning it off leaves EQ as it was.
  if (f.drc) f.eq = true;
  // The EQ and QV radios follow their flags too, so that none shows a mode
  // that is off.
  out.radios |= kRadioDrc | kRadioEq | kRadioQv;
  out.post = f.drc ? modecmd::kDrcEq : modecmd::kEq;
  return out;
}

ButtonOutcome PressSpeaker(ButtonOutcome out, bool entryChecked) {
  ModeFlags& f = out.flags;
  if (!entryChecked) {  // a click on the selected output: it stays selected
    out.checkEntry = kSpeakerEntry;
    out.checkValue = 1;
    return out;
  }
  // A press while the entry is checked unchecks the earphone entry and enables the DRC radio. The
  // spk flag flips rather than being set.
  out.checkEntry = kEarphoneEntry;
  out.checkValue = 0;
  out.drcRadio = DrcRadio::Enable;
  f.spk = !f.spk;
  f.ear = false;
  out.radios |= kRadioSpk | kRadioEar;
  return out;
}

ButtonOutcome PressEarphone(ButtonOutcome out, bool entryChecked) {
  ModeFlags& f = out.flags;
  if (!entryChecked) {
    out.checkEntry = kEarphoneEntry;
    out.checkValue = 1;
    return out;
  }
  out.checkEntry = kSpeakerEntry;
  out.checkValue = 0;
  f.ear = !f.ear;
  f.spk = false;
  // Earphone output turns DRC off and disables its radio, in line with PressDrc ignoring presses
  // while ear is set.
  f.drc = false;
  out.radios |= kRadioEar | kRadioSpk | kRadioDrc;
  out.drcRadio = DrcRadio::Disable;
  return out;
}

}  // namespace

ButtonOutcome PressModeButton(std::u16string_view name, const ModeFlags& flags, bool entryChecked) {
  ButtonOutcome out;
  out.flags = flags;
  out.known = true;
  if (name == u"EQBUTTON") {
    ModeFlags& f = out.flags;
    f.eq = !f.eq;
    f.qv = f.we = f.drc = false;
    out.radios = kRadioEq | kRadioQv | kRadioDrc;
    out.post = modecmd::kEq;
    return out;
  }
  if (name == u"COBUTTON") return Toggle(out, &ModeFlags::co, kRadioCo, modecmd::kCrossover);
  if (name == u"QVBUTTON") return PressQv(out);
  if (name == u"WEBUTTON") return PressWe(out);
  if (name == u"EFBUTTON") return Toggle(out, &ModeFlags::ef, kRadioEf, modecmd::kWide);
  // The reverb toggle adds no radio to refresh (RadioSet 0).
  if (name == u"EFBUTTON2") return Toggle(out, &ModeFlags::ef2, 0, modecmd::kReverb);
  if (name == u"CPBUTTON") return Toggle(out, &ModeFlags::cp, kRadioCp, modecmd::kCompressor);
  if (name == u"EPBUTTON") return Toggle(out, &ModeFlags::ep, kRadioEp, modecmd::kExpander);
  if (name == u"DRCBUTTON") return PressDrc(out);
  if (name == u"SPKBUTTON") return PressSpeaker(out, entryChecked);
  if (name == u"EARBUTTON") return PressEarphone(out, entryChecked);
  if (name == u"ARROWBUTTON") {
    out.flags.arrow = !out.flags.arrow;
    out.radios = kRadioArrow;
    // The panel follows the arrow flag: it opens when the flag turns on and closes when the flag
    // turns off.
    out.panel = out.flags.arrow ? Panel::Open : Panel::Close;
    return out;
  }
  // An unknown name returns the copied flags unchanged, with known set to false.
  out.known = false;
  return out;
}

}  // namespace qv::modes
