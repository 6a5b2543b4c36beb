// The owners of GDI objects, device contexts, user objects and kernel
// handles free what they own once, and the selection guard puts back what
// was selected before.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/ui/device_contexts.h"
#include "app/ui/gdi_objects.h"
#include "app/ui/kernel_handle.h"
#include "app/ui/user_objects.h"

namespace qv {
namespace {

// Holds the two observations about one owned handle. The defaults are chosen so that a case which
// never records anything fails both checks in the loop below: false fails EXPECT_TRUE and true
// fails EXPECT_FALSE.
struct Lifetime {
  bool aliveWhileOwned = false;
  bool aliveAfterwards = true;
};

// Wraps the handle in an Owner for an inner scope only. Inside it, checks that Get hands back the
// same handle and that the probe sees it live. After the destructor has run, it probes again, so
// the probe must cope with a handle that is already freed.
template <class Owner, class Alive>
Lifetime OwnBriefly(typename Owner::Handle handle, Alive alive) {
  Lifetime result;
  {
    Owner owner(handle);
    result.aliveWhileOwned = owner.Get() == handle && alive(handle);
  }
  result.aliveAfterwards = alive(handle);
  return result;
}

bool IsGdiObject(HGDIOBJ object, DWORD type) {
  return GetObjectType(object) == type;
}

// GetIconInfo succeeds only for a live icon. On success it gives back its own mask and colour
// bitmaps, which the caller has to delete. hbmColor is null for a monochrome icon, so it is
// deleted only when present.
bool IconAlive(HICON icon) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return false;
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return true;
}

// The negative height asks for a character height of 9, not a cell height.
HFONT SmallFont() {
  return CreateFontW(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

TEST(HandleOwners, FreeWhatTheyOwnAtTheEndOfTheScope) {
  // One virtual-key entry for Q with command 1. It is captured by reference by the
  // accelerator-table case, whose probe expects exactly one entry.
  ACCEL accel = {FVIRTKEY, 'Q', 1};
  struct Case {
    const char* kind;
    std::function<Lifetime()> run;
  };
  const Case cases[] = {
      {"bitmap",
       [] {
         return OwnBriefly<ui::Bitmap>(CreateBitmap(2, 2, 1, 1, nullptr),
                                       [](HBITMAP h) { return IsGdiObject(h, OBJ_BITMAP); });
       }},
      {"brush",
       [] {
         return OwnBriefly<ui::Brush>(CreateSolidBrush(RGB(1, 2, 3)),
                                      [](HBRUSH h) { return IsGdiObject(h, OBJ_BRUSH); });
       }},
      {"pen",
       [] {
         return OwnBriefly<ui::Pen>(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)),
                                    [](HPEN h) { return IsGdiObject(h, OBJ_PEN); });
       }},
      {"font",
       [] { return OwnBriefly<ui::Font>(SmallFont(), [](HFONT h) { return IsGdiObject(h, OBJ_FONT); }); }},
      {"region",
       [] {
         return OwnBriefly<ui::Region>(CreateRectRgn(0, 0, 4, 4),
                                       [](HRGN h) { return IsGdiObject(h, OBJ_REGION); });
       }},
      {"memory DC",
       [] {
         // This case does not go through OwnBriefly, because MemoryDc is built from a null DC
         // argument rather than from an existing handle to adopt.
         Lifetime result;
         HDC dc = nullptr;
         {
           ui::MemoryDc memory(nullptr);
           dc = memory.Get();
           result.aliveWhileOwned = dc && IsGdiObject(dc, OBJ_MEMDC);
         }
         result.aliveAfterwards = IsGdiObject(dc, OBJ_MEMDC);
         return result;
       }},
      {"menu",
       [] { return OwnBriefly<ui::Menu>(CreatePopupMenu(), [](HMENU h) { return IsMenu(h) != FALSE; }); }},
      {"icon", [] { return OwnBriefly<ui::Icon>(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)), IconAlive); }},
      {"accelerator table",
       [&accel] {
         return OwnBriefly<ui::AcceleratorTable>(CreateAcceleratorTableW(&accel, 1), [](HACCEL h) {
           // With a null buffer, CopyAcceleratorTableW returns the entry count. That is 1 for the
           // table built from accel and 0 once the table is destroyed.
           return CopyAcceleratorTableW(h, nullptr, 0) == 1;
         });
       }},
      {"kernel handle",
       [] {
         return OwnBriefly<ui::KernelHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr), [](HANDLE h) {
           DWORD flags = 0;
           // GetHandleInformation fails on a handle that has been closed, which is how the probe
           // tells a live event from a freed one.
           return GetHandleInformation(h, &flags) != FALSE;
         });
       }},
  };
  for (const Case& c : cases) {
    // Labels any failure with the kind, since all cases share the same two expectations.
    SCOPED_TRACE(c.kind);
    Lifetime lifetime = c.run();
    EXPECT_TRUE(lifetime.aliveWhileOwned);
    EXPECT_FALSE(lifetime.aliveAfterwards);
  }
}

TEST(HandleOwners, MovingHandsOwnershipOverAndReleaseGivesItUp) {
  HBITMAP first = CreateBitmap(2, 2, 1, 1, nullptr);
  HBITMAP second = CreateBitmap(2, 2, 1, 1, nullptr);
  {
    ui::Bitmap a(first);
    ui::Bitmap b(std::move(a));
    // The moved-from owner converts to false, so it will not free first as well.
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), first);
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));

    b = ui::Bitmap(second);  // frees the one it held
    // GetObjectType returns 0 for a deleted object, which confirms that the assignment freed
    // first.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(b.Get(), second);

    // Release hands the handle back and empties the owner, so leaving the scope leaves second
    // alive. The test then deletes it itself.
    EXPECT_EQ(b.Release(), second);
    EXPECT_FALSE(b);
  }
  EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(second);
}

// CreateFileW fails with INVALID_HANDLE_VALUE, most others with null.
TEST(HandleOwners, EitherFailureValueOfAKernelHandleOwnsNothing) {
  // Both failure values give an empty owner whose Get is nullptr, so callers need to test only
  // against null.
  for (HANDLE failed : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
    ui::KernelHandle handle(failed);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
  }
}

TEST(SelectedObject, PutsBackWhatWasSelectedBefore) {
  struct Case {
    const char* kind;
    UINT type;
    std::function<HGDIOBJ()> make;
  };
  const Case cases[] = {
      {"bitmap", OBJ_BITMAP, [] { return HGDIOBJ(CreateBitmap(2, 2, 1, 1, nullptr)); }},
      {"brush", OBJ_BRUSH, [] { return HGDIOBJ(CreateSolidBrush(RGB(4, 5, 6))); }},
      {"pen", OBJ_PEN, [] { return HGDIOBJ(CreatePen(PS_SOLID, 2, RGB(4, 5, 6))); }},
      {"font", OBJ_FONT, [] { return HGDIOBJ(SmallFont()); }},
  };
  ui::MemoryDc dc(nullptr);
  ASSERT_TRUE(dc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Read for each case, because every type has its own current object in the DC.
    HGDIOBJ before = GetCurrentObject(dc.Get(), c.type);
    HGDIOBJ object = c.make();
    ASSERT_NE(object, nullptr);
    {
      ui::SelectedObject selected(dc.Get(), object);
      EXPECT_TRUE(selected);
      EXPECT_EQ(GetCurrentObject(dc.Get(), c.type), object);
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), c.type), before);
    // The guard has already put back the previous object, so the object being deleted is no longer
    // selected into the DC.
    EXPECT_TRUE(DeleteObject(object));
  }
}

// A guard with a null DC or a null object converts to false. Its destructor has nothing to put
// back, so the current brush stays the same throughout.
TEST(SelectedObject, WithoutADcOrAnObjectSelectsNothing) {
  ui::MemoryDc dc(nullptr);
  ui::Brush brush(CreateSolidBrush(RGB(7, 8, 9)));
  HGDIOBJ before = GetCurrentObject(dc.Get(), OBJ_BRUSH);
  {
    ui::SelectedObject noDc(nullptr, brush.Get());
    ui::SelectedObject noObject(dc.Get(), nullptr);
    EXPECT_FALSE(noDc);
    EXPECT_FALSE(noObject);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), before);
  }
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), before);
}

}  // namespace
}  // namespace qv
