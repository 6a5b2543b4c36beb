/*
 * Carries out the mode buttons, mode commands and built-in presets on the main window. Commands
 * and presets read both effect records from the engine, let the modes functions rewrite the
 * records and flags_, write the records back, then refresh the affected radios and send the
 * resulting commands to the effect host. The panel's open state is kept in panelShown_, and the
 * toggle and arrow paths repaint the arrow strip after changing it.
 */
#include "app/window/enhancement_modes.h"

#include <string>

#include "app/mode_logic/builtin_presets.h"
#include "app/mode_logic/mode_buttons.h"
#include "app/mode_logic/option_loaders.h"
#include "app/skin/control_set.h"
#include "app/window/owners/effect_dialogs.h"
#include "effects/panel_requests.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

using modes::Radio;

// Ties each radio bit to the skin control name it is looked up under in radioByName.
struct RadioName {
  Radio radio;
  const char16_t* name;
};

// ShowRadios walks only this table, so a radio missing here is never refreshed.
constexpr RadioName kRadioNames[] = {
    {modes::kRadioEq, u"EQBUTTON"},   {modes::kRadioCo, u"COBUTTON"},   {modes::kRadioQv, u"QVBUTTON"},
    {modes::kRadioEf, u"EFBUTTON"},   {modes::kRadioCp, u"CPBUTTON"},   {modes::kRadioEp, u"EPBUTTON"},
    {modes::kRadioDrc, u"DRCBUTTON"}, {modes::kRadioSpk, u"SPKBUTTON"}, {modes::kRadioEar, u"EARBUTTON"},
    {modes::kRadioArrow, u"ARROWBUTTON"},
};

// The arrow button's strip at the window's right edge.
constexpr RECT kArrowArea = {250, 120, 250 + 11, 120 + 75};

// A preset waits this long after the records went to the engine before the
// radios and the host follow.
constexpr DWORD kPresetSettleMs = 200;

}  // namespace

void CEnhancementModes::ReadFromEngine(bool speaker) {
  EffectParams fx = {};
  QbsParams qbs = {};
  Engine_GetEffectParams(w_.engine, &fx);
  Engine_GetSurroundParams(w_.engine, &qbs);
  modes::FlagsFromRecords(flags_, fx, qbs, false);
  // Speaker and earphone exclude each other: exactly one of the two flags is set.
  flags_.spk = speaker;
  flags_.ear = !speaker;
  ShowRadios(modes::kAllRadios);
  EnableDrcRadio(flags_.spk);
}

void CEnhancementModes::OnButton(const wchar_t* name) {
  std::u16string_view button = AsU16(name);
  // For the speaker and earphone buttons, the mode logic also needs to know whether the matching
  // entry radio is already checked. A missing radio counts as unchecked.
  bool entryChecked = false;
  if (button == u"SPKBUTTON" || button == u"EARBUTTON") {
    int entry = button == u"SPKBUTTON" ? modes::kSpeakerEntry : modes::kEarphoneEntry;
    HWND radio = w_.controls->radioByEntry[entry];
    entryChecked = radio && SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  modes::ButtonOutcome out = modes::PressModeButton(button, flags_, entryChecked);
  if (!out.known) return;
  flags_ = out.flags;
  // A checkEntry of zero leaves every entry radio untouched.
  if (out.checkEntry) SetEntryCheck(out.checkEntry, out.checkValue);
  if (out.drcRadio != modes::DrcRadio::Unchanged) EnableDrcRadio(out.drcRadio == modes::DrcRadio::Enable);
  ShowRadios(out.radios);
  if (out.panel == modes::Panel::Open) OpenPanelFromArrow();
  if (out.panel == modes::Panel::Close) ClosePanelFromArrow();
  // Posted rather than sent, so the follow-up command runs after this click handler returns.
  if (out.post) PostMessageW(w_.window, WM_COMMAND, out.post, 0);
}

void CEnhancementModes::ApplyCommand(int command) {
  int kind = modes::KindOfCommand(static_cast<uint32_t>(command));
  // A negative kind means the command is not a mode command, and it is ignored.
  if (kind >= 0) ApplyKind(kind);
}

void CEnhancementModes::ReapplyForTrack() { ApplyKind(modes::kKindTrackStarted); }

void CEnhancementModes::ApplyKind(int kind) {
  EffectParams fx = {};
  QbsParams qbs = {};
  Engine_GetEffectParams(w_.engine, &fx);
  Engine_GetSurroundParams(w_.engine, &qbs);
  modes::OptionLoaders loaders(*w_.options);
  modes::ModeFlags before = flags_;
  // An empty twoChannels counts as a track without two channels.
  modes::ApplyModeToRecords(kind, w_.twoChannels && w_.twoChannels(), flags_, loaders, fx, qbs);
  Engine_SetSurroundParams(w_.engine, &qbs);
  Engine_SetEffectParams(w_.engine, &fx);
  // Radios are refreshed only when a flag changed, but the host is told in either case.
  if (!(before == flags_)) ShowRadios(modes::kModeRadios | modes::kRadioEf);
  Announce(modes::HostCommandsForKind(kind));
}

void CEnhancementModes::ApplyPreset(int preset) {
  EffectParams fx = {};
  QbsParams qbs = {};
  Engine_GetEffectParams(w_.engine, &fx);
  Engine_GetSurroundParams(w_.engine, &qbs);
  // A refused preset leaves the engine, the radios and the saved preset unchanged.
  if (!modes::ApplyBuiltinPreset(preset, flags_, fx, qbs)) return;
  Engine_SetEffectParams(w_.engine, &fx);
  Engine_SetSurroundParams(w_.engine, &qbs);
  Sleep(kPresetSettleMs);
  ShowRadios(modes::kModeRadios | modes::kRadioEf);
  Announce(modes::HostCommandsForPreset(preset));
  // Saved last, so StepPreset and the arrow-opened panel start from this preset.
  w_.options->SavedPreset = preset;
}

void CEnhancementModes::SetDrcAndEq() {
  // A preset file set every record: all the radios show what it set, with
  // the file's equalizer on under DRC.
  EffectParams fx = {};
  QbsParams qbs = {};
  Engine_GetEffectParams(w_.engine, &fx);
  Engine_GetSurroundParams(w_.engine, &qbs);
  // Set only in the local copy used to derive the flags. The records are not written back to the
  // engine.
  fx.lastEqOn = 1;
  modes::FlagsFromRecords(flags_, fx, qbs, true);
  ShowRadios(modes::kModeRadios | modes::kRadioEf);
}

void CEnhancementModes::SetEqFromHost(LPARAM on) {
  flags_.eq = on != 0;
  ShowRadios(modes::kRadioEq);
}

// Unlike SetEqFromHost, this refreshes no radio.
void CEnhancementModes::SetCrossoverFromHost(LPARAM on) { flags_.co = on != 0; }

void CEnhancementModes::ToggleEffectPanel() {
  // Unlike the arrow paths, this toggle leaves the spectrum setting and hostAnnounced alone.
  if (panelShown_) {
    w_.dialogs->ClosePanel();
    panelShown_ = false;
    w_.host->PanelClosed();
  } else {
    w_.dialogs->OpenPanel(*this, w_.engine);
    panelShown_ = true;
    w_.host->PanelOpened();
  }
  RepaintArrow();
}

void CEnhancementModes::OpenPanelFromArrow() {
  Engine_EnableSpectrum(w_.engine, 1);
  w_.dialogs->OpenPanel(*this, w_.engine);
  panelShown_ = true;
  // QV, WE and EQ are checked in that order, and otherwise the saved preset is used. For example,
  // with qv and eq both set, kPresetQv is sent.
  intptr_t shown = flags_.qv   ? effecthost::kPresetQv
                   : flags_.we ? effecthost::kPresetWe
                   : flags_.eq ? effecthost::kPresetEq
                               : w_.options->SavedPreset;
  w_.host->PresetApplied(static_cast<int>(shown));
  RepaintArrow();
}

void CEnhancementModes::ClosePanelFromArrow() {
  Engine_EnableSpectrum(w_.engine, 0);
  if (w_.hostAnnounced) *w_.hostAnnounced = false;
  w_.dialogs->ClosePanel();
  panelShown_ = false;
  w_.host->PanelClosed();
  RepaintArrow();
}

// Only the panel and panelShown_ change: no spectrum change, host message or repaint.
void CEnhancementModes::ClosePanelForExit() {
  w_.dialogs->ClosePanel();
  panelShown_ = false;
}

void CEnhancementModes::StepPreset(int direction) {
  // The step starts from the saved preset and ApplyPreset saves the result, so repeated steps go
  // on from each other. A refused preset keeps the old saved one.
  ApplyPreset(effects::SteppedPreset(w_.options->SavedPreset, direction));
}

void CEnhancementModes::ModesFromRecord(const EffectParams& record) {
  modes::SetModeFlags(flags_, record.lastEqOn != 0, record.crossoverOn != 0, record.qvEqOn != 0, record.myEqOn != 0,
                      record.compressorOn != 0, record.expanderOn != 0, record.drcFlag != 0);
  ShowRadios(modes::kModeRadios);
}

void CEnhancementModes::StereoFlags(bool wide, bool reverb) {
  modes::SetStereoFlags(flags_, wide, reverb);
  ShowRadios(modes::kRadioEf);
}

void CEnhancementModes::Refocus() { w_.host->Restored(); }

void CEnhancementModes::ShowRadios(modes::RadioSet radios) {
  for (const RadioName& r : kRadioNames) {
    // radios is a bit set: radios not asked for, and those the skin lacks, are skipped.
    if (!(radios & r.radio)) continue;
    auto found = w_.controls->radioByName.find(r.name);
    if (found == w_.controls->radioByName.end()) continue;
    found->second->ButtonSet(modes::RadioFlag(flags_, r.radio) ? 1 : 0);
    found->second->Update();
  }
}

void CEnhancementModes::SetEntryCheck(int entry, int value) {
  if (HWND radio = w_.controls->radioByEntry[entry]) SendMessageW(radio, BM_SETCHECK, value, 0);
}

void CEnhancementModes::EnableDrcRadio(bool enable) {
  auto found = w_.controls->radioByName.find(u"DRCBUTTON");
  // Disable takes 1 to disable, so enable is inverted.
  if (found != w_.controls->radioByName.end()) found->second->Disable(enable ? 0 : 1);
}

// Only the arrow strip is invalidated, without erasing its background.
void CEnhancementModes::RepaintArrow() { InvalidateRect(w_.window, &kArrowArea, FALSE); }

void CEnhancementModes::Announce(const modes::HostCommands& commands) {
  for (const modes::HostCommand& c : commands) w_.host->SendCommand(c.command, c.lParam);
}

}  // namespace qv
