/*
 * Runs the save-preset dialog. OnInitDialog fills the name box, limited to nameLimit_ characters,
 * and the four section check boxes from the constructor's values. Accept copies them back only
 * when OK is pressed with a name that IsValidPresetName accepts. kBoxes pairs each check box id
 * with a PresetSections member pointer, so the reading and the writing walk one table.
 */
#include "effects/dialogs/save_preset_dialog.h"

#include "effects/dialogs/effect_dialog_ids.h"
#include "effects/preset_names.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

struct SectionBox {
  int id;
  bool PresetSections::*flag;
};

constexpr SectionBox kBoxes[] = {{kIdSaveEqualizer, &PresetSections::eq},
                                 {kIdSaveCrossover, &PresetSections::crossover},
                                 {kIdSaveCompressor, &PresetSections::compressor},
                                 {kIdSaveQbs, &PresetSections::qbs}};

}  // namespace

bool SavePresetDialog::Run(HINSTANCE instance, HWND owner) {
  return RunModal(instance, MAKEINTRESOURCEW(kSavePresetDialog), owner) == IDOK;
}

bool SavePresetDialog::OnInitDialog() {
  SendDlgItemMessageW(hwnd_, kIdPresetName, EM_LIMITTEXT, nameLimit_, 0);
  if (!name_.empty()) SetDlgItemTextW(hwnd_, kIdPresetName, AsWide(name_.c_str()));
  for (const SectionBox& box : kBoxes)
    CheckDlgButton(hwnd_, box.id, sections_.*box.flag ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

void SavePresetDialog::OnCommand(int id, int code, HWND control) {
  if (id == IDOK) {
    Accept();
    return;
  }
  Dialog::OnCommand(id, code, control);
}

void SavePresetDialog::Accept() {
  HWND edit = GetDlgItem(hwnd_, kIdPresetName);
  int length = GetWindowTextLengthW(edit);
  // Room is made for the terminator, then the string is cut to the count GetWindowTextW actually
  // copied.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit, &text[0], length + 1)));
  std::u16string name(AsU16(text.c_str()), text.size());
  if (!IsValidPresetName(name)) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return;
  }
  name_ = name;
  // The checks are read only after the name passes, so a rejected name leaves both name_ and
  // sections_ as they were given.
  for (const SectionBox& box : kBoxes) sections_.*box.flag = IsDlgButtonChecked(hwnd_, box.id) == BST_CHECKED;
  End(IDOK);
}

}  // namespace qv
