// SmallSlider: the small vertical slider whose window class the player
// registers for the effect panels, which create it by class name. Values
// grow downwards; a change made by the user (mouse or keys) reaches the
// parent as WM_VSCROLL with wParam = (position << 16) + SB_THUMBPOSITION
// (the position as 16 bits) and lParam = the slider.
//
// The class and its shared pictures are prepared and released in pairs by
// the owners that need them (the preset manager); everything here runs on
// the user-interface thread.
#pragma once

#include <windows.h>

namespace qv {

inline constexpr wchar_t kSmallSliderClass[] = L"SmallSlider";
// The 11 x 11 thumb picture among the program's bitmap resources.
inline constexpr int kSmallSliderThumbBitmap = 133;

// The slider's messages (answers after the arrow).
inline constexpr UINT kSliderGetPosition = WM_USER;      // -> position
inline constexpr UINT kSliderGetMin = WM_USER + 1;       // -> minimum
inline constexpr UINT kSliderGetMax = WM_USER + 2;       // -> maximum
inline constexpr UINT kSliderSetMark = WM_USER + 4;      // lParam: mark -> 0
inline constexpr UINT kSliderSetPosition = WM_USER + 5;  // wParam: repaint, lParam: position (clamped) -> 0
inline constexpr UINT kSliderSetRange = WM_USER + 6;     // lParam: min, max as signed 16-bit halves -> 0

// Registers the class and loads the thumb from instance's resources on the
// first call; later calls only count. False (and nothing counted) when the
// thumb, the brush or the class cannot be had.
bool RegisterSmallSlider(HINSTANCE instance);
// Undoes one successful RegisterSmallSlider. The last one unregisters the
// class; sliders still open keep the shared pictures until they close.
void ReleaseSmallSlider();

}  // namespace qv
