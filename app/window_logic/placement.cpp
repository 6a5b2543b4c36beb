/*
 * Geometry for the main window with no window calls. It covers the frame correction, the stored
 * and restored placement, snapping to the work-area edges, and clamping the stored volume.
 */
#include "app/window_logic/placement.h"

#include <cstdlib>

namespace qv {

IntSize FrameCorrectedSize(IntSize created, IntSize client) {
  // Created 261x383 with a client area of 255x360 gives 267x406, whose client area is 261x383 if
  // the frame stays the same.
  return {2 * created.width - client.width, 2 * created.height - client.height};
}

StoredPlacement PlacementToStore(int32_t normalLeft, int32_t normalTop, uint32_t showCmd) {
  StoredPlacement p;
  p.showCmd = showCmd;
  p.left = normalLeft;
  p.top = normalTop;
  p.right = normalLeft + kMainWindowWidth;
  p.bottom = normalTop + kMainWindowHeight;
  return p;
}

RestoredPlacement PlacementToRestore(const StoredPlacement& stored, IntSize size, const IntRect& screen) {
  RestoredPlacement r;
  // Only a stored 1 is kept; every other value, minimized (2) included, becomes 9.
  r.showCmd = stored.showCmd == kShowNormal ? kShowNormal : kShowRestore;
  if (size.width <= 0) size.width = kMainWindowWidth;
  if (size.height <= 0) size.height = kMainWindowHeight;
  // The 64-bit values keep left + width from overflowing for stored corners near the int32 limit;
  // such a corner lies past screen.right and is reset.
  int64_t left = stored.left, top = stored.top;
  // The window moves only when it does not overlap the screen at all. For a 0..1920 screen, left
  // 1900 with width 261 stays where it is.
  bool offScreen = left >= screen.right || top >= screen.bottom || left + size.width <= screen.left ||
                   top + size.height <= screen.top;
  if (offScreen) {
    left = screen.left;
    top = screen.top;
  }
  r.rect = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + size.width),
            static_cast<int32_t>(top + size.height)};
  return r;
}

IntPoint SnapToWorkArea(const IntRect& window, const IntRect& workArea) {
  IntPoint p{window.left, window.top};
  // The near edge wins: a window nearly as wide as the work area, with both edges within 8, snaps
  // left. With a work-area left of 0, left 5 becomes 0.
  if (std::abs(window.left - workArea.left) < kSnapDistance)
    p.x = workArea.left;
  else if (std::abs(window.right - workArea.right) < kSnapDistance)
    p.x = workArea.right - window.Width();
  if (std::abs(window.top - workArea.top) < kSnapDistance)
    p.y = workArea.top;
  else if (std::abs(window.bottom - workArea.bottom) < kSnapDistance)
    p.y = workArea.bottom - window.Height();
  return p;
}

int32_t VolumeFromStored(bool present, uint32_t stored) {
  if (!present) return 256;
  // A stored 300 gives 256, and a stored 0 stays 0.
  return stored > 256 ? 256 : static_cast<int32_t>(stored);
}

}  // namespace qv
