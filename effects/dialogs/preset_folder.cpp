/*
 * Finds or creates the folder where presets are kept and lists the preset names in it.
 * DocumentsFolder starts from the program's own folder and swaps in the shell's documents path
 * when shell32 offers the lookup. OpenPresetFolder passes that path to PresetFolderIn, creates the
 * result when it is absent, and refuses it when a file has that name. ListPresets scans the folder
 * for .qve files and turns each file name into a preset name.
 */
#include "effects/dialogs/preset_folder.h"

#include <windows.h>

#include "app/ui/kernel_handle.h"
#include "effects/preset_names.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

using SpecialFolderPath = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);

constexpr int kPersonalFolder = 5;  // CSIDL_PERSONAL: the user's documents

std::u16string ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // Zero means the call failed, and a length of MAX_PATH means the path was cut short, so neither
  // gives a usable folder.
  if (length == 0 || length >= MAX_PATH) return {};
  std::u16string folder(AsU16(path), length);
  // Either separator ends the folder part; a path with neither gives an empty folder rather than
  // the bare file name.
  size_t slash = folder.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash);
}

// The documents folder, through the shell looked up when needed: older
// systems may lack the function, and then the program's folder serves.
std::u16string DocumentsFolder() {
  std::u16string folder = ProgramFolder();
  ui::Library shell(LoadLibraryW(L"shell32.dll"));
  if (!shell) return folder;
  auto path = reinterpret_cast<SpecialFolderPath>(GetProcAddress(shell.Get(), "SHGetSpecialFolderPathW"));
  wchar_t documents[MAX_PATH] = {};
  // The folder is looked up but not created (last argument FALSE); an empty answer keeps the
  // program's folder.
  if (path && path(nullptr, documents, kPersonalFolder, FALSE) && documents[0]) folder = AsU16(documents);
  return folder;
}

}  // namespace

std::u16string OpenPresetFolder() {
  std::u16string folder = PresetFolderIn(DocumentsFolder());
  if (folder.empty()) return {};
  DWORD attributes = GetFileAttributesW(AsWide(folder.c_str()));
  // When nothing is at the path, it is created here; a failed creation gives an empty result.
  if (attributes == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(AsWide(folder.c_str()), nullptr)) return {};
  // A file that has the folder's name blocks it.
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return folder;
}

std::vector<std::u16string> ListPresets(const std::u16string& presetFolder) {
  std::vector<std::u16string> names;
  if (presetFolder.empty()) return names;
  std::u16string pattern = presetFolder + u"\\*.qve";
  WIN32_FIND_DATAW found;
  ui::FindHandle search(FindFirstFileW(AsWide(pattern.c_str()), &found));
  if (!search) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(PresetNameOfFile(AsU16(found.cFileName)));
  } while (FindNextFileW(search.Get(), &found));
  return names;
}

}  // namespace qv
