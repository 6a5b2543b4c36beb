/*
 * Binds a Dialog object to its dialog window. The create and run calls pass the object's address
 * as the creation parameter, Procedure or PageProcedure stores it in DWLP_USER on WM_INITDIALOG,
 * and Dispatch looks it up for each later message and calls the virtual HandleMessage. The binding
 * is undone on WM_NCDESTROY, or by the destructor before it destroys a modeless window. The modal_
 * and page_ flags, set by the create call, decide how End closes the dialog.
 */
#include "app/ui/dialog.h"

namespace qv::ui {

namespace {
LPARAM AsParameter(Dialog* dialog) {
  return reinterpret_cast<LPARAM>(dialog);
}
}  // namespace

Dialog::~Dialog() {
  // A modal dialog cannot outlive RunModal; a modeless one goes here.
  if (hwnd_ && IsWindow(hwnd_)) {
    // Unbound before DestroyWindow, so the messages sent while the window is destroyed find no
    // object and never reach an object already being torn down.
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
}

Dialog* Dialog::FromHandle(HWND hwnd) {
  return hwnd ? reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER)) : nullptr;
}

INT_PTR Dialog::RunModal(HINSTANCE instance, const wchar_t* templateName, HWND owner) {
  // Refused while a window is bound, since a second dialog would take over hwnd_ and DWLP_USER.
  if (hwnd_) return -1;
  modal_ = true;
  return DialogBoxParamW(instance, templateName, owner, &Dialog::Procedure, AsParameter(this));
}

INT_PTR Dialog::RunModal(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner) {
  if (hwnd_) return -1;
  modal_ = true;
  return DialogBoxIndirectParamW(instance, dialogTemplate, owner, &Dialog::Procedure, AsParameter(this));
}

HWND Dialog::CreateModeless(HINSTANCE instance, const wchar_t* templateName, HWND owner) {
  if (hwnd_) return nullptr;
  modal_ = false;
  return CreateDialogParamW(instance, templateName, owner, &Dialog::Procedure, AsParameter(this));
}

HWND Dialog::CreateModeless(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner) {
  if (hwnd_) return nullptr;
  modal_ = false;
  return CreateDialogIndirectParamW(instance, dialogTemplate, owner, &Dialog::Procedure, AsParameter(this));
}

PROPSHEETPAGEW Dialog::Page(HINSTANCE instance, const wchar_t* templateName) {
  PROPSHEETPAGEW page = {};
  page.dwSize = sizeof(page);
  page.hInstance = instance;
  page.pszTemplate = templateName;
  page.pfnDlgProc = &Dialog::PageProcedure;
  page.lParam = AsParameter(this);
  // Never reset by the shown code, so End does nothing for this object from now on.
  page_ = true;
  return page;
}

void Dialog::End(INT_PTR code) {
  if (!hwnd_ || page_) return;
  // EndDialog only marks a modal dialog to finish, and RunModal returns code. A modeless dialog
  // has no caller waiting for code, so the code is dropped.
  if (modal_)
    EndDialog(hwnd_, code);
  else
    DestroyWindow(hwnd_);
}

bool Dialog::TakesMessage(MSG* message) {
  // A modal dialog runs its own loop inside the DialogBox call, so it is skipped here.
  return hwnd_ && !modal_ && IsDialogMessageW(hwnd_, message);
}

INT_PTR Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return TRUE;
  }
  return FALSE;
}

void Dialog::OnCommand(int id, int, HWND) {
  if (id == IDOK || id == IDCANCEL) End(id);
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Bound before Dispatch, so this same WM_INITDIALOG already reaches OnInitDialog.
  if (message == WM_INITDIALOG && lParam) {
    reinterpret_cast<Dialog*>(lParam)->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
  }
  return Dispatch(hwnd, message, wParam, lParam);
}

// A page's WM_INITDIALOG carries its PROPSHEETPAGE, whose lParam is the object.
INT_PTR CALLBACK Dialog::PageProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && lParam) {
    LPARAM object = reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam;
    if (object) {
      reinterpret_cast<Dialog*>(object)->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, DWLP_USER, object);
    }
  }
  return Dispatch(hwnd, message, wParam, lParam);
}

INT_PTR Dialog::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_SETFONT and the like come before WM_INITDIALOG, without an object.
  Dialog* self = FromHandle(hwnd);
  if (!self) return FALSE;
  INT_PTR result = self->HandleMessage(message, wParam, lParam);
  // Unbound after the handler ran, so HandleMessage still sees hwnd_ during WM_NCDESTROY.
  // Afterwards Handle() is null and the destructor skips DestroyWindow.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

}  // namespace qv::ui
