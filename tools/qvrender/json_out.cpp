/*
 * Builds one JSON object's body as text. Each typed adder formats its value and hands it to Raw,
 * which appends the quoted key and the value, with a comma before every pair after the first. Str
 * wraps the body in braces, and duplicate keys are not checked.
 */
#include "tools/qvrender/json_out.h"

#include <cmath>
#include <cstdio>

#include "tools/common/json_string.h"

namespace qvrender {

using qvtool::JsonString;

JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
  if (!body_.empty()) body_ += ", ";
  body_ += JsonString(key);
  body_ += ": ";
  body_ += json;
  return *this;
}

JsonObject& JsonObject::Int(std::string_view key, int64_t value) { return Raw(key, std::to_string(value)); }

JsonObject& JsonObject::Bool(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }

JsonObject& JsonObject::Number(std::string_view key, double value) {
  // NaN and infinities have no JSON form, so they become null. Finite values keep three decimals,
  // e.g. 2.5 is written as 2.500.
  if (!std::isfinite(value)) return Raw(key, "null");
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return Raw(key, text);
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view utf8) { return Raw(key, JsonString(utf8)); }

}  // namespace qvrender
