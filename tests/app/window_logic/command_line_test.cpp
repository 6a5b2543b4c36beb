// The command line: splitting into names, the agent's "R", and when a
// command line counts as empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window_logic/command_line.h"

namespace qv {
namespace {

// One input line with its label, used as the test name, and the names it should split into.
struct SplitCase {
  const char* label;
  std::u16string text;
  std::vector<std::u16string> names;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheNames) { EXPECT_EQ(SplitCommandLine(GetParam().text), GetParam().names); }

// The cases pin down the splitter's rules. One or two blanks separate names, but three blanks, a
// leading blank or empty quotes end the list. A quote that closes a quoted name and is followed
// directly by another quote is skipped. An unclosed quote runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"Empty", u"", {}},
        SplitCase{"OneBare", u"C:\\a.mp3", {u"C:\\a.mp3"}},
        SplitCase{"QuotedWithBlankThenBare", u"\"C:\\My Music\\a b.mp3\" C:\\c.wav",
                  {u"C:\\My Music\\a b.mp3", u"C:\\c.wav"}},
        SplitCase{"TwoBlanksBetweenBareNames", u"a.mp3  b.mp3", {u"a.mp3", u"b.mp3"}},
        SplitCase{"ThreeBlanksEndTheList", u"a.mp3   b.mp3", {u"a.mp3"}},
        SplitCase{"QuoteRightAfterQuotedNameIsSkipped", u"\"a b\"\"c d\"", {u"a b", u"c", u"d\""}},
        SplitCase{"DoubledQuoteAfterName", u"\"a b\"\" c\"", {u"a b", u"c\""}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", u"\"a b c", {u"a b c"}},
        SplitCase{"EmptyQuotesEndTheList", u"\"\" a.mp3", {}},
        SplitCase{"LeadingBlankEndsTheList", u" a.mp3", {}},
        SplitCase{"TrailingBlankIgnored", u"a.mp3 ", {u"a.mp3"}},
        SplitCase{"AgentRestartIsAName", u"R", {u"R"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Matching is exact: case-sensitive, with no trimming of blanks and no stripping of quotes.
TEST(CommandLineKinds, OnlyExactRIsTheAgentRestart) {
  EXPECT_TRUE(IsAgentRestart(u"R"));
  for (const char16_t* other : {u"", u"r", u"R ", u" R", u"RR", u"\"R\""}) EXPECT_FALSE(IsAgentRestart(other));
}

TEST(CommandLineKinds, RestartAndBlankTextsNameNothing) {
  // "R" and lines that split into nothing load the default playlist instead.
  EXPECT_FALSE(HasCommandLineNames(u""));
  // Alone, "R" is the restart request and not a name, even though it splits into {"R"}.
  EXPECT_FALSE(HasCommandLineNames(u"R"));
  EXPECT_FALSE(HasCommandLineNames(u"   "));
  // Empty quotes end the list straight away, so nothing is named.
  EXPECT_FALSE(HasCommandLineNames(u"\"\""));
  EXPECT_TRUE(HasCommandLineNames(u"a.mp3"));
  EXPECT_TRUE(HasCommandLineNames(u"\"R\""));  // a file named R in quotes
  // "R S" is not exactly "R", so its names count.
  EXPECT_TRUE(HasCommandLineNames(u"R S"));
}

}  // namespace
}  // namespace qv
