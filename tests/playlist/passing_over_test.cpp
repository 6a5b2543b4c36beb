// Entries that do not play: the end of a track, Next and Previous pass over
// them to the next playable entry, at most once round the list, and each is
// remembered with the reason it did not play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf16.h"
#include "tests/playlist/playlist_test_support.h"

namespace qv::test {
namespace {

// One letter per entry: G a file that opens, B one that exists but does not
// open. Entry `current` is selected (opened when it can be), not playing.
void Build(PlaylistRig& rig, const std::string& pattern, int current = 0) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    std::u16string path = rig.SongPath(FromUtf8(std::string(1, static_cast<char>('a' + i))) + u".mp3");
    rig.files.AddFile(path);
    if (pattern[i] == 'G') {
      rig.engine.AddMedia(path);
      rig.info.AddMedia(path);
    }
    rig.playlist->AddEntry(path);
  }
  if (current != 0) rig.playlist->SelectEntry(current);
  rig.engine.ClearCalls();
  rig.host.events.clear();
}

bool Playing(const PlaylistRig& rig) { return rig.engine.status == 1; }

// The track playing now ends; how is the engine's end report.
void TrackEnds(PlaylistRig& rig, int how = kEndedNormally) {
  rig.engine.status = 0;
  rig.playlist->OnPlaybackStopped(how);
}

std::vector<int> Failures(const PlaylistRig& rig) {
  std::vector<int> out;
  for (int i = 0; i < rig.playlist->GetEntryCount(); ++i) out.push_back(rig.playlist->GetEntry(i)->Failure);
  return out;
}

TEST(PassingOver, APlayThroughPlaysEveryGoodEntryInOrderThenStopsAtTheEnd) {
  PlaylistRig rig;
  Build(rig, "GBBGG");
  ASSERT_EQ(rig.playlist->PlayEntry(-1), 1);
  std::vector<int> played{rig.playlist->CurrentIndex()};
  for (int guard = 0; guard < 10 && Playing(rig); ++guard) {
    TrackEnds(rig);
    if (Playing(rig)) played.push_back(rig.playlist->CurrentIndex());
  }
  EXPECT_EQ(played, (std::vector<int>{0, 3, 4}));
  EXPECT_FALSE(Playing(rig));
  EXPECT_EQ(rig.playlist->CurrentIndex(), 0) << "the end of the list selects the first entry";
  EXPECT_EQ(rig.engine.open, rig.Paths()[0]);
  EXPECT_EQ(Failures(rig), (std::vector<int>{0, kEntryCannotOpen, kEntryCannotOpen, 0, 0}));
}

TEST(PassingOver, TheEndOfATrackDependsOnHowItEndedAndOnTheModes) {
  struct Case {
    const char* name;
    const char* pattern;
    int current;
    int repeat;
    int how;
    int expectedCurrent;
    bool playing;
    int opens;  // OpenFile calls on the playback engine, at most
  };
  const Case cases[] = {
      {"bad entries passed over", "GBBG", 0, 0, kEndedNormally, 3, true, 3},
      {"a bad tail ends the list", "GGBB", 1, 0, kEndedNormally, 0, false, 3},
      {"repeat all wraps past a bad tail", "GGBB", 1, 1, kEndedNormally, 0, true, 3},
      {"heard, then a failure: like an end", "GBG", 0, 0, kEndedFailedAfterAudio, 2, true, 2},
      {"the output failed: the next only selected", "GGG", 0, 0, kEndedOutputFailed, 1, false, 1},
      {"the output failed at the end: first selected", "GGG", 2, 1, kEndedOutputFailed, 0, false, 1},
      {"nothing played: passed over like a bad entry", "GBG", 0, 0, kEndedNothingPlayed, 2, true, 2},
      {"nothing played with repeat one: reopened only", "GG", 1, 2, kEndedNothingPlayed, 1, false, 1},
      {"nothing left with repeat all: rests", "BBB", 0, 1, kEndedNormally, 0, false, 3},
  };
  for (const Case& c : cases) {
    PlaylistRig rig;
    Build(rig, c.pattern, c.current);
    rig.options.Repeat = c.repeat;
    // The entry `current` was playing (a bad one cannot, but its end may
    // still be reported).
    rig.playlist->PlayEntry(-1);
    rig.engine.ClearCalls();
    TrackEnds(rig, c.how);
    EXPECT_EQ(rig.playlist->CurrentIndex(), c.expectedCurrent) << c.name;
    EXPECT_EQ(Playing(rig), c.playing) << c.name;
    EXPECT_LE(rig.engine.CountCalls("OpenFile"), c.opens) << c.name;
    EXPECT_GE(rig.engine.CountCalls("OpenFile"), 1) << c.name;
  }
}

TEST(PassingOver, NothingPlayableComesToRestWithinOnePass) {
  struct Case {
    const char* name;
    int shuffle;
    int how;  // what each entry that opens reports when "played"
  };
  const Case cases[] = {
      {"list order", 0, kEndedNothingPlayed},
      {"shuffle", 1, kEndedNothingPlayed},
  };
  for (const Case& c : cases) {
    // Entries that open but give no audio: each report comes later, as a
    // message, so the bound must hold across them.
    PlaylistRig rig;
    Build(rig, "GGGG");
    rig.options.Repeat = 1;
    if (c.shuffle) rig.playlist->ToggleShuffle();
    ASSERT_EQ(rig.playlist->PlayEntry(-1), 1) << c.name;
    int reports = 0;
    while (Playing(rig) && reports < 50) {
      TrackEnds(rig, c.how);
      ++reports;
    }
    EXPECT_EQ(reports, 4) << c.name << ": each entry tried once";
    EXPECT_FALSE(Playing(rig)) << c.name;
    EXPECT_EQ(rig.host.events.back(), "reset display") << c.name;
    EXPECT_EQ(Failures(rig), std::vector<int>(4, kEntryNothingPlayed)) << c.name;
    // A user command starts a new pass.
    EXPECT_EQ(rig.playlist->PassedOver(), 4) << c.name;
    rig.playlist->CommandPlayPause();
    EXPECT_EQ(rig.playlist->PassedOver(), 0) << c.name;
    EXPECT_TRUE(Playing(rig)) << c.name;
  }

  // Entries that do not open, after a played one ended, with shuffle too.
  for (int shuffle : {0, 1}) {
    PlaylistRig rig;
    Build(rig, "BBBBB");
    rig.options.Repeat = 1;
    rig.options.Shuffle = shuffle;
    TrackEnds(rig);
    EXPECT_FALSE(Playing(rig)) << shuffle;
    EXPECT_LE(rig.engine.CountCalls("OpenFile"), 5) << shuffle;
    EXPECT_EQ(rig.host.events.back(), "reset display") << shuffle;
  }
}

TEST(PassingOver, ShuffleMarksAPassedOverEntryAsPlayed) {
  for (uint32_t tick : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    PlaylistRig rig;
    Build(rig, "GBBBG");
    rig.tick = tick;
    rig.playlist->ToggleShuffle();
    ASSERT_EQ(rig.playlist->PlayEntry(-1), 1);
    TrackEnds(rig);
    EXPECT_EQ(rig.playlist->CurrentIndex(), 4) << tick << ": the only other good entry";
    EXPECT_TRUE(Playing(rig)) << tick;
    for (int i = 1; i <= 3; ++i) {
      bool tried = rig.engine.CountCalls("OpenFile " + ToUtf8(rig.Paths()[static_cast<size_t>(i)])) > 0;
      EXPECT_EQ(rig.playlist->GetEntry(i)->Played, tried ? 1 : 0) << tick << " entry " << i;
      EXPECT_EQ(rig.playlist->GetEntry(i)->Failure, tried ? kEntryCannotOpen : 0) << tick << " entry " << i;
    }
  }
}

TEST(PassingOver, NextAndPreviousPassOverOnlyWhilePlaying) {
  PlaylistRig rig;
  Build(rig, "GBGB");
  rig.playlist->CommandNext();
  EXPECT_EQ(rig.playlist->CurrentIndex(), 1) << "stopped: only selected, though it does not open";
  EXPECT_FALSE(Playing(rig));
  EXPECT_EQ(rig.playlist->GetEntry(1)->Failure, kEntryCannotOpen);

  rig.playlist->SelectEntry(0);
  rig.playlist->PlayEntry(-1);
  rig.playlist->CommandNext();
  EXPECT_EQ(rig.playlist->CurrentIndex(), 2);
  EXPECT_TRUE(Playing(rig));
  EXPECT_EQ(rig.host.events.back(), "select row 2");

  rig.playlist->CommandNext();
  EXPECT_EQ(rig.playlist->CurrentIndex(), 0) << "past the bad last entry, wrapping";
  EXPECT_TRUE(Playing(rig));

  rig.playlist->CommandPrevious();
  EXPECT_EQ(rig.playlist->CurrentIndex(), 2) << "backwards past the bad last entry";
  EXPECT_TRUE(Playing(rig));
}

TEST(PassingOver, NextWithNothingElsePlayableComesBackOrRests) {
  PlaylistRig rig;
  Build(rig, "GBB");
  rig.playlist->PlayEntry(-1);
  rig.playlist->CommandNext();
  EXPECT_EQ(rig.playlist->CurrentIndex(), 0) << "round the list to the one that plays";
  EXPECT_TRUE(Playing(rig));
  EXPECT_EQ(rig.engine.CountCalls("OpenFile"), 3);
}

TEST(PassingOver, TheMarkIsForgottenOnceTheEntryOpensOrIsHeard) {
  PlaylistRig rig;
  Build(rig, "GB");
  rig.playlist->SelectEntry(1);
  ASSERT_EQ(rig.playlist->GetEntry(1)->Failure, kEntryCannotOpen);
  rig.engine.AddMedia(rig.Paths()[1]);  // the file was mended
  rig.playlist->SelectEntry(0);
  rig.playlist->SelectEntry(1);
  EXPECT_EQ(rig.playlist->GetEntry(1)->Failure, 0);

  rig.playlist->PlayEntry(-1);
  TrackEnds(rig, kEndedNothingPlayed);
  ASSERT_EQ(rig.playlist->GetEntry(1)->Failure, kEntryNothingPlayed);
  rig.playlist->SelectEntry(1);
  EXPECT_EQ(rig.playlist->GetEntry(1)->Failure, kEntryNothingPlayed) << "opening alone does not clear it";
  rig.playlist->PlayEntry(-1);
  TrackEnds(rig, kEndedNormally);
  EXPECT_EQ(rig.playlist->GetEntry(1)->Failure, 0);

  // A failed output says nothing about the entry.
  rig.playlist->GetEntry(0)->Failure = kEntryNothingPlayed;
  rig.playlist->SelectEntry(0);
  rig.playlist->PlayEntry(-1);
  TrackEnds(rig, kEndedOutputFailed);
  EXPECT_EQ(rig.playlist->GetEntry(0)->Failure, kEntryNothingPlayed);
}

}  // namespace
}  // namespace qv::test
