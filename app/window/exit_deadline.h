// The last resort of the close sequence: once everything is saved, the
// process ends within a bounded time even when the audio device (or a driver
// behind it) never returns from closing.
#pragma once

#include <windows.h>

namespace qv {

// Ends the process with exit code 0 if it is still running `ms` milliseconds
// from now. Called after the saves, so nothing is lost but the clean-up.
void ArmExitDeadline(DWORD ms);

}  // namespace qv
