/*
 * Reads the install folder from the machine-wide application-path key and derives the control
 * layer path from it. A missing key or value leaves the folder empty but usable. A value that is
 * too long marks the folder unusable, so ControlLayerFile then returns empty.
 */
#include "app/window_logic/install_folder.h"

#include <memory>
#include <vector>

#include "app/skin/skin_ini_failure.h"
#include "app/skin/skin_path.h"
#include "options/registry_helpers.h"

namespace qv {

InstallFolder ReadInstallFolder(SettingsStore& store) {
  InstallFolder result;
  std::unique_ptr<SettingsKey> key;
  if (store.Open(SettingsRoot::LocalMachine, kAppPathsKey, KeyAccess::Read, key) != kSettingsOk) return result;
  uint32_t size = 0;
  // No buffer is passed, so this call only reports the size; kSettingsMoreData also counts as
  // success for that purpose.
  long rc = key->Query(u"Path", nullptr, nullptr, &size);
  if (rc != kSettingsOk && rc != kSettingsMoreData) return result;  // missing: empty
  // 520 bytes is 260 UTF-16 units including the terminator.
  if (size > kInstallPathBytes) {
    result.usable = false;
    return result;
  }
  constexpr size_t kChars = kInstallPathBytes / sizeof(char16_t);
  // One unit more than 260, so a value that fills all 520 bytes with no terminator still ends in a
  // zero.
  std::vector<char16_t> text(kChars + 1, 0);
  // A failed read keeps usable true with an empty folder.
  if (!QueryTextField(*key, u"Path", text.data(), text.size())) return result;
  result.folder = WithTrailingSeparator(text.data());
  return result;
}

std::u16string WithTrailingSeparator(std::u16string_view folder) {
  std::u16string out(folder);
  // Empty stays empty. "C:\Q" becomes "C:\Q\", while an ending '/' is accepted as it is.
  if (!out.empty() && out.back() != u'\\' && out.back() != u'/') out += u'\\';
  return out;
}

std::u16string ControlLayerFile(const InstallFolder& install) {
  if (!install.usable) return {};
  return JoinSkinPath(install.folder, kSkinIniName);
}

}  // namespace qv
