// The effect values of the player's own key, in the order they are written.
#pragma once

#include <vector>

#include "effects/effect_value.h"

namespace qv {

const std::vector<EffectValue>& PlayerEffectValues();

}  // namespace qv
