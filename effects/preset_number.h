// Numbers of the preset files as text. Every machine writes and reads them
// the same way: "." is the decimal point whatever the user's locale says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// As printf's "%.<decimals>f" in the C locale (decimals 0..9).
std::string FormatFixed(float value, int decimals);
// As printf's "%d".
std::string FormatInteger(int32_t value);

// As the C library's atof in the C locale: leading white space, a sign, then
// the longest decimal number (exponent, "inf" and "nan" included); text that
// does not start with a number gives 0, and a number beyond a double's
// range its infinity or zero.
double ParseDecimal(std::u16string_view text);
// As atoi: leading white space, a sign and decimal digits; 0 without digits.
// A value beyond int32's range gives the nearest end.
int32_t ParseInteger(std::u16string_view text);

}  // namespace qv
