// The save-preset dialog: a name and the four parts of the sound to keep.
// A name the file system cannot take keeps the dialog open with the text
// selected.
#pragma once

#include <string>

#include "app/ui/dialog.h"
#include "effects/preset_file.h"

namespace qv {

class SavePresetDialog : public ui::Dialog {
 public:
  // nameLimit: characters the folder leaves for a name (at least 1).
  SavePresetDialog(std::u16string name, PresetSections sections, int nameLimit)
      : name_(std::move(name)), sections_(sections), nameLimit_(nameLimit) {}

  // True when the user chose OK with a valid name.
  bool Run(HINSTANCE instance, HWND owner);
  const std::u16string& Name() const { return name_; }
  PresetSections Sections() const { return sections_; }

 private:
  bool OnInitDialog() override;
  void OnCommand(int id, int code, HWND control) override;
  void Accept();

  std::u16string name_;
  PresetSections sections_;
  int nameLimit_;
};

}  // namespace qv
