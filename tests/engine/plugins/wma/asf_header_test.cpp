// The Header object walk: File and Stream Properties fields, object bounds,
// and the tags of the two content description objects.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/plugins/wma/asf_guids.h"
#include "engine/plugins/wma/asf_header.h"
#include "tests/engine/plugins/wma/asf_builder.h"

namespace qv::test {
namespace {

// Builds Header objects with the test builder, runs them through ParseAsfHeaderObject, and checks
// the AsfHeader fields it fills: the file properties, the chosen audio stream, and the tags from
// the two content description objects. Parse records a failed parse but still returns the struct,
// so each test here except the too-short one expects the outer header object to parse even when
// its inner objects are bad. Parameterized suites cover the duration arithmetic, declared object
// sizes that do not fit, and number tags in each value type. kWave has tag 0x0161, two channels,
// 44100 Hz, 16 bits and ten bytes of extra data.
const Bytes kWave = WaveFormatRecord(0x0161, 2, 44100, 16, Bytes(10, 0));

// Returns the header even when parsing failed. Fields left unread keep their defaults, so later
// expectations still report what went missing.
AsfHeader Parse(const Bytes& header) {
  AsfHeader h;
  EXPECT_TRUE(ParseAsfHeaderObject(header.data(), header.size(), &h));
  return h;
}

// Flags aside, every field differs from the FileProperties defaults, so a parsed value that
// matches can only have come from this object.
FileProperties Props() {
  FileProperties p;
  p.fileSize = 123456;
  p.packetCount = 77;
  p.playDuration = 61180000;
  p.prerollMs = 3100;
  p.flags = 2;
  p.minPacketSize = p.maxPacketSize = 3200;
  p.maxBitrate = 128000;
  return p;
}

TEST(AsfHeader, FilePropertiesAndTheFirstAudioStream) {
  // Stream 0x85 comes first, and the parser keeps only its low seven bits, 5. The later 8 kHz
  // stream is not taken because an audio stream was already found.
  const AsfHeader h = Parse(HeaderObject({FilePropertiesObject(Props()), StreamPropertiesObject(0x85, kWave),
                                          StreamPropertiesObject(2, WaveFormatRecord(1, 1, 8000, 8))}));
  EXPECT_TRUE(h.hasFileProperties);
  EXPECT_EQ(h.fileSize, 123456u);
  EXPECT_EQ(h.packetCount, 77u);
  EXPECT_EQ(h.minPacketSize, 3200u);
  EXPECT_EQ(h.maxPacketSize, 3200u);
  EXPECT_FALSE(h.broadcast);
  EXPECT_TRUE(h.seekable);
  // maxBitrate 128000 bits per second becomes 128 kbps.
  EXPECT_EQ(h.bitrateKbps, 128);
  // playDuration 61180000 in 100 ns units is 6118 ms; taking off the 3100 ms preroll leaves 3018.
  EXPECT_EQ(h.durationMs, 6118u - 3100u);
  ASSERT_TRUE(h.hasAudio);
  EXPECT_EQ(h.streamNumber, 5) << "flags & 0x7F";
  EXPECT_EQ(h.typeData, kWave) << "the first audio stream only";
}

TEST(AsfHeader, VideoStreamsAreNotTheAudioStream) {
  // Stream 1 is built with audio false, so the parser passes over it and takes stream 3 even
  // though it comes second.
  const AsfHeader h = Parse(HeaderObject({StreamPropertiesObject(1, kWave, false), StreamPropertiesObject(3, kWave)}));
  ASSERT_TRUE(h.hasAudio);
  EXPECT_EQ(h.streamNumber, 3);
}

// One File Properties input and the durationMs the parser should give for it.
struct DurationCase {
  uint64_t playDuration, prerollMs;
  uint32_t flags, durationMs;
};

void PrintTo(const DurationCase& c, std::ostream* os) {
  *os << c.playDuration << " with preroll " << c.prerollMs << " flags " << c.flags;
}

class AsfDurationTest : public ::testing::TestWithParam<DurationCase> {};

// Play durations count the preroll, which the file tells players to take off.
TEST_P(AsfDurationTest, DurationInMilliseconds) {
  // Only the three fields under test change; the rest keep Props() values, so the object stays
  // well formed.
  FileProperties p = Props();
  p.playDuration = GetParam().playDuration;
  p.prerollMs = GetParam().prerollMs;
  p.flags = GetParam().flags;
  EXPECT_EQ(Parse(HeaderObject({FilePropertiesObject(p)})).durationMs, GetParam().durationMs);
}

// 20009999 shows the 100 ns count is truncated to 2000 ms, not rounded. A 5000 ms preroll longer
// than the 1000 ms play time is not subtracted. Flag bit 0 set (flags 1 or 3) gives zero even when
// bit 1 is also set. An all-ones duration is clamped to 0x7FFFFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, AsfDurationTest,
                         ::testing::Values(DurationCase{61180000, 3100, 2, 3018}, DurationCase{20000000, 0, 2, 2000},
                                           DurationCase{20009999, 0, 2, 2000},
                                           DurationCase{10000000, 5000, 2, 1000},  // a preroll beyond it is ignored
                                           DurationCase{61180000, 3100, 1, 0},     // broadcast: no duration
                                           DurationCase{61180000, 3100, 3, 0},
                                           DurationCase{~0ull, 0, 2, 0x7FFFFFFF}));

// Objects are read only while they lie inside the header.
struct BoundsCase {
  const char* name;
  uint64_t declaredSize;  // of the object before File Properties
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class AsfHeaderBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

// Offset 16 is the 8-byte size field after the first object's 16-byte identifier. Sizes below the
// 24-byte object header, past the header's end, or far beyond it must all stop the walk at that
// object. Neither its tags nor the File and Stream Properties after it are then read.
TEST_P(AsfHeaderBoundsTest, WalkStopsAtAnObjectThatDoesNotFit) {
  Bytes first = ContentDescriptionObject(Utf16Le(u"T"), Utf16Le(u"A"));
  PokeLe(first, 16, GetParam().declaredSize, 8);
  const Bytes header = HeaderObject({first, FilePropertiesObject(Props()), StreamPropertiesObject(1, kWave)});
  const AsfHeader h = Parse(header);
  EXPECT_FALSE(h.hasFileProperties);
  EXPECT_FALSE(h.hasAudio);
  // Title is a character array; a zero first element means the Content Description was never read.
  EXPECT_EQ(h.tags.Title[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AsfHeaderBoundsTest,
                         ::testing::Values(BoundsCase{"size 0", 0}, BoundsCase{"size 23", 23},
                                           BoundsCase{"beyond the header", 100000},
                                           BoundsCase{"huge", 1ull << 62}, BoundsCase{"all ones", ~0ull}));

TEST(AsfHeader, ObjectsTooShortForTheirFieldsAreSkipped) {
  // File Properties cut to 100 bytes, Stream Properties whose type data runs
  // past it, Stream Properties without room for its fixed part.
  Bytes props = FilePropertiesObject(Props());
  // Cut to 100 bytes with a declared size that matches, the object fits in the header but is too
  // short for its fixed fields.
  props.resize(100);
  PokeLe(props, 16, 100, 8);
  Bytes longType = StreamPropertiesObject(1, kWave);
  // Offset 64 is the type-specific data length: 16-byte identifier, 8-byte size, two 16-byte GUIDs
  // and the 8-byte time offset come before it. One more than the record's size makes the type data
  // run past the object.
  PokeLe(longType, 64, kWave.size() + 1, 4);
  Bytes shortStream = StreamPropertiesObject(2, {});
  // At 70 bytes there is no room for the fixed part, which runs to 78 bytes before any type data;
  // the size at offset 16 is set to match.
  shortStream.resize(70);
  PokeLe(shortStream, 16, 70, 8);
  const AsfHeader h = Parse(HeaderObject({props, longType, shortStream, StreamPropertiesObject(4, kWave)}));
  EXPECT_FALSE(h.hasFileProperties);
  ASSERT_TRUE(h.hasAudio) << "the walk goes on after objects it cannot use";
  EXPECT_EQ(h.streamNumber, 4);
}

TEST(AsfHeader, ObjectCountLimitsTheWalk) {
  // A count of 1 ends the walk after File Properties, even though the Stream Properties bytes are
  // there.
  const AsfHeader h = Parse(HeaderObject({FilePropertiesObject(Props()), StreamPropertiesObject(1, kWave)}, 1));
  EXPECT_TRUE(h.hasFileProperties);
  EXPECT_FALSE(h.hasAudio);
}

TEST(AsfHeader, TooShortForTheHeaderObject) {
  // With no objects, HeaderObject gives just the 30-byte fixed part: 24-byte object header, 4-byte
  // count and two reserved bytes. The parser needs all 30.
  const Bytes header = HeaderObject({});
  AsfHeader h;
  EXPECT_TRUE(ParseAsfHeaderObject(header.data(), 30, &h));
  EXPECT_FALSE(ParseAsfHeaderObject(header.data(), 29, &h));
  EXPECT_FALSE(ParseAsfHeaderObject(nullptr, 0, &h));
}

// Turns a zero-terminated tag array into a u16string so whole values compare and print in
// assertions.
std::u16string Text(const char16_t* field) { return field; }

TEST(AsfTags, TitleAndAuthorBecomeTitleAndArtist) {
  // Non-ASCII text in two scripts checks that the UTF-16 units are copied unchanged.
  const AsfHeader h = Parse(HeaderObject({ContentDescriptionObject(Utf16Le(u"Título"), Utf16Le(u"Артист"))}));
  EXPECT_EQ(Text(h.tags.Title), u"Título");
  EXPECT_EQ(Text(h.tags.Artist), u"Артист");
}

TEST(AsfTags, TextsAreCutTo254Characters) {
  // 300 characters against the 254 limit; the limit applies both to the Content Description title
  // and to a WM/AlbumTitle descriptor.
  const std::u16string longText(300, u'x');
  const AsfHeader h = Parse(HeaderObject({ContentDescriptionObject(Utf16Le(longText), Utf16Le(u"A")),
                                          ExtendedContentDescriptionObject({Descriptor(u"WM/AlbumTitle", 0,
                                                                                       Utf16Le(longText))})}));
  EXPECT_EQ(Text(h.tags.Title), std::u16string(254, u'x'));
  EXPECT_EQ(Text(h.tags.Album), std::u16string(254, u'x'));
  EXPECT_EQ(Text(h.tags.Artist), u"A");
}

TEST(AsfTags, StringsBeyondTheObjectAreNotRead) {
  Bytes cd = ContentDescriptionObject(Utf16Le(u"Title"), Utf16Le(u"Author"));
  // Offsets 24 and 26 hold the title and author byte lengths right after the object header. 200
  // claims more than the object holds, but the title before it is still read.
  PokeLe(cd, 26, 200, 2);  // the author runs past the object
  AsfHeader h = Parse(HeaderObject({cd}));
  EXPECT_EQ(Text(h.tags.Title), u"Title");
  EXPECT_EQ(Text(h.tags.Artist), u"");
  // With the title length also past the end, the title is dropped too.
  PokeLe(cd, 24, 200, 2);  // and the title too
  h = Parse(HeaderObject({cd}));
  EXPECT_EQ(Text(h.tags.Title), u"");
}

// Little-endian bytes of v, used as a descriptor value of the given width.
Bytes Le(uint64_t v, int bytes) {
  Bytes b;
  PutLe(b, v, bytes);
  return b;
}

struct NumberCase {
  const char* name;
  uint16_t type;
  Bytes value;
  int32_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class AsfNumberTagTest : public ::testing::TestWithParam<NumberCase> {};

// "WM/TrackNumber" and "WM/Year" as text or as an integer of any width.
TEST_P(AsfNumberTagTest, TrackAndYear) {
  const NumberCase& c = GetParam();
  // Both descriptors carry the same type and value, so one case checks that Track and Year are
  // parsed the same way.
  const AsfHeader h = Parse(HeaderObject({ExtendedContentDescriptionObject(
      {Descriptor(u"WM/TrackNumber", c.type, c.value), Descriptor(u"WM/Year", c.type, c.value)})}));
  EXPECT_EQ(h.tags.Track, c.expected);
  EXPECT_EQ(h.tags.Year, c.expected);
}

// Value types are 0 text, 1 bytes, 2 bool, 3 dword, 4 qword and 5 word. The qword keeps only its
// low 32 bits, 0x7D4 = 2004. Text skips leading blanks and stops at the first non-digit, so "
// 12/15" gives 12. Eleven digits clamp to 0x7FFFFFFF. A dword value only 2 bytes long and a byte
// array both give 0.
INSTANTIATE_TEST_SUITE_P(
    Values, AsfNumberTagTest,
    ::testing::Values(NumberCase{"text 3", 0, Utf16Le(u"3"), 3}, NumberCase{"dword 3", 3, Le(3, 4), 3},
                      NumberCase{"bool", 2, Le(1, 4), 1}, NumberCase{"word", 5, Le(2004, 2), 2004},
                      NumberCase{"qword low bits", 4, Le(0x700000007D4ull, 8), 2004},
                      NumberCase{"text with blanks and more", 0, Utf16Le(u"  12/15"), 12},
                      NumberCase{"negative text", 0, Utf16Le(u"-5"), -5}, NumberCase{"no digits", 0, Utf16Le(u"x"), 0},
                      NumberCase{"huge text", 0, Utf16Le(u"99999999999"), 0x7FFFFFFF},
                      NumberCase{"dword too short", 3, Le(3, 2), 0}, NumberCase{"bytes", 1, Le(3, 4), 0}));

TEST(AsfTags, AlbumAndGenreOnlyAsText) {
  // WM/TrackNumberX and WM/Yea are near misses of the wanted names and must set nothing.
  AsfHeader h = Parse(HeaderObject({ExtendedContentDescriptionObject(
      {Descriptor(u"WM/AlbumTitle", 0, Utf16Le(u"Album")), Descriptor(u"WM/Genre", 0, Utf16Le(u"Genre")),
       Descriptor(u"WM/TrackNumberX", 3, Le(9, 4)), Descriptor(u"WM/Yea", 3, Le(9, 4))})}));
  EXPECT_EQ(Text(h.tags.Album), u"Album");
  EXPECT_EQ(Text(h.tags.Genre), u"Genre");
  EXPECT_EQ(h.tags.Track, 0) << "names match whole";
  EXPECT_EQ(h.tags.Year, 0);
  // The album given as bytes and the genre given as a dword are ignored, because these two tags
  // are taken only as text.
  h = Parse(HeaderObject({ExtendedContentDescriptionObject(
      {Descriptor(u"WM/AlbumTitle", 1, Utf16Le(u"Album")), Descriptor(u"WM/Genre", 3, Le(5, 4))})}));
  EXPECT_EQ(Text(h.tags.Album), u"");
  EXPECT_EQ(Text(h.tags.Genre), u"");
}

TEST(AsfTags, DescriptorsThatRunPastTheObjectEndTheWalk) {
  Bytes second = Descriptor(u"WM/Genre", 0, Utf16Le(u"Genre"));
  const Bytes first = Descriptor(u"WM/AlbumTitle", 0, Utf16Le(u"Album"));
  // The second descriptor's value length claims more than is left.
  PokeLe(second, 2 + Utf16Le(u"WM/Genre").size() + 2, 1000, 2);
  AsfHeader h = Parse(HeaderObject({ExtendedContentDescriptionObject({first, second})}));
  EXPECT_EQ(Text(h.tags.Album), u"Album");
  EXPECT_EQ(Text(h.tags.Genre), u"");

  // A count beyond the descriptors present, and a name length beyond the object.
  Bytes object = ExtendedContentDescriptionObject({first});
  // Offset 24 is the descriptor count after the object header. Claiming 50 when only one follows
  // still lets that one be read.
  PokeLe(object, 24, 50, 2);
  h = Parse(HeaderObject({object}));
  EXPECT_EQ(Text(h.tags.Album), u"Album");
  Bytes badName = ExtendedContentDescriptionObject({first});
  // Offset 26 is the first descriptor's name length. 0xFFFF runs past the object, so the walk ends
  // before that descriptor and Album stays empty.
  PokeLe(badName, 26, 0xFFFF, 2);
  h = Parse(HeaderObject({badName}));
  EXPECT_EQ(Text(h.tags.Album), u"");
}

}  // namespace
}  // namespace qv::test
