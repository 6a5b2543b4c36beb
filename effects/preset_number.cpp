#include "effects/preset_number.h"

#include <charconv>
#include <limits>

namespace qv {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text after leading white space and one sign; negative tells the sign.
std::u16string_view SkipSpaceAndSign(std::u16string_view text, bool& negative) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  return text;
}

// The leading ASCII part; a number never goes beyond it.
std::string AsciiPrefix(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == 0 || c > 0x7E) break;
    out += static_cast<char>(c);
  }
  return out;
}

// Whether a decimal number too large or too small for a double is large:
// the power of ten of its first significant digit is positive.
bool Overflows(std::string_view number) {
  long long power = 0;
  bool seenDigit = false, afterPoint = false;
  size_t i = 0;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      afterPoint = true;
    } else if (IsDigit(c)) {
      if (afterPoint && !seenDigit) --power;
      if (!afterPoint && seenDigit) ++power;
      if (c != '0') seenDigit = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return false;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    // from_chars matched the exponent, so it is digits after an optional sign.
    const bool negative = i + 1 < number.size() && number[i + 1] == '-';
    long long exponent = 0;
    for (size_t j = i + 1; j < number.size(); ++j) {
      if (!IsDigit(number[j])) continue;
      if (exponent < 1000000) exponent = exponent * 10 + (number[j] - '0');
    }
    power += negative ? -exponent : exponent;
  }
  return power > 0;
}

}  // namespace

std::string FormatFixed(float value, int decimals) {
  char buffer[80];  // FLT_MAX has 39 digits
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

std::string FormatInteger(int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double ParseDecimal(std::u16string_view text) {
  bool negative;
  const std::string ascii = AsciiPrefix(SkipSpaceAndSign(text, negative));
  // from_chars takes a sign of its own; a second one is not a number.
  if (ascii.empty() || ascii.front() == '-') return 0;
  double value = 0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (result.ec == std::errc::invalid_argument) return 0;
  if (result.ec == std::errc::result_out_of_range) {
    value = Overflows(std::string_view(ascii.data(), result.ptr - ascii.data()))
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  }
  return negative ? -value : value;
}

int32_t ParseInteger(std::u16string_view text) {
  bool negative;
  text = SkipSpaceAndSign(text, negative);
  // Accumulated as a negative number, whose range reaches INT32_MIN.
  int64_t value = 0;
  constexpr int64_t kLimit = -(int64_t{1} << 31);
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    if (value > kLimit) value = value * 10 - (c - u'0');
  }
  if (value < kLimit) value = kLimit;
  if (!negative) value = value == kLimit ? std::numeric_limits<int32_t>::max() : -value;
  return static_cast<int32_t>(value);
}

}  // namespace qv
