/*
 * Implements the skinned buttons and two-state radios as child windows. SkinObject keeps name,
 * pictures and the hover, pressed, checked and disabled state in SkinControlState, picks a look
 * from that state and paints the matching picture or a placeholder. Mouse messages drive hover and
 * press with capture; a release inside toggles a radio and sends SKINLIB_WM_CLICKED with the name
 * to the parent. SkinButton and SkinRadio differ only in their picture lists and the twoState
 * switch, and neither takes focus or activates its window.
 */
#include <windowsx.h>

#include "app/skinlib/library_state.h"
#include "app/skinlib/skin_control_state.h"
#include "app/skinlib/skinlib.h"
#include "app/ui/device_contexts.h"

namespace skinlib {

// Pushed needs both pressed and hover, so dragging out of a held control shows Normal.
Look LookOf(const SkinControlState& state) {
  if (state.disabled) return Look::Disabled;
  if (state.pressed && state.hover) return Look::Pushed;
  if (state.hover) return Look::Over;
  return Look::Normal;
}

HBITMAP PictureForState(const SkinControlState& state, Look look) {
  const ControlPictures& p = state.pictures;
  if (!state.twoState) {
    HBITMAP normal = p.At(kButtonNormal);
    HBITMAP chosen = nullptr;
    if (look == Look::Over) chosen = p.At(kButtonOver);
    // A missing pushed picture falls back to over, and anything missing falls back to normal.
    if (look == Look::Pushed) chosen = p.At(kButtonPushed) ? p.At(kButtonPushed) : p.At(kButtonOver);
    if (look == Look::Disabled) chosen = p.At(kButtonDisabled);
    return chosen ? chosen : normal;
  }
  // Radios have no disabled picture; the on set starts at kRadioOnOffset in the same order as the
  // off set.
  int base = state.checked ? kRadioOnOffset : 0;
  HBITMAP normal = p.At(base);
  HBITMAP chosen = nullptr;
  if (look == Look::Over) chosen = p.At(base + 1);
  if (look == Look::Pushed) chosen = p.At(base + 2) ? p.At(base + 2) : p.At(base + 1);
  return chosen ? chosen : normal;
}

}  // namespace skinlib

using skinlib::Look;

SkinObject::SkinObject() : state_(new SkinControlState) {}

// The window is destroyed, with its user data cleared first, before state_ is freed.
SkinObject::~SkinObject() {
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  delete state_;
}

HWND SkinObject::CreateControl(const wchar_t* name, DWORD style, int x, int y, HWND parent,
                               const wchar_t* const* pictures, int pictureCount, int twoState) {
  // A control is made once; a second call, or a failure to register the class, gives null.
  if (hwnd_ || !skinlib::EnsureControlClass(&SkinWindow::WindowProc)) return nullptr;
  state_->name = name ? name : L"";
  state_->twoState = twoState != 0;
  state_->pictures.Load(pictures, pictureCount);
  // The window takes the size of the first picture that loaded, or the fallback for its kind.
  SIZE size = state_->pictures.FirstSize(twoState ? skinlib::kRadioFallbackSize : skinlib::kButtonFallbackSize);
  // Never a tab stop and never focused: the main window keeps the keyboard.
  DWORD windowStyle = (style & ~(WS_POPUP | WS_TABSTOP)) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  // This object goes along as creation data, as a SkinWindow pointer.
  return CreateWindowExW(WS_EX_NOPARENTNOTIFY, skinlib::kControlClass, state_->name.c_str(), windowStyle, x, y,
                         size.cx, size.cy, parent, nullptr, skinlib::Module(), static_cast<SkinWindow*>(this));
}

void SkinObject::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  Look look = skinlib::LookOf(*state_);
  HBITMAP picture = skinlib::PictureForState(*state_, look);
  // The placeholder's accent is shown only for a checked two-state control.
  if (picture)
    skinlib::DrawPicture(dc, client, picture);
  else
    skinlib::DrawPlaceholder(dc, client, state_->name, look, state_->twoState && state_->checked);
}

LRESULT SkinObject::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  SkinControlState& s = *state_;
  switch (message) {
    case WM_PAINT: {
      qv::ui::PaintDc paint(hwnd_);
      Paint(paint.Get());
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Erasing is skipped; Paint draws the client area itself.
      return 1;
    case WM_MOUSEACTIVATE:
      // A click does not activate the window that holds the control.
      return MA_NOACTIVATE;
    case WM_SETFOCUS: {
      // Hand the keyboard straight back.
      HWND previous = reinterpret_cast<HWND>(wParam);
      // Falls back to the parent when the window that lost focus is gone.
      SetFocus(previous && IsWindow(previous) ? previous : GetParent(hwnd_));
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(hwnd_, &client);
      bool inside = PtInRect(&client, pt) != 0;
      if (inside != s.hover) {
        s.hover = inside;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      // Leave tracking is asked for on each move inside while not pressed; while pressed, the
      // capture delivers the moves outside instead.
      if (inside && !s.pressed) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      // While pressed, hover is left to the captured moves and the release.
      if (s.hover && !s.pressed) {
        s.hover = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Disabled controls ignore presses; a double click counts as another press.
      if (s.disabled) return 0;
      s.pressed = true;
      s.hover = true;
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    // Losing the capture to another window cancels the press without a click.
    case WM_CAPTURECHANGED:
      if (s.pressed) {
        s.pressed = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s.pressed) return 0;
      s.pressed = false;
      // ReleaseCapture sends WM_CAPTURECHANGED, but pressed is already false, so that handler does
      // nothing.
      if (GetCapture() == hwnd_) ReleaseCapture();
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(hwnd_, &client);
      bool inside = PtInRect(&client, pt) != 0;
      s.hover = inside;
      // A release outside, or after the control was disabled during the press, only repaints.
      if (!inside || s.disabled) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
      }
      // Only radios toggle, and they do so before the parent hears, so a BM_GETCHECK from its
      // handler sees the new state.
      if (s.twoState) s.checked = !s.checked;
      InvalidateRect(hwnd_, nullptr, FALSE);
      // Paints the new state before the parent runs its handler.
      UpdateWindow(hwnd_);
      // The parent may delete this control while handling the click; the
      // name it reads stays valid for the whole call.
      std::wstring name = s.name;
      HWND parent = GetParent(hwnd_);
      if (parent) SendMessageW(parent, SKINLIB_WM_CLICKED, 0, reinterpret_cast<LPARAM>(name.c_str()));
      return 0;
    }
    case BM_GETCHECK:
      // Buttons always report unchecked.
      return s.twoState && s.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      if (s.twoState) {
        // Only BST_CHECKED checks, any other value unchecks, and buttons ignore the message; a
        // repaint happens only on change.
        bool checked = wParam == BST_CHECKED;
        if (checked != s.checked) {
          s.checked = checked;
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_ENABLE:
      // The flag follows WM_ENABLE, so an EnableWindow from anywhere also updates the look.
      s.disabled = wParam == FALSE;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
  }
  // Every other message goes to SkinWindow's handler.
  return SkinWindow::HandleMessage(message, wParam, lParam);
}

SkinButton::SkinButton() = default;
SkinButton::~SkinButton() = default;

HWND SkinButton::CreateEx(const wchar_t* name, DWORD style, int x, int y, HWND parent, HINSTANCE,
                          const wchar_t* normal, const wchar_t* focused, const wchar_t* over,
                          const wchar_t* pushed, const wchar_t* disabled) {
  // This order must match the button indices that PictureForState reads; the module handle is not
  // used.
  const wchar_t* pictures[skinlib::kButtonPictures] = {normal, focused, over, pushed, disabled};
  return CreateControl(name, style, x, y, parent, pictures, skinlib::kButtonPictures, 0);
}

SkinRadio::SkinRadio() = default;
SkinRadio::~SkinRadio() = default;

HWND SkinRadio::CreateEx(const wchar_t* name, DWORD style, int x, int y, HWND parent, HINSTANCE,
                         const wchar_t* off, const wchar_t* offOver, const wchar_t* offPushed, const wchar_t* on,
                         const wchar_t* onOver, const wchar_t* onPushed) {
  // The off set comes first, then the on set starting at kRadioOnOffset, matching PictureForState.
  const wchar_t* pictures[skinlib::kRadioPictures] = {off, offOver, offPushed, on, onOver, onPushed};
  return CreateControl(name, style, x, y, parent, pictures, skinlib::kRadioPictures, 1);
}

void SkinRadio::ButtonSet(int checked) {
  // Sets the check without toggling or notifying the parent; repaints only once the window exists.
  state_->checked = checked != 0;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinRadio::Update() {
  if (!hwnd_) return;
  InvalidateRect(hwnd_, nullptr, FALSE);
  // UpdateWindow paints at once instead of waiting for the next paint.
  UpdateWindow(hwnd_);
}

void SkinRadio::Disable(int disable) {
  // Stored first so the flag holds even before the window exists; EnableWindow then sends
  // WM_ENABLE, which sets the same flag.
  state_->disabled = disable != 0;
  if (!hwnd_) return;
  EnableWindow(hwnd_, disable ? FALSE : TRUE);
  InvalidateRect(hwnd_, nullptr, FALSE);
}
