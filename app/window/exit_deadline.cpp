#include "app/window/exit_deadline.h"

namespace qv {

namespace {

DWORD WINAPI EndWhenLate(void* ms) {
  Sleep(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(ms)));
  // Not ExitProcess: DLL detach could wait on the very thread that is stuck.
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

}  // namespace

void ArmExitDeadline(DWORD ms) {
  static bool armed = false;
  if (armed) return;
  HANDLE thread = CreateThread(nullptr, 0, &EndWhenLate, reinterpret_cast<void*>(static_cast<ULONG_PTR>(ms)), 0,
                               nullptr);
  if (!thread) return;
  armed = true;
  CloseHandle(thread);
}

}  // namespace qv
