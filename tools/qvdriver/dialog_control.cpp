/*
 * Finds windows among a top-level window's descendants and works list views of another process.
 * Both finders run EnumChildWindows with Match over a Search record, which the callback fills and
 * which stops the walk at the first hit. List view messages taking a pointer get one from
 * RemoteMemory, a block committed in the list view's process: the LVITEMW is written there, the
 * message points at it, and the text written after the struct is read back.
 */
#include "dialog_control.h"

#include <commctrl.h>

namespace qvdriver {

namespace {

struct Search {
  int id;
  const wchar_t* className;
  HWND found;
};

// Compares the class name without regard to case when one is given, otherwise the control
// identifier; returning FALSE ends the enumeration.
BOOL CALLBACK Match(HWND child, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  if (s->className) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, s->className) == 0) s->found = child;
  } else if (GetDlgCtrlID(child) == s->id) {
    s->found = child;
  }
  return s->found ? FALSE : TRUE;
}

// Memory in another process, for a message whose parameter is a pointer.
class RemoteMemory {
 public:
  // If the process cannot be opened or the block not committed, memory_ stays null and Ok is
  // false; the destructor frees only what was obtained.
  RemoteMemory(HWND window, size_t size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteMemory() {
    if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool Ok() const { return memory_ != nullptr; }
  // An address in the other process, only for passing in messages; it is never dereferenced here.
  char* At(size_t offset) const { return static_cast<char*>(memory_) + offset; }
  // Fails when the range runs past the block or fewer than size bytes were copied.
  bool Write(size_t offset, const void* data, size_t size) {
    SIZE_T done = 0;
    return offset + size <= size_ && WriteProcessMemory(process_, At(offset), data, size, &done) && done == size;
  }
  bool Read(size_t offset, void* data, size_t size) {
    SIZE_T done = 0;
    return offset + size <= size_ && ReadProcessMemory(process_, At(offset), data, size, &done) && done == size;
  }

 private:
  HANDLE process_ = nullptr;
  void* memory_ = nullptr;
  size_t size_;
};

constexpr int kTextChars = 512;

}  // namespace

HWND FindControl(HWND top, int id) {
  Search s = {id, nullptr, nullptr};
  EnumChildWindows(top, Match, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FindListView(HWND top) {
  Search s = {0, WC_LISTVIEWW, nullptr};
  EnumChildWindows(top, Match, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool ReadListItems(HWND list, std::vector<ListItem>& items) {
  items.clear();
  // One block: the LVITEMW at offset 0, then room for kTextChars wide characters.
  RemoteMemory remote(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
  if (!remote.Ok()) return false;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item = {};
    item.iSubItem = 0;
    item.cchTextMax = kTextChars;
    item.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof(LVITEMW)));
    if (!remote.Write(0, &item, sizeof item)) return false;
    LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(remote.At(0)));
    std::wstring text(kTextChars, L'\0');
    if (!remote.Read(sizeof(LVITEMW), &text[0], kTextChars * sizeof(wchar_t))) return false;
    // Keeps as many characters as the message reported, e.g. 5 of the 512; a length of 0, negative
    // or at least kTextChars gives an empty text.
    text.resize(static_cast<size_t>(length > 0 && length < kTextChars ? length : 0));
    ListItem out;
    out.text = text;
    out.selected = (SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    items.push_back(out);
  }
  return true;
}

bool SelectListItem(HWND list, int index) {
  RemoteMemory remote(list, sizeof(LVITEMW));
  if (!remote.Ok()) return false;
  LVITEMW item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  if (!remote.Write(0, &item, sizeof item)) return false;
  // Index -1 applies the cleared state to every item before the chosen one is set.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote.At(0)));
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  if (!remote.Write(0, &item, sizeof item)) return false;
  return SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(remote.At(0))) != 0;
}

}  // namespace qvdriver
