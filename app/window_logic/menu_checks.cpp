/*
 * Builds the check state for the popup menus' radio and toggle items in a fixed order: three
 * repeat items, seven presets, the no-preset item, shuffle and top-most, thirteen entries in all.
 */
#include "app/window_logic/menu_checks.h"

#include "app/window_logic/window_ids.h"

namespace qv {

std::vector<MenuCheck> PopupMenuChecks(int repeat, int preset, bool shuffle, bool topMost) {
  std::vector<MenuCheck> checks;
  checks.push_back({cmd::kRepeatNone, repeat != 1 && repeat != 2});
  checks.push_back({cmd::kRepeatAll, repeat == 1});
  checks.push_back({cmd::kRepeatOne, repeat == 2});
  // Exactly one preset item is checked: preset 3 checks kPresetAcoustic + 2, while 0 or 9 checks
  // kPresetNone.
  bool builtin = preset >= 1 && preset <= 7;
  for (int p = 1; p <= 7; ++p)
    checks.push_back({static_cast<uint16_t>(cmd::kPresetAcoustic + p - 1), builtin && preset == p});
  checks.push_back({cmd::kPresetNone, !builtin});
  checks.push_back({cmd::kShuffle, shuffle});
  checks.push_back({cmd::kTopMost, topMost});
  return checks;
}

}  // namespace qv
