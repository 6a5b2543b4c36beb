// Owners of the user-interface objects a window makes for itself: icons,
// menus and accelerator tables. Icons and menus a window class or a window
// holds are freed by the system and must not be owned here.
#pragma once

#include <windows.h>

#include "app/ui/owned_handle.h"

namespace qv::ui {

struct IconTraits {
  using Handle = HICON;
  static bool IsSet(HICON icon) { return icon != nullptr; }
  static void Free(HICON icon) { DestroyIcon(icon); }
};

struct MenuTraits {
  using Handle = HMENU;
  static bool IsSet(HMENU menu) { return menu != nullptr; }
  static void Free(HMENU menu) { DestroyMenu(menu); }
};

struct AcceleratorTraits {
  using Handle = HACCEL;
  static bool IsSet(HACCEL table) { return table != nullptr; }
  static void Free(HACCEL table) { DestroyAcceleratorTable(table); }
};

using Icon = OwnedHandle<IconTraits>;
using Menu = OwnedHandle<MenuTraits>;
using AcceleratorTable = OwnedHandle<AcceleratorTraits>;

}  // namespace qv::ui
