// Seek bar, volume slider and the display's mouse regions.
#include <gtest/gtest.h>

#include "app/display_logic/mouse_regions.h"
#include "app/display_logic/pointer_controls.h"

namespace qv::display {
namespace {

// The thumb's x is 121 times the position over the length, cut and held to 0..121: 500 of 1000
// gives 60.5, shown as 60; a position of 0 or below reports atStart.
TEST(SeekBar, ThumbFollowsPositionOverTheSpan) {
  EXPECT_TRUE(SeekThumbAt(0, 1000).atStart);
  EXPECT_TRUE(SeekThumbAt(-10, 1000).atStart);
  EXPECT_EQ(SeekThumbAt(500, 1000).x, 60);
  EXPECT_EQ(SeekThumbAt(1000, 1000).x, 121);
  EXPECT_EQ(SeekThumbAt(5000, 1000).x, 121);  // past the end stays at the end
  EXPECT_EQ(SeekThumbAt(5, 0).x, 121);        // unknown length counts as 1 ms
  EXPECT_EQ(SeekThumbAt(5, -7).x, 121);
}

TEST(SeekBar, LongTracksDoNotOverflow) {
  // Six hours: 121 x P exceeds 32 bits from about 4.9 hours on.
  const int32_t sixHours = 6 * 3600 * 1000;
  // Three hours of six gives 60 as in the short case, and one millisecond short of the end gives
  // 120 because the division truncates.
  EXPECT_EQ(SeekThumbAt(sixHours / 2, sixHours).x, 60);
  EXPECT_EQ(SeekThumbAt(sixHours - 1, sixHours).x, 120);
  EXPECT_EQ(SeekThumbAt(2147483647, 2147483647).x, 121);
}

struct SeekCase {
  int32_t x, lengthMs, positionMs;
};

// The bar spans 125 pixels from x 11. The position is that fraction of the length, held between 0
// and the length minus one, and a length of 0 or less always gives 0.
TEST(SeekBar, PointerPositionGivesATimeWithinTheTrack) {
  const int32_t maxLength = 2147483647;
  for (SeekCase c : {SeekCase{11, 100000, 0}, SeekCase{5, 100000, 0},  // left of the bar: the start
                     SeekCase{73, 100000, 49600},                      // (73 - 11) / 125
                     SeekCase{135, 100000, 99200},                     // the last x inside the length
                     // From x 136 on the mapping reaches the length: the last millisecond.
                     SeekCase{136, 100000, 99999}, SeekCase{143, 100000, 99999}, SeekCase{144, 100000, 99999},
                     SeekCase{400, 100000, 99999}, SeekCase{143, 2037, 2036}, SeekCase{144, 1, 0},
                     SeekCase{136, maxLength, maxLength - 1},
                     SeekCase{73, 0, 0}, SeekCase{143, 0, 0}, SeekCase{143, -5, 0}}) {  // no length
    // x 136 with the largest length gives maxLength - 1, so the scaling must not overflow.
    EXPECT_EQ(SeekPositionFromX(c.x, c.lengthMs), c.positionMs) << "x " << c.x << ", length " << c.lengthMs;
  }
}

// The default slider maps x 169..243 onto 0..256 as (x - 169) x 256 / 74, and points outside are
// held to that range.
TEST(VolumeSlider, PointerSetsVolumeWithinRange) {
  Slider s;
  EXPECT_EQ(VolumeFromX(100, s), 0);  // left of the slider
  EXPECT_EQ(VolumeFromX(169, s), 0);
  EXPECT_EQ(VolumeFromX(206, s), 128);  // (206 - 169) x 256 / 74
  EXPECT_EQ(VolumeFromX(243, s), 256);
  EXPECT_EQ(VolumeFromX(400, s), 256);  // right of it
  Slider narrow{100, 50, 40, 8, 13};  // travel 28 pixels from x 106
  EXPECT_EQ(VolumeFromX(106, narrow), 0);
  // x 120 is 14 of the 28 pixels, half of 256.
  EXPECT_EQ(VolumeFromX(120, narrow), 128);
  EXPECT_EQ(VolumeFromX(134, narrow), 256);
}

TEST(VolumeSlider, LevelLineAndKeys) {
  Slider s;
  EXPECT_EQ(VolumeLevelPixels(0, s), 0);
  // The level line is volume x 73 / 256 pixels, cut and held at 73: 128 gives 36.5, shown as 36.
  EXPECT_EQ(VolumeLevelPixels(128, s), 36);
  EXPECT_EQ(VolumeLevelPixels(256, s), 73);
  EXPECT_EQ(VolumeLevelPixels(9999, s), 73);
  // Key steps of 10 are held to 0..256, and a muted player hands the engine 0 whatever the volume.
  EXPECT_EQ(SteppedVolume(250, kVolumeKeyStep), 256);
  EXPECT_EQ(SteppedVolume(6, -kVolumeKeyStep), 0);
  EXPECT_EQ(SteppedVolume(100, kVolumeKeyStep), 110);
  EXPECT_EQ(EngineVolume(200, true), 0);
  EXPECT_EQ(EngineVolume(200, false), 200);
}

struct RegionCase {
  int32_t x, y;
  Region region;
};

// The edges these cases pin down: seek x 11..144 near y 295, mute 154..160, volume 163..248,
// shuffle x 218..234 and repeat from 236, with x 235 in neither.
TEST(MouseRegions, PressesReachTheirRegionInOrder) {
  Slider s;
  for (RegionCase c : {RegionCase{94, 37, Region::TimeToggle}, RegionCase{141, 44, Region::TimeToggle},
                       RegionCase{142, 44, Region::None}, RegionCase{11, 295, Region::Seek},
                       RegionCase{144, 299, Region::Seek}, RegionCase{10, 295, Region::None},
                       RegionCase{145, 295, Region::None}, RegionCase{154, 293, Region::Mute},
                       RegionCase{160, 299, Region::Mute}, RegionCase{163, 292, Region::Volume},
                       RegionCase{248, 299, Region::Volume}, RegionCase{249, 295, Region::None},
                       RegionCase{200, 291, Region::None}, RegionCase{236, 25, Region::Repeat},
                       RegionCase{252, 33, Region::Repeat}, RegionCase{234, 30, Region::Shuffle}, RegionCase{235, 30, Region::None},
                       RegionCase{218, 23, Region::Shuffle}, RegionCase{217, 30, Region::None},
                       RegionCase{100, 150, Region::None}}) {
    EXPECT_EQ(RegionAt(c.x, c.y, s), c.region) << c.x << "," << c.y;
  }
  Slider none{0, 0, 0, 0, 0};
  // With a zero-sized slider the volume region vanishes, so that region follows the slider's
  // geometry.
  EXPECT_EQ(RegionAt(200, 295, none), Region::None);
  EXPECT_TRUE(EndsPress(Region::Seek));
  EXPECT_TRUE(EndsPress(Region::Mute));
  EXPECT_FALSE(EndsPress(Region::Volume));
}

TEST(MouseRegions, CaptionStripAndArrow) {
  // The caption strip covers x 1..210 and y up to 25; the default arrow area holds (250,120) and
  // (260,194) but not x 261, and a zero-sized area holds no point.
  EXPECT_TRUE(InCaptionStrip(1, 1));
  EXPECT_TRUE(InCaptionStrip(210, 25));
  EXPECT_FALSE(InCaptionStrip(0, 10));
  EXPECT_FALSE(InCaptionStrip(211, 10));
  EXPECT_FALSE(InCaptionStrip(100, 26));
  ArrowArea arrow;
  EXPECT_TRUE(InArrow(250, 120, arrow));
  EXPECT_TRUE(InArrow(260, 194, arrow));
  EXPECT_FALSE(InArrow(261, 150, arrow));
  ArrowArea none{0, 0, 0, 0};
  EXPECT_FALSE(InArrow(0, 0, none));
}

}  // namespace
}  // namespace qv::display
