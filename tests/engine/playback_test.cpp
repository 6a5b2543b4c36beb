// The playback thread against the virtual device: statuses, the block
// protocol, silence cuts, seeking, stopping, the prebuffer and the gain
// stages, as the device receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/player_engine.h"
#include "tests/engine/engine_internals.h"
#include "tests/engine/engine_test_support.h"

namespace qv::test {
namespace {

using Pace = VirtualWaveOut::Pace;
// A whole play as the sink records it: status 3 when the play is accepted, which comes before the
// thread prepares the device (see the stop-while-preparing test), then 1 while playing, then 0 at
// the end, each with detail 0.
const StatusList kWholePlay = {{3, 0}, {1, 0}, {0, 0}};

// Returns the bytes in [from, to), with to clamped to the size; empty when from reaches to. For a
// 10-byte b, Slice(b, 4) gives 6 bytes and Slice(b, 12) gives none.
Bytes Slice(const Bytes& b, size_t from, size_t to = SIZE_MAX) {
  to = std::min(to, b.size());
  return from >= to ? Bytes{} : Bytes(b.begin() + from, b.begin() + to);
}

// The size check comes first so that all.end() - tail.size() never points before the start; an
// empty tail always matches.
bool EndsWith(const Bytes& all, const Bytes& tail) {
  return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - tail.size());
}

// Same size guard as EndsWith; an empty head always matches.
bool StartsWith(const Bytes& all, const Bytes& head) {
  return all.size() >= head.size() && std::equal(head.begin(), head.end(), all.begin());
}

// Opens a WAV written to the temp folder.
void OpenWav(TestEngine& t, const std::string& name, const Bytes& wav) {
  // A failed ASSERT here returns only from this helper, so the calling test keeps running after
  // marking the failure.
  ASSERT_TRUE(WriteBytes(TempPath(name), wav));
  ASSERT_EQ(Engine_OpenFile(t.handle(), TempPath(name).c_str()), 1) << name;
}

TEST(Playback, StatusSequencesOfWholePlaysAndFailures) {
  struct Case {
    const char* name;
    std::function<void(TestEngine&)> arrange;
    StatusList expected;
    bool played;
  };
  // arrange runs after the file is opened and before the play. Ten allocated failures outlast the
  // engine's attempts, so that play ends with kEndedOutputFailed; three failures are retried past
  // and the play is whole.
  const std::vector<Case> cases = {
      {"plays to the end", [](TestEngine&) {}, kWholePlay, true},
      {"no wave-out device", [](TestEngine& t) { t.device().SetDeviceCount(0); }, {{3, 0}, {0, kEndedOutputFailed}},
       false},
      {"allocated on every attempt", [](TestEngine& t) { t.device().FailNextOpensAllocated(10); },
       {{3, 0}, {0, kEndedOutputFailed}}, false},
      {"allocated three times, then free", [](TestEngine& t) { t.device().FailNextOpensAllocated(3); }, kWholePlay,
       true},
  };
  // 20000 stereo 16-bit frames, 80000 bytes, all in one source.
  const Bytes data = Pcm16(20000, 2, RampSample);
  for (const auto& c : cases) {
    TestEngine t;
    OpenWav(t, "status.wav", PcmWav(2, 44100, 16, data));
    c.arrange(t);
    const StatusList statuses = t.PlayToEnd();
    EXPECT_EQ(statuses, c.expected) << c.name;
    EXPECT_TRUE(NoRepeatedStatus(statuses)) << c.name;
    // At full volume the device gets each sample through the headroom stage only; a failed play
    // writes nothing.
    EXPECT_EQ(t.device().Played(), c.played ? Scaled(data, 16, kHeadroomGain) : Bytes{}) << c.name;
    EXPECT_EQ(Engine_GetStatus(t.handle()), 0) << c.name;
    // The source stays open and plays again from its start.
    if (c.played) {
      // The sink keeps the first play's statuses, so the second whole sequence is appended to
      // them; Played doubling to 160000 bytes shows the replay started from frame 0.
      EXPECT_EQ(t.PlayToEnd(), StatusList({{3, 0}, {1, 0}, {0, 0}, {3, 0}, {1, 0}, {0, 0}})) << c.name;
      EXPECT_EQ(t.device().Played().size(), 2 * data.size()) << c.name;
    }
  }
}

// A source that gave any audio ends normally, even when the silence
// suppression cut all of it: it was decoded, so the track was heard. (A
// source that gives nothing: the plug-in and Ogg Vorbis tests.)
TEST(Playback, EndReportSaysWhetherAnyAudioCameOut) {
  struct Case {
    const char* name;
    Bytes data;
    bool suppress;
    int expected;
  };
  // "one frame" is 4 bytes of audio; "silence, cut" is 4410 zero frames (100 ms) that the
  // suppression removes entirely, yet the end is still normal.
  const Case cases[] = {
      {"one frame", Pcm16(1, 2, RampSample), false, kEndedNormally},
      {"silence, cut", Pcm16(4410, 2, [](uint32_t, int) { return 0; }), true, kEndedNormally},
  };
  for (const Case& c : cases) {
    TestEngine t;
    ASSERT_TRUE(t.SetOptions([&](EngineOptions& o) { o.SuppressZeroSamples = c.suppress ? 1 : 0; })) << c.name;
    OpenWav(t, "end_report.wav", PcmWav(2, 44100, 16, c.data));
    EXPECT_EQ(t.PlayToEnd(), StatusList({{3, 0}, {1, 0}, {0, c.expected}})) << c.name;
  }
}

TEST(Playback, StopWhileTheThreadWaitsToPrepareIsAStopNotAFailure) {
  TestEngine t;
  OpenWav(t, "stop_prepare.wav", PcmWav(2, 44100, 16, Pcm16(44100, 2, RampSample)));
  // Holding the API lock keeps the new thread before its preparation; the
  // stop must neither deadlock with it nor be reported as a failure.
  CountedRecursiveLock& api = PlayerEngineInternals::ApiLock(*t.handle());
  // The lock is taken on the test thread, so the test's own Engine_Play and Engine_Stop still get
  // through while the new play thread waits on it.
  api.lock();
  ASSERT_EQ(Engine_Play(t.handle()), 1);
  // Status 3 is posted before the thread reaches the lock, so waiting for it ensures the thread
  // exists when the stop arrives.
  ASSERT_TRUE(t.sink().WaitForStatus(3));
  EXPECT_EQ(Engine_Stop(t.handle()), 1);
  api.unlock();
  EXPECT_EQ(t.sink().Statuses(), StatusList({{3, 0}, {0, 0}}));
  // No open means the stop came before any device preparation.
  EXPECT_EQ(t.device().OpenCount(), 0);
  // The stop request did not outlive the stop: the next play is whole.
  const StatusList all = t.PlayToEnd();
  // The first two statuses belong to the stopped attempt, which the sink still holds, so they are
  // skipped.
  EXPECT_EQ(StatusList(all.begin() + 2, all.end()), kWholePlay);
}

TEST(Playback, PlayTwiceStartsOneThread) {
  // At 8 kHz the 4000 frames take half a second in real time, so the second Play surely meets the
  // running thread.
  TestEngine t(Pace::RealTime);
  OpenWav(t, "twice.wav", PcmWav(1, 8000, 16, Pcm16(4000, 1, RampSample)));
  EXPECT_EQ(Engine_Play(t.handle()), 1);
  EXPECT_EQ(Engine_Play(t.handle()), 0);
  ASSERT_TRUE(t.WaitStopped());
  EXPECT_EQ(t.sink().Statuses(), kWholePlay);
  // One device open shows the refused second Play started no thread of its own.
  EXPECT_EQ(t.device().OpenCount(), 1);
}

TEST(Playback, BlockProtocolHandsWholeBlocksThenThePartialLast) {
  TestEngine t;
  const uint32_t blockBytes = OutputBlockSize(2, 44100, 16);  // 49152
  // (98304 + 1000) / 4 = 24826 frames, two whole 49152-byte blocks plus a 1000-byte partial block,
  // hence three writes.
  const Bytes data = Pcm16((blockBytes * 2 + 1000) / 4, 2, RampSample);
  OpenWav(t, "blocks.wav", PcmWav(2, 44100, 16, data));
  ASSERT_EQ(t.PlayToEnd(), kWholePlay);
  EXPECT_EQ(t.device().WriteCount(), 3);
  EXPECT_EQ(t.device().Played(), Scaled(data, 16, kHeadroomGain));
  // One block message per block handed over, one at the finish, plus those
  // of the drain.
  EXPECT_GE(t.sink().Count(kWmEngineBlock), 4u);
}

TEST(Playback, PauseAndResume) {
  TestEngine t(Pace::RealTime);
  // 16000 frames at 8 kHz give two seconds of real-time play, room to pause in the middle.
  OpenWav(t, "pause.wav", PcmWav(1, 8000, 16, Pcm16(16000, 1, RampSample)));
  EXPECT_EQ(Engine_Pause(t.handle()), 0) << "nothing to pause while stopped";
  ASSERT_EQ(Engine_Play(t.handle()), 1);
  ASSERT_TRUE(t.sink().WaitForStatus(1));
  // Pausing only once bytes have reached the device makes the pause land mid-play rather than
  // during preparation.
  ASSERT_TRUE(WaitUntil([&] { return t.device().PlayedBytes() > 0; }));
  EXPECT_EQ(Engine_Pause(t.handle()), 1);
  EXPECT_EQ(Engine_GetStatus(t.handle()), 2);
  EXPECT_TRUE(t.device().IsPaused());
  EXPECT_EQ(Engine_Play(t.handle()), 1) << "play while paused resumes";
  EXPECT_EQ(Engine_GetStatus(t.handle()), 1);
  ASSERT_TRUE(WaitUntil([&] { return !t.device().IsPaused(); }));
  EXPECT_EQ(Engine_Stop(t.handle()), 1);
  const StatusList statuses = t.sink().Statuses();
  EXPECT_EQ(statuses, StatusList({{3, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}));
  // The position returns to 0 after a stop, as in SeekRules.
  EXPECT_EQ(Engine_GetPosition(t.handle()), 0);
}

TEST(Playback, SeekWhilePlayingContinuesFromTheTarget) {
  TestEngine t(Pace::RealTime);
  const Bytes data = Pcm16(24000, 1, RampSample);  // 3 s at 8 kHz
  OpenWav(t, "seek_playing.wav", PcmWav(1, 8000, 16, data));
  ASSERT_EQ(Engine_Play(t.handle()), 1);
  // Waiting for 200 ms of progress ensures some of the file's start was played before the seek.
  ASSERT_TRUE(WaitUntil([&] { return Engine_GetPosition(t.handle()) >= 200; }));
  ASSERT_EQ(Engine_Seek(t.handle(), 2000), 1);
  EXPECT_GE(Engine_GetPosition(t.handle()), 2000);
  ASSERT_TRUE(t.WaitStopped());
  EXPECT_EQ(t.sink().Statuses(), kWholePlay);
  const Bytes scaled = Scaled(data, 16, kHeadroomGain);
  const Bytes played = t.device().Played();
  // 2000 ms at 8 kHz is frame 16000, byte 32000 of the mono 16-bit data: from there to the end
  // must be the last thing played.
  const Bytes tail = Slice(scaled, 16000 * 2);
  ASSERT_TRUE(EndsWith(played, tail)) << "played " << played.size();
  // What came before the tail must be a prefix of the file, so nothing else was skipped or
  // repeated.
  EXPECT_TRUE(StartsWith(scaled, Slice(played, 0, played.size() - tail.size())))
      << "before the seek: the start of the file";
  EXPECT_LT(played.size(), scaled.size());
}

TEST(Playback, SeekWhileDrainingResumesDecoding) {
  TestEngine t(Pace::RealTime);
  // A 5000 ms ring holds the whole two-second source, so decoding finishes early and the thread
  // goes on to drain.
  ASSERT_TRUE(t.SetOptions([](EngineOptions& o) { o.OutputBufferLen = 5000; }));
  const Bytes data = Pcm16(16000, 1, RampSample);  // 2 s; the ring holds 5 s
  OpenWav(t, "seek_drain.wav", PcmWav(1, 8000, 16, data));
  ASSERT_EQ(Engine_Play(t.handle()), 1);
  // Blocks of 6144 bytes (3072 mono 16-bit frames); rounding up, the 32000 bytes fill 6 writes.
  const int blocks = int((data.size() + 6143) / 6144);
  ASSERT_TRUE(WaitUntil([&] { return t.device().WriteCount() >= blocks; }));
  // Everything is queued: the thread is draining (its block messages go on).
  const size_t messages = t.sink().Count(kWmEngineBlock);
  // More than five further block messages after everything was queued place the seek well inside
  // the drain.
  ASSERT_TRUE(WaitUntil([&] { return t.sink().Count(kWmEngineBlock) > messages + 5; }));
  ASSERT_EQ(Engine_Seek(t.handle(), 1000), 1);
  ASSERT_TRUE(t.WaitStopped());
  EXPECT_EQ(t.sink().Statuses(), kWholePlay);
  // 1000 ms is frame 8000, byte 16000; the drain's queued audio is dropped and playback ends with
  // the file from there.
  const Bytes tail = Slice(Scaled(data, 16, kHeadroomGain), 8000 * 2);
  EXPECT_TRUE(EndsWith(t.device().Played(), tail));
  EXPECT_GT(t.device().WriteCount(), blocks) << "decoding resumed after the seek";
}

TEST(Playback, SourceShorterThanThePrebufferStillPlays) {
  TestEngine t;
  // The 800-frame source ends before the prebuffer target can be reached, yet the play must still
  // start and deliver every byte.
  ASSERT_TRUE(t.SetOptions([](EngineOptions& o) { o.OutputPrebuffer = 100; }));
  const Bytes data = Pcm16(800, 1, RampSample);  // 100 ms, a fraction of one block
  OpenWav(t, "short.wav", PcmWav(1, 8000, 16, data));
  EXPECT_EQ(t.PlayToEnd(), kWholePlay);
  EXPECT_EQ(t.device().Played(), Scaled(data, 16, kHeadroomGain));
}

TEST(Playback, DrainEndsWhenBlocksReturnThoughThePositionStopsShort) {
  TestEngine t;
  // The virtual device's reported position stops at 100, so the end of the drain can only come
  // from the returned blocks.
  t.device().StallPositionAt(100);
  const Bytes data = Pcm16(8000, 2, RampSample);
  OpenWav(t, "stall.wav", PcmWav(2, 44100, 16, data));
  EXPECT_EQ(t.PlayToEnd(), kWholePlay);
  EXPECT_EQ(t.device().Played(), Scaled(data, 16, kHeadroomGain));
}

TEST(Playback, GainStagesAsTheDeviceReceivesThem) {
  // Four stereo frames; frame f, channel c takes v[f * 2 + c].
  const Bytes edges = Pcm16(4, 2, [](uint32_t f, int c) {
    const int v[8] = {32767, -32768, 100, -100, 1, -1, 20000, -20000};
    return v[f * 2 + c];
  });
  const Bytes ramp16 = Pcm16(6000, 2, RampSample);
  const Bytes ramp8 = Pcm8(6000, 1, [](uint32_t f, int) { return int(f % 256); });
  struct Case {
    const char* name;
    int channels, bits, volume;
    Bytes data, expected;
  };
  const std::vector<Case> cases = {
      {"headroom with clipping", 2, 16, 256, edges,
       Pcm16(4, 2, [](uint32_t f, int c) {
         // The scaling shifts right, so it rounds toward minus infinity: 100 gives 53 but -100
         // gives -54, and 1 gives 0 while -1 stays -1.
         const int v[8] = {17407, -17408, 53, -54, 0, -1, 10625, -10625};
         return v[f * 2 + c];
       })},
      {"volume 128", 2, 16, 128, ramp16, Scaled(Scaled(ramp16, 16, kHeadroomGain), 16, 128)},
      {"muted", 2, 16, 0, ramp16, Bytes(ramp16.size(), 0)},
      {"8-bit volume 200", 1, 8, 200, ramp8, Scaled(Scaled(ramp8, 8, kHeadroomGain), 8, 200)},
  };
  for (const auto& c : cases) {
    TestEngine t;
    // The volume is set before the file is opened and still applies to the play.
    Engine_SetVolume(t.handle(), c.volume);
    OpenWav(t, "gain.wav", PcmWav(uint16_t(c.channels), 44100, uint16_t(c.bits), c.data));
    EXPECT_EQ(t.PlayToEnd(), kWholePlay) << c.name;
    EXPECT_EQ(t.device().Played(), c.expected) << c.name;
  }
}

TEST(Playback, WideSamplesPassEveryStageUntouched) {
  TestEngine t;
  ASSERT_TRUE(t.SetOptions([](EngineOptions& o) { o.OutputFade = 1, o.SuppressZeroSamples = 1; }));
  Engine_SetVolume(t.handle(), 64);
  // 30000 frames of 24-bit stereo, 6 bytes each; the first 600 bytes (100 frames) are zero, so a
  // silence cut would show, and the rest is a varied byte pattern.
  Bytes data(3 * 2 * 30000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = i < 600 ? 0 : uint8_t(i * 37 + 11);
  OpenWav(t, "wide.wav", PcmWav(2, 48000, 24, data));
  // Fade, zero suppression, volume 64 and a seek are all in force; the 24-bit data must still
  // reach the device byte for byte.
  ASSERT_EQ(Engine_Seek(t.handle(), 0), 1);
  EXPECT_EQ(t.PlayToEnd(), kWholePlay);
  EXPECT_EQ(t.device().Format().bitsPerSample, 24);
  EXPECT_EQ(t.device().Played(), data);
}

TEST(Playback, FadeInAfterASeekButNeverFromTheStart) {
  // scaled is a sample after the headroom stage, by the same shift as in the gain test.
  const int value = 10000, scaled = (value * kHeadroomGain) >> 8;
  const Bytes data = Pcm16(44100 * 2, 2, [&](uint32_t, int) { return value; });
  for (bool fromStart : {true, false}) {
    TestEngine t;
    ASSERT_TRUE(t.SetOptions([](EngineOptions& o) { o.OutputFade = 1; }));
    OpenWav(t, "fade.wav", PcmWav(2, 44100, 16, data));
    if (!fromStart) {
      // 500 ms is 22050 frames, 88200 bytes, which the played size then lacks.
      ASSERT_EQ(Engine_Seek(t.handle(), 500), 1);
    }
    ASSERT_EQ(t.PlayToEnd(), kWholePlay);
    const Bytes played = t.device().Played();
    ASSERT_EQ(played.size(), data.size() - (fromStart ? 0 : 22050 * 4));
    for (uint32_t frame : {0u, 1u, 100u, 16384u, 32767u, 32768u, 40000u}) {
      const int16_t left = int16_t(played[frame * 4] | played[frame * 4 + 1] << 8);
      // After a seek the fade ramps over the first 32768 played frames as scaled * 2 * frame >>
      // 16: frame 16384 gives half of scaled, frame 32768 and beyond the full value; a play from
      // the start is never faded.
      const int expected = fromStart || frame >= 32768 ? scaled : (scaled * int(2 * frame)) >> 16;
      EXPECT_EQ(left, expected) << (fromStart ? "from the start, frame " : "after a seek, frame ") << frame;
    }
  }
}

// 12 s at 8 kHz mono: silence, a tone with a 40-frame gap that ends a block,
// then a second of silence. Blocks hold 3072 frames.
struct SilenceLayout {
  // kLead is 6644 frames, 500 into the third block; kGapEnd, 61440, is a block boundary; the last
  // 8000 frames (one second) after kToneEnd are near-silent again.
  static constexpr uint32_t kFrames = 96000, kLead = 2 * 3072 + 500, kGapEnd = 20 * 3072, kToneEnd = 88000;
  static int Sample(uint32_t f, int) {
    // Alternating ±16 is near-silent rather than zero, yet the suppression test expects these
    // stretches cut.
    if (f < kLead || f >= kToneEnd) return (f % 2) ? 16 : -16;  // near-silent
    if (f >= kGapEnd - 40 && f < kGapEnd) return 0;
    return RampSample(f, 0);
  }
};

TEST(Playback, SilenceCutsAtTheStartAndInTheLastTenSeconds) {
  const Bytes data = Pcm16(SilenceLayout::kFrames, 1, SilenceLayout::Sample);
  const Bytes scaled = Scaled(data, 16, kHeadroomGain);
  for (bool suppress : {true, false}) {
    TestEngine t;
    ASSERT_TRUE(t.SetOptions([&](EngineOptions& o) { o.SuppressZeroSamples = suppress; }));
    OpenWav(t, "silence.wav", PcmWav(1, 8000, 16, data));
    ASSERT_EQ(t.PlayToEnd(), kWholePlay);
    const Bytes expected =
        suppress ? Slice(scaled, SilenceLayout::kLead * 2, SilenceLayout::kToneEnd * 2) : scaled;
    EXPECT_EQ(t.device().Played(), expected) << (suppress ? "cut" : "uncut")
                                             << ": the short gap stays, the long silences go";
  }
}

TEST(Playback, PositionStartsAtTheFirstAudibleFrame) {
  TestEngine t(Pace::RealTime);
  ASSERT_TRUE(t.SetOptions([](EngineOptions& o) { o.SuppressZeroSamples = 1; }));
  OpenWav(t, "silence_position.wav", PcmWav(1, 8000, 16, Pcm16(SilenceLayout::kFrames, 1, SilenceLayout::Sample)));
  ASSERT_EQ(Engine_Play(t.handle()), 1);
  ASSERT_TRUE(WaitUntil([&] { return t.device().WriteCount() >= 1; }));
  // 6644 frames * 1000 / 8000 = 830 ms, so the first write already reports a position past the cut
  // lead.
  EXPECT_GE(Engine_GetPosition(t.handle()), int32_t(SilenceLayout::kLead * 1000 / 8000));
  Engine_Stop(t.handle());
  // A stop during playback is recorded as the same 0 status as a natural end.
  EXPECT_EQ(t.sink().Statuses(), kWholePlay);
}

TEST(Playback, RingGeometryThroughGetBufferInfo) {
  struct Case {
    int channels, rate, bits, bufferMs;
    uint32_t total;
  };
  const std::vector<Case> cases = {
      {2, 44100, 16, 500, 98304},
      {2, 44100, 16, 5000, 884736},
      {1, 8000, 8, 500, 6144},
      {5, 44100, 16, 500, 5 * 49150},  // blocks of whole 10-byte frames
  };
  for (const auto& c : cases) {
    TestEngine t(Pace::RealTime);
    // Both start at 1 so the zeros prove GetBufferInfo writes them while nothing plays.
    uint32_t total = 1, queued = 1;
    Engine_GetBufferInfo(t.handle(), &total, &queued);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(queued, 0u);
    ASSERT_TRUE(t.SetOptions([&](EngineOptions& o) { o.OutputBufferLen = c.bufferMs; }));
    const int frameBytes = c.channels * c.bits / 8;
    OpenWav(t, "geometry.wav",
            PcmWav(uint16_t(c.channels), uint32_t(c.rate), uint16_t(c.bits), Bytes(size_t(c.rate) * frameBytes, 1)));
    ASSERT_EQ(Engine_Play(t.handle()), 1);
    ASSERT_TRUE(t.sink().WaitForStatus(1));
    Engine_GetBufferInfo(t.handle(), &total, &queued);
    EXPECT_EQ(total, c.total) << c.channels << "x" << c.rate << "x" << c.bits << " " << c.bufferMs;
    EXPECT_LE(queued, total);
    Engine_Stop(t.handle());
  }
}

TEST(Playback, AlwaysOpenKeepsTheDeviceAcrossTracksAndReopensForANewFormat) {
  TestEngine t(Pace::RealTime);
  ASSERT_TRUE(t.SetOptions([](EngineOptions& o) { o.AlwaysOpenDev = 1; }));
  Engine_SetVolume(t.handle(), 128);
  struct Track {
    const char* name;
    int channels, rate;
    Bytes data;
    int opens;
  };
  const std::vector<Track> tracks = {
      {"always_a.wav", 2, 44100, Pcm16(8000, 2, RampSample), 1},
      {"always_b.wav", 2, 44100, Pcm16(8000, 2, [](uint32_t f, int c) { return -RampSample(f, c); }), 1},
      {"always_c.wav", 1, 8000, Pcm16(2400, 1, RampSample), 2},
  };
  int stops = 0;
  for (const auto& track : tracks) {
    OpenWav(t, track.name, PcmWav(uint16_t(track.channels), uint32_t(track.rate), 16, track.data));
    ASSERT_EQ(Engine_Play(t.handle()), 1);
    // The count is cumulative because the sink keeps the statuses of every earlier track.
    ASSERT_TRUE(t.WaitStopped(++stops));
    EXPECT_TRUE(t.device().IsOpen()) << track.name << ": the device stays open";
    // Tracks a and b share a format and reuse the open device; c's mono 8 kHz format forces a
    // second open.
    EXPECT_EQ(t.device().OpenCount(), track.opens) << track.name;
    // Volume applies in this mode too; the feed writes silence around it.
    // The end of the track may still sit in the device buffers.
    const Bytes expected = Scaled(Scaled(track.data, 16, kHeadroomGain), 16, 128);
    // The expected samples are searched for anywhere, since silence is written around them, and
    // the wait allows for the tail still sitting in the device buffers.
    EXPECT_TRUE(WaitUntil([&] {
      const Bytes played = t.device().Played();
      return std::search(played.begin(), played.end(), expected.begin(), expected.end()) != played.end();
    }, std::chrono::seconds(10))) << track.name;
  }
  EXPECT_TRUE(NoRepeatedStatus(t.sink().Statuses()));
  EXPECT_EQ(Engine_CloseDevice(t.handle()), 1);
  EXPECT_FALSE(t.device().IsOpen());
}

TEST(Playback, SeekRules) {
  TestEngine t;
  OpenWav(t, "seek_rules.wav", PcmWav(2, 44100, 16, Pcm16(88200, 2, RampSample)));  // 2000 ms
  // 88200 frames at 44100 Hz last exactly 2000 ms; a seek to the duration is refused.
  EXPECT_EQ(Engine_Seek(t.handle(), 2000), 0) << "at the duration";
  EXPECT_EQ(Engine_Seek(t.handle(), 1999), 1);
  // 1999 * 44100 / 1000 = 88155.9 truncates to frame 88155, and 88155 * 1000 / 44100 = 1998.98
  // truncates to 1998 ms.
  EXPECT_EQ(Engine_GetPosition(t.handle()), 1998) << "frame 88155, truncated back to ms";
  EXPECT_EQ(Engine_Seek(t.handle(), 1500), 1);
  EXPECT_EQ(Engine_GetPosition(t.handle()), 1500);
  // A negative target is accepted and clamped to 0.
  EXPECT_EQ(Engine_Seek(t.handle(), -5), 1);
  EXPECT_EQ(Engine_GetPosition(t.handle()), 0);
  EXPECT_EQ(Engine_Seek(t.handle(), 1000), 1);
  EXPECT_EQ(Engine_Stop(t.handle()), 1) << "stop repositions to 0";
  EXPECT_EQ(Engine_GetPosition(t.handle()), 0);
}

}  // namespace
}  // namespace qv::test
