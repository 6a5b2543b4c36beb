// CEffectDlg: the preset manager, a modal property sheet "Effects" with one
// page listing the user's presets, where the current sound is saved under a
// name, and presets are loaded and deleted.
#pragma once

#include <windows.h>

#include <string>

#include "app/effecthost/effect_host_link.h"
#include "app/ui/dialog.h"
#include "effects/preset_file.h"
#include "engine/engine_api.h"

namespace qv {

class PresetsPage : public ui::Dialog {
 public:
  PresetsPage(HWND mainWindow, EngineHandle engine) : mainWindow_(mainWindow), engine_(engine) {}

 private:
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int code, HWND control) override;
  bool OnListNotify(const NMHDR& header);

  void FillList();
  int SelectedItem() const;
  std::u16string ItemText(int item) const;
  void SelectOnly(int item);
  void Save();
  void Load();
  void Delete();
  void AnnounceLoad();

  HWND mainWindow_;
  EngineHandle engine_;
  HWND list_ = nullptr;
  std::u16string folder_;
  effecthost::EffectHostLink host_;
  PresetSections sections_;
};

class CEffectDlg {
 public:
  CEffectDlg();
  virtual ~CEffectDlg();
  CEffectDlg(const CEffectDlg&) = delete;
  CEffectDlg& operator=(const CEffectDlg&) = delete;

  // Shows the sheet modally over parent; returns when it is closed.
  virtual void Run(HWND parent, EngineHandle engine);
};

}  // namespace qv
