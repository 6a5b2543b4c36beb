// The state report: what the window holds and shows, as "key=value" lines,
// sent back by WM_COPYDATA to the window that asked (the driver tool), and
// only when the test harness started the player.
#include <cstring>
#include <string>
#include <utility>

#include "app/display_logic/time_value.h"
#include "app/effecthost/effect_host_link.h"
#include "app/window_logic/test_harness.h"
#include "app/window_logic/window_ids.h"
#include "app/window/main_wnd.h"
#include "platform/text/utf16.h"

namespace qv {

namespace {

// Key bytes are widened one by one; CR and LF in the value become spaces so every pair stays on
// one line. Key "title" with "a\nb" gives "title=a b\n".
void Line(std::u16string& out, const char* key, const std::u16string& value) {
  for (const char* k = key; *k; ++k) out += static_cast<char16_t>(*k);
  out += u'=';
  for (char16_t c : value) out += (c == u'\n' || c == u'\r') ? u' ' : c;
  out += u'\n';
}

void Line(std::u16string& out, const char* key, long long value) {
  // Numbers go out as decimal ASCII digits widened to UTF-16: -5 gives "-5".
  std::string digits = std::to_string(value);
  Line(out, key, std::u16string(digits.begin(), digits.end()));
}

}  // namespace

void CMainWnd::ReportState(HWND to) {
  // Answers only when the harness started the player and the asking window still exists.
  if (!StartedByTestHarness() || !to || !IsWindow(to)) return;
  DisplayModel m = CurrentModel();
  std::u16string r;
  // Start-up may still be opening its items when an early report is asked for.
  Line(r, "started", started_ ? 1 : 0);
  Line(r, "status", m.status);
  Line(r, "current", m.currentIndex);
  Line(r, "count", playlist_->GetEntryCount());
  // One "entry.N" line per entry, N counted from 0, with its path.
  for (int i = 0; i < playlist_->GetEntryCount(); ++i) {
    std::string key = "entry." + std::to_string(i);
    Line(r, key.c_str(), std::u16string(playlist_->GetEntry(i)->Path));
    // Only entries that would not play: 1 cannot be opened, 2 gave no audio.
    if (int failure = playlist_->GetEntry(i)->Failure) Line(r, (key + ".failed").c_str(), failure);
  }
  Line(r, "position", m.positionMs);
  Line(r, "length", m.lengthMs);
  Line(r, "time", m.timeSeconds);
  Line(r, "title", LineText(m.stream));
  // The measured width of whichever line kind is shown, title or stream info.
  Line(r, "titleWidth", display_.LineWidth(m.stream ? TextLineKind::StreamInfo : TextLineKind::Title));
  Line(r, "channels", m.channels);
  Line(r, "sampleRate", m.sampleRate);
  Line(r, "bitrate", m.bitrateKbps);
  Line(r, "volume", volume_);
  Line(r, "muted", muted_ ? 1 : 0);
  Line(r, "engineVolume", engineVolume_);
  Line(r, "repeat", options_->Repeat);
  Line(r, "shuffle", options_->Shuffle);
  Line(r, "timeReverse", options_->TimeReverse);
  Line(r, "topMost", options_->TopMost);
  Line(r, "blink", blinkPhase_);
  Line(r, "animation", animationFrame_);
  Line(r, "visible", IsWindowVisible(hwnd_) ? 1 : 0);
  Line(r, "iconic", IsIconic(hwnd_) ? 1 : 0);
  Line(r, "tray", trayShown_ ? 1 : 0);
  Line(r, "menuOpen", openMenu_ ? 1 : 0);
  Line(r, "paintMs", lastPaintMs_);
  Line(r, "firstPaintQpc", firstPaintQpc_);
  ReportModes(r);
  RECT w = {};
  GetWindowRect(hwnd_, &w);
  Line(r, "left", w.left);
  Line(r, "top", w.top);
  Line(r, "width", w.right - w.left);
  Line(r, "height", w.bottom - w.top);
  // Sent as UTF-16 bytes, two per character and no terminating null, so the receiver goes by the
  // size.
  effecthost::SendCopyData(to, hwnd_, copydata::kStateReport, r.data(),
                           static_cast<uint32_t>(r.size() * sizeof(char16_t)));
}

void CMainWnd::ReportModes(std::u16string& r) {
  const modes::ModeFlags& f = modes_.Flags();
  const std::pair<const char*, bool> flags[] = {
      {"mode.eq", f.eq}, {"mode.co", f.co}, {"mode.qv", f.qv},   {"mode.we", f.we},   {"mode.ef", f.ef},
      {"mode.ef2", f.ef2}, {"mode.cp", f.cp}, {"mode.ep", f.ep}, {"mode.drc", f.drc}, {"mode.spk", f.spk},
      {"mode.ear", f.ear}, {"mode.arrow", f.arrow}, {"mode.panel", modes_.PanelShown()}};
  // Each mode flag is written as 0 or 1.
  for (const auto& [key, on] : flags) Line(r, key, on ? 1 : 0);
  Line(r, "preset", options_->SavedPreset);
  // The effect panel dialog, and the host the window talks to (the panel's
  // own host owns up to the panel).
  HWND panel = effectDialogs_.Panel();
  HWND held = host_.Held();
  // Window handles are written as numbers; 0 means none.
  Line(r, "panel.hwnd", static_cast<long long>(reinterpret_cast<uintptr_t>(panel)));
  Line(r, "panel.visible", panel && IsWindowVisible(panel) ? 1 : 0);
  Line(r, "host.held", static_cast<long long>(reinterpret_cast<uintptr_t>(held)));
  // The owner of the held host window, or 0 when none is held.
  Line(r, "host.owner",
       static_cast<long long>(reinterpret_cast<uintptr_t>(held ? GetWindow(held, GW_OWNER) : nullptr)));
  // What the radios show, and whether they can be clicked and are seen.
  for (const auto& [name, radio] : controls_.radioByName) {
    std::string key = "radio." + ToUtf8(name);
    // Finds the child window whose text is the radio's name.
    HWND h = FindWindowExW(hwnd_, nullptr, nullptr, AsWide(name.c_str()));
    // -1 means no such child was found; its enabled and visible lines then read 0.
    Line(r, key.c_str(), h ? static_cast<long long>(SendMessageW(h, BM_GETCHECK, 0, 0)) : -1);
    Line(r, (key + ".enabled").c_str(), h && IsWindowEnabled(h) ? 1 : 0);
    Line(r, (key + ".visible").c_str(), h && IsWindowVisible(h) ? 1 : 0);
  }
  // The effects the engine runs on every block.
  EffectParams effects = {};
  QbsParams qbs = {};
  SpectrumBands bands = {};
  Engine_GetEffectParams(engine_, &effects);
  Engine_GetSurroundParams(engine_, &qbs);
  Line(r, "fx.qvEq", effects.qvEqOn);
  Line(r, "fx.lastEq", effects.lastEqOn);
  Line(r, "fx.myEq", effects.myEqOn);
  Line(r, "fx.drcEq", effects.drcEqOn);
  Line(r, "fx.drcFlag", effects.drcFlag);
  Line(r, "fx.crossover", effects.crossoverOn);
  Line(r, "fx.compressor", effects.compressorOn);
  Line(r, "fx.expander", effects.expanderOn);
  Line(r, "fx.wide", qbs.wideOn);
  Line(r, "fx.reverb", qbs.reverbOn);
  Line(r, "fx.qbsFlag", qbs.qbsFlag);
  // Only the call's result is reported; the bands it fills are not.
  Line(r, "fx.spectrum", Engine_GetSpectrum(engine_, &bands));
}

void CMainWnd::ReportRecords(HWND to) {
  if (!StartedByTestHarness() || !to || !IsWindow(to)) return;
  // The two records go back to back, EffectParams first and QbsParams right after, so the receiver
  // splits them at sizeof(EffectParams).
  uint8_t both[sizeof(EffectParams) + sizeof(QbsParams)] = {};
  EffectParams effects = {};
  QbsParams qbs = {};
  Engine_GetEffectParams(engine_, &effects);
  Engine_GetSurroundParams(engine_, &qbs);
  std::memcpy(both, &effects, sizeof effects);
  std::memcpy(both + sizeof effects, &qbs, sizeof qbs);
  effecthost::SendCopyData(to, hwnd_, copydata::kEffectRecords, both, sizeof both);
}

}  // namespace qv
