// Windows written as ui::Window classes: each window reaches its own object,
// and the binding ends with the window or with the object.
#include <gtest/gtest.h>

#include "app/ui/device_contexts.h"
#include "app/ui/window.h"

namespace qv {
namespace {

// Registered once for the whole suite in SetUpTestSuite, and shared by every TestWindow.
constexpr wchar_t kClassName[] = L"QvUiTestWindow";
constexpr UINT kRecord = WM_APP + 1;  // lParam: a value the object keeps; answers twice the value

// Records what each handled message saw, so the tests can check which object received it.
class TestWindow : public ui::Window {
 public:
  // A 40 x 30 pop-up with no parent. A second call on an object that already has a window returns
  // nullptr and keeps the first binding.
  HWND Make() {
    return CreateHandle(0, kClassName, L"", WS_POPUP, 0, 0, 40, 30, nullptr, GetModuleHandleW(nullptr));
  }

  bool createdBound = false;  // WM_CREATE found this object through its window
  LPARAM lastValue = 0;
  int records = 0;
  int finalCalls = 0;
  // Starts out non-null, so that the nullptr expected after destruction can only have been written
  // by OnFinalMessage.
  HWND handleAtFinal = reinterpret_cast<HWND>(1);
  HDC paintedDc = nullptr;
  bool paintDcOfThisWindow = false;
  RECT painted = {};

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE:
        // WM_CREATE arrives while CreateHandle is still running. This checks that hwnd_ and the
        // lookup from the handle are already in place by then.
        createdBound = hwnd_ != nullptr && FromHandle(hwnd_) == this;
        return 0;
      case kRecord:
        lastValue = lParam;
        ++records;
        return lParam * 2;
      case WM_PAINT: {
        // Scoped to this case, so the paint DC ends before the handler returns. Update gives the
        // rectangle that needed painting.
        ui::PaintDc paint(hwnd_);
        paintedDc = paint.Get();
        paintDcOfThisWindow = WindowFromDC(paint.Get()) == hwnd_;
        painted = paint.Update();
        return 0;
      }
    }
    // Messages not handled above go to the base class handler.
    return Window::HandleMessage(message, wParam, lParam);
  }
  void OnFinalMessage() override {
    ++finalCalls;
    handleAtFinal = hwnd_;
  }
};

class WindowBinding : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // One static procedure serves every window of the class. Each message then reaches its own
    // object, as the first test checks.
    wc.lpfnWndProc = &ui::Window::Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    // An existing class is accepted, so repeated suite setup within the same process does not
    // fail.
    ASSERT_TRUE(RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  }
};

TEST_F(WindowBinding, TwoWindowsOfOneClassReachTheirOwnObjects) {
  TestWindow first, second;
  HWND a = first.Make();
  HWND b = second.Make();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(first.Handle(), a);
  EXPECT_EQ(ui::Window::FromHandle(a), &first);
  EXPECT_EQ(ui::Window::FromHandle(b), &second);
  EXPECT_TRUE(first.createdBound);
  EXPECT_TRUE(second.createdBound);

  // The object answers twice lParam, so 11 gives 22 and 5 gives 10, each from its own window's
  // object.
  EXPECT_EQ(SendMessageW(a, kRecord, 0, 11), 22);
  EXPECT_EQ(SendMessageW(b, kRecord, 0, 5), 10);
  EXPECT_EQ(first.lastValue, 11);
  EXPECT_EQ(second.lastValue, 5);
  EXPECT_EQ(first.records, 1);
  EXPECT_EQ(second.records, 1);

  // One window per object.
  EXPECT_EQ(first.Make(), nullptr);
  // The refused Make leaves the first window bound.
  EXPECT_EQ(first.Handle(), a);
}

TEST_F(WindowBinding, DestroyingTheWindowUnbindsItsObject) {
  TestWindow object;
  HWND hwnd = object.Make();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(object.Handle(), nullptr);
  EXPECT_EQ(object.finalCalls, 1);
  EXPECT_EQ(object.handleAtFinal, nullptr);  // unbound before the final call

  // The object outlives its window and may make another.
  HWND again = object.Make();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(SendMessageW(again, kRecord, 0, 3), 6);
  EXPECT_EQ(object.lastValue, 3);
}

TEST_F(WindowBinding, DeletingTheObjectDestroysItsWindow) {
  HWND hwnd = nullptr;
  {
    TestWindow object;
    hwnd = object.Make();
    ASSERT_TRUE(IsWindow(hwnd));
  }
  // The object's destructor destroyed the window it owned.
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowBinding, PaintingValidatesAndReleasesThePaintDc) {
  TestWindow object;
  HWND hwnd = object.Make();
  ASSERT_NE(hwnd, nullptr);
  // Showing the window and updating it once clears the first full paint. The second UpdateWindow
  // then paints only part, and paintedDc is reset so that a non-null value shows a new WM_PAINT.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  RECT part = {3, 4, 17, 12};
  InvalidateRect(hwnd, &part, FALSE);
  object.paintedDc = nullptr;
  UpdateWindow(hwnd);

  ASSERT_NE(object.paintedDc, nullptr);
  EXPECT_TRUE(object.paintDcOfThisWindow);
  // Only the invalidated part was reported for painting.
  EXPECT_TRUE(EqualRect(&object.painted, &part));
  // No update region remains, so the paint was validated.
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
  // EndPaint handed the DC back: it belongs to no window any more.
  EXPECT_EQ(WindowFromDC(object.paintedDc), nullptr);
}

TEST_F(WindowBinding, AWindowDcIsReleasedAtTheEndOfItsScope) {
  TestWindow object;
  HWND hwnd = object.Make();
  ASSERT_NE(hwnd, nullptr);
  HDC dc = nullptr;
  {
    ui::WindowDc windowDc(hwnd);
    dc = windowDc.Get();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), hwnd);
  }
  // Once the WindowDc is gone, the DC is no longer tied to the window.
  EXPECT_EQ(WindowFromDC(dc), nullptr);
}

}  // namespace
}  // namespace qv
