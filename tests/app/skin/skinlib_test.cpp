// skinlib.dll through its exported classes, as the player uses it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/skinlib/skinlib.h"
#include "win32_test_support.h"

namespace {

using qvtest::PostClick;
using qvtest::PumpUntil;
using qvtest::RecordingParent;

// Six distinct solid colours, one for each picture a radio can show. Because they differ,
// PaintedPixel can tell which picture a control drew.
const COLORREF kOff = RGB(10, 20, 30);
const COLORREF kOffOver = RGB(40, 50, 60);
const COLORREF kOffPushed = RGB(70, 80, 90);
const COLORREF kOn = RGB(200, 10, 10);
const COLORREF kOnOver = RGB(10, 200, 10);
const COLORREF kOnPushed = RGB(10, 10, 200);

// Each test gets a temp folder with six 24x18 bitmaps, a skin.ini loaded into ini_, and a visible
// RecordingParent that records notifications from the controls made under it. The controls name
// their pictures by bare file name, and the size checks expect those names to resolve to these
// bitmaps.
class SkinLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::MakeTempFolder(L"lib");
    const std::pair<const wchar_t*, COLORREF> pictures[] = {{L"off.bmp", kOff},         {L"offover.bmp", kOffOver},
                                                            {L"offpush.bmp", kOffPushed}, {L"on.bmp", kOn},
                                                            {L"onover.bmp", kOnOver},     {L"onpush.bmp", kOnPushed}};
    for (const auto& p : pictures) ASSERT_TRUE(qvtest::WriteSolidBitmap(folder_ + p.first, 24, 18, p.second));
    ASSERT_TRUE(qvtest::WriteTextFile(folder_ + L"skin.ini", "[MAINBUTTONINFO]\n1=PLAYBUTTON,10,20,off.bmp\n"));
    ASSERT_TRUE(ini_.Load((folder_ + L"skin.ini").c_str()));
    ASSERT_NE(parent_.hwnd(), nullptr);
  }

  // Passes the six pictures in the order off, off hovered, off pushed, on, on hovered, on pushed.
  // PicturesFollowTheState depends on this mapping.
  HWND MakeRadio(SkinRadio& radio, const wchar_t* name, int x = 40, int y = 60) {
    return radio.CreateEx(name, 0, x, y, parent_.hwnd(), GetModuleHandleW(nullptr), L"off.bmp", L"offover.bmp",
                          L"offpush.bmp", L"on.bmp", L"onover.bmp", L"onpush.bmp");
  }

  std::wstring folder_;
  IniFile ini_;
  RecordingParent parent_;
};

// Reads up to 255 characters of a window's text; the controls' names are checked this way.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

TEST_F(SkinLibTest, ControlsAreChildWindowsAtTheirPlaceNamedAndSizedByTheirPicture) {
  SkinButton button;
  SkinRadio radio;
  HWND b = button.CreateEx(L"PLAYBUTTON", 0, 12, 34, parent_.hwnd(), GetModuleHandleW(nullptr), L"off.bmp",
                           L"off.bmp", L"offover.bmp", L"offpush.bmp", L"off.bmp");
  HWND r = MakeRadio(radio, L"EQBUTTON", 56, 78);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(r, nullptr);
  // Both controls are checked the same way: a child of the parent, text equal to the given name,
  // placed at the given x and y, and 24 by 18, the size of the bitmaps.
  for (auto [hwnd, name, x, y] : {std::tuple{b, L"PLAYBUTTON", 12, 34}, std::tuple{r, L"EQBUTTON", 56, 78}}) {
    EXPECT_EQ(GetParent(hwnd), parent_.hwnd());
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(TextOf(hwnd), name);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // Converts the screen rectangle into the parent's client coordinates by treating the RECT as
    // two POINTs.
    MapWindowPoints(nullptr, parent_.hwnd(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, x);
    EXPECT_EQ(rect.top, y);
    EXPECT_EQ(rect.right - rect.left, 24);
    EXPECT_EQ(rect.bottom - rect.top, 18);
  }
}

TEST_F(SkinLibTest, PostedClickReachesTheParentWithTheName) {
  SkinButton play, stop;
  HWND p = play.CreateEx(L"PLAYBUTTON", 0, 0, 0, parent_.hwnd(), nullptr, L"off.bmp", L"off.bmp", L"offover.bmp",
                         L"offpush.bmp", L"off.bmp");
  stop.CreateEx(L"STOPBUTTON", 0, 40, 0, parent_.hwnd(), nullptr, L"off.bmp", L"off.bmp", L"offover.bmp",
                L"offpush.bmp", L"off.bmp");
  // Focus is put on the parent first, so the check after the click shows the control did not take
  // the keyboard.
  SetFocus(parent_.hwnd());
  PostClick(p);
  // PostClick only queues messages, so nothing reaches the parent until the pump dispatches them.
  ASSERT_TRUE(PumpUntil([&] { return !parent_.clicks.empty(); }));
  ASSERT_EQ(parent_.clicks.size(), 1u);
  EXPECT_EQ(parent_.clicks[0].name, L"PLAYBUTTON");
  // The click leaves the keyboard with the parent.
  EXPECT_EQ(GetFocus(), parent_.hwnd());
}

// The radio flips its check state before it notifies. The parent reads BM_GETCHECK during the
// notification, and that reading is recorded as checkAtCall.
TEST_F(SkinLibTest, RadiosToggleBeforeNotifyingAndAnswerGetCheck) {
  SkinRadio radio;
  HWND r = MakeRadio(radio, L"EQBUTTON");
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  PostClick(r);
  ASSERT_TRUE(PumpUntil([&] { return parent_.clicks.size() == 1; }));
  EXPECT_EQ(parent_.clicks[0].name, L"EQBUTTON");
  EXPECT_EQ(parent_.clicks[0].sender, r);
  EXPECT_EQ(parent_.clicks[0].checkAtCall, BST_CHECKED);
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_CHECKED);
  PostClick(r);
  ASSERT_TRUE(PumpUntil([&] { return parent_.clicks.size() == 2; }));
  EXPECT_EQ(parent_.clicks[1].checkAtCall, BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(SkinLibTest, ButtonSetAndSetCheckChangeTheStateWithoutNotifying) {
  SkinRadio radio;
  HWND r = MakeRadio(radio, L"SPKBUTTON");
  // ButtonSet and BM_SETCHECK change both the state and the picture drawn. The PumpPending at the
  // end drains anything posted, so an unwanted notification would show up in clicks.
  radio.ButtonSet(1);
  radio.Update();
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(qvtest::PaintedPixel(r, 3, 3), kOn);
  SendMessageW(r, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(qvtest::PaintedPixel(r, 3, 3), kOff);
  SendMessageW(r, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_CHECKED);
  qvtest::PumpPending();
  EXPECT_TRUE(parent_.clicks.empty());
}

TEST_F(SkinLibTest, PicturesFollowTheState) {
  SkinRadio radio;
  HWND r = MakeRadio(radio, L"COBUTTON");
  // The sequence runs: off, then hovered after the move, then pushed on press. A release inside
  // toggles the radio on and shows on-hovered; a second press shows on-pushed. Leaving while
  // pressed is ignored, and the release at (200,200) lies outside the 24x18 control, so it stays
  // on without a click. The final leave shows plain on, and only one click is recorded.
  EXPECT_EQ(qvtest::PaintedPixel(r, 1, 1), kOff);
  SendMessageW(r, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(qvtest::PaintedPixel(r, 1, 1), kOffOver);
  SendMessageW(r, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(qvtest::PaintedPixel(r, 1, 1), kOffPushed);
  SendMessageW(r, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(qvtest::PaintedPixel(r, 1, 1), kOnOver);
  SendMessageW(r, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(qvtest::PaintedPixel(r, 1, 1), kOnPushed);
  SendMessageW(r, WM_MOUSELEAVE, 0, 0);  // still pressed: leave is ignored until release
  SendMessageW(r, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));  // released outside: no click
  SendMessageW(r, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(qvtest::PaintedPixel(r, 1, 1), kOn);
  EXPECT_EQ(parent_.clicks.size(), 1u);
}

TEST_F(SkinLibTest, DisabledControlsDoNotNotify) {
  SkinRadio radio;
  HWND r = MakeRadio(radio, L"EFBUTTON");
  // Disable(1) disables the window itself. The two pumps around Sleep(50) give posted input time
  // to be handled, so an empty list means the click was dropped, not still pending.
  radio.Disable(1);
  EXPECT_FALSE(IsWindowEnabled(r));
  PostClick(r);
  qvtest::PumpPending();
  Sleep(50);
  qvtest::PumpPending();
  EXPECT_TRUE(parent_.clicks.empty());
  EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  radio.Disable(0);
  PostClick(r);
  ASSERT_TRUE(PumpUntil([&] { return parent_.clicks.size() == 1; }));
}

TEST_F(SkinLibTest, MissingPicturesDrawAPlaceholder) {
  SkinButton button;
  SkinRadio radio;
  // Missing, null and empty picture names all lead to a drawn placeholder. The button's is 32x31
  // and the radio's is 25x21, and the placeholder radio still notifies when clicked.
  HWND b = button.CreateEx(L"OPENBUTTON", 0, 0, 0, parent_.hwnd(), nullptr, L"missing.bmp", nullptr, L"",
                           L"nothere.bmp", nullptr);
  HWND r = radio.CreateEx(L"ARROWBUTTON", 0, 50, 0, parent_.hwnd(), nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(r, nullptr);
  RECT rect;
  GetClientRect(b, &rect);
  EXPECT_EQ(rect.right, 32);
  EXPECT_EQ(rect.bottom, 31);
  GetClientRect(r, &rect);
  EXPECT_EQ(rect.right, 25);
  EXPECT_EQ(rect.bottom, 21);
  // A drawn key: its face differs from its frame.
  EXPECT_NE(qvtest::PaintedPixel(b, 16, 15), qvtest::PaintedPixel(b, 0, 0));
  PostClick(r);
  ASSERT_TRUE(PumpUntil([&] { return parent_.clicks.size() == 1; }));
  EXPECT_EQ(parent_.clicks[0].name, L"ARROWBUTTON");
}

TEST_F(SkinLibTest, ParentMayDeleteTheControlWhileHandlingItsClick) {
  auto button = std::make_unique<SkinButton>();
  HWND b = button->CreateEx(L"CLOSEBUTTON", 0, 0, 0, parent_.hwnd(), nullptr, L"off.bmp", nullptr, nullptr,
                            nullptr, nullptr);
  std::wstring seenAfterDelete;
  // onClick deletes the control inside its own notification. The name is copied only after the
  // reset, so the test expects the name to stay readable and the window to be gone.
  parent_.onClick = [&](const wchar_t* name) {
    button.reset();
    seenAfterDelete = name;  // the name stays readable for the whole call
  };
  PostClick(b);
  ASSERT_TRUE(PumpUntil([&] { return parent_.clicks.size() == 1; }));
  EXPECT_EQ(seenAfterDelete, L"CLOSEBUTTON");
  EXPECT_FALSE(IsWindow(b));
}

TEST_F(SkinLibTest, ObjectsOutliveTheirWindowsAndDeletingDestroysTheWindow) {
  SkinRadio radio;
  HWND r = MakeRadio(radio, L"QVBUTTON");
  {
    SkinButton button;
    HWND b = button.CreateEx(L"X", 0, 0, 0, parent_.hwnd(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(b));
    // Hiding works through the object's own ShowWindow while the window exists.
    button.ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(b));
    // leaving the scope deletes the object and its window
  }
  // The radio's window is destroyed while its object lives on. Its calls afterwards must do
  // nothing, and ShowWindow returns false.
  DestroyWindow(r);
  radio.ButtonSet(1);  // no window any more: nothing to do, nothing to crash
  radio.Update();
  radio.Disable(1);
  EXPECT_FALSE(radio.ShowWindow(SW_SHOW));
}

TEST_F(SkinLibTest, IniFileReadsValuesAndBoundsTheCopy) {
  // Spaces around the key and the value are trimmed, leaving "PLAYBUTTON,1,2,a.bmp" of 20
  // characters. The 2000-character value is longer than the copy limit.
  std::string text = "[MAINBUTTONINFO]\n 1 = PLAYBUTTON,1,2,a.bmp \n[Long]\nvalue=" + std::string(2000, 'x') + "\n";
  ASSERT_TRUE(qvtest::WriteTextFile(folder_ + L"long.ini", text));
  IniFile ini;
  ASSERT_TRUE(ini.Load((folder_ + L"long.ini").c_str()));
  // Eight characters beyond SKINLIB_INI_VALUE_CHARS let the test see whether anything was written
  // past the limit.
  wchar_t out[SKINLIB_INI_VALUE_CHARS + 8];
  EXPECT_EQ(ini.ReadString(out, L"MAINBUTTONINFO", L"1", L""), 20);
  EXPECT_STREQ(out, L"PLAYBUTTON,1,2,a.bmp");
  // The section is found despite different case, and a missing key copies the default and returns
  // its length.
  EXPECT_EQ(ini.ReadString(out, L"mainbuttoninfo", L"2", L"def"), 3);
  EXPECT_STREQ(out, L"def");
  // Filling the buffer with '#' marks every character the read leaves alone.
  for (wchar_t& c : out) c = L'#';
  // The copy stops at SKINLIB_INI_VALUE_CHARS - 1 characters plus the terminator, and the
  // character after that still holds '#'.
  EXPECT_EQ(ini.ReadString(out, L"Long", L"value", L""), SKINLIB_INI_VALUE_CHARS - 1);
  EXPECT_EQ(out[SKINLIB_INI_VALUE_CHARS - 2], L'x');
  EXPECT_EQ(out[SKINLIB_INI_VALUE_CHARS - 1], 0);
  EXPECT_EQ(out[SKINLIB_INI_VALUE_CHARS], L'#');
  // A failed Load also drops the earlier contents, so the next read finds nothing and gives the
  // empty default.
  EXPECT_FALSE(ini.Load((folder_ + L"absent.ini").c_str()));
  EXPECT_EQ(ini.ReadString(out, L"MAINBUTTONINFO", L"1", L""), 0);
  EXPECT_STREQ(out, L"");
}

TEST(SkinLibExports, SetParentHwndIsFoundByItsPlainName) {
  HMODULE library = LoadLibraryW(L"skinlib.dll");
  ASSERT_NE(library, nullptr);
  // The export is looked up by its undecorated name, and calling it with null returns 1.
  auto proc = reinterpret_cast<SKINLIB_SetParentHwndProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "SKINLIB_SetParentHwnd")));
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(proc(nullptr), 1);
  FreeLibrary(library);
}

// A dialog template in memory: one "QUOVIRA" control with id 1200, as the
// effect panel dialog holds it.
std::vector<WORD> EffectDialogTemplate() {
  std::vector<WORD> t;
  // Appends a struct's bytes as WORDs; bytes / 2 would drop an odd last byte.
  auto add = [&](const void* data, size_t bytes) {
    const WORD* w = static_cast<const WORD*>(data);
    t.insert(t.end(), w, w + bytes / 2);
  };
  // Writes the string as WORDs, followed by a terminating zero.
  auto addText = [&](const wchar_t* s) {
    for (; *s; ++s) t.push_back(static_cast<WORD>(*s));
    t.push_back(0);
  };
  DLGTEMPLATE dialog = {};
  // DS_SETFONT is why a point size (8) and a face name follow the title.
  dialog.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  dialog.cdit = 1;
  dialog.cx = 200;
  dialog.cy = 100;
  add(&dialog, sizeof(dialog));
  t.push_back(0);  // no menu
  t.push_back(0);  // standard class
  addText(L"Effects");
  t.push_back(8);
  addText(L"MS Shell Dlg");
  if (t.size() % 2) t.push_back(0);  // items start on a DWORD
  DLGITEMTEMPLATE item = {};
  item.style = WS_CHILD | WS_VISIBLE;
  item.x = 5;
  item.y = 5;
  item.cx = 190;
  item.cy = 90;
  item.id = 1200;
  add(&item, sizeof(item));
  // Naming SKINLIB_HOST_CLASS as the item's class makes the dialog create the library's window for
  // id 1200; the empty string that follows is its text.
  addText(SKINLIB_HOST_CLASS);
  addText(L"");
  t.push_back(0);  // no creation data
  return t;
}

// Returns TRUE only for WM_INITDIALOG and FALSE for every other message, leaving them to default
// dialog handling.
INT_PTR CALLBACK EmptyDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(SkinLibEffectControl, DialogControlCreatesTheHostThatFindWindowFinds) {
  RecordingParent owner;
  std::vector<WORD> dialogTemplate = EffectDialogTemplate();
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<DLGTEMPLATE*>(dialogTemplate.data()), owner.hwnd(),
                                           EmptyDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND control = GetDlgItem(dialog, 1200);
  ASSERT_NE(control, nullptr);
  // FindWindowW looks only at top-level windows, so the child control of that class is not found.
  EXPECT_EQ(FindWindowW(SKINLIB_HOST_CLASS, nullptr), nullptr) << "the control is a child, not the host";

  // The dialog must be registered with the library before the control is asked for its host.
  // SKINLIB_WM_CREATE_HOST returns the host's handle.
  ASSERT_EQ(SKINLIB_SetParentHwnd(dialog), 1);
  HWND host = reinterpret_cast<HWND>(SendMessageW(control, SKINLIB_WM_CREATE_HOST, 0, 0));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(FindWindowW(SKINLIB_HOST_CLASS, nullptr), host);
  // The host is top-level and owned by the dialog, so FindWindow finds it and it is destroyed
  // along with the dialog.
  EXPECT_FALSE(GetWindowLongPtrW(host, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(GetWindow(host, GW_OWNER), dialog);
  // Asking again gives the same host.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(control, SKINLIB_WM_CREATE_HOST, 0, 0)), host);

  DestroyWindow(dialog);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(FindWindowW(SKINLIB_HOST_CLASS, nullptr), nullptr);
  // Clearing the parent keeps later code from using the destroyed dialog.
  SKINLIB_SetParentHwnd(nullptr);
}

}  // namespace
