/*
 * Reads and writes the main window's placement and volume as DWORD values for the current user
 * under the options key, all through the shared registry helpers. The readers supply a default for
 * each value that is absent, and the writer stores all six values in one pass.
 */
#include "app/window_logic/window_settings.h"

#include "options/options.h"
#include "options/registry_helpers.h"

namespace qv {

namespace {

uint32_t ReadValue(SettingsStore& store, const char16_t* name, uint32_t def) {
  return ReadRegDword(store, SettingsRoot::CurrentUser, kOptionsKey, name, def);
}

}  // namespace

StoredPlacement ReadStoredPlacement(SettingsStore& store) {
  StoredPlacement p;
  p.showCmd = ReadValue(store, u"Pos_showCmd", kShowNormal);
  // Going back through int32_t lets a position left of or above the screen origin, written by
  // WriteWindowSettings as its uint32 bit pattern, read back as negative.
  p.left = static_cast<int32_t>(ReadValue(store, u"Pos_left", 0));
  p.top = static_cast<int32_t>(ReadValue(store, u"Pos_top", 0));
  p.right = static_cast<int32_t>(ReadValue(store, u"Pos_right", 0));
  p.bottom = static_cast<int32_t>(ReadValue(store, u"Pos_bottom", 0));
  // A right or bottom of 0 is also what a missing value reads as, so it means no size was kept.
  // The standard width and height stand in, and a first start gets left 0 and right
  // kMainWindowWidth.
  if (p.right == 0) p.right = kMainWindowWidth;
  if (p.bottom == 0) p.bottom = kMainWindowHeight;
  return p;
}

int32_t ReadStoredVolume(SettingsStore& store) {
  // The default stands for a missing value: full volume.
  return VolumeFromStored(true, ReadValue(store, u"Volume", 256));
}

void WriteWindowSettings(SettingsStore& store, const StoredPlacement& placement, int32_t volume) {
  auto write = [&](const char16_t* name, uint32_t value) {
    WriteRegDword(store, SettingsRoot::CurrentUser, kOptionsKey, name, value);
  };
  write(u"Pos_showCmd", placement.showCmd);
  write(u"Pos_left", static_cast<uint32_t>(placement.left));
  write(u"Pos_top", static_cast<uint32_t>(placement.top));
  write(u"Pos_right", static_cast<uint32_t>(placement.right));
  write(u"Pos_bottom", static_cast<uint32_t>(placement.bottom));
  write(u"Volume", static_cast<uint32_t>(volume));
}

}  // namespace qv
