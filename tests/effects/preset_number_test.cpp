// Numbers of the preset files: printf's C-locale forms, and atof/atoi
// readings that ignore the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "effects/preset_number.h"

namespace qv {
namespace {

struct FormatCase {
  float value;
  int decimals;
  const char* text;
};

// 7.34f and -1.35f are stored just off their halfway points, so they round by the stored digits,
// while -1.25f is an exact tie and goes to the even -1.2. -0.04f keeps its sign as -0.0, the
// largest floats print every integer digit, and infinities print as inf.
TEST(PresetNumber, FormatsAsTheCLocalePrintfDoes) {
  const float inf = std::numeric_limits<float>::infinity();
  const FormatCase cases[] = {
      {-30.0f, 6, "-30.000000"}, {0.4f, 6, "0.400000"},     {12.6f, 6, "12.600000"},
      {500.0f, 6, "500.000000"}, {0.0f, 6, "0.000000"},     {-1.5f, 1, "-1.5"},
      {0.0f, 1, "0.0"},          {10.0f, 1, "10.0"},        {-10.0f, 1, "-10.0"},
      {6.6f, 1, "6.6"},          {7.34f, 1, "7.3"},         {-1.35f, 1, "-1.4"},  // just above the tie
      {-0.04f, 1, "-0.0"},       {-1.25f, 1, "-1.2"},       {1.0f, 3, "1.000"},   // exact tie: to even
      {3.4e38f, 1, "339999995214436424907732413799364296704.0"},
      {inf, 1, "inf"},           {-inf, 6, "-inf"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.text;
  // INT32_MIN has no positive counterpart in int32_t, so it is checked alongside INT32_MAX.
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(-5), "-5");
  EXPECT_EQ(FormatInteger(4000), "4000");
  EXPECT_EQ(FormatInteger(INT32_MIN), "-2147483648");
  EXPECT_EQ(FormatInteger(INT32_MAX), "2147483647");
}

struct DecimalCase {
  const char16_t* text;
  double value;
};

// As atof: leading blanks and one sign are skipped, reading stops at the first character that does
// not fit ("-1,5" is -1, "5e" is 5), unreadable text gives 0, overflow gives ±inf and underflow
// gives 0. A comma is never read as the decimal point, whatever the locale.
TEST(PresetNumber, ReadsDecimalsAsAtofInTheCLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  const DecimalCase cases[] = {
      {u"-30.000000", -30.0}, {u"0.4", 0.4},       {u"  12.5", 12.5},   {u"\t+7", 7.0},
      {u"-1,5", -1.0},        {u"3.25dB", 3.25},   {u"1e2", 100.0},     {u"-2.5E-1", -0.25},
      {u"5e", 5.0},           {u".5", 0.5},        {u"abc", 0.0},       {u"", 0.0},
      {u"-", 0.0},            {u"+-3", 0.0},       {u"--3", 0.0},       {u"1e999", inf},
      {u"-1e999", -inf},      {u"1e-999", 0.0},    {u"0.000001e-400", 0.0},
      {u"inf", inf},          {u"-Infinity", -inf}, {u"\u0661", 0.0},  // Arabic-Indic digit one
  };
  for (const DecimalCase& c : cases) {
    const double got = ParseDecimal(c.text);
    // Each char16_t unit is converted to char only to label a failure.
    EXPECT_EQ(got, c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  EXPECT_TRUE(std::isnan(ParseDecimal(u"nan")));
  EXPECT_TRUE(std::isnan(ParseDecimal(u" -NaN")));
  // A number beyond a double's range written without an exponent.
  EXPECT_EQ(ParseDecimal(u"1" + std::u16string(400, u'0')), inf);
  EXPECT_EQ(ParseDecimal(u"0." + std::u16string(400, u'0') + u"1"), 0.0);
}

struct IntegerCase {
  const char16_t* text;
  int32_t value;
};

// As atoi, reading stops at a point or letter ("1.9" and "1e3" give 1), but values beyond int32_t
// saturate at INT32_MAX or INT32_MIN instead of wrapping.
TEST(PresetNumber, ReadsIntegersAsAtoiWithSaturation) {
  const IntegerCase cases[] = {
      {u"0", 0},           {u"99", 99},         {u"-5", -5},          {u" +12", 12},
      {u"1.9", 1},         {u"7abc", 7},        {u"abc", 0},          {u"", 0},
      {u"-", 0},           {u"2147483647", INT32_MAX},                {u"2147483648", INT32_MAX},
      {u"-2147483648", INT32_MIN},              {u"-99999999999999999999", INT32_MIN},
      {u"99999999999999999999999", INT32_MAX},  {u"1e3", 1},
  };
  for (const IntegerCase& c : cases)
    EXPECT_EQ(ParseInteger(c.text), c.value)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

}  // namespace
}  // namespace qv
