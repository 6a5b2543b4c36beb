// KernelHandle: owns a handle freed with CloseHandle (files, events,
// mutexes, threads). Both failure values of the API, null and
// INVALID_HANDLE_VALUE, count as "no handle".
#pragma once

#include <windows.h>

#include "app/ui/owned_handle.h"

namespace qv::ui {

struct KernelHandleTraits {
  using Handle = HANDLE;
  static bool IsSet(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE handle) { CloseHandle(handle); }
};

using KernelHandle = OwnedHandle<KernelHandleTraits>;

}  // namespace qv::ui

namespace qv::ui {

// A file search (FindFirstFileW), ended with FindClose.
struct FindHandleTraits {
  using Handle = HANDLE;
  static bool IsSet(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE handle) { FindClose(handle); }
};
using FindHandle = OwnedHandle<FindHandleTraits>;

// A loaded library, freed with FreeLibrary.
struct LibraryTraits {
  using Handle = HMODULE;
  static bool IsSet(HMODULE module) { return module != nullptr; }
  static void Free(HMODULE module) { FreeLibrary(module); }
};
using Library = OwnedHandle<LibraryTraits>;

}  // namespace qv::ui
