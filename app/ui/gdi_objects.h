// Owners of GDI objects (freed with DeleteObject), and the guard that keeps
// an object selected into a device context for a scope.
#pragma once

#include <windows.h>

#include "app/ui/owned_handle.h"

namespace qv::ui {

template <class H>
struct GdiObjectTraits {
  using Handle = H;
  static bool IsSet(H handle) { return handle != nullptr; }
  static void Free(H handle) { DeleteObject(handle); }
};

using Bitmap = OwnedHandle<GdiObjectTraits<HBITMAP>>;
using Brush = OwnedHandle<GdiObjectTraits<HBRUSH>>;
using Pen = OwnedHandle<GdiObjectTraits<HPEN>>;
using Font = OwnedHandle<GdiObjectTraits<HFONT>>;
using Region = OwnedHandle<GdiObjectTraits<HRGN>>;

// Selects object into dc and selects the previous one back at the end of the
// scope, so that the object can be deleted afterwards. Declare it after the
// owner of the object, so that it goes first. Does nothing with a null dc or
// object, or when the selection fails. Not for regions: selecting one
// copies it into the clip region, with nothing to put back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc) {
    if (dc && object) previous_ = SelectObject(dc, object);
    if (previous_ == HGDI_ERROR) previous_ = nullptr;
  }
  ~SelectedObject() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  // True when the object is selected.
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace qv::ui
