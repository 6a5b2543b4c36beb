/*
 * Locates the player's windows by polling and gets reports by request and answer. Query makes a
 * message-only receiver, points the globals at the awaited code and a local string, and sends the
 * request with the receiver's handle as lParam; the player's WM_COPYDATA reply is handled on this
 * thread during the wait, and ReceiverProc copies its bytes into the string. The globals are reset
 * before the receiver is destroyed, so one query at a time uses them.
 */
#include "player_link.h"

namespace qvdriver {

namespace {

constexpr UINT kReportState = 0x8000 + 100;
constexpr UINT kReportRecords = 0x8000 + 101;
// The dwData codes an answer must carry to be accepted.
constexpr ULONG_PTR kStateReport = 0x51505352;
constexpr ULONG_PTR kEffectRecords = 0x51504652;

// The answer being waited for: its code and where its bytes go.
ULONG_PTR g_expected = 0;
std::string* g_answer = nullptr;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA && g_answer) {
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // A copy with another code or no data is refused with FALSE and leaves the string as it is.
    if (data && data->dwData == g_expected && data->lpData) {
      g_answer->assign(static_cast<const char*>(data->lpData), data->cbData);
      return TRUE;
    }
    return FALSE;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Sends request with a receiver window in lParam; the answer arrives as a
// sent WM_COPYDATA with code `answer` while this call waits.
std::string Query(HWND player, UINT request, ULONG_PTR answer, DWORD timeoutMs) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ReceiverProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QvDriverReceiver";
  // Only the first registration succeeds; later calls fail and the class already registered is
  // used.
  RegisterClassW(&wc);
  HWND receiver = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                  nullptr);
  if (!receiver) return {};
  std::string bytes;
  g_expected = answer;
  g_answer = &bytes;
  DWORD_PTR ignored = 0;
  // On a timeout or a hung player nothing arrives and the empty string is returned.
  SendMessageTimeoutW(player, request, 0, reinterpret_cast<LPARAM>(receiver), SMTO_ABORTIFHUNG, timeoutMs,
                      &ignored);
  g_answer = nullptr;
  DestroyWindow(receiver);
  return bytes;
}

BOOL CALLBACK AppendText(HWND child, LPARAM out) {
  wchar_t text[1024] = {};
  GetWindowTextW(child, text, 1024);
  if (text[0]) {
    *reinterpret_cast<std::wstring*>(out) += text;
    *reinterpret_cast<std::wstring*>(out) += L"\n";
  }
  return TRUE;
}

}  // namespace

HWND FindPlayer(DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = FindWindowW(L"QVPLAYERMAIN", nullptr)) return w;
    // Unsigned subtraction keeps the elapsed time right across a tick-count wrap; a timeout of 0
    // allows a single attempt.
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

HWND FindTitled(const std::wstring& title, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = FindWindowW(nullptr, title.c_str())) return w;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

std::wstring QueryState(HWND player, DWORD timeoutMs) {
  std::string bytes = Query(player, kReportState, kStateReport, timeoutMs);
  // Whole wide characters only: 10 bytes give 5 characters, and an odd last byte is dropped.
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

std::string QueryEffectRecords(HWND player, DWORD timeoutMs) {
  return Query(player, kReportRecords, kEffectRecords, timeoutMs);
}

bool ClickControl(HWND player, const std::wstring& name, DWORD timeoutMs) {
  // Only direct children of the player, matched by their window text.
  HWND control = FindWindowExW(player, nullptr, nullptr, name.c_str());
  if (!control) return false;
  // Sent, not posted: the click has been handled when this returns.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2), SMTO_ABORTIFHUNG, timeoutMs, &ignored);
  return SendMessageTimeoutW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2), SMTO_ABORTIFHUNG, timeoutMs, &ignored) != 0;
}

std::wstring ChildTexts(HWND window) {
  std::wstring texts;
  EnumChildWindows(window, AppendText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

}  // namespace qvdriver
