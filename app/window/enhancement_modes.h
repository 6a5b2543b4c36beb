// The enhancement-mode buttons and the built-in presets on the main window:
// the mode flags, their radios, the effect records in the engine and the
// announcements to the effect host. What a button or preset does is decided
// by the window-free mode logic; this class carries it out.
#pragma once

#include <windows.h>

#include <functional>

#include "app/effecthost/effect_host_link.h"
#include "app/mode_logic/host_command.h"
#include "app/mode_logic/mode_flags.h"
#include "app/mode_logic/mode_kinds.h"
#include "effects/dialogs/panel_owner.h"
#include "engine/engine_api.h"

namespace qv {

struct SkinControls;
class COptions;
class CEffectDialogs;

// What the modes reach of the main window.
struct ModeWindow {
  HWND window = nullptr;
  EngineHandle engine = nullptr;
  SkinControls* controls = nullptr;
  effecthost::EffectHostLink* host = nullptr;
  COptions* options = nullptr;
  CEffectDialogs* dialogs = nullptr;
  bool* hostAnnounced = nullptr;
  // Whether the current track has two channels.
  std::function<bool()> twoChannels;
};

class CEnhancementModes : public effects::PanelOwner {
 public:
  void Attach(const ModeWindow& window) { w_ = window; }

  // After the options were loaded: the flags from the engine's records
  // (DRC off), the speaker choice from the options, every radio shown.
  void ReadFromEngine(bool speaker);

  // A click on a mode button (message 1027).
  void OnButton(const wchar_t* name);
  // A mode command (40080-40087, 40092-40094, 50070).
  void ApplyCommand(int command);
  // Commands 50008-50015: preset 1-7, 0 for none.
  void ApplyPreset(int preset);
  // Command 50071, after a preset file was applied: the flags from the
  // engine's records with DRC and EQ on.
  void SetDrcAndEq();
  // Command 40084: the effect panel opens or closes.
  void ToggleEffectPanel();
  // On WM_ENGINE_STATUS 1: the mode again for the new track (kind 4).
  void ReapplyForTrack();
  // From the effect host: the EQ and CO flags.
  void SetEqFromHost(LPARAM on);
  void SetCrossoverFromHost(LPARAM on);
  // The close button takes the panel down with the window.
  void ClosePanelForExit();

  // What the effect panel dialog asks of the main window.
  HWND PanelParent() override { return w_.window; }
  void StepPreset(int direction) override;
  void ModesFromRecord(const EffectParams& record) override;
  void StereoFlags(bool wide, bool reverb) override;
  void Refocus() override;

  const modes::ModeFlags& Flags() const { return flags_; }
  bool PanelShown() const { return panelShown_; }

 private:
  void ApplyKind(int kind);
  void ShowRadios(modes::RadioSet radios);
  void SetEntryCheck(int entry, int value);
  void EnableDrcRadio(bool enable);
  void OpenPanelFromArrow();
  void ClosePanelFromArrow();
  void RepaintArrow();
  void Announce(const modes::HostCommands& commands);

  ModeWindow w_;
  modes::ModeFlags flags_;
  bool panelShown_ = false;
};

}  // namespace qv
