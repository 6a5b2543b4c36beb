// Ogg Vorbis files through the engine: stream information, comments as
// tags for the open file and for any file, the decode loop against Tremor
// read directly, seeking, short and damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/output/sample_ops.h"
#include "engine/vorbis/vorbis_file.h"
#include "tests/engine/engine_test_support.h"

namespace qv::test {
namespace {

// Tremor's own output for the whole file, read without the engine.
Bytes DecodeDirectly(const std::string& fixture) {
  // Opens the fixture with OggFile directly and reads 8192-byte chunks until Read returns anything
  // other than Data, so both the end of the stream and a failure stop the loop; a file that cannot
  // be opened gives empty output.
  auto ogg = OggFile::Open(FixturePath(fixture).c_str());
  Bytes out, buffer(8192);
  if (!ogg) return out;
  for (;;) {
    size_t got = 0;
    const OggFile::ReadResult r = ogg->Read(buffer.data(), buffer.size(), &got);
    if (r != OggFile::ReadResult::Data) return out;
    // Only the got bytes of this chunk are appended, since a read need not fill the whole buffer.
    out.insert(out.end(), buffer.begin(), buffer.begin() + long(got));
  }
}

Bytes Samples16Of(const std::string& wavFixture) {
  Bytes all;
  // The first 44 bytes are skipped as the canonical WAV header, leaving the 16-bit samples; an
  // unreadable file or one shorter than the header gives an empty result, which then fails the
  // size comparison against the direct decode.
  if (!ReadWholeFile(FixturePath(wavFixture), 1 << 24, all) || all.size() < 44) return {};
  return Bytes(all.begin() + 44, all.end());
}

// Exactly 63 characters: the fixture's title is longer, and the engine's Title field is expected
// to hold only its first 63.
const char16_t kLongTitle63[] = u"A Title Much Longer Than Sixty-Three Characters, Cut By The Eng";

void ExpectFixtureTags(const TagInfo& tags) {
  EXPECT_EQ(std::u16string(tags.Title), kLongTitle63);
  EXPECT_EQ(std::u16string(tags.Artist), u"Ünïcödé Ωμέγα 音楽");
  EXPECT_EQ(std::u16string(tags.Album), u"Fixture Album");
  EXPECT_EQ(std::u16string(tags.Genre), u"Test Signal");
  EXPECT_EQ(std::u16string(tags.Comment), u"made by generate.sh");
  EXPECT_EQ(tags.Track, 7) << "from a lower-case tracknumber";
}

TEST(VorbisSource, OpenReportsTheStreamInformation) {
  TestEngine engine;
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, FixturePath("vorbis_tags.ogg").c_str()), 1);
  EXPECT_EQ(Engine_GetSourceKind(h), int(SourceKind::OggVorbis));
  TrackInfo info{};
  ASSERT_EQ(Engine_GetTrackInfo(h, &info), 1);
  // A Vorbis stream reports MpegVersion 0.
  EXPECT_EQ(info.MpegVersion, 0);
  EXPECT_EQ(info.Channels, 2);
  EXPECT_EQ(info.SampleRate, 44100);
  EXPECT_EQ(info.BitrateKbps, 96) << "nominal bitrate / 1000";
  // 3000 ms at 44100 Hz is the 132300 frames the playback test expects from Tremor.
  EXPECT_EQ(info.DurationMs, 3000);
  EXPECT_EQ(Engine_GetLength(h), 3000);
}

TEST(VorbisSource, TagsOfTheOpenFileTwiceAlike) {
  TestEngine engine;
  ASSERT_EQ(Engine_OpenFile(engine.handle(), FixturePath("vorbis_tags.ogg").c_str()), 1);
  for (int round = 0; round < 2; ++round) {
    TagInfo tags{};
    // Year is seeded and must come back unchanged, so tag reading leaves Year alone for this file;
    // the second round shows a repeated read gives the same tags.
    tags.Year = 1234;
    ASSERT_EQ(Engine_GetTags(engine.handle(), &tags), 1);
    ExpectFixtureTags(tags);
    EXPECT_EQ(tags.Year, 1234);
  }
}

TEST(VorbisSource, FileTagsWithoutOpeningTheFile) {
  TestEngine engine;
  EngineHandle h = engine.handle();
  TagInfo tags{};
  ASSERT_EQ(Engine_GetFileTags(h, FixturePath("vorbis_tags.ogg").c_str(), &tags), 1);
  ExpectFixtureTags(tags);
  // Reading a file's tags does not make it the source: the kind stays None here and Wave below.
  EXPECT_EQ(Engine_GetSourceKind(h), int(SourceKind::None));
  // With another file open, which stays open.
  ASSERT_EQ(Engine_OpenFile(h, FixturePath("pcm_s16_44k_mono.wav").c_str()), 1);
  TagInfo again{};
  ASSERT_EQ(Engine_GetFileTags(h, FixturePath("vorbis_tags.ogg").c_str(), &again), 1);
  ExpectFixtureTags(again);
  EXPECT_EQ(Engine_GetSourceKind(h), int(SourceKind::Wave));
}

TEST(VorbisSource, FileTagsOfOtherFilesAreRefused) {
  TestEngine engine;
  // A WAV, a FLAC and a file that does not exist are each refused with 0.
  for (const char* name : {"pcm_s16_44k_stereo.wav", "plug_s16_44k_stereo.flac", "missing.ogg"}) {
    TagInfo tags{};
    EXPECT_EQ(Engine_GetFileTags(engine.handle(), FixturePath(name).c_str(), &tags), 0) << name;
  }
}

TEST(VorbisSource, ExtensionInLowerOrUpperCaseOnly) {
  TestEngine engine;
  EXPECT_EQ(Engine_OpenFile(engine.handle(), FixturePath("vorbis_upper.OGG").c_str()), 1);
  // Only all-lower or all-upper case extensions are recognised; mixed case .Ogg is refused.
  EXPECT_EQ(Engine_OpenFile(engine.handle(), FixturePath("vorbis_mixed.Ogg").c_str()), 0);
}

TEST(VorbisSource, PlaysTremorsSamplesWithHeadroomGain) {
  const Bytes direct = DecodeDirectly("vorbis_tags.ogg");
  // 3 seconds at 44100 Hz with 2 channels of 16 bits: 132300 frames of 4 bytes each.
  ASSERT_EQ(direct.size(), 132300u * 4);
  TestEngine engine;
  ASSERT_EQ(Engine_OpenFile(engine.handle(), FixturePath("vorbis_tags.ogg").c_str()), 1);
  // The exact sequence of status pairs the engine reports while playing to the end.
  EXPECT_EQ(engine.PlayToEnd(), (StatusList{{3, 0}, {1, 0}, {0, 0}}));
  // Each of Tremor's 16-bit samples reaches the device only after Scaled applies kHeadroomGain.
  EXPECT_EQ(engine.device().Played(), Scaled(direct, 16, kHeadroomGain));
  // The end rewound the stream: a second playback plays it all again.
  engine.PlayToEnd();
  // The device keeps everything it played, so the second playback doubles the size rather than
  // replacing it.
  EXPECT_EQ(engine.device().Played().size(), 2 * direct.size());
}

// Tremor's integer decoder against the floating-point reference decoder.
TEST(VorbisSource, DecodesCloseToTheReferenceDecoder) {
  const Bytes direct = DecodeDirectly("vorbis_tags.ogg");
  const Bytes reference = Samples16Of("vorbis_tags.ref.wav");
  ASSERT_EQ(direct.size(), reference.size());
  int worst = 0;
  for (size_t i = 0; i + 1 < direct.size(); i += 2) {
    // Each sample is rebuilt as a signed little-endian 16-bit value from its two bytes before the
    // difference; worst keeps the largest absolute difference over the whole file.
    const int a = int16_t(direct[i] | direct[i + 1] << 8), b = int16_t(reference[i] | reference[i + 1] << 8);
    worst = std::max(worst, std::abs(a - b));
  }
  // The integer and floating-point decoders may differ by at most 4 on any sample.
  EXPECT_LE(worst, 4);
}

TEST(VorbisSource, SeekStartsAtTheFrameTheLibraryReached) {
  const Bytes direct = DecodeDirectly("vorbis_tags.ogg");
  TestEngine engine;
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_OpenFile(h, FixturePath("vorbis_tags.ogg").c_str()), 1);
  // Seeking to 1500 ms reports exactly that position.
  ASSERT_EQ(Engine_Seek(h, 1500), 1);
  EXPECT_EQ(Engine_GetPosition(h), 1500);
  engine.PlayToEnd();
  // 1500 ms at 44100 Hz is frame 66150, which at 4 bytes per stereo frame is byte 264600 of
  // Tremor's output; playback must continue from exactly there.
  EXPECT_EQ(engine.device().Played(), Scaled(Bytes(direct.begin() + 66150 * 4, direct.end()), 16, kHeadroomGain));
  // Seeking to 3000 ms, the full length, is refused.
  EXPECT_EQ(Engine_Seek(h, 3000), 0);
}

TEST(VorbisSource, StreamShorterThanABlockIsWrittenByTheFinish) {
  const Bytes direct = DecodeDirectly("vorbis_short.ogg");
  ASSERT_FALSE(direct.empty());
  TestEngine engine;
  ASSERT_EQ(Engine_OpenFile(engine.handle(), FixturePath("vorbis_short.ogg").c_str()), 1);
  EXPECT_EQ(engine.PlayToEnd(), (StatusList{{3, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(engine.device().Played(), Scaled(direct, 16, kHeadroomGain));
  // The whole short stream reaches the device in a single write, made when playback finishes.
  EXPECT_EQ(engine.device().WriteCount(), 1);
}

TEST(VorbisSource, MonoStream) {
  TestEngine engine;
  ASSERT_EQ(Engine_OpenFile(engine.handle(), FixturePath("vorbis_22k_mono.ogg").c_str()), 1);
  TrackInfo info{};
  Engine_GetTrackInfo(engine.handle(), &info);
  EXPECT_EQ(info.Channels, 1);
  EXPECT_EQ(info.SampleRate, 22050);
  engine.PlayToEnd();
  EXPECT_EQ(engine.device().Played(), Scaled(DecodeDirectly("vorbis_22k_mono.ogg"), 16, kHeadroomGain));
  // 44100 frames of one 16-bit channel are 88200 bytes, two seconds at 22050 Hz.
  EXPECT_EQ(engine.device().Played().size(), 44100u * 2);
}

// A page whose checksum fails is dropped: the stream then has a hole, which
// the library reports while decoding.
TEST(VorbisSource, HoleInTheDataEndsPlaybackAsFailure) {
  Bytes bytes;
  ASSERT_TRUE(ReadWholeFile(FixturePath("vorbis_tags.ogg"), 1 << 24, bytes));
  std::vector<size_t> pages;
  const std::string capture = "OggS";
  // Records the offset of every OggS capture pattern; advancing past each match keeps the search
  // from finding the same one again.
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), capture.begin(), capture.end())) != bytes.end(); ++at)
    pages.push_back(size_t(at - bytes.begin()));
  ASSERT_GE(pages.size(), 4u);
  // The next to last page: the last one still gives the length.
  const size_t damaged = pages[pages.size() - 2] + 600;
  for (size_t i = damaged; i < damaged + 10; ++i) bytes[i] ^= 0xFF;
  const std::u16string path = TempPath("damaged.ogg");
  ASSERT_TRUE(WriteBytes(path, bytes));
  TestEngine engine;
  // The file still opens because its headers and last page are intact; the hole only shows while
  // decoding.
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path.c_str()), 1);
  // The pages before the hole were heard.
  EXPECT_EQ(engine.PlayToEnd().back(), (std::pair<int, int>{0, kEndedFailedAfterAudio}));
}

TEST(VorbisSource, OpenRefusesWhatTheLibraryRefuses) {
  Bytes ogg;
  ASSERT_TRUE(ReadWholeFile(FixturePath("vorbis_tags.ogg"), 1 << 24, ogg));
  Bytes wav;
  ASSERT_TRUE(ReadWholeFile(FixturePath("pcm_s16_44k_mono.wav"), 1 << 24, wav));
  const std::pair<const char*, Bytes> files[] = {
      {"empty.ogg", {}}, {"wav_content.ogg", wav}, {"header_only.ogg", Bytes(ogg.begin(), ogg.begin() + 100)}};
  TestEngine engine;
  for (const auto& [name, content] : files) {
    const std::u16string path = TempPath(name);
    ASSERT_TRUE(WriteBytes(path, content));
    EXPECT_EQ(Engine_OpenFile(engine.handle(), path.c_str()), 0) << name;
    // A refused open leaves no source behind.
    EXPECT_EQ(Engine_GetSourceKind(engine.handle()), int(SourceKind::None)) << name;
  }
  EXPECT_EQ(Engine_OpenFile(engine.handle(), FixturePath("missing.ogg").c_str()), 0);
  // A path that is only the extension is refused too.
  EXPECT_EQ(Engine_OpenFile(engine.handle(), u".ogg"), 0);
}

// A setup header with a codebook Tremor cannot build: setting up the
// decoder fails on the seek, and every later read must fail too rather than
// decode with the half-made codebooks the failure left behind.
TEST(VorbisSource, DecoderThatCannotBeSetUpStaysRefused) {
  const std::u16string path = HostPath(QV_SOURCE_DIR "/fuzz/corpus/vorbis/setup_codebook_refused_then_seek.ogg");
  auto ogg = OggFile::Open(path.c_str());
  ASSERT_TRUE(ogg) << "the headers themselves parse";
  EXPECT_FALSE(ogg->SeekFrame(44100));
  Bytes buffer(8192);
  for (int attempt = 0; attempt < 3; ++attempt) {
    // got is seeded with 1 so the check below proves each failed Read sets it to 0.
    size_t got = 1;
    EXPECT_EQ(ogg->Read(buffer.data(), buffer.size(), &got), OggFile::ReadResult::Failure) << attempt;
    EXPECT_EQ(got, 0u);
  }
  // Even a seek back to frame 0 keeps failing after the failed setup.
  EXPECT_FALSE(ogg->SeekFrame(0));

  TestEngine engine;
  // The engine still opens the file because its headers parse; the failure appears only on seeking
  // and decoding.
  ASSERT_EQ(Engine_OpenFile(engine.handle(), path.c_str()), 1);
  EXPECT_EQ(Engine_Seek(engine.handle(), 1000), 0);
  // Nothing reaches the device, so playback ends with kEndedNothingPlayed instead of
  // kEndedFailedAfterAudio.
  EXPECT_EQ(engine.PlayToEnd().back(), (std::pair<int, int>{0, kEndedNothingPlayed}));
}

}  // namespace
}  // namespace qv::test
