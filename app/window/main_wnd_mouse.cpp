// The display's mouse regions: remaining time, seek bar, mute, volume,
// repeat and shuffle; the rest goes to the playlist view and the banner.
#include "app/display_logic/mouse_regions.h"
#include "app/display_logic/pointer_controls.h"
#include "app/window_logic/window_ids.h"
#include "app/window/main_wnd.h"

namespace qv {

using display::Region;

// Keeps what the engine was last given apart from volume_, because muting and the seek fade change
// the engine's volume while the slider value stays; the state report shows both.
void CMainWnd::GiveEngineVolume(int32_t volume) {
  engineVolume_ = volume;
  Engine_SetVolume(engine_, volume);
}

void CMainWnd::OnButtonDown(int32_t x, int32_t y) {
  Region region = display::RegionAt(x, y, display_.VolumeSlider());
  switch (region) {
    case Region::TimeToggle:
      options_->TimeReverse = options_->TimeReverse ? 0 : 1;
      RepaintTime();
      break;
    case Region::Seek:
      // The flag makes later moves keep seeking; SeekToX also captures the mouse, so moves outside
      // the window still arrive until OnButtonUp.
      seekDrag_ = true;
      SeekToX(x);
      break;
    case Region::Mute:
      ToggleMute();
      break;
    case Region::Volume:
      // As with seeking, the flag lets mouse moves keep setting the volume, and SetVolumeFromX
      // takes the mouse capture.
      volumeDrag_ = true;
      SetVolumeFromX(x);
      break;
    case Region::Repeat:
      SendMessageW(hwnd_, WM_COMMAND, cmd::kCycleRepeat, 0);
      break;
    case Region::Shuffle:
      SendMessageW(hwnd_, WM_COMMAND, cmd::kShuffle, 0);
      break;
    case Region::None:
      break;
  }
  // Regions for which EndsPress holds stop here; for the others the same press also reaches the
  // playlist view and the banner.
  if (display::EndsPress(region)) return;
  view_.OnButtonDown(x, y);
  banner_.OnButtonDown(x, y);
}

void CMainWnd::OnMouseMove(int32_t x, int32_t y, WPARAM keys) {
  view_.OnMouseMove(x, y, keys);
  banner_.OnMouseMove(x, y);
  bool overArrow = display::InArrow(x, y, display_.Arrow());
  // The arrow is repainted only when hovering starts or ends, not on every move.
  if (overArrow != arrowHover_) {
    arrowHover_ = overArrow;
    const display::ArrowArea& a = display_.Arrow();
    RepaintBox(a.x, a.y, a.x + a.width, a.y + a.height);
  }
  // Drags follow the pointer only while the left button is held.
  if (!(keys & MK_LBUTTON)) return;
  if (volumeDrag_) SetVolumeFromX(x);
  if (seekDrag_) {
    SeekToX(x);
    // A continuous drag stays silent; the sound fades in after the last move.
    if (fade_.OnDragMove()) {
      KillTimer(hwnd_, timer::kFadeIn);
      GiveEngineVolume(0);
    }
    // SetTimer with an id already running restarts it, so kSeekSettle fires only once the pointer
    // has rested that long; its handler then starts the fade-in.
    SetTimer(hwnd_, timer::kSeekSettle, timer::kSeekSettleMs, nullptr);
  }
}

void CMainWnd::OnButtonUp(int32_t x, int32_t y) {
  if (GetCapture() == hwnd_) ReleaseCapture();
  seekDrag_ = false;
  volumeDrag_ = false;
  view_.OnButtonUp(x, y);
}

void CMainWnd::SeekToX(int32_t x) {
  playlist_->SeekTo(display::SeekPositionFromX(x, Engine_GetLength(engine_)));
  SetCapture(hwnd_);
  RepaintSeekBar();
}

void CMainWnd::SetVolumeFromX(int32_t x) {
  volume_ = display::VolumeFromX(x, display_.VolumeSlider());
  GiveEngineVolume(display::EngineVolume(volume_, muted_));
  SetCapture(hwnd_);
  RepaintSlider();
}

void CMainWnd::ToggleMute() {
  // Unmuting hands the engine the kept slider volume, muting hands it 0; volume_ itself is never
  // changed here.
  GiveEngineVolume(muted_ ? volume_ : 0);
  muted_ = !muted_;
  RepaintSlider();
}

void CMainWnd::StepVolume(int32_t delta) {
  // While muted a step changes nothing and only the slider is repainted.
  if (!muted_) {
    volume_ = display::SteppedVolume(volume_, delta);
    GiveEngineVolume(volume_);
  }
  RepaintSlider();
}

}  // namespace qv
