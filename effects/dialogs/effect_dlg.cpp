/*
 * Shows the effects property sheet, whose single page lists the preset files in the preset folder
 * and loads, saves and deletes them. The page creates its list view when it initialises, fills it
 * from ListPresets, and enables Delete only while an item is selected. Save asks SavePresetDialog
 * for a name and sections, writes the file, and then selects its item or appends a new one. Load
 * applies a file to the engine and tells the effect host and the main window. CEffectDlg keeps the
 * small slider class registered for as long as it lives.
 */
#include "effects/dialogs/effect_dlg.h"

#include <commctrl.h>

#include "effects/dialogs/effect_dialog_ids.h"
#include "effects/dialogs/preset_folder.h"
#include "effects/dialogs/save_preset_dialog.h"
#include "effects/dialogs/small_slider.h"
#include "effects/preset_names.h"
#include "options/settings_store.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

constexpr RECT kListArea = {10, 15, 10 + 260, 15 + 140};
constexpr int kNameColumnWidth = 260;
// Sent to the main window once a preset file was applied: its radios follow.
constexpr WPARAM kPresetFileApplied = 50071;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::wstring LoadText(UINT id) {
  const wchar_t* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource text and returns its
  // length; that text is not terminated, so the copy is bounded by the length.
  int length = LoadStringW(Instance(), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

// The confirmation's text with the name in place of its "%s": built to the
// name's length, whatever that is.
std::wstring ConfirmDeleteText(const std::u16string& name) {
  std::wstring text = LoadText(kStrConfirmDelete);
  size_t at = text.find(L"%s");
  std::wstring wide(AsWide(name.c_str()), name.size());
  // A template without %s still shows the name, added after a space; only the first %s is
  // replaced.
  if (at == std::wstring::npos) return text + L" " + wide;
  return text.replace(at, 2, wide);
}

bool IsFile(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(AsWide(path.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

INT_PTR PresetsPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from the list go to OnListNotify; every other message, including WM_NOTIFY
    // from other senders, falls to the base dialog.
    if (header && header->hwndFrom == list_ && list_) return OnListNotify(*header) ? TRUE : FALSE;
  }
  return Dialog::HandleMessage(message, wParam, lParam);
}

bool PresetsPage::OnInitDialog() {
  list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                                                     LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                          kListArea.left, kListArea.top, kListArea.right - kListArea.left,
                          kListArea.bottom - kListArea.top, hwnd_, nullptr, Instance(), nullptr);
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = kNameColumnWidth;
  column.pszText = const_cast<wchar_t*>(L"Name");
  if (list_) ListView_InsertColumn(list_, 0, &column);
  folder_ = OpenPresetFolder();
  FillList();
  if (list_) ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
  // Nothing is selected after the list is filled, so Delete starts disabled.
  EnableWindow(GetDlgItem(hwnd_, kIdDeleteButton), FALSE);
  // A folder too deep for any name: nothing can be saved there.
  if (folder_.empty() || PresetNameLimit(folder_.size()) <= 0) EnableWindow(GetDlgItem(hwnd_, kIdSaveButton), FALSE);
  return true;
}

void PresetsPage::FillList() {
  if (!list_) return;
  int index = 0;
  // Items are appended in the order that ListPresets returns them.
  for (const std::u16string& name : ListPresets(folder_)) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index++;
    item.pszText = const_cast<wchar_t*>(AsWide(name.c_str()));
    ListView_InsertItem(list_, &item);
  }
}

bool PresetsPage::OnListNotify(const NMHDR& header) {
  switch (header.code) {
    case LVN_ITEMCHANGED:
      EnableWindow(GetDlgItem(hwnd_, kIdDeleteButton), SelectedItem() >= 0);
      return true;
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) Delete();
      return true;
    case NM_DBLCLK:
    case NM_RETURN:
      Load();
      return true;
  }
  return false;
}

void PresetsPage::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case kIdLoadButton: Load(); return;
    case kIdSaveButton: Save(); return;
    case kIdDeleteButton: Delete(); return;
  }
  Dialog::OnCommand(id, code, control);
}

int PresetsPage::SelectedItem() const {
  return list_ ? ListView_GetNextItem(list_, -1, LVNI_SELECTED) : -1;
}

std::u16string PresetsPage::ItemText(int item) const {
  // The buffer holds kPresetPathChars characters plus the terminator, and a longer item text comes
  // back cut to that size.
  wchar_t text[kPresetPathChars + 1] = {};
  ListView_GetItemText(list_, item, 0, text, kPresetPathChars + 1);
  return AsU16(text);
}

void PresetsPage::SelectOnly(int item) {
  // Index -1 applies to every item: selection and focus are first cleared everywhere, then the one
  // item gets both, which leaves a single selection.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemState(list_, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, item, FALSE);
}

void PresetsPage::Save() {
  int limit = folder_.empty() ? 0 : PresetNameLimit(folder_.size());
  if (limit <= 0 || !list_) return;
  int selected = SelectedItem();
  // The selected preset's name, if there is one, is offered as the default.
  SavePresetDialog dialog(selected >= 0 ? ItemText(selected) : std::u16string(), PresetSections{}, limit);
  if (!dialog.Run(Instance(), hwnd_)) return;
  std::u16string path = PresetPath(folder_, dialog.Name());
  SavePresetFile(path, engine_, dialog.Sections());
  // The list changes only when the file exists afterwards, so a failed save leaves it as it was.
  if (!IsFile(path)) return;
  // The file system ignores letter case: a name listed in another case was
  // written over, and its item stays the one.
  for (int i = 0, n = ListView_GetItemCount(list_); i < n; ++i) {
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, AsWide(ItemText(i).c_str()), -1,
                       AsWide(dialog.Name().c_str()), -1) == CSTR_EQUAL) {
      SelectOnly(i);
      return;
    }
  }
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  // A new name goes at the end of the list rather than into its sorted place.
  item.iItem = ListView_GetItemCount(list_);
  item.pszText = const_cast<wchar_t*>(AsWide(dialog.Name().c_str()));
  int added = ListView_InsertItem(list_, &item);
  if (added >= 0) SelectOnly(added);
}

void PresetsPage::Load() {
  int selected = SelectedItem();
  if (selected < 0 || folder_.empty()) return;
  // The load is announced only when LoadPresetFile reports success; without a selection nothing
  // happens.
  if (LoadPresetFile(PresetPath(folder_, ItemText(selected)), engine_, SystemSettingsStore())) AnnounceLoad();
}

void PresetsPage::AnnounceLoad() {
  namespace c = effecthost::cmd;
  // The host hears of the QBS change first and then gets the three mode commands; the main window
  // is told last.
  host_.QbsChanged(effecthost::kQbsAfterPresetFile);
  host_.SendCommand(c::kModeKind1);
  host_.SendCommand(c::kModeKind4To5);
  host_.SendCommand(c::kModeKind6);
  if (mainWindow_) SendMessageW(mainWindow_, WM_COMMAND, kPresetFileApplied, 0);
}

void PresetsPage::Delete() {
  int selected = SelectedItem();
  // An empty list, no selection or no folder does nothing.
  if (!list_ || ListView_GetItemCount(list_) == 0 || selected < 0 || folder_.empty()) return;
  std::u16string name = ItemText(selected);
  if (MessageBoxW(hwnd_, ConfirmDeleteText(name).c_str(), LoadText(kStrConfirmCaption).c_str(),
                  MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // The item is removed only if the file was deleted, so a cancelled confirmation or a failed
  // delete leaves the list unchanged.
  if (DeleteFileW(AsWide(PresetPath(folder_, name).c_str()))) ListView_DeleteItem(list_, selected);
}

// Registering here and releasing in the destructor brackets every sheet that Run shows.
CEffectDlg::CEffectDlg() { RegisterSmallSlider(Instance()); }

CEffectDlg::~CEffectDlg() { ReleaseSmallSlider(); }

void CEffectDlg::Run(HWND parent, EngineHandle engine) {
  // The page can live on Run's stack because PropertySheetW without PSH_MODELESS is modal and
  // returns only after the sheet closes.
  PresetsPage page(parent, engine);
  PROPSHEETPAGEW pages[1] = {page.Page(Instance(), MAKEINTRESOURCEW(kPresetsPage))};
  std::wstring caption = LoadText(kStrEffectsCaption);
  PROPSHEETHEADERW sheet = {};
  sheet.dwSize = sizeof(sheet);
  // Nothing to apply before OK, and no help to give.
  sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP;
  sheet.hwndParent = parent;
  sheet.hInstance = Instance();
  sheet.pszCaption = caption.c_str();
  sheet.nPages = 1;
  sheet.ppsp = pages;
  PropertySheetW(&sheet);
}

}  // namespace qv
