/*
 * Picks the length, the time left or the position by status and options, then turns milliseconds
 * into whole seconds wrapped at 6000.
 */
#include "app/display_logic/time_value.h"

namespace qv::display {

int32_t DisplayTimeSeconds(int status, int32_t lengthMs, int32_t positionMs, bool stream, bool timeReverse) {
  int64_t ms;
  if (status == 0)
    ms = lengthMs;
  else if (!stream && timeReverse)
    ms = static_cast<int64_t>(lengthMs) - positionMs;
  else
    ms = positionMs;
  int64_t t = ms / 1000;
  // A position past the length makes the time left negative; it is shown as 0.
  if (t < 0) return 0;
  return static_cast<int32_t>(t % 6000);
}

}  // namespace qv::display
