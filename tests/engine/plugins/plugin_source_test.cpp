// The Plugin source kind driving a plug-in through its table: offering
// files, the format it reports, the decode loop, seeking, stopping, closing
// and tags. The scripted plug-in is registered after the built-ins, which
// all refuse its file.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/output/sample_ops.h"
#include "engine/player_engine.h"
#include "engine/plugins/plugin_registry.h"
#include "tests/engine/plugins/fake_plugin.h"

namespace qv::test {
namespace {

// The engine's three built-in plug-ins take slots 0 to 2, so the first copy of the fake lands at
// slot 3 and a second copy at slot 4.
constexpr int kFakeIndex = 3;

class PluginSourceTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh script and log. Changes to Script() that affect registration,
  // such as capabilities, must come before Register, because the capabilities are read when the
  // table is registered.
  void SetUp() override {
    ResetFake();
    path_ = FakeFilePath();
  }
  // Registers the fake with the script as it stands.
  void Register(TestEngine& engine, int times = 1) {
    // Each pass registers one more copy of the same table. With times = 2, the copies sit at
    // kFakeIndex and kFakeIndex + 1, in that order.
    for (int i = 0; i < times; ++i) ASSERT_TRUE(engine.handle()->Plugins().Register(&GetFakePlugin));
  }
  std::u16string path_;
};

TEST_F(PluginSourceTest, FirstPluginThatAcceptsWinsAndItsFormatIsTaken) {
  TestEngine engine;
  Register(engine, 2);
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, path_.c_str()), 1);
  // Only one OpenFile call is logged, so the search over the registry stopped at the first copy
  // that accepted the file.
  EXPECT_EQ(Log().open, 1) << "the second copy is not asked";
  EXPECT_EQ(Engine_GetSourceKind(h), int(SourceKind::Plugin));
  // The accepted slot holds the context from OpenFile. The later copy and the refusing built-ins
  // keep a null context slot.
  EXPECT_NE(Engine_GetPlugin(h, kFakeIndex)->Context, nullptr);
  EXPECT_EQ(Engine_GetPlugin(h, kFakeIndex + 1)->Context, nullptr);
  for (int i = 0; i < kFakeIndex; ++i) EXPECT_EQ(Engine_GetPlugin(h, i)->Context, nullptr) << i;
  TrackInfo info{};
  ASSERT_EQ(Engine_GetTrackInfo(h, &info), 1);
  // A plug-in source reports no MPEG version or layer. The remaining fields come from the format
  // the plug-in returned.
  EXPECT_EQ(info.MpegVersion, 0);
  EXPECT_EQ(info.MpegLayer, 0);
  EXPECT_EQ(info.Channels, 2);
  EXPECT_EQ(info.SampleRate, 44100);
  // The bitrate follows from the reported format: 44100 Hz x 2 channels x 16 bits = 1411200 bits
  // per second, which truncates to 1411 kbps.
  EXPECT_EQ(info.BitrateKbps, 1411);
  EXPECT_EQ(info.DurationMs, 1000);
}

TEST_F(PluginSourceTest, PluginThatDoesNotPlayFilesIsNotOffered) {
  // These capabilities lack kPluginPlaysFiles, so the plug-in's OpenFile is never called and the
  // open fails with no source.
  Script().capabilities = kPluginSeeks | kPluginTags;
  TestEngine engine;
  Register(engine);
  EXPECT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 0);
  EXPECT_EQ(Log().open, 0);
  EXPECT_EQ(Engine_GetSourceKind(engine.handle()), int(SourceKind::None));
}

// durationMs and rate go into the script; lengthMs is what Engine_GetLength must report for them.
struct LengthCase {
  int32_t durationMs, rate, lengthMs;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.durationMs << " ms at " << c.rate << " Hz"; }

class PluginLengthTest : public PluginSourceTest, public ::testing::WithParamInterface<LengthCase> {};

// Total frames = duration x rate / 1000, truncated; the length in ms is
// taken back from the frames.
TEST_P(PluginLengthTest, LengthComesFromDurationTimesRate) {
  Script().info.DurationMs = GetParam().durationMs;
  Script().info.SampleRate = GetParam().rate;
  TestEngine engine;
  Register(engine);
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
  EXPECT_EQ(Engine_GetLength(engine.handle()), GetParam().lengthMs);
}

// Trace for 999 ms at 44100 Hz: 999 x 44100 / 1000 = 44055.9, truncated to 44055 frames, and 44055
// x 1000 / 44100 = 998.97, truncated to 998 ms. A negative duration gives a length of 0. In the
// 10-hour case, 36000000 x 96000 is about 3.5e12.
INSTANTIATE_TEST_SUITE_P(Durations, PluginLengthTest,
                         ::testing::Values(LengthCase{1000, 44100, 1000}, LengthCase{999, 44100, 998},
                                           LengthCase{3000, 8000, 3000}, LengthCase{0, 44100, 0},
                                           LengthCase{-5, 44100, 0},
                                           // 10 hours: the product needs more than 32 bits.
                                           LengthCase{36000000, 96000, 36000000}));

// Each case is a 16-bit stereo 44100 Hz record of 1000 ms with one field changed.
struct BadFormat {
  const char* name;
  PluginFileInfo info;
};

void PrintTo(const BadFormat& c, std::ostream* os) { *os << c.name; }

class PluginBadFormatTest : public PluginSourceTest, public ::testing::WithParamInterface<BadFormat> {};

// The format is checked only after the plug-in accepted the file. A refused format therefore costs
// one OpenFile and one Close, and the context slot is cleared again.
TEST_P(PluginBadFormatTest, FormatTheEngineCannotCarryIsClosedAndRefused) {
  Script().info = GetParam().info;
  TestEngine engine;
  Register(engine);
  EXPECT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 0);
  EXPECT_EQ(Log().open, 1);
  EXPECT_EQ(Log().close, 1);
  EXPECT_EQ(Engine_GetPlugin(engine.handle(), kFakeIndex)->Context, nullptr);
  EXPECT_EQ(Engine_GetSourceKind(engine.handle()), int(SourceKind::None));
}

// Only 16-bit samples are shown being taken. Channel counts of 0 and 33 and rates of 0 and 768001
// are refused.
INSTANTIATE_TEST_SUITE_P(Formats, PluginBadFormatTest,
                         ::testing::Values(BadFormat{"Bits24", {2, 44100, 24, 0, 1000}},
                                           BadFormat{"Bits12", {2, 44100, 12, 0, 1000}},
                                           BadFormat{"NoChannels", {0, 44100, 16, 0, 1000}},
                                           BadFormat{"NoRate", {2, 0, 16, 0, 1000}},
                                           BadFormat{"RateAboveWhatWavAllows", {2, 768001, 16, 0, 1000}},
                                           BadFormat{"ThirtyThreeChannels", {33, 44100, 16, 0, 1000}}),
                         [](const ::testing::TestParamInfo<BadFormat>& info) { return std::string(info.param.name); });

// The first playback checks gain and Start/Stop pairing. The second checks that the Stop at the
// end rewound the plug-in.
TEST_F(PluginSourceTest, PlaysEverythingWithHeadroomGainAndRewindsThroughStop) {
  TestEngine engine;
  Register(engine);
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, path_.c_str()), 1);
  void* context = Engine_GetPlugin(h, kFakeIndex)->Context;
  const StatusList statuses = engine.PlayToEnd();
  EXPECT_EQ(statuses, (StatusList{{3, 0}, {1, 0}, {0, 0}}));
  // The whole second of fake PCM reaches the device, scaled as 16-bit samples by kHeadroomGain.
  EXPECT_EQ(engine.device().Played(), Scaled(FakePcm(0, 44100), 16, kHeadroomGain));
  EXPECT_EQ(Log().start, 1);
  EXPECT_EQ(Log().stop, 1);
  // Stop received the same context that OpenFile stored in the engine's table copy.
  EXPECT_EQ(Log().lastContext, context);
  // Stop rewound the plug-in: the next playback plays it all again.
  engine.PlayToEnd();
  EXPECT_EQ(Log().start, 2);
  // Two full playbacks of 44100 frames at 4 bytes per frame (2 channels x 16 bits) give 2 x 44100
  // x 4 bytes in total.
  EXPECT_EQ(engine.device().Played().size(), 2 * 44100 * 4u);
}

TEST_F(PluginSourceTest, HeadroomExemptPluginIsPlayedUnscaled) {
  // With kPluginNoHeadroom, the device receives the fake's PCM byte for byte, with no gain
  // applied.
  Script().capabilities |= kPluginNoHeadroom;
  TestEngine engine;
  Register(engine);
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
  engine.PlayToEnd();
  EXPECT_EQ(engine.device().Played(), FakePcm(0, 44100));
}

TEST_F(PluginSourceTest, StartRefusalEndsPlaybackAsFailure) {
  // When Start returns 0, Decode is never called, nothing reaches the device, and the run ends
  // with kEndedNothingPlayed.
  Script().startResult = 0;
  TestEngine engine;
  Register(engine);
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
  EXPECT_EQ(engine.PlayToEnd(), (StatusList{{3, 0}, {1, 0}, {0, kEndedNothingPlayed}}));
  EXPECT_EQ(Log().decode, 0);
  EXPECT_TRUE(engine.device().Played().empty());
}

TEST_F(PluginSourceTest, DecodeErrorEndsPlaybackAsFailure) {
  // The first three Decode calls succeed and the fourth fails, which is why four decodes are
  // logged and the run ends with kEndedFailedAfterAudio.
  Script().failAfterDecodes = 3;
  TestEngine engine;
  Register(engine);
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
  EXPECT_EQ(engine.PlayToEnd(), (StatusList{{3, 0}, {1, 0}, {0, kEndedFailedAfterAudio}}));
  EXPECT_EQ(Log().decode, 4);
  // Whatever was played is the start of the stream.
  const Bytes played = engine.device().Played();
  const Bytes expected = Scaled(FakePcm(0, 3000), 16, kHeadroomGain);
  // The check proves only that the played bytes are a prefix of the first 3000 scaled frames. It
  // does not fix how many of the decoded buffers reached the device before the failure.
  ASSERT_LE(played.size(), expected.size());
  EXPECT_TRUE(std::equal(played.begin(), played.end(), expected.begin()));
}

TEST_F(PluginSourceTest, SeekTakesThePositionThePluginReached) {
  // The plug-in lands 100 ms before the requested position, so a seek to 500 reaches 400. The
  // engine reports 400 and resumes at frame 400 x 44100 / 1000 = 17640.
  Script().seekShiftMs = -100;
  TestEngine engine;
  Register(engine);
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, path_.c_str()), 1);
  ASSERT_EQ(Engine_Seek(h, 500), 1);
  EXPECT_EQ(Log().seeks, (std::vector<int32_t>{500}));
  EXPECT_EQ(Engine_GetPosition(h), 400);
  engine.PlayToEnd();
  EXPECT_EQ(engine.device().Played(), Scaled(FakePcm(17640, 44100 - 17640), 16, kHeadroomGain));
}

TEST_F(PluginSourceTest, FailedSeekLeavesThePosition) {
  Script().seekShiftMs = -1000;  // the plug-in answers -1
  TestEngine engine;
  Register(engine);
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, path_.c_str()), 1);
  // The plug-in answered -1, so Engine_Seek returns 0 and the position stays at the start.
  EXPECT_EQ(Engine_Seek(h, 300), 0);
  EXPECT_EQ(Engine_GetPosition(h), 0);
}

TEST_F(PluginSourceTest, PluginThatCannotSeekIsNeverAsked) {
  // Without kPluginSeeks, Engine_Seek fails on the capability alone, and the plug-in's Seek is
  // never called.
  Script().capabilities = kPluginPlaysFiles;
  TestEngine engine;
  Register(engine);
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
  EXPECT_EQ(Engine_Seek(engine.handle(), 300), 0);
  EXPECT_TRUE(Log().seeks.empty());
}

// After the close, the plug-in's Close got the open context, the slot is null, no source remains,
// and a tag request fails without reaching GetTag.
TEST_F(PluginSourceTest, CloseCallsCloseAndClearsTheContextSlot) {
  TestEngine engine;
  Register(engine);
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, path_.c_str()), 1);
  void* context = Engine_GetPlugin(h, kFakeIndex)->Context;
  Engine_CloseFile(h);
  EXPECT_EQ(Log().close, 1);
  EXPECT_EQ(Log().lastContext, context);
  EXPECT_EQ(Engine_GetPlugin(h, kFakeIndex)->Context, nullptr);
  EXPECT_EQ(Engine_GetSourceKind(h), int(SourceKind::None));
  TagInfo tags{};
  EXPECT_EQ(Engine_GetTags(h, &tags), 0);
  EXPECT_EQ(Log().getTag, 0);
}

TEST_F(PluginSourceTest, TagsOfTheOpenFileAreCopiedFromAZeroedRecord) {
  TestEngine engine;
  Register(engine);
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, path_.c_str()), 1);
  TagInfo tags{};
  // The caller's Album is filled beforehand to show that the engine hands back the plug-in's
  // zeroed record rather than merging it into the caller's.
  std::u16string_view untouched = u"caller's";
  std::copy(untouched.begin(), untouched.end(), tags.Album);
  ASSERT_EQ(Engine_GetTags(h, &tags), 1);
  EXPECT_EQ(std::u16string(tags.Title), u"Fake Title");
  EXPECT_EQ(std::u16string(tags.Artist), u"Fake Artist");
  EXPECT_EQ(std::u16string(tags.Album), u"") << "the plug-in's record replaces the caller's";
  EXPECT_EQ(tags.Year, 1999);
  EXPECT_EQ(tags.Track, 4);
  EXPECT_EQ(Log().lastContext, Engine_GetPlugin(h, kFakeIndex)->Context);
}

TEST_F(PluginSourceTest, UnterminatedTextIsCutToTheRecord) {
  // The fake fills the title with no terminator. The engine keeps kTagChars - 1 characters and
  // terminates in the last slot.
  Script().unterminatedTitle = true;
  TestEngine engine;
  Register(engine);
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
  TagInfo tags{};
  ASSERT_EQ(Engine_GetTags(engine.handle(), &tags), 1);
  EXPECT_EQ(std::u16string(tags.Title), std::u16string(kTagChars - 1, u'x'));
}

TEST_F(PluginSourceTest, TagsNeedTheCapabilityAndAnAnswer) {
  // Each pass resets the fake, so the log counts calls for that pass only. Without kPluginTags,
  // neither tag entry is called. With it, each is called once, and both answers of false give 0.
  for (const bool capable : {false, true}) {
    ResetFake();
    Script().capabilities = capable ? kPluginPlaysFiles | kPluginTags : kPluginPlaysFiles;
    Script().tagsAnswer = false;
    Script().fileTagsAnswer = false;
    TestEngine engine;
    Register(engine);
    ASSERT_EQ(Engine_OpenFile(engine.handle(), path_.c_str()), 1);
    TagInfo tags{};
    EXPECT_EQ(Engine_GetTags(engine.handle(), &tags), 0);
    EXPECT_EQ(Engine_GetFileTags(engine.handle(), path_.c_str(), &tags), 0);
    EXPECT_EQ(Log().getTag, capable ? 1 : 0);
    EXPECT_EQ(Log().getFileTag, capable ? 1 : 0);
  }
}

// File tags are read by path with no file open. The fake answers, and OpenFile is never called.
TEST_F(PluginSourceTest, FileTagsComeFromTheFirstPluginThatAnswers) {
  TestEngine engine;
  Register(engine);
  TagInfo tags{};
  ASSERT_EQ(Engine_GetFileTags(engine.handle(), path_.c_str(), &tags), 1);
  EXPECT_EQ(std::u16string(tags.Title), u"Fake Title");
  EXPECT_EQ(tags.Track, 4);
  EXPECT_EQ(Log().getFileTag, 1);
  EXPECT_EQ(Log().open, 0) << "file tags do not open the file for playback";
}

}  // namespace
}  // namespace qv::test
