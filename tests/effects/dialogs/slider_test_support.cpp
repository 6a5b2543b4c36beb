/*
 * Gives each SmallSlider test case a visible parent window whose procedure appends every
 * WM_VSCROLL to a static list, prepares the slider class in SetUp and releases it in TearDown, and
 * wraps the slider's own range and position messages. SetUp has to run before MakeSlider, because
 * the class and the parent only exist after it. Picture is a top-down 32-bit DIB kept selected in
 * its own memory DC. Painted fills a Picture through WM_PRINTCLIENT so that pixels can be read
 * back, and ShowsThumbAt compares an 11 x 11 block against the thumb resource copied the same way.
 */
#include "tests/effects/dialogs/slider_test_support.h"

#include "effects/dialogs/small_slider.h"

namespace qv::test {
namespace {

constexpr wchar_t kParentClass[] = L"QvSliderTestParent";

// The executable's own module: both window classes are registered against it and the thumb bitmap
// is loaded from it.
HINSTANCE Module() {
  return GetModuleHandleW(nullptr);
}

}  // namespace

// Static because ParentProcedure is a static callback with no fixture pointer; SetUp empties it
// for each case.
std::vector<Scroll> SliderTest::scrolls_;

LRESULT CALLBACK SliderTest::ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded and answered with 0 without default handling; every other message goes to
  // DefWindowProcW.
  if (message == WM_VSCROLL) {
    scrolls_.push_back({wParam, lParam});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void SliderTest::SetUp() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &ParentProcedure;
  wc.hInstance = Module();
  wc.lpszClassName = kParentClass;
  RegisterClassW(&wc);  // fails harmlessly from the second case on
  // One preparation per case, balanced by the ReleaseSmallSlider in TearDown; the counting test
  // depends on this pairing.
  ASSERT_TRUE(RegisterSmallSlider(Module()));
  parent_ = CreateWindowExW(0, kParentClass, L"slider test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                            300, nullptr, nullptr, Module(), nullptr);
  ASSERT_NE(parent_, nullptr) << "error " << GetLastError();
  // Puts the parent in the foreground so the tests' SetFocus and GetFocus calls act on this
  // thread's windows.
  SetForegroundWindow(parent_);
  // The list is static and outlives each fixture, so leftovers from the previous case are dropped
  // here.
  scrolls_.clear();
}

void SliderTest::TearDown() {
  // Destroying the parent also destroys any sliders the case left open, and this happens before
  // the class preparation is released.
  if (parent_) DestroyWindow(parent_);
  ReleaseSmallSlider();
}

HWND SliderTest::MakeSlider(int width, int height) {
  // No border styles are given, so the client area is the whole width x height; the control ID is
  // 100.
  return CreateWindowExW(0, kSmallSliderClass, L"", WS_CHILD | WS_VISIBLE, 20, 20, width, height, parent_,
                         reinterpret_cast<HMENU>(100), Module(), nullptr);
}

void SliderTest::SetRange(HWND slider, int min, int max) {
  // Each bound is cut to 16 bits and packed into a word, min low and max high, so -12 travels as
  // 0xFFF4.
  SendMessageW(slider, kSliderSetRange, 0, MAKELPARAM(static_cast<WORD>(min), static_cast<WORD>(max)));
}

void SliderTest::SetPosition(HWND slider, int position) {
  // The whole position goes in lParam; wParam 0 asks for no repaint, while the paint tests send 1
  // to invalidate.
  SendMessageW(slider, kSliderSetPosition, 0, position);
}

int SliderTest::Position(HWND slider) {
  return static_cast<int>(SendMessageW(slider, kSliderGetPosition, 0, 0));
}

Picture::Picture(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so memory rows follow the screen's row order.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The screen DC is used only as the template for the bitmap and the DC, and it is let go when
  // the constructor ends.
  ui::WindowDc screen(nullptr);
  bitmap_.Reset(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  dc_.Reset(CreateCompatibleDC(screen.Get()));
  // Selected for the picture's life; the DC goes first, so nothing to undo.
  if (dc_ && bitmap_) SelectObject(dc_.Get(), bitmap_.Get());
}

Picture Painted(HWND hwnd) {
  RECT client = {};
  GetClientRect(hwnd, &client);
  Picture picture(client.right, client.bottom);
  // WM_PRINTCLIENT draws the client area into the picture's DC, so what is read back does not
  // depend on overlapping windows.
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.Dc()), PRF_CLIENT);
  return picture;
}

Picture ThumbPicture() {
  Picture picture(11, 11);
  ui::Bitmap thumb(static_cast<HBITMAP>(
      LoadImageW(Module(), MAKEINTRESOURCEW(kSmallSliderThumbBitmap), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  // A second memory DC holds the loaded thumb for the copy; the destructors run in reverse order,
  // so the selection is undone before the DC and the thumb are freed.
  ui::MemoryDc source(picture.Dc());
  ui::SelectedObject selected(source.Get(), thumb.Get());
  // SRCCOPY keeps the artwork's magenta, which ShowsThumbAt then treats as see-through.
  BitBlt(picture.Dc(), 0, 0, 11, 11, source.Get(), 0, 0, SRCCOPY);
  return picture;
}

bool ShowsThumbAt(const Picture& picture, const Picture& thumb, int x, int y) {
  for (int row = 0; row < 11; ++row) {
    // Skipping the rows outside the picture lets a thumb clipped at the top, such as one at y =
    // -6, still match; a block that lies wholly outside matches trivially.
    if (y + row < 0 || y + row >= picture.Height()) continue;
    for (int column = 0; column < 11; ++column) {
      const COLORREF painted = picture.At(x + column, y + row);
      const COLORREF wanted = thumb.At(column, row);
      // Magenta is see-through: whatever shows there, never the magenta.
      if (wanted == RGB(255, 0, 255) ? painted == wanted : painted != wanted) return false;
    }
  }
  return true;
}

}  // namespace qv::test
