// What a click on an enhancement-mode button does: the new flags, the
// radios to show them on, the mode command to post and, for the speaker,
// earphone and arrow buttons, what happens to the other controls.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/mode_logic/mode_flags.h"

namespace qv::modes {

// Radio entries of the speaker and earphone buttons in the control layer.
constexpr int kSpeakerEntry = 9;
constexpr int kEarphoneEntry = 10;

enum class DrcRadio { Unchanged, Enable, Disable };
enum class Panel { Unchanged, Open, Close };

struct ButtonOutcome {
  bool known = false;  // a mode button's name
  ModeFlags flags;
  RadioSet radios = 0;  // shown from `flags` afterwards
  uint16_t post = 0;    // mode command posted to the window; 0 none
  int checkEntry = 0;   // radio entry given BM_SETCHECK `checkValue`; 0 none
  int checkValue = 0;
  DrcRadio drcRadio = DrcRadio::Unchanged;
  Panel panel = Panel::Unchanged;
};

// entryChecked: for "SPKBUTTON" and "EARBUTTON", whether their own radio
// entry reports checked after the click flipped it.
ButtonOutcome PressModeButton(std::u16string_view name, const ModeFlags& flags, bool entryChecked);

}  // namespace qv::modes
