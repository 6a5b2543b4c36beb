// CLoadCustomControl: keeps the skin library loaded by name for as long as
// the effect panel dialog that hosts its "QUOVIRA" control, and finds the
// library's exports by name.
#pragma once

#include <windows.h>

#include "app/ui/kernel_handle.h"

namespace qv::effects {

class CLoadCustomControl {
 public:
  CLoadCustomControl() : module_(LoadLibraryW(L"skinlib.dll")) {}

  bool Loaded() const { return static_cast<bool>(module_); }
  // The export, or null when the library or the name is missing.
  FARPROC Export(const char* name) const { return module_ ? GetProcAddress(module_.Get(), name) : nullptr; }

 private:
  ui::Library module_;
};

}  // namespace qv::effects
