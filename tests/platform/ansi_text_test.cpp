// 8-bit text from the ANSI code page: Windows-1252 on Windows as configured
// for the tests, and the native build's stand-in for it.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/ansi_text.h"
#include "platform/text/utf16.h"

namespace qv {
namespace {

struct AnsiCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

TEST(AnsiText, DecodesTheWesternCodePage) {
  const AnsiCase cases[] = {
      {"empty", "", u""},
      {"ascii", "Song 1\n", u"Song 1\n"},
      {"latin-1 letter", "caf\xE9", u"caf\u00E9"},
      {"1252 punctuation", "\x80\x85\x93\x94\x9F", u"\u20AC\u2026\u201C\u201D\u0178"},
      {"upper half", "\xA0\xC3\xFF", u"\u00A0\u00C3\u00FF"},
  };
  for (const AnsiCase& c : cases) EXPECT_EQ(AnsiToU16(c.bytes), c.text) << c.name;
}

#ifndef _WIN32
TEST(AnsiText, NativeBuildReadsUtf8SequencesAndEveryOtherByteAs1252) {
  const AnsiCase cases[] = {
      {"two-byte sequence", "caf\xC3\xA9", u"caf\u00E9"},
      {"three-byte sequence", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte sequence", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
      {"lead byte alone", "\xC3 x", u"\u00C3 x"},
      {"sequence cut short", "\xE2\x82", u"\u00E2\u201A"},
      {"overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
      {"encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
      {"valid after invalid", "\xE9\xC3\xA9", u"\u00E9\u00E9"},
  };
  for (const AnsiCase& c : cases) EXPECT_EQ(AnsiToU16(c.bytes), c.text) << c.name;
}

TEST(AnsiText, NativeBuildDecodesATextAsItsLines) {
  // Readers that split a file into lines first must see what a whole-file
  // decode gives: no sequence spans a line feed.
  const std::string texts[] = {"a\xC3\nb\xA9\n", "\xE2\x82\n\xAC", "x\xF0\x9F\x8E\n\xB5y\n\xC3\xA9"};
  for (const std::string& text : texts) {
    std::u16string byLines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      byLines += AnsiToU16(std::string_view(text).substr(start, end - start));
      start = end;
    }
    EXPECT_EQ(byLines, AnsiToU16(text)) << ToUtf8(AnsiToU16(text));
  }
}
#endif

}  // namespace
}  // namespace qv
