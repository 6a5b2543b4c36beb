// JSON text for the tools' and the benchmarks' reports.
#pragma once

#include <string>
#include <string_view>

namespace qvtool {

// The text as a quoted JSON string: quotes and backslashes escaped, control
// characters as \u00XX, every other byte (UTF-8 included) as it is.
std::string JsonString(std::string_view utf8);

}  // namespace qvtool
