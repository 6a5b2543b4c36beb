// Name lists between processes and drop-files blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/window_logic/name_list.h"

namespace qv {
namespace {

// The block is passed as a byte count, two per unit. The list must be accepted, and a refusal
// yields an empty vector after failing the check.
std::vector<std::u16string> Unpack(const std::vector<char16_t>& units) {
  auto names = UnpackNameList(units.data(), units.size() * 2);
  EXPECT_TRUE(names.has_value());
  return names.value_or(std::vector<std::u16string>{});
}

TEST(NameList, RoundTripKeepsNamesAndOrder) {
  std::vector<std::u16string> names = {u"C:\\b\\x y.mp3", u"C:\\a.wav", u"\u00e9\u4e2d.flac"};
  std::vector<char16_t> packed = PackNameList(names);
  // The last two units are zero: the last name's terminator and the empty name that ends the list.
  EXPECT_EQ(packed.back(), 0);
  EXPECT_EQ(packed[packed.size() - 2], 0);
  EXPECT_EQ(Unpack(packed), names);
  // Even an empty list packs into a block that unpacks to nothing.
  EXPECT_EQ(Unpack(PackNameList({})), std::vector<std::u16string>{});
}

TEST(NameList, MalformedBlocksAreRefused) {
  std::vector<char16_t> ok = PackNameList({u"a.mp3"});
  // A null block, a zero size, or an odd byte count (half a unit) are all refused.
  EXPECT_FALSE(UnpackNameList(nullptr, 4));
  EXPECT_FALSE(UnpackNameList(ok.data(), 0));
  EXPECT_FALSE(UnpackNameList(ok.data(), ok.size() * 2 - 1));  // half a unit
  std::vector<char16_t> unterminated = {u'a', u'.', u'm'};
  // Names that never reach a terminator are refused.
  EXPECT_FALSE(UnpackNameList(unterminated.data(), unterminated.size() * 2));
  std::vector<char16_t> noEnd = {u'a', 0};  // a name but no empty name after it
  EXPECT_FALSE(UnpackNameList(noEnd.data(), noEnd.size() * 2));
  // (kMaxNameListBytes / 2 + 2) units is kMaxNameListBytes + 4 bytes, just over the limit.
  std::vector<char16_t> huge(kMaxNameListBytes / 2 + 2, 0);
  EXPECT_FALSE(UnpackNameList(huge.data(), huge.size() * 2));
}

TEST(NameList, NamesTooLongForAPathAreLeftOut) {
  std::u16string fits(259, u'a'), tooLong(260, u'b');
  std::vector<char16_t> packed = PackNameList({fits, tooLong, u"c.mp3"});
  // The 259-unit name is kept and the 260-unit one dropped, while the name after it still follows.
  EXPECT_EQ(Unpack(packed), (std::vector<std::u16string>{fits, u"c.mp3"}));
}

TEST(NameList, AnEmptyNameEndsTheListWhenPacking) {
  // The empty name ends the list, so "b" is lost.
  std::vector<char16_t> packed = PackNameList({u"a", u"", u"b"});
  EXPECT_EQ(Unpack(packed), std::vector<std::u16string>{u"a"});
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // Little-endian read. The top byte is cast to uint32_t, so shifting a byte of 0x80 or more by 24
  // stays unsigned.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(DropFilesBlock, HeaderAndWideNamesAsTheShellLaysThemOut) {
  std::vector<uint8_t> block = BuildDropFilesBlock({u"C:\\a b.mp3", u"x"});
  // The five 32-bit header fields are the list offset, the drop point x and y, the non-client
  // flag, and the wide-names flag.
  EXPECT_EQ(Le32(block, 0), 20u);  // offset of the list
  EXPECT_EQ(Le32(block, 4), 10u);  // drop point
  EXPECT_EQ(Le32(block, 8), 10u);
  EXPECT_EQ(Le32(block, 12), 0u);  // not in the non-client area
  EXPECT_EQ(Le32(block, 16), 1u);  // wide names
  std::vector<char16_t> units((block.size() - 20) / 2);
  // Each unit from byte 20 onward is rebuilt from its low byte and its high byte.
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(block[20 + 2 * i] | block[21 + 2 * i] << 8);
  EXPECT_EQ(Unpack(units), (std::vector<std::u16string>{u"C:\\a b.mp3", u"x"}));
  // The list ends with two zero units at least.
  EXPECT_EQ(units[units.size() - 1], 0);
  EXPECT_EQ(units[units.size() - 2], 0);
}

}  // namespace
}  // namespace qv
