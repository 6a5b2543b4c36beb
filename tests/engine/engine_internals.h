// What the engine's tests reach inside PlayerEngine and nothing else does.
#pragma once

#include "engine/player_engine.h"

namespace qv {

struct PlayerEngineInternals {
  // Holding it keeps a new playback thread before its preparation.
  static CountedRecursiveLock& ApiLock(PlayerEngine& engine) { return engine.apiLock_; }
};

}  // namespace qv
