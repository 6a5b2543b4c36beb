// Dialogs written as ui::Dialog classes, from a template built in memory:
// each reaches its own object from WM_INITDIALOG on, and ends as its
// handlers say.
#include "app/ui/dialog.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace qv {
namespace {

constexpr int kEditId = 101;
constexpr int kFinishId = 102;
constexpr INT_PTR kFinishCode = 77;

void PutText(std::vector<WORD>& words, const wchar_t* text) {
  words.insert(words.end(), text, text + std::wcslen(text) + 1);
}

void AlignToDword(std::vector<WORD>& words) {
  if (words.size() % 2) words.push_back(0);
}

// A dialog box template with one edit control.
std::vector<WORD> DialogWithEdit() {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
  dialog->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  dialog->cdit = 1;
  dialog->cx = 120;
  dialog->cy = 60;
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  PutText(words, L"Test");

  AlignToDword(words);
  size_t at = words.size();
  words.resize(at + sizeof(DLGITEMTEMPLATE) / sizeof(WORD), 0);
  auto* edit = reinterpret_cast<DLGITEMTEMPLATE*>(words.data() + at);
  edit->style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
  edit->x = 5;
  edit->y = 5;
  edit->cx = 100;
  edit->cy = 12;
  edit->id = kEditId;
  words.push_back(0xFFFF);
  words.push_back(0x0081);  // the edit class
  PutText(words, L"");
  words.push_back(0);  // no creation data
  return words;
}

const DLGTEMPLATE* AsTemplate(const std::vector<WORD>& words) {
  return reinterpret_cast<const DLGTEMPLATE*>(words.data());
}

// Posts itself a command once it is up; kFinishId ends it with kFinishCode,
// other commands go to the base.
class CommandedDialog : public ui::Dialog {
 public:
  explicit CommandedDialog(int command = 0) : command_(command) {}

  int inits = 0;
  bool initBound = false;     // WM_INITDIALOG found this object through the dialog
  bool controlsMade = false;  // ... after the template's controls were made

 protected:
  bool OnInitDialog() override {
    ++inits;
    initBound = FromHandle(hwnd_) == this;
    controlsMade = GetDlgItem(hwnd_, kEditId) != nullptr;
    if (command_) PostMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(command_, 0), 0);
    return true;
  }
  void OnCommand(int id, int code, HWND control) override {
    if (id == kFinishId)
      End(kFinishCode);
    else
      Dialog::OnCommand(id, code, control);
  }

 private:
  int command_;
};

TEST(Dialog, AModalDialogEndsWithTheCodeItsHandlerGives) {
  struct Case {
    int command;
    INT_PTR result;
  };
  const Case cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {kFinishId, kFinishCode}};
  std::vector<WORD> words = DialogWithEdit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CommandedDialog dialog(c.command);
    EXPECT_EQ(dialog.RunModal(GetModuleHandleW(nullptr), AsTemplate(words), nullptr), c.result);
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_TRUE(dialog.initBound);
    EXPECT_TRUE(dialog.controlsMade);
    EXPECT_EQ(dialog.Handle(), nullptr);
  }
}

TEST(Dialog, ModelessDialogsOfOneClassKeepTheirObjectsUntilEachEnds) {
  std::vector<WORD> words = DialogWithEdit();
  HWND second = nullptr;
  {
    CommandedDialog one, two;
    HWND first = one.CreateModeless(GetModuleHandleW(nullptr), AsTemplate(words), nullptr);
    second = two.CreateModeless(GetModuleHandleW(nullptr), AsTemplate(words), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(one.initBound);
    EXPECT_TRUE(two.initBound);
    EXPECT_EQ(ui::Dialog::FromHandle(first), &one);
    EXPECT_EQ(ui::Dialog::FromHandle(second), &two);
    // One dialog per object.
    EXPECT_EQ(one.CreateModeless(GetModuleHandleW(nullptr), AsTemplate(words), nullptr), nullptr);

    MSG toSecond = {second, WM_NULL, 0, 0, 0, {}};
    EXPECT_TRUE(two.TakesMessage(&toSecond));

    // Cancel ends the first: destroyed and unbound; the second stays.
    SendMessageW(first, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(one.Handle(), nullptr);
    MSG toFirst = {first, WM_NULL, 0, 0, 0, {}};
    EXPECT_FALSE(one.TakesMessage(&toFirst));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(two.Handle(), second);
  }
  // The second was still open when its object went.
  EXPECT_FALSE(IsWindow(second));
}

}  // namespace
}  // namespace qv
