// Dialog: the base of a dialog box written as a class, modal or modeless,
// from a template resource or a template in memory. The object travels as
// the creation parameter and is kept in the dialog (DWLP_USER, from
// WM_INITDIALOG on), so every dialog reaches its own object.
//
// Lifetime: the owner makes and deletes the object; a modal dialog's object
// usually lives on the caller's stack around RunModal. Deleting the object
// destroys a modeless dialog still open. The binding is cleared on
// WM_NCDESTROY, after which Handle() is null.
//
// A derived class overrides OnInitDialog and OnCommand, and HandleMessage
// for other messages (passing the rest on to Dialog::HandleMessage).
#pragma once

#include <windows.h>
#include <prsht.h>

namespace qv::ui {

class Dialog {
 public:
  Dialog() = default;
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  HWND Handle() const { return hwnd_; }
  static Dialog* FromHandle(HWND hwnd);

  // Runs the dialog modally; the code given to End, or -1 when it could not
  // be made (or this object has a dialog open already).
  INT_PTR RunModal(HINSTANCE instance, const wchar_t* templateName, HWND owner);
  INT_PTR RunModal(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner);
  // Makes the dialog modeless; its window, or null.
  HWND CreateModeless(HINSTANCE instance, const wchar_t* templateName, HWND owner);
  HWND CreateModeless(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner);

  // Ends the dialog: a modal one returns code from RunModal, a modeless one
  // is destroyed.
  void End(INT_PTR code);
  // For the message loop: IsDialogMessageW while a modeless dialog is open.
  bool TakesMessage(MSG* message);

  // A property sheet page made of this object: its dialog reaches the
  // object as a dialog of its own does. The sheet ends the page; End does
  // nothing for it.
  PROPSHEETPAGEW Page(HINSTANCE instance, const wchar_t* templateName);

 protected:
  // What the dialog procedure answers: non-zero for a message it handled
  // (with DWLP_MSGRESULT set where the message needs a result). This one
  // calls OnInitDialog and OnCommand.
  virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The controls exist. True lets the system focus the first control.
  virtual bool OnInitDialog() { return true; }
  // A control's notification or a command; IDOK and IDCANCEL end the dialog
  // with their identifier.
  virtual void OnCommand(int id, int code, HWND control);

  HWND hwnd_ = nullptr;

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK PageProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool modal_ = false;
  bool page_ = false;
};

}  // namespace qv::ui
