// The WMA plug-in's table: its simple entries, ffmpeg's WMA files decoded
// through the plug-in's own decoder object against ffmpeg's decode, tags and
// file tags from the header alone, and its lock shared by engines and
// threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugins/wma/wma_plugin.h"
#include "platform/dialog/message_box.h"
#include "tests/engine/plugins/plugin_test_support.h"
#include "tests/engine/plugins/wma/passthrough_decoder.h"
#include "tests/engine/plugins/wma/wma_test_support.h"

namespace qv::test {
namespace {

// Entries the plug-in answers without any file or stream.
TEST(WmaPlugin, SimpleEntries) {
  DecoderPlugin p = WmaTable();
  EXPECT_EQ(p.Version, kPluginVersion);
  EXPECT_EQ(p.CharWidth, kPluginCharWidth);
  EXPECT_EQ(p.GetCapabilities(), 25u);
  char16_t name[kPluginTextChars] = {};
  // GetName returns 0 but still fills the name.
  EXPECT_EQ(p.GetName(name), 0);
  EXPECT_EQ(std::u16string(name), u"WMA Plug-in");
  EXPECT_EQ(p.SetEqualizer(nullptr), 0);
  // The streaming entries are not supported and answer with fixed failures.
  EXPECT_EQ(p.OpenStreaming(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(p.DecodeStreaming(nullptr, nullptr, nullptr, nullptr), -1);
  p.CloseStreaming();
  // Without a file.
  TagInfo tags{};
  EXPECT_EQ(p.GetTag(nullptr, &tags), 0);
  EXPECT_EQ(p.Start(nullptr), 0);
  // Every file entry given a null context fails or does nothing instead of touching a file.
  EXPECT_EQ(p.Seek(nullptr, 10), kPluginSeekFailed);
  PluginWaveHeader h{nullptr, 0, 0};
  EXPECT_EQ(p.Decode(nullptr, &h), kPluginDecodeError);
  p.Stop(nullptr);
  p.Close(nullptr);
}

// The count is 1, yet indexes 1 and 2 answer too.
TEST(WmaPlugin, Extensions) {
  DecoderPlugin p = WmaTable();
  // Only the first extension is counted, yet the loop below expects indexes 0 to 2 all to answer.
  EXPECT_EQ(p.GetExtCount(), 1);
  const char16_t* expected[3][2] = {{u"wma", u"Windows Media Audio Files (*.wma)"},
                                    {u"wmv", u"Windows Media Video Files (*.wmv)"},
                                    {u"asf", u"Advanced Systems Format Files (*.asf)"}};
  for (int i = 0; i < 3; ++i) {
    char16_t e[kPluginTextChars] = {}, d[kPluginTextChars] = {};
    EXPECT_EQ(p.GetExt(i, e, d), 1) << i;
    EXPECT_EQ(std::u16string(e), expected[i][0]);
    EXPECT_EQ(std::u16string(d), expected[i][1]);
  }
  char16_t e[kPluginTextChars], d[kPluginTextChars];
  // Indexes outside 0 to 2 return 0, so the buffers are left uninitialised and only the return
  // value is checked.
  EXPECT_EQ(p.GetExt(3, e, d), 0);
  EXPECT_EQ(p.GetExt(-1, e, d), 0);
}

TEST(WmaPlugin, AboutBox) {
  struct Box {
    WindowHandle owner;
    std::u16string text, title;
    MessageBoxIcon icon;
  };
  std::vector<Box> boxes;
  // The hook records each box and answers 1 in place of a real message box.
  SetMessageBoxHookForTesting([&boxes](WindowHandle owner, const char16_t* text, const char16_t* title,
                                       MessageBoxIcon icon) {
    boxes.push_back({owner, text, title, icon});
    return 1;
  });
  // An arbitrary handle, checked only by comparing it with what the hook recorded.
  const auto owner = reinterpret_cast<WindowHandle>(0x77);
  WmaTable().ShowConfig(owner);
  // The hook is removed before the asserts, so a failing assert cannot leave it in place for later
  // tests.
  SetMessageBoxHookForTesting(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].title, u"About");
  EXPECT_EQ(boxes[0].icon, MessageBoxIcon::Information);
  EXPECT_NE(boxes[0].text.find(u"WMA"), std::u16string::npos);
  EXPECT_NE(boxes[0].text.find(u"1.01"), std::u16string::npos);
}

TEST(WmaPlugin, IsValidFileLooksForTheHeaderIdentifier) {
  DecoderPlugin p = WmaTable();
  EXPECT_EQ(p.IsValidFile(FixturePath("wma_v2_44k_stereo_128k.wma").c_str()), 1);
  // A file whose first object has size 0 still passes, because only the identifier is checked.
  EXPECT_EQ(p.IsValidFile(FixturePath("wma_bad_object_size_0.wma").c_str()), 1);
  EXPECT_EQ(p.IsValidFile(FixturePath("plug_s16_44k_stereo.flac").c_str()), 0);
  EXPECT_EQ(p.IsValidFile(FixturePath("missing.wma").c_str()), 0);
  const Bytes start = ReadFile(FixturePath("wma_v2_44k_stereo_128k.wma"));
  // 29 bytes fail and 30 pass, so the check needs exactly the first 30 bytes.
  EXPECT_EQ(p.IsValidFile(TempFile("short.wma", Bytes(start.begin(), start.begin() + 29)).c_str()), 0)
      << "30 bytes are read";
  EXPECT_EQ(p.IsValidFile(TempFile("just30.wma", Bytes(start.begin(), start.begin() + 30)).c_str()), 1);
}

struct WmaFixture {
  const char* name;
  int channels, rate, kbps;
};

// Names each instance by its fixture in gtest's output.
void PrintTo(const WmaFixture& f, std::ostream* os) { *os << f.name; }

class WmaFixtureTest : public ::testing::TestWithParam<WmaFixture> {};

// ffmpeg's WMA v1 and v2 files play through the plug-in's own decoder
// object: the format, the length and the samples of ffmpeg's decode.
TEST_P(WmaFixtureTest, DecodesLikeFfmpeg) {
  const WmaFixture& f = GetParam();
  const WavPcm ref = ReadFixtureWav(std::string(f.name) + ".ref.wav");
  ASSERT_FALSE(ref.data.empty());
  DecoderPlugin p = WmaTable();
  PluginFileInfo info;
  ASSERT_TRUE(OpenWith(p, FixturePath(std::string(f.name) + ".wma"), &info));
  EXPECT_EQ(info.Channels, f.channels);
  EXPECT_EQ(info.SampleRate, f.rate);
  EXPECT_EQ(info.BitsPerSample, 16);
  EXPECT_EQ(info.BitrateKbps, f.kbps);
  // Reference bytes divided by 2 × channels give frames, and frames × 1000 / rate give
  // milliseconds; for example, 176400 stereo bytes at 44100 Hz are 44100 frames, or 1000 ms.
  const int64_t refMs = int64_t(ref.data.size()) / (2 * f.channels) * 1000 / f.rate;
  EXPECT_NEAR(info.DurationMs, refMs, 100) << "the length of the decoded audio, to a frame";
  ASSERT_EQ(p.Start(p.Context), 1);
  Bytes out;
  ASSERT_TRUE(DecodeToEnd(p, 4608, &out));
  EXPECT_EQ(out.size(), ref.data.size());
  // The plug-in's decoder only has to come within 40 dB SNR of ffmpeg's output, not match it bit
  // for bit.
  EXPECT_GE(SnrDb(ref.data, out), 40.0);
  // The same again after a seek back to the start, in buffers of odd sizes.
  EXPECT_EQ(p.Seek(p.Context, 0), 0);
  Bytes again;
  // An odd buffer size of 1001 after the seek must give identical bytes, so the output depends on
  // neither the buffer size nor the seek.
  ASSERT_TRUE(DecodeToEnd(p, 1001, &again));
  EXPECT_TRUE(again == out);
  p.Close(p.Context);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WmaFixtureTest,
                         ::testing::Values(WmaFixture{"wma_v2_44k_stereo_128k", 2, 44100, 128},
                                           WmaFixture{"wma_v2_44k_stereo_64k", 2, 44100, 64},
                                           WmaFixture{"wma_v2_22k_mono_32k", 1, 22050, 32},
                                           WmaFixture{"wma_v1_44k_stereo_128k", 2, 44100, 128},
                                           WmaFixture{"wma_v1_22k_mono_32k", 1, 22050, 32},
                                           WmaFixture{"wma_v2_1000_packets", 2, 32000, 128}));

class WmaTagsTest : public ::testing::TestWithParam<WmaFixture> {};

// GetTag of the open file and GetFileTag of its path give the same tags;
// GetFileTag makes no decoder object.
TEST_P(WmaTagsTest, FromTheHeader) {
  const std::u16string path = FixturePath(std::string(GetParam().name) + ".wma");
  DecoderPlugin p = WmaTable();
  TagInfo fileTags;
  // The fill shows any field GetFileTag leaves unwritten.
  std::fill_n(reinterpret_cast<char*>(&fileTags), sizeof fileTags, 'x');
  {
    ScopedPassthrough passthrough;
    ASSERT_EQ(p.GetFileTag(path.c_str(), &fileTags), 1);
    // Inside the passthrough's scope every decoder made is counted, so 0 here means GetFileTag
    // read only the header.
    EXPECT_EQ(passthrough.log().created, 0);
  }
  EXPECT_EQ(std::u16string(fileTags.Title), u"WMA Sweep");
  EXPECT_EQ(std::u16string(fileTags.Artist), u"Quovira Tests");
  EXPECT_EQ(std::u16string(fileTags.Album), u"Fixture Album");
  EXPECT_EQ(std::u16string(fileTags.Genre), u"Test Signal");
  EXPECT_EQ(std::u16string(fileTags.Comment), u"") << "the record is zeroed first";
  EXPECT_EQ(fileTags.Year, 2004);
  EXPECT_EQ(fileTags.Track, 7);
  PluginFileInfo info;
  ASSERT_TRUE(OpenWith(p, path, &info));
  TagInfo tags;
  // A different fill from fileTags, so a byte either call left unwritten is unlikely to compare
  // equal.
  std::fill_n(reinterpret_cast<char*>(&tags), sizeof tags, 'y');
  ASSERT_EQ(p.GetTag(p.Context, &tags), 1);
  EXPECT_EQ(std::memcmp(&tags, &fileTags, sizeof tags), 0);
  p.Close(p.Context);
}

// Only the names matter here; the zero format fields are unused.
INSTANTIATE_TEST_SUITE_P(Fixtures, WmaTagsTest,
                         ::testing::Values(WmaFixture{"wma_v2_44k_stereo_128k", 0, 0, 0},
                                           WmaFixture{"wma_v1_22k_mono_32k", 0, 0, 0}));

TEST(WmaPlugin, FileTagsOfOtherFilesAreRefusedAndZeroed) {
  DecoderPlugin p = WmaTable();
  // A different format, a missing file and a header cut short each make GetFileTag return 0 and
  // leave the record all zeros despite the fill.
  for (const char* name : {"plug_s16_44k_stereo.flac", "missing.wma", "wma_bad_truncated_header.wma"}) {
    TagInfo tags;
    std::fill_n(reinterpret_cast<char*>(&tags), sizeof tags, 'x');
    EXPECT_EQ(p.GetFileTag(FixturePath(name).c_str(), &tags), 0) << name;
    const TagInfo zero{};
    EXPECT_EQ(std::memcmp(&tags, &zero, sizeof tags), 0) << name;
  }
}

// Seek and Decode of one file from two threads take the plug-in's lock in
// turn (the sanitizers watch the state they share).
TEST(WmaPlugin, SeekAndDecodeFromTwoThreads) {
  DecoderPlugin p = WmaTable();
  PluginFileInfo info;
  ASSERT_TRUE(OpenWith(p, FixturePath("wma_v2_1000_packets.wma"), &info));
  ASSERT_EQ(p.Start(p.Context), 1);
  std::atomic<bool> done{false};
  std::thread seeker([&] {
    // The seeker stops early once decoding has finished.
    for (int i = 0; i < 200 && !done.load(); ++i) {
      // The target cycles through [0, DurationMs) in steps of 997 ms.
      const int32_t reached = p.Seek(p.Context, (i * 997) % info.DurationMs);
      EXPECT_GE(reached, 0);
      EXPECT_LE(reached, info.DurationMs);
      std::this_thread::yield();
    }
  });
  Bytes buffer(4608);
  int decodes = 0;
  // The 3000-call cap ends the loop even if seeks keep moving the position back before the last
  // buffer.
  for (; decodes < 3000; ++decodes) {
    PluginWaveHeader h{buffer.data(), 4608, 0};
    const int r = p.Decode(p.Context, &h);
    ASSERT_NE(r, kPluginDecodeError);
    ASSERT_LE(h.bytesRecorded, 4608u);
    if (r == kPluginDecodeLast) break;
  }
  // Tells the seeker to stop, so join does not wait out all 200 seeks.
  done = true;
  seeker.join();
  p.Close(p.Context);
}

// The player's main engine and its information engine both register the
// plug-in; destroying one leaves the other's plug-in working.
TEST(WmaPlugin, TwoEnginesShareThePlugin) {
  auto first = std::make_unique<TestEngine>();
  TestEngine second;
  // Each engine registers three plug-ins.
  EXPECT_EQ(Engine_GetPluginCount(first->handle()), 3);
  // The first engine is destroyed before the second uses its plug-in, so the shared state must
  // survive.
  first.reset();
  EngineHandle h = second.handle();
  ASSERT_EQ(Engine_OpenFile(h, FixturePath("wma_v2_1000_packets.wma").c_str()), 1);
  // The seek lands exactly on the position asked for.
  EXPECT_EQ(Engine_Seek(h, 6400), 1);
  EXPECT_EQ(Engine_GetPosition(h), 6400);
  const StatusList statuses = second.PlayToEnd();
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), std::make_pair(0, 0));
  Engine_CloseFile(h);
  TestEngine third;  // registers again after one was destroyed
  EXPECT_EQ(Engine_OpenFile(third.handle(), FixturePath("wma_v1_22k_mono_32k.wma").c_str()), 1);
  Engine_CloseFile(third.handle());
}

}  // namespace
}  // namespace qv::test
