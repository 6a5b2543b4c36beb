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
