/*
 * Checks ReadIniValue over an IniText loaded from bytes against a table of lookups. The table pins
 * down case-sensitive sections and keys, blanks kept before the equals sign, trailing blanks
 * removed from values, the first section of a name, and searches that stop at the next header.
 * Other tests show that text given already decoded is cut into the same lines as its bytes, and
 * that long lines are read in 259-character pieces. They also show that a null file or overlong
 * names find nothing, and how ReadIniLine reads single lines in its exact and trimmed dialects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ini_text.h"
#include "platform/text/utf16.h"

namespace qv {
namespace {

// found is the expected return of ReadIniValue, 1 or 0, and value is the text expected in the
// output, empty on a miss.
struct IniCase {
  const char* name;
  const char* file;
  const char16_t* section;
  const char16_t* key;
  int found;
  const char16_t* value;
};

// Number occurs twice under [Quovira Skin] and also under [Other], so the table shows that the
// first entry of the first matching section wins.
constexpr char kSkinFile[] =
    "; a comment before any section\n"
    "[Other]\n"
    "Number=other.bmp\n"
    "[Quovira Skin]\n"
    "Number=digits.bmp\n"
    "Stereo =stereo.bmp\n"
    ";Mono=commented.bmp\n"
    "no equals sign here\n"
    "Background=back.bmp   \t\n"
    "Empty=\n"
    "Spaces=  inner value  \n"
    "Twice=a=b\n"
    "Number=second.bmp\n"
    "[Next]\n"
    "Mono=next.bmp\n";

// Under [Quovira Skin], Mono exists only as the commented ;Mono line, so the Mono case shows the
// search ends at [Next] rather than reading on into it.
const IniCase kCases[] = {
    {"exact key", kSkinFile, u"Quovira Skin", u"Number", 1, u"digits.bmp"},
    {"key is case-sensitive", kSkinFile, u"Quovira Skin", u"number", 0, u""},
    {"section is case-sensitive", kSkinFile, u"quovira skin", u"Number", 0, u""},
    {"blank before equals is part of the key", kSkinFile, u"Quovira Skin", u"Stereo", 0, u""},
    {"key with its blank matches", kSkinFile, u"Quovira Skin", u"Stereo ", 1, u"stereo.bmp"},
    {"commented key is skipped", kSkinFile, u"Quovira Skin", u";Mono", 0, u""},
    {"trailing blanks removed", kSkinFile, u"Quovira Skin", u"Background", 1, u"back.bmp"},
    {"empty value found", kSkinFile, u"Quovira Skin", u"Empty", 1, u""},
    {"leading blanks of the value kept", kSkinFile, u"Quovira Skin", u"Spaces", 1, u"  inner value"},
    {"cut at the first equals sign", kSkinFile, u"Quovira Skin", u"Twice", 1, u"a=b"},
    {"stops at the next section", kSkinFile, u"Quovira Skin", u"Mono", 0, u""},
    {"other section", kSkinFile, u"Next", u"Mono", 1, u"next.bmp"},
    {"first section of that name only", kSkinFile, u"Other", u"Number", 1, u"other.bmp"},
    {"missing section", kSkinFile, u"Missing", u"Number", 0, u""},
    {"CR LF lines", "[S]\r\nA=one\r\nB=two  \r\n", u"S", u"B", 1, u"two"},
    {"CR LF first key", "[S]\r\nA=one\r\nB=two\r\n", u"S", u"A", 1, u"one"},
    {"last line without line feed", "[S]\nA=end", u"S", u"A", 1, u"end"},
    {"text after the closing bracket", "[S] trailing words\nA=1\n", u"S", u"A", 1, u"1"},
    {"header in lower case does not match", "[s]\nA=1\n", u"S", u"A", 0, u""},
    {"header without closing bracket ends the section", "[S]\n[broken\nA=1\n", u"S", u"A", 0, u""},
    {"empty file", "", u"S", u"A", 0, u""},
};

class IniTextTable : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniTextTable, FindsExactlyWhatTheRulesSay) {
  const IniCase& c = GetParam();
  IniText file;
  file.SetBytes(c.file);
  char16_t out[kIniValueCapacity];
  // The output is seeded with a non-null character, so a miss must actively write the empty string
  // the table expects.
  out[0] = u'x';
  EXPECT_EQ(ReadIniValue(&file, c.section, c.key, out), c.found) << c.name;
  EXPECT_EQ(std::u16string(out), std::u16string(c.value)) << c.name;
}

// Text that arrives already decoded is cut into the same lines as its bytes
// (CR LF to LF, 259-character pieces), so lookups agree.
TEST(IniText, DecodedTextGivesTheLinesOfItsBytes) {
  std::vector<std::string> files;
  for (const IniCase& c : kCases) files.push_back(c.file);
  // An extra file with a 600-character value and a lone CR, which must stay inside its line since
  // only CR LF becomes LF.
  files.push_back("[S]\r\nA=" + std::string(600, 'v') + "\r\nlone CR\rstays\r\n");
  for (const std::string& bytes : files) {
    IniText fromBytes, fromText;
    fromBytes.SetBytes(bytes);
    // Each byte is widened to one char16_t, which gives the same text in both forms because all
    // these files are ASCII.
    fromText.SetText(std::u16string(bytes.begin(), bytes.end()));
    EXPECT_EQ(fromText.Lines(), fromBytes.Lines()) << bytes;
  }
  IniText wide;
  // A non-Latin section, key and value show that SetText keeps characters wider than one byte;
  // ReadIniString drops the two trailing spaces.
  wide.SetText(u"[\u03A3]\r\n\uD55C=\u00E9t\u00E9  \r\n");
  std::u16string value;
  ASSERT_TRUE(ReadIniString(&wide, u"\u03A3", u"\uD55C", value));
  EXPECT_EQ(value, u"\u00E9t\u00E9");
}

INSTANTIATE_TEST_SUITE_P(Lookups, IniTextTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so every
                           // other character becomes one: "CR LF lines" becomes CR_LF_lines.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(IniText, NoFileClearsTheOutputAndFindsNothing) {
  char16_t out[kIniValueCapacity] = u"stale";
  // A null file returns 0 and still clears the output.
  EXPECT_EQ(ReadIniValue(nullptr, u"S", u"A", out), 0);
  EXPECT_EQ(out[0], 0);
}

TEST(IniText, OverlongNamesAreNeverFound) {
  std::u16string longName(kIniNameLimit, u'K');
  // A section and a key of kIniNameLimit characters are both present in the text, so the misses
  // come from the names' length, not their absence.
  std::string text = "[" + std::string(kIniNameLimit, 'K') + "]\nA=1\n[S]\n" + std::string(kIniNameLimit, 'K') + "=2\n";
  IniText file;
  file.SetBytes(text);
  char16_t out[kIniValueCapacity] = u"stale";
  EXPECT_EQ(ReadIniValue(&file, longName, u"A", out), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(ReadIniValue(&file, u"S", longName, out), 0);
}

TEST(IniText, LongLinesAreReadInPiecesAndValuesStayBounded) {
  // A line of 600 characters is three pieces of at most 259; the value is
  // what the first piece holds after the equals sign.
  std::string value(600, 'v');
  IniText file;
  file.SetBytes("[S]\nA=" + value + "\nB=after\n");
  char16_t out[kIniValueCapacity];
  ASSERT_EQ(ReadIniValue(&file, u"S", u"A", out), 1);
  // The first piece holds "A=" and 257 of the 600 characters: 259 minus the 2 taken by the key and
  // the equals sign.
  EXPECT_EQ(U16Length(out), 259u - 2u);
  EXPECT_EQ(ReadIniValue(&file, u"S", u"B", out), 1);
  // The rest of the long line does not hide the entry that follows it.
  EXPECT_EQ(std::u16string(out), u"after");
  for (const auto& line : file.Lines()) EXPECT_LE(line.size(), 259u);
}

TEST(IniText, EveryLookupReadsFromTheTop) {
  IniText file;
  file.SetBytes("[S]\nA=1\nB=2\n");
  char16_t out[kIniValueCapacity];
  EXPECT_EQ(ReadIniValue(&file, u"S", u"B", out), 1);
  // A comes before B, so finding it after a lookup of B shows each search starts again at the
  // first line.
  EXPECT_EQ(ReadIniValue(&file, u"S", u"A", out), 1);
  EXPECT_EQ(std::u16string(out), u"1");
}

struct LineCase {
  const char16_t* line;
  IniDialect dialect;
  IniLine::Kind kind;
  const char16_t* name;   // header name, or entry key
  const char16_t* value;  // entry value
};

TEST(IniLine, EachDialectReadsALineByItsOwnRules) {
  using Kind = IniLine::Kind;
  // In the cases below, kExact needs the bracket in the first column, takes only ; as a comment,
  // and keeps blanks before the equals sign and a CR in the value. kTrimmed trims names, keys and
  // values, and also takes # as a comment.
  constexpr IniDialect kExact = IniDialect::kExact, kTrimmed = IniDialect::kTrimmed;
  const LineCase cases[] = {
      {u"[S] words", kExact, Kind::kHeader, u"S", u""},
      {u"[ S ]", kExact, Kind::kHeader, u" S ", u""},
      {u"[broken", kExact, Kind::kHeader, u"", u""},
      {u" [S]", kExact, Kind::kOther, u"", u""},
      {u";A=1", kExact, Kind::kComment, u"", u""},
      {u"#A=1", kExact, Kind::kEntry, u"#A", u"1"},
      {u" A = b=c \t\n", kExact, Kind::kEntry, u" A ", u" b=c"},
      {u"A=b\r\n", kExact, Kind::kEntry, u"A", u"b\r"},
      {u"no equals", kExact, Kind::kOther, u"", u""},
      {u"", kExact, Kind::kOther, u"", u""},
      {u" \t[ S ] words\r", kTrimmed, Kind::kHeader, u"S", u""},
      {u"[ rest of line \r\n", kTrimmed, Kind::kHeader, u"rest of line", u""},
      {u"  ;A=1", kTrimmed, Kind::kComment, u"", u""},
      {u"#A=1", kTrimmed, Kind::kComment, u"", u""},
      {u" A = b=c \t\r\n", kTrimmed, Kind::kEntry, u"A", u"b=c"},
      {u" \r\n", kTrimmed, Kind::kOther, u"", u""},
      {u"no equals", kTrimmed, Kind::kOther, u"", u""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.line));
    IniLine line = ReadIniLine(c.line, c.dialect);
    EXPECT_EQ(line.kind, c.kind);
    // Headers are compared by name and every other kind by key, which is empty for comments and
    // other lines.
    EXPECT_EQ(line.kind == Kind::kHeader ? line.name : line.key, c.name);
    EXPECT_EQ(line.value, c.value);
  }
}

}  // namespace
}  // namespace qv
