/*
 * Keeps the bitmaps of one skinned control, one slot per visual state, and draws either a bitmap
 * or a placeholder. Load resolves each name through PicturePath, checks the file's headers and
 * keeps a null slot for anything that fails, so slot indices match the names' positions. The
 * drawing helpers create their GDI objects through scoped wrappers that deselect and release them
 * on leaving scope.
 */
#include "app/skinlib/control_pictures.h"

#include "app/skinlib/library_state.h"
#include "app/ui/device_contexts.h"
#include "app/ui/gdi_objects.h"
#include "app/ui/kernel_handle.h"
#include "platform/graphics/bitmap_file_check.h"

namespace skinlib {

namespace {
// The file's headers checked before LoadImageW reads it by them.
bool BitmapFileSane(const std::wstring& path) {
  qv::ui::KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // A file that does not open is rejected before any size or read call.
  if (!file) return false;
  LARGE_INTEGER size = {};
  BYTE head[qv::kBitmapCheckBytes];
  DWORD got = 0;
  const bool read =
      GetFileSizeEx(file.Get(), &size) && ReadFile(file.Get(), head, sizeof head, &got, nullptr);
  // Only the bytes actually read reach the layout check; an empty file fails.
  return read && size.QuadPart > 0 && qv::BitmapFileLayoutSane(head, got, static_cast<uint64_t>(size.QuadPart));
}
}  // namespace

void ControlPictures::Load(const wchar_t* const* names, int count) {
  // Reloading drops the previous bitmaps first.
  Clear();
  for (int i = 0; i < count; ++i) {
    // A null names array gives every slot a null name; otherwise names must hold at least count
    // entries.
    std::wstring path = PicturePath(names ? names[i] : nullptr);
    HBITMAP bitmap = nullptr;
    if (!path.empty() && BitmapFileSane(path))
      bitmap = static_cast<HBITMAP>(
          LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    // One entry per index even on failure, so At(i) belongs to names[i].
    bitmaps_.emplace_back(bitmap);
  }
}

void ControlPictures::Clear() { bitmaps_.clear(); }

HBITMAP ControlPictures::At(int index) const {
  // Indices outside the loaded range give null, like a gap.
  if (index < 0 || index >= static_cast<int>(bitmaps_.size())) return nullptr;
  return bitmaps_[index].Get();
}

SIZE ControlPictures::SizeAt(int index) const {
  SIZE size = {0, 0};
  BITMAP info;
  HBITMAP bitmap = At(index);
  // A null slot or a failed GetObjectW gives 0 by 0.
  if (bitmap && GetObjectW(bitmap, sizeof(info), &info)) size = {info.bmWidth, info.bmHeight};
  return size;
}

SIZE ControlPictures::FirstSize(SIZE fallback) const {
  for (int i = 0; i < static_cast<int>(bitmaps_.size()); ++i) {
    SIZE size = SizeAt(i);
    // Slots with a zero dimension are skipped, so a gap never decides the control's size.
    if (size.cx > 0 && size.cy > 0) return size;
  }
  return fallback;
}

void DrawPicture(HDC dc, const RECT& rect, HBITMAP bitmap) {
  qv::ui::MemoryDc memory(dc);
  qv::ui::SelectedObject selected(memory.Get(), bitmap);
  // The bitmap is not scaled; it is copied from its own top left at the size of rect.
  BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory.Get(), 0, 0,
         SRCCOPY);
}

namespace {
// "PLAYBUTTON" shows as "PLAY".
std::wstring ShortLabel(const std::wstring& name) {
  std::wstring label = name;
  size_t cut = label.find(L"BUTTON");
  // Only the first BUTTON after the first character is cut: "PLAYBUTTON" gives "PLAY", while
  // "BUTTON" alone stays whole.
  if (cut != std::wstring::npos && cut > 0) label.erase(cut, 6);
  return label;
}
}  // namespace

void DrawPlaceholder(HDC dc, const RECT& rect, const std::wstring& name, Look look, bool on) {
  const COLORREF kFrame = RGB(18, 21, 26);
  const COLORREF kAccent = RGB(64, 214, 196);
  COLORREF face = RGB(46, 52, 61);
  if (look == Look::Over) face = RGB(60, 68, 80);
  if (look == Look::Pushed) face = RGB(30, 34, 41);
  // Disabled text is grey whatever on is; otherwise on picks the accent.
  COLORREF text = look == Look::Disabled ? RGB(96, 102, 112) : (on ? kAccent : RGB(200, 206, 214));

  qv::ui::Brush background(CreateSolidBrush(kFrame));
  FillRect(dc, &rect, background.Get());

  {
    // Brush and pen are deselected and destroyed when this block ends, before the font is created
    // and selected.
    qv::ui::Brush brush(CreateSolidBrush(face));
    qv::ui::Pen pen(CreatePen(PS_SOLID, 1, on && look != Look::Disabled ? kAccent : RGB(78, 86, 98)));
    qv::ui::SelectedObject brushSelected(dc, brush.Get());
    qv::ui::SelectedObject penSelected(dc, pen.Get());
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 6, 6);
  }

  // A negative height asks for a character height of 9 logical units.
  qv::ui::Font font(CreateFontW(-9, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  qv::ui::SelectedObject fontSelected(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  RECT box = rect;
  // The pushed look moves the label down one pixel.
  if (look == Look::Pushed) OffsetRect(&box, 0, 1);
  std::wstring label = ShortLabel(name);
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace skinlib
