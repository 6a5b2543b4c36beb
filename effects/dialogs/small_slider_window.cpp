/*
 * Paints and drives one SmallSlider window. The face, the mark line and the track are drawn once
 * into background_ for a client size and then reused. InvalidateBackground drops that picture on a
 * size, range or mark change, and Paint rebuilds it when it is missing or built for another size;
 * if it cannot be built, Paint fills the plain face instead. The thumb is drawn on top at the row
 * that slider::ThumbTop gives, with magenta treated as transparent. Keys, clicks and drags all go
 * through UserSets, which reports to the parent; a position set by message is only clamped.
 */
#include "effects/dialogs/small_slider_window.h"

#include <windowsx.h>

#include "app/ui/device_contexts.h"
#include "effects/dialogs/small_slider.h"

namespace qv {
namespace {

constexpr int kThumb = slider::kThumbSide;
constexpr COLORREF kThumbKey = RGB(255, 0, 255);

// Half the client width: the slider's axis.
int Axis(SIZE client) {
  return client.cx / 2;
}

void Fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT rect = {left, top, right, bottom};
  FillRect(dc, &rect, brush);
}

// Draws picture (width x height) at (x, y) of dc.
void DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height) {
  ui::MemoryDc source(dc);
  // Declared after the memory DC, so it is destroyed first, before the DC goes. If the picture
  // cannot be selected, nothing is drawn.
  ui::SelectedObject selected(source.Get(), picture);
  if (selected) BitBlt(dc, x, y, width, height, source.Get(), 0, 0, SRCCOPY);
}

// The thumb at (x, y); its magenta pixels (the artwork's transparent colour)
// let the track and the face show around its round edge.
void DrawThumb(HDC dc, HBITMAP thumb, int x, int y) {
  ui::MemoryDc source(dc);
  ui::SelectedObject selected(source.Get(), thumb);
  if (selected) GdiTransparentBlt(dc, x, y, kThumb, kThumb, source.Get(), 0, 0, kThumb, kThumb, kThumbKey);
}

}  // namespace

SIZE SmallSliderWindow::ClientSize() const {
  RECT client = {};
  GetClientRect(hwnd_, &client);
  return {client.right, client.bottom};
}

RECT SmallSliderWindow::ThumbRect(SIZE client) const {
  // The thumb is centred on the axis: with an axis of 10 and an 11-pixel thumb, left is 5 and
  // right is 16.
  const int left = Axis(client) - kThumb / 2;
  const int top = slider::ThumbTop(client.cy, range_, position_);
  return {left, top, left + kThumb, top + kThumb};
}

// The face, the mark line and the track, for the client size.
void SmallSliderWindow::BuildBackground(SIZE client) {
  background_.Reset();
  backgroundSize_ = client;
  // A zero or negative size leaves no picture; Paint then fills the face directly.
  if (client.cx <= 0 || client.cy <= 0) return;
  ui::WindowDc screen(nullptr);
  // The bitmap is made compatible with the screen, not with the memory DC, whose initial bitmap is
  // one monochrome pixel, so the picture gets the screen's colour format.
  background_.Reset(CreateCompatibleBitmap(screen.Get(), client.cx, client.cy));
  ui::MemoryDc dc(screen.Get());
  ui::SelectedObject selected(dc.Get(), background_.Get());
  if (!selected) {
    background_.Reset();
    return;
  }
  const int c = Axis(client);
  Fill(dc.Get(), 0, 0, client.cx, client.cy, pictures_.face);
  // An empty range gives the mark no place, so no mark line is drawn.
  if (range_.min != range_.max) {
    const int y = slider::MarkLineY(client.cy, range_, mark_);
    // The mark line is 15 pixels wide (c-7 to c+8) and one high. The 9-pixel track (c-4 to c+5) is
    // drawn after it, so the line shows on both sides of the track.
    Fill(dc.Get(), c - 7, y, c + 8, y + 1, GetSysColorBrush(COLOR_BTNTEXT));
  }
  Fill(dc.Get(), c - 4, 0, c + 5, client.cy, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
}

void SmallSliderWindow::InvalidateBackground() {
  background_.Reset();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SmallSliderWindow::Paint(HDC dc) {
  const SIZE client = ClientSize();
  if (!background_ || client.cx != backgroundSize_.cx || client.cy != backgroundSize_.cy)
    BuildBackground(client);
  if (background_) {
    DrawPicture(dc, background_.Get(), 0, 0, client.cx, client.cy);
  } else {
    Fill(dc, 0, 0, client.cx, client.cy, pictures_.face);
  }
  const RECT thumb = ThumbRect(client);
  DrawThumb(dc, pictures_.thumb, thumb.left, thumb.top);
  // The focus outline runs the full height over the track; the WM_SETFOCUS and WM_KILLFOCUS
  // handling repaints so that it appears and disappears.
  if (GetFocus() == hwnd_) {
    const int c = Axis(client);
    RECT outline = {c - 4, 0, c + 4, client.cy};
    FrameRect(dc, &outline, GetSysColorBrush(COLOR_BTNTEXT));
  }
}

void SmallSliderWindow::UserSets(int32_t value) {
  // An unchanged value sends nothing, so moving the mouse within one value's rows does not flood
  // the parent.
  if (value == position_) return;
  const SIZE client = ClientSize();
  RECT old = ThumbRect(client);
  // Both the old and the new thumb rectangles are invalidated, so only those areas repaint.
  InvalidateRect(hwnd_, &old, FALSE);
  position_ = value;
  RECT now = ThumbRect(client);
  InvalidateRect(hwnd_, &now, FALSE);
  // Only the low 16 bits of the position travel: a position of -1 arrives as 0xFFFF in the high
  // word.
  const WPARAM where = MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position_));
  SendMessageW(GetParent(hwnd_), WM_VSCROLL, where, reinterpret_cast<LPARAM>(hwnd_));
}

bool SmallSliderWindow::OnKey(WPARAM key) {
  slider::Key step;
  switch (key) {
    case VK_PRIOR:
      step = slider::Key::PageUp;
      break;
    case VK_NEXT:
      step = slider::Key::PageDown;
      break;
    case VK_HOME:
      step = slider::Key::Home;
      break;
    case VK_END:
      step = slider::Key::End;
      break;
    case VK_LEFT:
    case VK_DOWN:
      step = slider::Key::StepDown;
      break;
    case VK_UP:
    case VK_RIGHT:
      step = slider::Key::StepUp;
      break;
    default:
      return false;
  }
  UserSets(slider::PositionAfterKey(step, range_, position_));
  return true;
}

void SmallSliderWindow::OnButtonDown(int y) {
  // Capture keeps mouse moves arriving when the pointer leaves the slider, until OnButtonUp or
  // WM_CAPTURECHANGED ends the drag.
  SetCapture(hwnd_);
  dragging_ = true;
  SetFocus(hwnd_);
  UserSets(slider::ValueAtY(ClientSize().cy, range_, y));
}

void SmallSliderWindow::OnButtonUp() {
  if (!dragging_) return;
  dragging_ = false;
  ReleaseCapture();
}

void SmallSliderWindow::OnSetRange(LPARAM halves) {
  // Each half is read as signed 16 bits, so 0xFFFF in the low word gives a minimum of -1. The
  // position is then pulled into the new range without telling the parent.
  range_.min = static_cast<int16_t>(LOWORD(halves));
  range_.max = static_cast<int16_t>(HIWORD(halves));
  position_ = slider::Clamp(position_, range_);
  InvalidateBackground();
}

LRESULT SmallSliderWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      ui::PaintDc paint(hwnd_);
      if (paint.Get()) Paint(paint.Get());
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole client
    case WM_SIZE:
      InvalidateBackground();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass the arrow keys here instead of using them to move the
      // focus.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (OnKey(wParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
      OnButtonDown(GET_Y_LPARAM(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) UserSets(slider::ValueAtY(ClientSize().cy, range_, GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = false;  // capture taken away: the drag is over
      return 0;
    case kSliderGetPosition:
      return position_;
    case kSliderGetMin:
      return range_.min;
    case kSliderGetMax:
      return range_.max;
    case kSliderSetMark:
      mark_ = static_cast<int32_t>(lParam);
      InvalidateBackground();
      return 0;
    case kSliderSetPosition:
      position_ = slider::Clamp(static_cast<int64_t>(lParam), range_);
      // A zero wParam stores the position without repainting; the parent is not told in either
      // case.
      if (wParam) InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case kSliderSetRange:
      OnSetRange(lParam);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace qv
