// Placement, snapping, and the window's registry values.
#include <gtest/gtest.h>

#include "app/window_logic/placement.h"
#include "app/window_logic/window_settings.h"
#include "options/memory_settings_store.h"
#include "options/options.h"
#include "options/registry_helpers.h"

namespace qv {
namespace {

const IntRect kScreen{0, 0, 1024, 768};

TEST(Placement, FrameCorrectionGivesTheCreatedSizeAsClientArea) {
  // Created at 261 x 383 with a client area of 255 x 360, the frame takes 6 x 23, so the window
  // becomes 267 x 406.
  IntSize s = FrameCorrectedSize({261, 383}, {255, 360});
  EXPECT_EQ(s.width, 267);
  EXPECT_EQ(s.height, 406);
  s = FrameCorrectedSize({261, 383}, {261, 383});  // a pop-up has no frame
  EXPECT_EQ(s.width, 261);
  EXPECT_EQ(s.height, 383);
}

TEST(Placement, StoredSizeIsAlwaysTheWindowSize) {
  // The close sequence has shrunk the window to 0 x 0 by now; only its
  // corner counts.
  StoredPlacement p = PlacementToStore(120, 80, kShowNormal);
  EXPECT_EQ(p.left, 120);
  EXPECT_EQ(p.top, 80);
  EXPECT_EQ(p.right, 120 + 261);
  EXPECT_EQ(p.bottom, 80 + 383);
}

TEST(Placement, RestoreUsesTheCornerAndTheWindowSizeWhateverWasStored) {
  for (IntRect stored : {IntRect{100, 50, 100, 50}, IntRect{100, 50, 0, 0}, IntRect{100, 50, 900, 700}}) {
    StoredPlacement p{kShowNormal, stored.left, stored.top, stored.right, stored.bottom};
    RestoredPlacement r = PlacementToRestore(p, {261, 383}, kScreen);
    // The stored right and bottom are ignored: 100 + 261 = 361 and 50 + 383 = 433.
    EXPECT_EQ(r.rect, (IntRect{100, 50, 361, 433}));
  }
  // No size known yet: the window's own.
  RestoredPlacement r = PlacementToRestore(StoredPlacement{}, {0, 0}, kScreen);
  // Even with a zero size passed, the rect is 261 x 383 from the corner.
  EXPECT_EQ(r.rect, (IntRect{0, 0, 261, 383}));
}

TEST(Placement, RestoredWindowIsShownNormallyUnlessStoredSo) {
  struct Case {
    uint32_t stored, restored;
  };
  // Only 1 (SW_SHOWNORMAL in Win32) is kept; any other stored value restores as 9 (SW_RESTORE).
  for (Case c : {Case{1, 1}, Case{9, 9}, Case{2, 9}, Case{0, 9}, Case{3, 9}, Case{6, 9}, Case{7, 9}, Case{11, 9},
                 Case{12345, 9}}) {
    StoredPlacement p;
    p.showCmd = c.stored;
    EXPECT_EQ(PlacementToRestore(p, {261, 383}, kScreen).showCmd, c.restored) << c.stored;
  }
}

TEST(Placement, AWindowEntirelyOffTheScreenComesBack) {
  struct Case {
    int32_t left, top, x, y;
  };
  // A 261 x 383 window that does not overlap the 1024 x 768 screen at all moves to 0,0. Keeping a
  // single pixel on screen, as at -260,-382 or 1023,767, leaves it where it is.
  for (Case c : {Case{2000, 100, 0, 0}, Case{-261, 100, 0, 0}, Case{100, 768, 0, 0}, Case{100, -383, 0, 0},
                 Case{-260, -382, -260, -382}, Case{1023, 767, 1023, 767}}) {
    StoredPlacement p;
    p.left = c.left;
    p.top = c.top;
    RestoredPlacement r = PlacementToRestore(p, {261, 383}, kScreen);
    EXPECT_EQ(r.rect.left, c.x) << c.left << "," << c.top;
    EXPECT_EQ(r.rect.top, c.y) << c.left << "," << c.top;
  }
}

struct SnapCase {
  const char* label;
  IntRect window;
  int32_t x, y;
};

class SnapTest : public ::testing::TestWithParam<SnapCase> {};

// In a work area 740 high, a window snaps when an edge is 7 pixels away or less. Right edge 1021
// gives x = 1024 - 261 = 763; bottom 734 gives y = 740 - 383 = 357. Edges already past the work
// area snap as well.
TEST_P(SnapTest, SnapsOnlyWhenCloserThanEightPixels) {
  const IntRect work{0, 0, 1024, 740};
  IntPoint p = SnapToWorkArea(GetParam().window, work);
  EXPECT_EQ(p.x, GetParam().x);
  EXPECT_EQ(p.y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SnapTest,
    ::testing::Values(SnapCase{"LeftFive", {5, 100, 266, 483}, 0, 100},
                      SnapCase{"LeftEightStays", {8, 100, 269, 483}, 8, 100},
                      SnapCase{"LeftSevenSnaps", {7, 100, 268, 483}, 0, 100},
                      SnapCase{"OutsideLeftSnaps", {-5, 100, 256, 483}, 0, 100},
                      SnapCase{"RightThree", {760, 100, 1021, 483}, 763, 100},
                      SnapCase{"TopAndRight", {760, 4, 1021, 387}, 763, 0},
                      SnapCase{"BottomSix", {300, 351, 561, 734}, 300, 357},
                      SnapCase{"MiddleUntouched", {300, 200, 561, 583}, 300, 200}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StoredVolume, MissingMeansFullVolumeAndValuesStayInRange) {
  // A missing value means 256; stored values above 256 clamp to 256, and 0 stays 0.
  EXPECT_EQ(VolumeFromStored(false, 0), 256);
  EXPECT_EQ(VolumeFromStored(true, 0), 0);
  EXPECT_EQ(VolumeFromStored(true, 128), 128);
  EXPECT_EQ(VolumeFromStored(true, 256), 256);
  EXPECT_EQ(VolumeFromStored(true, 257), 256);
  EXPECT_EQ(VolumeFromStored(true, 0xFFFFFFFFu), 256);
}

TEST(WindowSettings, MissingValuesGiveFullVolumeAndTheDefaultCorner) {
  MemorySettingsStore store;
  // An empty store gives full volume and a corner at 0,0.
  EXPECT_EQ(ReadStoredVolume(store), 256);
  StoredPlacement p = ReadStoredPlacement(store);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  EXPECT_EQ(p.showCmd, kShowNormal);
  // Reading made the options key, as the options loader expects afterwards.
  EXPECT_TRUE(store.KeyExists(SettingsRoot::CurrentUser, kOptionsKey));
}

TEST(WindowSettings, WrittenValuesReadBack) {
  MemorySettingsStore store;
  WriteWindowSettings(store, PlacementToStore(-40, 300, kShowNormal), 0);
  // A stored 0 is read as 0, not taken as missing.
  EXPECT_EQ(ReadStoredVolume(store), 0);  // silence stays silence
  StoredPlacement p = ReadStoredPlacement(store);
  EXPECT_EQ(p.left, -40);
  EXPECT_EQ(p.top, 300);
  EXPECT_EQ(p.right, -40 + 261);
  EXPECT_EQ(p.bottom, 300 + 383);
  // The default 99 is not returned, so the show command was written, as 1.
  EXPECT_EQ(ReadRegDword(store, SettingsRoot::CurrentUser, kOptionsKey, u"Pos_showCmd", 99), 1u);
  WriteRegDword(store, SettingsRoot::CurrentUser, kOptionsKey, u"Volume", 5000);
  // A stored 5000 clamps to 256 on reading.
  EXPECT_EQ(ReadStoredVolume(store), 256);
}

}  // namespace
}  // namespace qv
